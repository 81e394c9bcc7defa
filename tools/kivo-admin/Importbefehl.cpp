// kivo-admin import: a bank or booking file of a month into the import pool of an area, read by
// the interface the file's columns propose or the one named; the reader follows the interface's
// kind (ImportLeserFuer), so every kind the dialog reads is read here the same way.

#include "Befehle.h"
#include "Befehlsregister.h"
#include "Buchungsbereiche.h"
#include "CsvLeser.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "DatevImport.h"
#include "Einrichtungsfehler.h"
#include "ImportLeser.h"
#include "ImportPool.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"
#include "Text.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

// Werte holds the positional arguments in their order. Options are taken out wherever they stand.
struct tImportArgumente {
    QStringList Werte;
    QString Schnittstelle;
    bool Erneut = false;
};

// Both "--schnittstelle NAME" and "--schnittstelle=NAME" are accepted, and section keeps
// everything after the first '='. A bare "--schnittstelle" as the last word falls to the
// unknown-option branch. An unknown option, or a count of positional values other than 7, is
// reported and yields nullopt, which Importbefehl turns into status 2.
std::optional<tImportArgumente> zerlegen(const QStringList& argumente) {
    tImportArgumente z;
    for (int i = 0; i < argumente.size(); ++i) {
        const QString& w = argumente[i];
        if (w == QStringLiteral("--schnittstelle") && i + 1 < argumente.size()) {
            z.Schnittstelle = argumente[++i];
        } else if (w.startsWith(QStringLiteral("--schnittstelle="))) {
            z.Schnittstelle = w.section(u'=', 1);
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

// The interface named by ID or name, or else the one the file's columns propose; -1 with the
// reason shown.
int schnittstelleWaehlen(Datenbank& stamm, const std::vector<tImportFormat>& formate,
                         const QString& name, const QString& pfad) {
    // A name matches either the format's ID written as a number or, through TexteGleich, the
    // interface name. The first match in the list wins.
    if (!name.isEmpty()) {
        for (int i = 0; i < int(formate.size()); ++i)
            if (QString::number(formate[size_t(i)].ID) == name ||
                TexteGleich(formate[size_t(i)].Schnittstelle, name))
                return i;
        Benutzer().fehler(QStringLiteral("Die Schnittstelle \"%1\" gibt es für diesen "
                                         "Erfassungsbereich nicht.")
                              .arg(name));
        return -1;
    }
    // A DATEV batch names itself in its first field, a data carrier by its control file.
    const QByteArray anfang = DateianfangLesen(pfad);
    // EXTF or DTVF at the start, quoted or not, marks a DATEV batch. A file name starting with
    // EV01 in any case marks a data carrier. The first format of the matching DATEV kind is taken
    // before the columns are compared at all.
    const bool stapel = anfang.startsWith("EXTF") || anfang.startsWith("\"EXTF\"") ||
                        anfang.startsWith("DTVF") || anfang.startsWith("\"DTVF\"");
    const bool datentraeger = QFileInfo(pfad).fileName().startsWith(u"EV01", Qt::CaseInsensitive);
    for (int i = 0; i < int(formate.size()); ++i)
        if ((stapel && formate[size_t(i)].DatevCSVFormat) ||
            (datentraeger && formate[size_t(i)].DatevSelfFormat))
            return i;
    // Only when neither DATEV mark fits are the columns compared. A -1 here is reported and
    // returned, and the caller exits with 1.
    const int vorschlag = SchnittstelleVorschlagen(stamm, formate, anfang);
    if (vorschlag < 0)
        Benutzer().fehler(QStringLiteral("Zu den Spalten der Importdatei passt keine "
                                         "Importschnittstelle des Erfassungsbereichs; nennen Sie "
                                         "eine mit --schnittstelle."));
    return vorschlag;
}

QString monatText(int monat, int jahr) {
    // The month is padded to two digits, so month 3 gives "03." followed by the year.
    return QStringLiteral("%1.%2").arg(monat, 2, 10, QLatin1Char('0')).arg(jahr);
}

// A DATEV file as the dialog takes it: staged by area and month, then the group of the named
// area and month moved into its pool.
int datevImportieren(TDataModule1& dm, const tImportFormat& format, const tBuchungsbereich& bereich,
                     int monat, int jahr, const QString& pfad, bool erneut) {
    // The checks run in this order: rejection, staging errors, group selection, data-carrier
    // release, then repeated import. Each one returns 1 before the move into the pool.
    const tDatevTestlauf t = DatevTestlauf(dm, format, pfad, DatevKontextDerSitzung());
    if (!t.Abgelehnt.isEmpty()) {
        Benutzer().fehler(t.Abgelehnt);
        return 1;
    }
    if (!t.Staging.Fehler.empty()) {
        Benutzer().fehler(DatevTestlaufText(t));
        Benutzer().fehler(QStringLiteral("Die Importdatei enthält %1 fehlerhafte Sätze; es wurde "
                                         "nichts importiert.")
                              .arg(t.Staging.Fehler.size()));
        return 1;
    }
    std::vector<tDatevGruppe> gewaehlt;
    // Only the groups of this area and this month are moved. Other groups from the same file stay
    // staged for the dialog.
    for (const tDatevGruppe& g : t.Gruppen)
        if (g.BereichID == bereich.BereichID && g.Monat == monat && g.Jahr == jahr)
            gewaehlt.push_back(g);
    if (gewaehlt.empty()) {
        Benutzer().fehler(QStringLiteral("In der Importdatei befinden sich keine Umsätze für %1 "
                                         "in diesem Erfassungsbereich.")
                              .arg(monatText(monat, jahr)));
        return 1;
    }
    // A data carrier also needs a release for the session's MNr. Without it the command returns 1,
    // with any message left to DatevDatentraegerFreigeben.
    if (format.DatevSelfFormat && !DatevDatentraegerFreigeben(t, Sitzung().MNr))
        return 1;
    const tImportDatei datei = ImportDateiBeschreiben(pfad);
    if (ImportDateiInfoBekommen(dm.ADOConnection_Daten, datei, monat, jahr) && !erneut) {
        Benutzer().fehler(QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert; es "
                                         "wurde nichts importiert. Mit --erneut wird sie noch "
                                         "einmal importiert."));
        return 1;
    }
    const tDatevUebernahme u = DatevInPoolVerschieben(
        dm.ADOConnection_Daten, dm.ADOConnection_Archiv, DatevKontextDerSitzung(),
        DatevTabelleFuer(format), gewaehlt, Sitzung().Kuerzel, datei);
    // A refusal from the move is reported and gives status 1. Otherwise the count the move reports
    // is printed, with the first selected group's sum.
    if (!u.Verweigert.isEmpty()) {
        Benutzer().fehler(u.Verweigert);
        return 1;
    }
    QTextStream(stdout) << u.Anzahl << " Umsätze importiert, Summe "
                        << BetragText(gewaehlt.front().Summe) << '\n';
    return 0;
}

} // namespace

// The month is parsed before login, so a bad month throws without opening a session. After the
// interface is chosen, DATEV formats branch off. Every other kind goes through a tImportLeser:
// read, test per bank connection, then checks for faulty records, connection, unfitting records,
// empty month, balances and a repeated file, and only then the import.
int Importbefehl(const QStringList& argumente) {
    const std::optional<tImportArgumente> z = zerlegen(argumente);
    if (!z)
        return 2;
    const QStringList& a = z->Werte;
    const auto [monat, jahr] = MonatArgument(a[5]);
    const QString pfad = a[6];
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet())
        return 1;
    TDataModule1& dm = sitzung.dm;
    // An unknown area throws. The user needs the right to write to that area; reading it is not
    // enough.
    const tBuchungsbereich bereich = ErfassungsbereichArgument(dm.ADOConnection_Daten, a[4]);
    if (!sitzung.darfSchreiben({Rechte::Buchungsbereich(bereich.BereichID)}))
        return 1;
    if (!QFileInfo(pfad).isFile()) {
        Benutzer().fehler(
            QStringLiteral("Die ausgewählte Importdatei konnte nicht gefunden werden!"));
        return 1;
    }
    // Only the interfaces of the area's kind are candidates. A --schnittstelle naming another
    // kind's interface is refused as unknown.
    const std::vector<tImportFormat> formate =
        ImportFormateLaden(dm.ADOConnection_Stamm, bereich.Bereichsart);
    const int wahl = schnittstelleWaehlen(dm.ADOConnection_Stamm, formate, z->Schnittstelle, pfad);
    if (wahl < 0)
        return 1;
    const tImportFormat& format = formate[size_t(wahl)];
    // The interface is printed only when it was proposed, not when the caller named it.
    if (z->Schnittstelle.isEmpty())
        QTextStream(stdout) << "Schnittstelle: " << format.Schnittstelle << '\n';
    if (IstDatevFormat(format))
        return datevImportieren(dm, format, bereich, monat, jahr, pfad, z->Erneut);
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(format, dm.ADOConnection_Stamm);
    if (!leser) {
        Benutzer().fehler(
            QStringLiteral("Das ausgewählte Importformat konnte nicht gefunden werden!"));
        return 1;
    }
    if (!leser->lesen(pfad)) {
        const QStringList fehler = leser->lesefehler();
        Benutzer().fehler(fehler.isEmpty()
                              ? QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!")
                              : fehler.join(u'\n'));
        return 1;
    }
    const tImportTestErgebnisListe liste = leser->testergebnis(monat, jahr);
    // VerbindungWaehlen picks the test entry that matches a stored connection of the area. A file
    // with a single entry that carries neither an IBAN nor an account number is taken as entry 0
    // instead.
    int verbindung = VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, bereich.BereichID));
    if (verbindung < 0 && liste.size() == 1 && liste.front().Konto.IBAN.isEmpty() &&
        liste.front().Konto.Kontonummer.isEmpty())
        verbindung = 0;
    // Read errors that remain after a successful read are only warnings. Faulty records then
    // refuse the whole file, and this check comes before the missing-connection check.
    for (const QString& f : leser->lesefehler())
        Benutzer().warnung(f);
    if (leser->fehlerhafteSaetze() > 0) {
        Benutzer().fehler(QStringLiteral("Die Importdatei enthält %1 fehlerhafte Sätze; es wurde "
                                         "nichts importiert.")
                              .arg(leser->fehlerhafteSaetze()));
        return 1;
    }
    if (verbindung < 0) {
        Benutzer().fehler(QStringLiteral("In der Importdatei wurden keine Bankdaten für die "
                                         "hinterlegte Bankverbindung gefunden."));
        return 1;
    }
    const tImportTestErgebnisEintrag& eintrag = liste[size_t(verbindung)];
    const QStringList unpassend = leser->unpassendeSaetze(dm, bereich, eintrag.Konto, monat, jahr);
    for (const QString& u : unpassend)
        Benutzer().warnung(u);
    // The unfitting count is the test's figure for the month plus the lines unpassendeSaetze
    // returns. For example, 2 + 1 gives 3, and the file is refused.
    const int unpassendeSaetze = eintrag.Info.AnzahlUnpassendSaetzeMonat + int(unpassend.size());
    if (unpassendeSaetze > 0) {
        Benutzer().fehler(QStringLiteral("Die Importdatei enthält %1 unpassende Sätze; es wurde "
                                         "nichts importiert.")
                              .arg(unpassendeSaetze));
        return 1;
    }
    if (eintrag.Info.AnzahlSaetzeMonat == 0) {
        Benutzer().fehler(QStringLiteral("In der Importdatei befinden sich keine Umsätze für %1.")
                              .arg(monatText(monat, jahr)));
        return 1;
    }
    // Each balance complaint is shown as a warning, followed by a single error. Any complaint
    // stops the import.
    const QStringList beanstandungen = leser->saldenpruefung(eintrag.Konto);
    if (!beanstandungen.isEmpty()) {
        for (const QString& b : beanstandungen)
            Benutzer().warnung(b);
        Benutzer().fehler(QStringLiteral("Die Salden der Importdatei gehen nicht auf; es wurde "
                                         "nichts importiert."));
        return 1;
    }
    const tImportDatei datei = ImportDateiBeschreiben(pfad);
    // The repeated-import check comes last before importing and is keyed by the file description
    // and the month. The error shows the time of the last import. --erneut overrides the check and
    // is also passed to importieren.
    if (const auto zuletzt = ImportDateiInfoBekommen(dm.ADOConnection_Daten, datei, monat, jahr);
        zuletzt && !z->Erneut) {
        Benutzer().fehler(QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert "
                                         "(am %1); es wurde nichts importiert. Mit --erneut "
                                         "wird sie noch einmal importiert.")
                              .arg(zuletzt->toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        return 1;
    }
    const tImportEinstellungen einstellungen =
        EinstellungenLaden(dm.ADOConnection_Daten, bereich.BereichID);
    const tImportZiel ziel{bereich.BereichID, bereich.Konto, monat, jahr};
    // The area's stored Erfassungstext setting is clamped to 0..4 before conversion, so a stored 7
    // becomes 4. A nullopt from importieren ends with status 1 and no message here.
    const std::optional<int> anzahl = leser->importieren(
        dm.ADOConnection_Daten, eintrag.Konto, ziel,
        Erfassungstext(std::clamp(einstellungen.Erfassungstext, 0, 4)), datei, z->Erneut);
    if (!anzahl)
        return 1;
    QTextStream(stdout) << *anzahl << " Umsätze importiert, Summe "
                        << BetragText(eintrag.Info.SummeMonat) << '\n';
    return 0;
}

