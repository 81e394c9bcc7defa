// kivo-admin: sets up installations of KIVO-Online and runs batch commands as a named user.

#include "Befehle.h"
#include "Datenbank.h"
#include "Einrichtungsfehler.h"
#include "Pfade.h"
#include "Programmstart.h"
#include "Rueckfragen.h"
#include "Ruecksicherung.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>
#include <string>

namespace {

struct tBefehl {
    const char* name;
    const char* argumente;
    // Lines of the help text.
    const char* beschreibung;
    int mindestens;
    int hoechstens;
    int (*ausfuehren)(const QStringList& argumente);
};

// The one list of commands: the help text and the dispatch both read it.
constexpr tBefehl Befehle[] = {
    {"datenverzeichnis", "VERZEICHNIS",
     "Legt ein Datenverzeichnis an: Referenz- und Protokolldatenbank,\n"
     "Definitionsdateien, optionen.ini. Das Verzeichnis muss leer sein.",
     1, 1, DatenverzeichnisBefehl},
    {"bereich", "VERZEICHNIS BEREICH", "Legt im Datenverzeichnis einen Bereich an.", 2, 2,
     BereichBefehl},
    {"betrieb", "VERZEICHNIS BEREICH MNR FIRMENNAME [INHABER [ERFASSUNGSBEGINN]]",
     "Legt einen Betrieb mit der Mandantennummer MNR an (Kontenplan 77,\n"
     "Wirtschaftsjahr ab Januar). ERFASSUNGSBEGINN als TT.MM.JJJJ, sonst der\n"
     "1. Januar des laufenden Jahres.",
     4, 6, BetriebBefehl},
    {"benutzer", "VERZEICHNIS BEREICH NAME KUERZEL [admin|benutzer]",
     "Legt einen Benutzer an (Standard: benutzer). Das Passwort wird ohne\n"
     "Anzeige abgefragt oder, wenn die Eingabe kein Terminal ist, als erste\n"
     "Zeile der Standardeingabe gelesen. Der erste Benutzer eines Bereichs\n"
     "wird Hauptadministrator.",
     4, 5, BenutzerBefehl},
    {"demo", "VERZEICHNIS",
     "Legt eine vollständige Demo-Installation an (Bereich, Apotheke,\n"
     "Administrator) und gibt Benutzer und Passwort aus.",
     1, 1, DemoBefehl},
    {"testdaten", "VERZEICHNIS BEREICH MNR ANZAHL",
     "Füllt einen Betrieb ohne Erfassungsbereiche mit Kasse, Bank und\n"
     "Wareneingang und ANZAHL erzeugten Erfassungen über 25 Jahre bis zum\n"
     "laufenden Monat, mit Textschlüsseln, Belegnummern, offenen Posten und\n"
     "Monatssalden.",
     4, 4, TestdatenBefehl},
    {"stammdatenbank", "ZIELDATEI SEEDVERZEICHNIS BANKDATEI",
     "Erstellt die Referenzdatenbank kmb_stamm.mdb aus den Seed-Dateien und\n"
     "der Bankdatei von libaqbanking-data.",
     3, 3, StammdatenbankBefehl},
    {"salden", "VERZEICHNIS BEREICH MNR BENUTZER [STICHTAG]",
     "Gibt die Saldenliste des Betriebs bis zum STICHTAG (TT.MM.JJJJ, sonst\n"
     "heute) aus: je Konto mit Erfassungen oder Anfangssaldo eine Zeile mit\n"
     "Konto, Bezeichnung, Soll, Haben und Saldo, durch Tabulatoren getrennt.\n"
     "Der Anfangssaldo eines Geldkontos steht auf seiner Seite. Braucht das\n"
     "Recht \"Geldkontensalden anzeigen\"; es zählen die Erfassungsbereiche des\n"
     "Benutzers, Privat- und Personalkonten nach seinen Rechten.",
     4, 5, SaldenBefehl},
    {"mt940",
     "VERZEICHNIS BEREICH MNR BENUTZER ERFASSUNGSBEREICH MONAT DATEI [--trotzdem] [--erneut]",
     "Liest die Umsätze des MONATS (MM.JJJJ) aus der MT940-Datei DATEI für die\n"
     "Bankverbindung des Bankbereichs ERFASSUNGSBEREICH (Name oder Nummer) in\n"
     "den Import-Pool, ohne sie zu verbuchen, und gibt Anzahl und Summe aus.\n"
     "Nicht lesbare Zeilen und ein fehlender oder abweichender Saldo werden\n"
     "gemeldet, und es wird nichts importiert; mit --trotzdem werden dann die\n"
     "lesbaren Umsätze importiert. Eine schon für den Monat importierte Datei\n"
     "wird verweigert, mit --erneut noch einmal importiert. Braucht das Recht\n"
     "auf den Erfassungsbereich.",
     7, 9, Mt940Befehl},
    {"sicherung", "VERZEICHNIS BEREICH BENUTZER ZIELDATEI",
     "Schreibt eine Datensicherung des ganzen Bereichs nach ZIELDATEI (eine\n"
     "vorhandene Datei wird ersetzt). Braucht das Recht \"Datensicherung\n"
     "rückladen\" im ersten Betrieb des Bereichs, an dem sich BENUTZER\n"
     "anmelden kann.",
     4, 4, SicherungBefehl},
    {"ruecksicherung", "VERZEICHNIS BEREICH BENUTZER DATEI",
     "Lädt den ganzen Bereich aus der Datensicherung DATEI zurück, nachdem\n"
     "eine Sicherheitskopie des jetzigen Stands geschrieben ist (ihr Pfad wird\n"
     "ausgegeben). Verweigert, solange ein Programm im Bereich arbeitet.\n"
     "Rechte wie bei \"sicherung\"; der Hauptadministrator des Bereichs\n"
     "braucht keinen Betrieb, an dem er sich anmelden kann.",
     4, 4, RuecksicherungBefehl},
    {"monatsabschluss", "VERZEICHNIS BEREICH MNR BENUTZER MONAT",
     "Schließt den MONAT (MM.JJJJ, der nächste abzuschließende Monat) des\n"
     "Betriebs ab: Sicherung, Kassenprüfung, Saldenvortrag und Monatsdatei.\n"
     "Eine Rückfrage des Abschlusses beendet ihn mit ihrer Meldung. Braucht\n"
     "das Recht \"Monatstransfer\".",
     5, 5, MonatsabschlussBefehl},
    {"monatsdatei", "VERZEICHNIS BEREICH MNR BENUTZER MONAT",
     "Schreibt die Monatsdatei des abgeschlossenen MONATS (MM.JJJJ) neu, wie\n"
     "\"Daten kopieren\" im Programm, und gibt ihren Pfad aus. Braucht das\n"
     "Recht \"Monatstransfer\".",
     5, 5, MonatsdateiBefehl},
    {"zahllauf",
     "VERZEICHNIS BEREICH MNR BENUTZER ZAHLBANK [AUSFUEHRUNG] [lieferanten|kunden] "
     "[--faellig-bis TT.MM.JJJJ] [--skonto-bis TT.MM.JJJJ] [--verzeichnis ORDNER]",
     "Bezahlt die fälligen Lieferantenrechnungen (oder zieht die fälligen\n"
     "Kundenrechnungen ein) über die Zahlbank ZAHLBANK (Name oder Nummer des\n"
     "Bankbereichs), auszuführen am AUSFUEHRUNG (TT.MM.JJJJ; ohne: Überweisungen\n"
     "heute, Lastschriften am nächsten TARGET2-Geschäftstag): Vorschlag wie in der\n"
     "OP-Liste, Sicherung, Zahlungsdatei, Sammler, Buchungen und offene Posten.\n"
     "Die Datei geht in das Zahlungsverzeichnis der Zahlbank oder nach ORDNER.\n"
     "Gibt Pfad, Anzahl und Summe der Zahlungen aus. Braucht das Recht\n"
     "\"Zahlungsverkehr\".",
     5, 13, ZahllaufBefehl},
    {"zahllauf-storno", "VERZEICHNIS BEREICH MNR BENUTZER SAMMLER [--verzeichnis ORDNER]",
     "Storniert den Zahllauf des noch nicht verbuchten Sammlers SAMMLER, dessen\n"
     "Datei die Bank abgelehnt hat: Gegenbuchungen, die Posten wieder offen,\n"
     "die Zahlungsdatei umbenannt in NAME.storniert (gesucht auch in ORDNER).\n"
     "Ohne gefundene Datei wird nicht storniert. Braucht das Recht\n"
     "\"Zahlungsverkehr\".",
     5, 7, ZahllaufStornoBefehl},
};

const char* const Einleitung = R"(Aufruf: kivo-admin BEFEHL ARGUMENTE

Richtet Installationen von KIVO-Online ein und führt Stapelbefehle aus.
Stapelbefehle laufen als BENUTZER: sein Passwort wird ohne Anzeige abgefragt
oder, wenn die Eingabe kein Terminal ist, als erste Zeile der Standardeingabe
gelesen; es gelten seine Rechte wie im Programm.

Befehle:
)";

