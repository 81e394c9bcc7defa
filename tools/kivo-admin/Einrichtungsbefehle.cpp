// The provisioning commands: data directory, Bereich, business, users, demo and test data.

#include "Befehle.h"
#include "Befehlsregister.h"
#include "Datum.h"
#include "Einrichtung.h"
#include "Einrichtungsfehler.h"
#include "Konsole.h"
#include "Stammdatenbank.h"
#include "Testdaten.h"
#include "Uhr.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// When the input is not a terminal, the first line of standard input is the password and is not
// confirmed. At a terminal it is read hidden twice, and a mismatch throws before anything is
// created.
QString neuesPasswortLesen() {
    if (!EingabeIstTerminal())
        return ZeileLesen();
    const QString passwort = VerdecktLesen(QStringLiteral("Passwort: "));
    if (VerdecktLesen(QStringLiteral("Passwort wiederholen: ")) != passwort)
        throw Einrichtungsfehler(QStringLiteral("Die Passwörter stimmen nicht überein."));
    return passwort;
}

// Only the exact lower-case words are accepted. "Admin" is refused.
Benutzerart artLesen(const QString& text) {
    if (text == u"admin")
        return Benutzerart::Administrator;
    if (text == u"benutzer")
        return Benutzerart::Benutzer;
    throw Einrichtungsfehler(
        QStringLiteral("Die Benutzerart \"%1\" ist unbekannt (admin oder benutzer).").arg(text));
}

// The running executable's directory is passed to DatenverzeichnisAnlegen and DemoAnlegen. It
// needs the QCoreApplication object to exist when called.
QString programmverzeichnis() {
    return QCoreApplication::applicationDirPath();
}

} // namespace

// Like every command in this file, it returns 0 once the call returns. A refusal can only reach
// the caller as a thrown Einrichtungsfehler, under the tBefehl contract.
int DatenverzeichnisBefehl(const QStringList& a) {
    DatenverzeichnisAnlegen(programmverzeichnis(), a[0]);
    return 0;
}

int BereichBefehl(const QStringList& a) {
    BereichAnlegen(a[0], a[1]);
    return 0;
}

int BetriebBefehl(const QStringList& a) {
    // a.value(4) gives an empty owner when it is absent. Without a sixth argument, recording
    // begins on 1 January of Heute()'s year. A sixth argument that is not a TT.MM.JJJJ date throws
    // before anything is created.
    BetriebAnlegen(
        a[0], a[1],
        {a[2], a[3], a.value(4), a.size() > 5 ? DatumArgument(a[5]) : QDate(Heute().year(), 1, 1)});
    return 0;
}

int BenutzerBefehl(const QStringList& a) {
    // The user type is read before the password is asked for, so a wrong word fails without a
    // prompt.
    const Benutzerart art = a.size() > 4 ? artLesen(a[4]) : Benutzerart::Benutzer;
    BenutzerAnlegen(a[0], a[1], {a[2], a[3], neuesPasswortLesen(), art});
    return 0;
}

int DemoBefehl(const QStringList& a) {
    // The returned credentials are printed as two lines, "Benutzer: ..." and "Passwort: ...", and
    // are not stored by this command.
    const DemoZugang zugang = DemoAnlegen(programmverzeichnis(), a[0]);
    QTextStream(stdout) << "Benutzer: " << zugang.benutzer << "\nPasswort: " << zugang.passwort
                        << '\n';
    return 0;
}

int TestdatenBefehl(const QStringList& a) {
    // Counts must parse as 64-bit whole numbers of 0 or more. "-1" and "x" throw.
    const auto anzahlLesen = [](const QString& text) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (!ok || n < 0)
            throw Einrichtungsfehler(QStringLiteral("\"%1\" ist keine Anzahl.").arg(text));
        return n;
    };
    qint64 zahlungen = 0;
    // A fifth argument must be "--zahllauf" followed by its N. Anything else there throws the
    // usage text. Without it, zahlungen stays 0. The limit of 10000 is not checked here.
    if (a.size() > 4) {
        if (a[4] != u"--zahllauf" || a.size() < 6)
            throw Einrichtungsfehler(QStringLiteral(
                "Aufruf: kivo-admin testdaten VERZEICHNIS BEREICH MNR ANZAHL [--zahllauf N]"));
        zahlungen = anzahlLesen(a[5]);
    }
    TestdatenErzeugen(a[0], a[1], a[2], anzahlLesen(a[3]), zahlungen);
    return 0;
}