// The 7 to 10 arguments are 7 positional values plus up to three words of options, for example
// "--schnittstelle NAME --erneut". The schriften flag stays false because import prints no report.
const Befehlsanmeldung anmeldungImportbefehl(
    {"import",
     "VERZEICHNIS BEREICH MNR BENUTZER ERFASSUNGSBEREICH MONAT DATEI [--schnittstelle NAME|ID] "
     "[--erneut]",
     "Liest die Umsätze des MONATS (MM.JJJJ) aus der Datei DATEI (Bank-CSV,\n"
     "Kassenbuch, MT940, DATEV-Buchungsstapel oder -Datenträger) in den\n"
     "Import-Pool des Erfassungsbereichs ERFASSUNGSBEREICH (Name oder Nummer),\n"
     "ohne sie zu verbuchen, und gibt Anzahl und Summe aus. Ohne --schnittstelle\n"
     "wird die Schnittstelle genommen, deren Spalten die Datei hat (ein DATEV-\n"
     "Stapel an seinem ersten Feld, ein Datenträger an der Datei EV01), und\n"
     "genannt. Von einer DATEV-Datei kommen die Buchungen des Bereichs in den\n"
     "Pool, die übrigen bleiben für den Dialog bereitgestellt. Eine Datei mit\n"
     "fehlerhaften oder unpassenden Sätzen, ohne passende Schnittstelle oder\n"
     "für einen abgeschlossenen Monat wird verweigert; eine schon für den Monat\n"
     "importierte Datei nur mit --erneut noch einmal importiert. Braucht das\n"
     "Recht auf den Erfassungsbereich.",
     7, 10, Importbefehl, 95});
