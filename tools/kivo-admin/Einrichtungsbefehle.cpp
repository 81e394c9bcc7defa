// The provisioning commands: data directory, Bereich, business, users, demo and test data.

#include "Befehle.h"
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

QString neuesPasswortLesen() {
    if (!EingabeIstTerminal())
        return ZeileLesen();
    const QString passwort = VerdecktLesen(QStringLiteral("Passwort: "));
    if (VerdecktLesen(QStringLiteral("Passwort wiederholen: ")) != passwort)
        throw Einrichtungsfehler(QStringLiteral("Die Passwörter stimmen nicht überein."));
    return passwort;
}

Benutzerart artLesen(const QString& text) {
    if (text == u"admin")
        return Benutzerart::Administrator;
    if (text == u"benutzer")
        return Benutzerart::Benutzer;
    throw Einrichtungsfehler(
        QStringLiteral("Die Benutzerart \"%1\" ist unbekannt (admin oder benutzer).").arg(text));
}

QString programmverzeichnis() {
    return QCoreApplication::applicationDirPath();
}

} // namespace

QDate DatumArgument(const QString& text) {
    const auto datum = DatumAusText(text, Heute().month(), Heute().year());
    if (!datum)
        throw Einrichtungsfehler(QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(text));
    return *datum;
}

int DatenverzeichnisBefehl(const QStringList& a) {
    DatenverzeichnisAnlegen(programmverzeichnis(), a[0]);
    return 0;
}

int BereichBefehl(const QStringList& a) {
    BereichAnlegen(a[0], a[1]);
    return 0;
}

int BetriebBefehl(const QStringList& a) {
    BetriebAnlegen(
        a[0], a[1],
        {a[2], a[3], a.value(4), a.size() > 5 ? DatumArgument(a[5]) : QDate(Heute().year(), 1, 1)});
    return 0;
}

int BenutzerBefehl(const QStringList& a) {
    const Benutzerart art = a.size() > 4 ? artLesen(a[4]) : Benutzerart::Benutzer;
    BenutzerAnlegen(a[0], a[1], {a[2], a[3], neuesPasswortLesen(), art});
    return 0;
}

int DemoBefehl(const QStringList& a) {
    const DemoZugang zugang = DemoAnlegen(programmverzeichnis(), a[0]);
    QTextStream(stdout) << "Benutzer: " << zugang.benutzer << "\nPasswort: " << zugang.passwort
                        << '\n';
    return 0;
}

int TestdatenBefehl(const QStringList& a) {
    bool ok = false;
    const qint64 anzahl = a[3].toLongLong(&ok);
    if (!ok || anzahl < 0)
        throw Einrichtungsfehler(QStringLiteral("\"%1\" ist keine Anzahl.").arg(a[3]));
    TestdatenErzeugen(a[0], a[1], a[2], anzahl);
    return 0;
}

int StammdatenbankBefehl(const QStringList& a) {
    StammdatenbankErstellen(a[0], a[1], a[2]);
    return 0;
}
