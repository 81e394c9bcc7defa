// kivo-admin mt940: a bank statement file of a month into the import pool of a bank area.

#include "Befehle.h"
#include "Befehlsregister.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Einrichtungsfehler.h"
#include "ImportLeser.h"
#include "ImportPool.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

// The bank area by its ID or its name.
tBuchungsbereich bankbereich(Datenbank& daten, const QString& text) {
    const tBuchungsbereich b = ErfassungsbereichArgument(daten, text);
    if (b.Bereichsart != Bereichsart::Bank)
        throw Einrichtungsfehler(
            QStringLiteral("Der Erfassungsbereich \"%1\" ist kein Bankbereich.").arg(text));
    return b;
}

struct tMt940Argumente {
    QStringList Werte;
    // Imports the readable rows of a file that is damaged or does not add up.
    bool Trotzdem = false;
    // Imports a file already imported for the month once more.
    bool Erneut = false;
};

std::optional<tMt940Argumente> zerlegen(const QStringList& argumente) {
    tMt940Argumente z;
    for (const QString& w : argumente) {
        if (w == QStringLiteral("--trotzdem")) {
            z.Trotzdem = true;
        } else if (w == QStringLiteral("--erneut")) {
            z.Erneut = true;
        } else if (w.startsWith(QStringLiteral("--"))) {
            Benutzer().fehler(
                QStringLiteral("falscher Aufruf. Die Option %1 gibt es nicht.").arg(w));
            return std::nullopt;
        } else {
            z.Werte << w;
        }
    }
    if (z.Werte.size() != 7) {
        Benutzer().fehler(QStringLiteral("falscher Aufruf. Hilfe mit \"kivo-admin --help\"."));
        return std::nullopt;
    }
    return z;
}

} // namespace

int Mt940Befehl(const QStringList& argumente) {
    const std::optional<tMt940Argumente> z = zerlegen(argumente);
    if (!z)
        return 2;
    const QStringList& a = z->Werte;
    const auto [monat, jahr] = MonatArgument(a[5]);
    const QString pfad = a[6];
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet())
        return 1;
    TDataModule1& dm = sitzung.dm;
    const tBuchungsbereich bereich = bankbereich(dm.ADOConnection_Daten, a[4]);
    if (!sitzung.darfSchreiben({Rechte::Buchungsbereich(bereich.BereichID)}))
        return 1;
    tMt940Leser leser;
    if (!QFileInfo(pfad).isFile() || !leser.lesen(pfad)) {
        Benutzer().fehler(
            QStringLiteral("Die ausgewählte Importdatei konnte nicht gefunden werden!"));
        return 1;
    }
    const tImportTestErgebnisListe liste = leser.testergebnis(monat, jahr);
    const int wahl = VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, bereich.BereichID));
    if (wahl < 0 || liste[size_t(wahl)].Info.AnzahlSaetzeMonat == 0) {
        for (const QString& f : leser.lesefehler())
            Benutzer().warnung(f);
        Benutzer().fehler(wahl < 0
                              ? QStringLiteral("In der Importdatei wurden keine Bankdaten für die "
                                               "hinterlegte Bankverbindung gefunden.")
                              : QStringLiteral("In der Importdatei befinden sich keine Umsätze der "
                                               "Bankverbindung für %1.%2.")
                                    .arg(monat, 2, 10, QLatin1Char('0'))
                                    .arg(jahr));
        return 1;
    }
    const tImportDatei datei = ImportDateiBeschreiben(pfad);
    if (const auto zuletzt = ImportDateiInfoBekommen(dm.ADOConnection_Daten, datei, monat, jahr)) {
        if (!z->Erneut) {
            Benutzer().fehler(QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert "
                                             "(am %1); es wurde nichts importiert. Mit --erneut "
                                             "wird sie noch einmal importiert.")
                                  .arg(zuletzt->toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
            return 1;
        }
        Benutzer().warnung(
            QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert (am %1).")
                .arg(zuletzt->toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    }
    const QStringList beanstandungen = leser.beanstandungen(liste[size_t(wahl)].Konto);
    for (const QString& b : beanstandungen)
        Benutzer().warnung(b);
    if (!beanstandungen.isEmpty() && !z->Trotzdem) {
        Benutzer().fehler(QStringLiteral("Die Importdatei ist nicht vollständig lesbar oder ihre "
                                         "Salden gehen nicht auf; es wurde nichts importiert. "
                                         "Mit --trotzdem werden die lesbaren Umsätze "
                                         "importiert."));
        return 1;
    }
    const tImportEinstellungen einstellungen =
        EinstellungenLaden(dm.ADOConnection_Daten, bereich.BereichID);
    const std::vector<tPoolzeile> zeilen =
        leser.poolzeilen(liste[size_t(wahl)].Konto, monat, jahr,
                         Erfassungstext(std::clamp(einstellungen.Erfassungstext, 0, 4)));
    const tImportZiel ziel{bereich.BereichID, bereich.Konto, monat, jahr};
    if (!ImportPoolSchreiben(dm.ADOConnection_Daten, zeilen, ziel, datei, z->Erneut))
        return 1;
    Betrag summe;
    for (const tPoolzeile& z : zeilen)
        summe += z.Buchungsseite == u"E" ? z.Betrag : -z.Betrag;
    QTextStream(stdout) << zeilen.size() << " Umsätze importiert, Summe " << BetragText(summe)
                        << '\n';
    return 0;
}

const Befehlsanmeldung anmeldungMt940Befehl(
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
     7, 9, Mt940Befehl, 90});