const char* const Schluss = R"(
Optionen:
  -h, --help   Zeigt diese Hilfe.

Rückgabewert: 0 erledigt, 1 verweigert oder fehlgeschlagen, 2 falscher Aufruf.
Meldungen stehen auf der Standardfehlerausgabe.
)";

std::string hilfe() {
    std::string text = Einleitung;
    for (const tBefehl& b : Befehle) {
        text += std::string("  ") + b.name + ' ' + b.argumente + "\n      ";
        for (const char* z = b.beschreibung; *z; ++z)
            text += *z == '\n' ? std::string("\n      ") : std::string(1, *z);
        text += '\n';
    }
    return text + Schluss;
}

int falscherAufruf(const tBefehl* befehl) {
    std::cerr << "kivo-admin: falscher Aufruf. ";
    if (befehl)
        std::cerr << "Aufruf: kivo-admin " << befehl->name << ' ' << befehl->argumente << '\n';
    else
        std::cerr << "Hilfe mit \"kivo-admin --help\".\n";
    return 2;
}

int ausfuehren(const QStringList& a) {
    const QStringList argumente = a.mid(1);
    for (const tBefehl& b : Befehle) {
        if (a.front() != QLatin1String(b.name))
            continue;
        if (argumente.size() < b.mindestens || argumente.size() > b.hoechstens)
            return falscherAufruf(&b);
        // Before a command touches an installation: what killed processes left there.
        if (QLatin1String(b.argumente).startsWith(QLatin1String("VERZEICHNIS")) &&
            QFileInfo(StammDateiname(argumente[0])).isFile()) {
            DatenverzeichnisEinrichten(argumente[0]);
            UnterbrocheneRuecksicherungenAbschliessen(argumente[0]);
        }
        return b.ausfuehren(argumente);
    }
    return falscherAufruf(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    ProzessEinrichten();
    QCoreApplication app(argc, argv);
    // The core's messages go to standard error; nobody is there to answer a question.
    KonsolenRueckfragen fragen(QStringLiteral("kivo-admin: "));
    RueckfragenAnmeldung anmeldung(fragen);
    const QStringList argumente = app.arguments().mid(1);
    if (argumente.isEmpty())
        return falscherAufruf(nullptr);
    if (argumente.contains(QStringLiteral("--help")) || argumente.contains(QStringLiteral("-h"))) {
        std::cout << hilfe();
        return 0;
    }
    try {
        return ausfuehren(argumente);
    } catch (const Einrichtungsfehler& e) {
        Benutzer().fehler(e.text());
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    } catch (const std::exception& e) {
        Benutzer().fehler(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
