// kivo-admin sicherung, ruecksicherung and monatsabschluss: the backup engine, the restore and the
// month closing of the window, run as a named user.

#include "Anmeldung.h"
#include "Befehlsregister.h"
#include "Benutzerrechte.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Datensicherung.h"
#include "Einrichtungsfehler.h"
#include "Konsole.h"
#include "Monatsabschluss.h"
#include "Monatsdatei.h"
#include "Onlineversand.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Ruecksicherung.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"
#include "Text.h"
#include "Uhr.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <optional>

namespace {

// A command for the whole Bereich logs in at its first business the user may enter; his rights
// there decide.
QString ersterBetrieb(const QString& d, const QString& bereich, const QString& benutzer) {
    TDataModule1 dm(d);
    const QStringList bereiche = BereicheErmitteln(d, bereich);
    if (!bereiche.isEmpty())
        for (const tBetriebEintrag& b : BetriebeErmitteln(dm, bereiche.front()))
            for (const tBenutzerEintrag& u : BenutzerErmitteln(dm.ADOConnection_Bereich, b.MNr))
                if (TexteGleich(u.BenutzerName, benutzer))
                    return b.MNr;
    throw Einrichtungsfehler(QStringLiteral("Der Benutzer \"%1\" kann sich im Bereich \"%2\" an "
                                            "keinem Betrieb anmelden.")
                                 .arg(benutzer, bereich));
}

QDate monatArgument(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = muster.match(text.trimmed());
    const QDate monat =
        m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1) : QDate();
    if (!monat.isValid())
        throw Einrichtungsfehler(
            QStringLiteral("\"%1\" ist kein gültiger Monat (MM.JJJJ).").arg(text));
    return monat;
}

// The main administrator of a Bereich restores it without entering a business, so that a Bereich
// whose businesses are damaged or gone can still be restored. His ID, when benutzer is he.
std::optional<qint64> hauptadministrator(const QString& d, const QString& bereich,
                                         const QString& benutzer) {
    Datenbank db;
    try {
        db.oeffnen(BereichDateiname(d, bereich), false);
        Abfrage q(db,
                  QStringLiteral("SELECT ID, BenutzerName FROM Benutzer WHERE Aktiv=1 AND "
                                 "UserStatus=? AND COALESCE(NurLesen, 0)=0 ORDER BY ID"),
                  {StatusHauptadministrator});
        while (q.naechste())
            if (TexteGleich(q.text(1), benutzer))
                return q.ganzzahl(0);
    } catch (const DatenbankFehler&) {
    }
    return std::nullopt;
}

int ruecksicherungMelden(bool ok, const QString& fehler, const QString& kopie,
                         const QString& bereich, const QString& datei) {
    if (!ok) {
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler beim Rückladen der Datensicherung aufgetreten!\r\r") +
            fehler);
        return 1;
    }
    QTextStream(stdout) << "Sicherheitskopie vor der Rücksicherung: "
                        << QDir::toNativeSeparators(kopie) << '\n'
                        << "Bereich \"" << bereich << "\" zurückgeladen aus "
                        << QDir::toNativeSeparators(datei) << '\n';
    return 0;
}

int alsHauptadministratorZurueckladen(const QString& d, const QString& bereich, qint64 id,
                                      const QString& datei) {
    {
        Datenbank db;
        db.oeffnen(BereichDateiname(d, bereich), false);
        if (!PasswortKorrekt(db, id, PasswortLesen(QStringLiteral("Passwort: ")))) {
            Benutzer().fehler(QStringLiteral("Ungültiges Passwort!"));
            return 1;
        }
    }
    const tRuecksicherungsZiel ziel{
        d, bereich, {}, true, SicherheitskopieDateiname(d, bereich, {})};
    QString fehler;
    const bool ok = SicherungZurueckspielen(ziel, datei, fehler, {});
    return ruecksicherungMelden(ok, fehler, ziel.Sicherheitskopie, bereich, datei);
}

} // namespace

int SicherungBefehl(const QStringList& a) {
    Stapelsitzung sitzung(a[0], a[1], ersterBetrieb(a[0], a[1], a[2]), a[2]);
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::DatensicherungRueckladen}))
        return 1;
    const QString datei = QFileInfo(a[3]).absoluteFilePath();
    if (!SicherungErstellen(sitzung.dm, datei, true, false))
        return 1;
    QTextStream(stdout) << "Sicherung des Bereichs \"" << Sitzung().Bereich
                        << "\" geschrieben: " << QDir::toNativeSeparators(datei) << '\n';
    return 0;
}

int RuecksicherungBefehl(const QStringList& a) {
    const QString datei = QFileInfo(a[3]).absoluteFilePath();
    const QStringList bereiche = BereicheErmitteln(a[0], a[1]);
    if (!bereiche.isEmpty())
        if (const std::optional<qint64> id = hauptadministrator(a[0], bereiche.front(), a[2]))
            return alsHauptadministratorZurueckladen(a[0], bereiche.front(), *id, datei);
    Stapelsitzung sitzung(a[0], a[1], ersterBetrieb(a[0], a[1], a[2]), a[2]);
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::DatensicherungRueckladen}))
        return 1;
    QString fehler;
    QString kopie;
    const bool ok = DatenicherungZurueckLaden(sitzung.dm, datei, true, fehler, &kopie);
    return ruecksicherungMelden(ok, fehler, kopie, Sitzung().Bereich, datei);
}

