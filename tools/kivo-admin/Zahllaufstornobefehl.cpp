// kivo-admin zahllauf-storno: undoes a payment run whose file the bank rejected.

#include "Befehlsregister.h"
#include "Benutzerrechte.h"
#include "Betrag.h"
#include "Einrichtungsfehler.h"
#include "Stapelsitzung.h"
#include "Zahllaufstorno.h"

#include <QDir>
#include <QTextStream>

// Only --verzeichnis is recognised; any other argument, including another "--" word, counts as
// positional, and a repeated --verzeichnis keeps the last value.
int ZahllaufStornoBefehl(const QStringList& argumente) {
    QStringList a;
    QString verzeichnis;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        if (argumente[i] != QStringLiteral("--verzeichnis")) {
            a << argumente[i];
            continue;
        }
        // The index moves to the value before the bounds check, so a trailing --verzeichnis is
        // rejected.
        if (++i >= argumente.size())
            throw Einrichtungsfehler(QStringLiteral("Zur Option --verzeichnis fehlt der Wert."));
        verzeichnis = argumente[i];
    }
    if (a.size() != 5)
        throw Einrichtungsfehler(QStringLiteral("Aufruf: kivo-admin zahllauf-storno VERZEICHNIS "
                                                "BEREICH MNR BENUTZER SAMMLER [--verzeichnis "
                                                "ORDNER]"));
    bool zahl = false;
    const qint64 sammler = a[4].toLongLong(&zahl);
    // The collector number must parse as a positive integer, so "0", "-3" and "12a" are all
    // refused before any login.
    if (!zahl || sammler <= 0)
        throw Einrichtungsfehler(QStringLiteral("\"%1\" ist keine Sammlernummer.").arg(a[4]));
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::Zahlungsverkehr}))
        return 1;
    const tZahllaufStorno e = ZahllaufStornieren(sitzung.dm, sammler, verzeichnis, false);
    if (!e.Ok)
        return 1;
    QTextStream aus(stdout);
    // The sum is printed as its absolute value in cents, so a negative reversal total appears
    // without a sign.
    aus << "Sammler " << sammler << " storniert, " << e.Posten << " Posten wieder offen über "
        << BetragText(Betrag::ausCent(qAbs(e.Summe.cent()))) << " EUR\n";
    // A second line with the renamed file's path appears only when a file name came back.
    if (!e.Datei.isEmpty())
        aus << QDir::toNativeSeparators(e.Datei) << '\n';
    return 0;
}

// Seven arguments at most: the five positional values plus --verzeichnis and its value.
const Befehlsanmeldung anmeldungZahllaufStornoBefehl(
    {"zahllauf-storno", "VERZEICHNIS BEREICH MNR BENUTZER SAMMLER [--verzeichnis ORDNER]",
     "Storniert den Zahllauf des noch nicht verbuchten Sammlers SAMMLER, dessen\n"
     "Datei die Bank abgelehnt hat: Gegenbuchungen, die Posten wieder offen,\n"
     "die Zahlungsdatei umbenannt in NAME.storniert (gesucht auch in ORDNER).\n"
     "Ohne gefundene Datei wird nicht storniert. Braucht das Recht\n"
     "\"Zahlungsverkehr\".",
     5, 7, ZahllaufStornoBefehl, 150});
