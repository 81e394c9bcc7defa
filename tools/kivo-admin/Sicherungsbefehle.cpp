// kivo-admin sicherung, ruecksicherung and monatsabschluss: the backup engine, the restore and the
// month closing of the window, run as a named user.

#include "Anmeldung.h"
#include "Befehle.h"
#include "Benutzerrechte.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datensicherung.h"
#include "Einrichtungsfehler.h"
#include "Monatsabschluss.h"
#include "Monatsdatei.h"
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
    Stapelsitzung sitzung(a[0], a[1], ersterBetrieb(a[0], a[1], a[2]), a[2]);
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::DatensicherungRueckladen}))
        return 1;
    const QString datei = QFileInfo(a[3]).absoluteFilePath();
    QString fehler;
    QString kopie;
    if (!DatenicherungZurueckLaden(sitzung.dm, datei, true, fehler, &kopie)) {
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler beim Rückladen der Datensicherung aufgetreten!\r\r") +
            fehler);
        return 1;
    }
    QTextStream(stdout) << "Sicherheitskopie vor der Rücksicherung: "
                        << QDir::toNativeSeparators(kopie) << '\n'
                        << "Bereich \"" << Sitzung().Bereich << "\" zurückgeladen aus "
                        << QDir::toNativeSeparators(datei) << '\n';
    return 0;
}

int MonatsabschlussBefehl(const QStringList& a) {
    const QDate monat = monatArgument(a[4]);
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
    return 0;
}

int MonatsdateiBefehl(const QStringList& a) {
    const QDate monat = monatArgument(a[4]);
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::Monatstransfer}))
        return 1;
    if (Sitzung().NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return 1;
    }
    if (!MonatAbgeschlossen(sitzung.dm.ADOConnection_Daten, monat.month(), monat.year())) {
        Benutzer().fehler(QStringLiteral("Der Monat %1/%2 ist nicht abgeschlossen.")
                              .arg(monat.month())
                              .arg(monat.year()));
        return 1;
    }
    const QString datei = Datenexportieren(sitzung.dm, monat);
    if (datei.isEmpty())
        return 1;
    QTextStream(stdout) << "Monatsdatei " << monat.month() << '/' << monat.year() << ": "
                        << QDir::toNativeSeparators(datei) << '\n';
    return 0;
}