int StammdatenbankBefehl(const QStringList& a) {
    StammdatenbankErstellen(a[0], a[1], a[2]);
    return 0;
}

// Ranks 10 to 70 order these setup commands in the help before import (95) and druck (190).
const Befehlsanmeldung anmeldungDatenverzeichnisBefehl(
    {"datenverzeichnis", "VERZEICHNIS",
     "Legt ein Datenverzeichnis an: Referenz- und Protokolldatenbank,\n"
     "Definitionsdateien, optionen.ini. Das Verzeichnis muss leer sein.",
     1, 1, DatenverzeichnisBefehl, 10});
const Befehlsanmeldung anmeldungBereichBefehl({"bereich", "VERZEICHNIS BEREICH",
                                               "Legt im Datenverzeichnis einen Bereich an.", 2, 2,
                                               BereichBefehl, 20});
const Befehlsanmeldung anmeldungBetriebBefehl(
    {"betrieb", "VERZEICHNIS BEREICH MNR FIRMENNAME [INHABER [ERFASSUNGSBEGINN]]",
     "Legt einen Betrieb mit der Mandantennummer MNR an (Kontenplan 77,\n"
     "Wirtschaftsjahr ab Januar). ERFASSUNGSBEGINN als TT.MM.JJJJ, sonst der\n"
     "1. Januar des laufenden Jahres.",
     4, 6, BetriebBefehl, 30});
const Befehlsanmeldung anmeldungBenutzerBefehl(
    {"benutzer", "VERZEICHNIS BEREICH NAME KUERZEL [admin|benutzer]",
     "Legt einen Benutzer an (Standard: benutzer). Das Passwort wird ohne\n"
     "Anzeige abgefragt oder, wenn die Eingabe kein Terminal ist, als erste\n"
     "Zeile der Standardeingabe gelesen. Der erste Benutzer eines Bereichs\n"
     "wird Hauptadministrator.",
     4, 5, BenutzerBefehl, 40});
const Befehlsanmeldung
    anmeldungDemoBefehl({"demo", "VERZEICHNIS",
                         "Legt eine vollständige Demo-Installation an (Bereich, Apotheke,\n"
                         "Administrator) und gibt Benutzer und Passwort aus.",
                         1, 1, DemoBefehl, 50});
// The 4 to 6 arguments leave room for the optional pair "--zahllauf N".
const Befehlsanmeldung anmeldungTestdatenBefehl(
    {"testdaten", "VERZEICHNIS BEREICH MNR ANZAHL [--zahllauf N]",
     "Füllt einen Betrieb ohne Erfassungsbereiche mit Kasse, Bank und\n"
     "Wareneingang und ANZAHL erzeugten Erfassungen über 25 Jahre bis zum\n"
     "laufenden Monat, mit Textschlüsseln, Belegnummern, offenen Posten und\n"
     "Monatssalden. Mit --zahllauf dazu N Kostenlieferanten ab 80000 mit je\n"
     "einer fälligen Rechnung und N Kunden ab 20000 mit Mandat und je einer\n"
     "fälligen Lastschrift, alle mit geprüfter SEPA-Bankverbindung, die Bank\n"
     "mit Bankverbindung und Gläubiger-ID: bereit für \"kivo-admin zahllauf\"\n"
     "(höchstens 10000).",
     4, 6, TestdatenBefehl, 60});
const Befehlsanmeldung anmeldungStammdatenbankBefehl(
    {"stammdatenbank", "ZIELDATEI SEEDVERZEICHNIS BANKDATEI",
     "Erstellt die Referenzdatenbank kmb_stamm.mdb aus den Seed-Dateien und\n"
     "der Bankdatei von libaqbanking-data.",
     3, 3, StammdatenbankBefehl, 70});