// "--senden" as the last argument: the monthly file goes to the firm's server.
bool sendenVerlangt(const QStringList& a, qsizetype position) {
    if (a.size() <= position)
        return false;
    if (a[position] != u"--senden")
        throw Einrichtungsfehler(QStringLiteral("Unbekannte Angabe \"%1\".").arg(a[position]));
    return true;
}

int MonatsabschlussBefehl(const QStringList& a) {
    const QDate monat = monatArgument(a[4]);
    const bool senden = sendenVerlangt(a, 5);
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::Monatstransfer}))
        return 1;
    const QDate naechster =
        NaechsterAbschlussMonat(sitzung.dm.ADOConnection_Daten, Sitzung().Firma);
    if (monat != naechster) {
        Benutzer().fehler(QStringLiteral("Als nächster Monat ist %1/%2 abzuschließen.")
                              .arg(naechster.month())
                              .arg(naechster.year()));
        return 1;
    }
    if (!AbschlussMoeglich(monat, Heute())) {
        Benutzer().fehler(QStringLiteral("Der Monat %1/%2 ist noch nicht zu Ende.")
                              .arg(monat.month())
                              .arg(monat.year()));
        return 1;
    }
    if (!MonatAbschliessen(sitzung.dm, monat))
        return 1;
    const tSitzung& s = Sitzung();
    QTextStream(stdout) << "Monat " << monat.month() << '/' << monat.year()
                        << " abgeschlossen. Monatsdatei: "
                        << QDir::toNativeSeparators(MonatsdateiName(a[0], s.Bereich, s.MNr,
                                                                    monat.month(), monat.year(),
                                                                    s.Firma.WirtschaftsBeginn))
                        << '\n';
    // Step 9 of the window: the online installation sends at once; here nobody answers the
    // question of the other one, so only --senden sends there.
    if ((senden || s.Optionen.Online) && !MonatsdateiUebertragen(sitzung.dm, monat))
        return 1;
    return 0;
}

int MonatsdateiBefehl(const QStringList& a) {
    const QDate monat = monatArgument(a[4]);
    const bool senden = sendenVerlangt(a, 5);
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet() || !sitzung.darfSchreiben({Rechte::Monatstransfer}))
        return 1;
    if (!MonatAbgeschlossen(sitzung.dm.ADOConnection_Daten, monat.month(), monat.year())) {
        Benutzer().fehler(QStringLiteral("Der Monat %1/%2 ist nicht abgeschlossen.")
                              .arg(monat.month())
                              .arg(monat.year()));
        return 1;
    }
    if (senden)
        return MonatsdateiUebertragen(sitzung.dm, monat) ? 0 : 1;
    const QString datei = Datenexportieren(sitzung.dm, monat);
    if (datei.isEmpty())
        return 1;
    QTextStream(stdout) << "Monatsdatei " << monat.month() << '/' << monat.year() << ": "
                        << QDir::toNativeSeparators(datei) << '\n';
    return 0;
}

const Befehlsanmeldung anmeldungSicherungBefehl(
    {"sicherung", "VERZEICHNIS BEREICH BENUTZER ZIELDATEI",
     "Schreibt eine Datensicherung des ganzen Bereichs nach ZIELDATEI (eine\n"
     "vorhandene Datei wird ersetzt). Braucht das Recht \"Datensicherung\n"
     "rückladen\" im ersten Betrieb des Bereichs, an dem sich BENUTZER\n"
     "anmelden kann.",
     4, 4, SicherungBefehl, 100});
const Befehlsanmeldung anmeldungRuecksicherungBefehl(
    {"ruecksicherung", "VERZEICHNIS BEREICH BENUTZER DATEI",
     "Lädt den ganzen Bereich aus der Datensicherung DATEI zurück und\n"
     "schreibt den bisherigen Stand als Sicherheitskopie (ihr Pfad wird\n"
     "ausgegeben). Verweigert, solange ein Programm im Bereich arbeitet.\n"
     "Rechte wie bei \"sicherung\"; der Hauptadministrator des Bereichs\n"
     "braucht keinen Betrieb, an dem er sich anmelden kann.",
     4, 4, RuecksicherungBefehl, 110});
const Befehlsanmeldung anmeldungMonatsabschlussBefehl(
    {"monatsabschluss", "VERZEICHNIS BEREICH MNR BENUTZER MONAT [--senden]",
     "Schließt den MONAT (MM.JJJJ, der nächste abzuschließende Monat) des\n"
     "Betriebs ab: Sicherung, Kassenprüfung, Saldenvortrag und Monatsdatei.\n"
     "Eine Rückfrage des Abschlusses beendet ihn mit ihrer Meldung. Mit\n"
     "--senden, und in der Online-Installation immer, geht die Monatsdatei\n"
     "danach an den Server der Kanzlei. Braucht das Recht \"Monatstransfer\".",
     5, 6, MonatsabschlussBefehl, 120});
const Befehlsanmeldung anmeldungMonatsdateiBefehl(
    {"monatsdatei", "VERZEICHNIS BEREICH MNR BENUTZER MONAT [--senden]",
     "Schreibt die Monatsdatei des abgeschlossenen MONATS (MM.JJJJ) neu, wie\n"
     "\"Daten kopieren\" im Programm, und gibt ihren Pfad aus; mit --senden\n"
     "überträgt sie sie wie \"Daten online übertragen\" an den Server der\n"
     "Kanzlei. Braucht das Recht \"Monatstransfer\".",
     5, 6, MonatsdateiBefehl, 130});
