/*
 * Backs the import dialog and the pool list. It identifies a file by name, modification time and
 * size, records which file was imported for which month, and keeps an area's import settings and
 * alternative bank connection. It also writes, lists, deletes and marks rows of
 * Erfassungen_Import. Both pool writers go through poolSchreiben, which opens one write
 * transaction and checks that the month is open and that the file was not yet imported for it,
 * unless erneut is set. It then lets the caller insert the rows, registers the file and commits.
 * New rows take consecutive IDs from naechsteId, and each is its own booking.
 */
#include "ImportPool.h"

#include "Bankverbindungen.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Erfassungstabellen.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QFileInfo>
#include <QLocale>

tImportDatei ImportDateiBeschreiben(const QString& pfad) {
    const QFileInfo info(pfad);
    tImportDatei d;
    d.Name = info.fileName();
    // Sub-second parts would make every comparison with the stored time fail.
    QDateTime zeit = info.lastModified();
    if (zeit.isValid())
        zeit = zeit.addMSecs(-zeit.time().msec());
    d.Datum = zeit;
    // A file that does not exist gets size 0; its time stays invalid if lastModified gives none.
    d.Groesse = info.exists() ? info.size() : 0;
    return d;
}

std::optional<QDateTime> ImportDateiInfoBekommen(Datenbank& daten, const tImportDatei& datei,
                                                 int monat, int jahr) {
    // IS rather than = lets a file without a valid time still match its stored row. With several
    // records of the same file and month, DESC puts the latest import first.
    Abfrage q(daten,
              QStringLiteral("SELECT ImportDatum FROM ImportierteDateien WHERE DateiName=? AND "
                             "DateiDatum IS ? AND DateiGroesse=? AND Monat=? AND Jahr=? "
                             "ORDER BY ImportDatum DESC"),
              {datei.Name, datei.Datum, datei.Groesse, monat, jahr});
    if (!q.naechste())
        return std::nullopt;
    return q.zeitpunkt(0);
}

// Gives "nein", or "ja, am " followed by the time as dd.MM.yyyy HH:mm:ss.
QString ImportDateiInfoText(const std::optional<QDateTime>& zuletzt) {
    if (!zuletzt)
        return QStringLiteral("nein");
    return QStringLiteral("ja, am ") + zuletzt->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

tBereichsverbindungen BereichsverbindungenLaden(TDataModule1& dm, int bereichId) {
    tBereichsverbindungen v;
    const tSitzung& s = Sitzung();
    const tBuchungsbereich bereich = BuchungsbereichLaden(dm.ADOConnection_Daten, bereichId);
    tBankverbindung haupt;
    // Loads the main connection only when BereichID is not negative; otherwise Haupt takes the
    // values of a default tBankverbindung.
    if (bereich.BereichID >= 0)
        BankverbindungLaden(dm.ADOConnection_Archiv, s.Kontenbereiche, s.MNr, bereich.Konto, haupt);
    v.Haupt = {haupt.Bankleitzahl, haupt.Kontonummer, haupt.IBAN};
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT AlternativeBankleitzahl, AlternativeKontonummer, "
                             "AlternativeIBAN FROM Buchungsbereiche WHERE BereichID=?"),
              {bereichId});
    if (q.naechste())
        v.Alternative = {q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed()};
    return v;
}

// Keeps the last matching entry. If entries 0 and 2 both match, the result is 2, and it is -1 when
// none matches.
int VerbindungWaehlen(const tImportTestErgebnisListe& liste, const tBereichsverbindungen& v) {
    int gewaehlt = -1;
    for (int i = 0; i < int(liste.size()); ++i)
        if (v.passt(liste[size_t(i)].Konto))
            gewaehlt = i;
    return gewaehlt;
}

tImportEinstellungen EinstellungenLaden(Datenbank& daten, int bereichId) {
    tImportEinstellungen e;
    Abfrage q(daten,
              QStringLiteral("SELECT snSchnittstelle, snErfassungstext, snDateiVerzeichnis FROM "
                             "Buchungsbereiche WHERE BereichID=?"),
              {bereichId});
    // An unknown area leaves the default settings.
    if (q.naechste())
        e = {int(q.ganzzahl(0)), int(q.ganzzahl(1)), q.text(2)};
    return e;
}

void EinstellungenSpeichern(Datenbank& daten, int bereichId, const tImportEinstellungen& e) {
    daten.ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET snSchnittstelle=?, "
                                    "snErfassungstext=?, snDateiVerzeichnis=? WHERE BereichID=?"),
                     {e.Schnittstelle, e.Erfassungstext, e.Verzeichnis, bereichId});
}

void AlternativeVerbindungSpeichern(Datenbank& daten, int bereichId, const tKontoKennung& k) {
    daten.ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET AlternativeBankleitzahl=?, "
                                    "AlternativeKontonummer=?, AlternativeIBAN=? WHERE "
                                    "BereichID=?"),
                     {k.Bankleitzahl, k.Kontonummer, k.IBAN, bereichId});
}

namespace {

// Why the import may not be written; empty when it may.
QString importVerweigert(Datenbank& daten, const tImportZiel& ziel, const tImportDatei& datei,
                         bool erneut) {
    // A closed month refuses even a repeated import, because erneut skips only the
    // already-imported check below.
    if (MonatAbgeschlossen(daten, ziel.Monat, ziel.Jahr))
        return MonatAbgeschlossenText(ziel.Monat, ziel.Jahr);
    if (erneut)
        return {};
    const std::optional<QDateTime> zuletzt =
        ImportDateiInfoBekommen(daten, datei, ziel.Monat, ziel.Jahr);
    if (!zuletzt)
        return {};
    // The month is padded to two digits, so month 3 shows as "03." followed by the year.
    return QStringLiteral("Die Datei \"%1\" wurde am %2 schon für %3 importiert; sie wird nicht "
                          "noch einmal importiert.")
        .arg(datei.Name, zuletzt->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
             QStringLiteral("%1.%2").arg(ziel.Monat, 2, 10, QLatin1Char('0')).arg(ziel.Jahr));
}

void zeilenEinfuegen(Datenbank& daten, const std::vector<tPoolzeile>& zeilen,
                     const tImportZiel& ziel, const QDateTime& jetzt) {
    using S = Erfassungsspalte;
    using I = Importspalte;
    // Values shared by every row are set once: area, main-line flag, creation time, and zeros for
    // the instruction, learning, direct-debit and stop columns.
    tImportsatz gemeinsam;
    gemeinsam.setzen(S::BuchungsBereich, ziel.BereichID)
        .setzen(S::Hauptbuchung, true)
        .setzen(S::ErstelltAm, jetzt);
    for (const I leer : {I::BelegnummerVergeben, I::BelegnummerErhoehen,
                         I::BelegnummerNichtVergeben, I::LernID, I::AnzahlLerneintraege,
                         I::BuchungsInfoArt, I::ZVDatenAusImport, I::Bankeinzug, I::StopMarkierung})
        gemeinsam.setzen(leer, 0);
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Import, gemeinsam);
    // Inside this write transaction no other workstation inserts: the rows take the numbers the
    // table would give them next, and each is its own booking (BuchungsID = ID) from its insert.
    qint64 id = schreiber.naechsteId();
    tImportsatz satz;
    for (const tPoolzeile& z : zeilen) {
        // satz is reused, and every pass sets the same columns, so no value carries over from the
        // previous row. Account 0 falls back to the target's account, an empty invoice number is
        // stored as an empty Wert, and empty tax becomes "0".
        satz.setzen(S::ID, id)
            .setzen(S::BuchungsID, id)
            .setzen(S::Belegdatum, z.Belegdatum)
            .setzen(S::Konto, z.Konto != 0 ? z.Konto : ziel.Konto)
            .setzen(S::GKonto, z.GKonto)
            .setzen(S::Belegnummer, z.Belegnummer)
            .setzen(S::Rechnungsnummer,
                    z.Rechnungsnummer.isEmpty() ? Wert() : Wert(z.Rechnungsnummer))
            .setzen(S::Steuer, z.Steuer.isEmpty() ? QStringLiteral("0") : z.Steuer)
            .setzen(S::Betrag, z.Betrag)
            .setzen(S::Buchungsseite, z.Buchungsseite)
            .setzen(S::Buchungstext, z.Buchungstext)
            .setzen(I::mt940_BuchungstextUrsprung, z.Buchungstext)
            .setzen(I::mt940_Auszug, z.Auszug)
            .setzen(I::mt940_Blatt, z.Blatt)
            .setzen(I::mt940_Bankleitzahl, z.Bankleitzahl)
            .setzen(I::mt940_Kontonummer, z.Kontonummer)
            .setzen(I::mt940_Buchungstext, z.BankBuchungstext)
            .setzen(I::mt940_Empfaenger, z.Empfaenger)
            .setzen(I::mt940_Verwendung, z.Verwendung)
            .setzen(I::mt940_Saldo, z.Saldo);
        schreiber.einfuegen(satz);
        // IDs run on consecutively from the first free one, e.g. 41, 42, 43 for three rows.
        ++id;
    }
}

} // namespace

void ImportDateiRegistrieren(Datenbank& daten, const tImportDatei& datei, int monat, int jahr,
                             const QDateTime& jetzt) {
    // Updates the import time of a record for the same file and month. Only when none was changed
    // is a new one inserted, so re-importing does not add a second record.
    const int geaendert = daten.ausfuehren(
        QStringLiteral("UPDATE ImportierteDateien SET ImportDatum=? WHERE DateiName=? AND "
                       "DateiDatum IS ? AND DateiGroesse=? AND Monat=? AND Jahr=?"),
        {jetzt, datei.Name, datei.Datum, datei.Groesse, monat, jahr});
    if (geaendert == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO ImportierteDateien (DateiName, DateiDatum, "
                                        "DateiGroesse, Monat, Jahr, ImportDatum) VALUES (?, ?, "
                                        "?, ?, ?, ?)"),
                         {datei.Name, datei.Datum, datei.Groesse, monat, jahr, jetzt});
}

namespace {

// zeilenSchreiben writes the rows inside the transaction, after the checks, and counts them.
std::optional<int> poolSchreiben(Datenbank& daten,
                                 const std::function<int(const QDateTime&)>& zeilenSchreiben,
                                 const tImportZiel& ziel, const tImportDatei& datei, bool erneut) {
    // One timestamp serves both the rows' creation time and the file's import time.
    const QDateTime jetzt = Jetzt();
    QString verweigert;
    int anzahl = 0;
    {
        // The check and the writes share one write transaction; a refusal is shown after it
        // has ended, so no message box holds the lock.
        Transaktion t(daten);
        verweigert = importVerweigert(daten, ziel, datei, erneut);
        if (verweigert.isEmpty()) {
            // The rows are written before the file is registered, both inside the same transaction
            // and before the commit.
            anzahl = zeilenSchreiben(jetzt);
            ImportDateiRegistrieren(daten, datei, ziel.Monat, ziel.Jahr, jetzt);
            t.bestaetigen();
        }
    }
    if (!verweigert.isEmpty()) {
        // Reached only after the transaction's scope has closed.
        Benutzer().fehler(verweigert);
        return std::nullopt;
    }
    return anzahl;
}

} // namespace

std::optional<int> ImportPoolSchreiben(Datenbank& daten, const std::vector<tPoolzeile>& zeilen,
                                       const tImportZiel& ziel, const tImportDatei& datei,
                                       bool erneut) {
    // The count returned is simply the number of rows given.
    return poolSchreiben(
        daten,
        [&](const QDateTime& jetzt) {
            zeilenEinfuegen(daten, zeilen, ziel, jetzt);
            return int(zeilen.size());
        },
        ziel, datei, erneut);
}

std::optional<int> ImportPoolSchreiben(
    Datenbank& daten,
    const std::function<int(qint64 ersteId, const QDateTime& jetzt)>& zeilenSchreiben,
    const tImportZiel& ziel, const tImportDatei& datei, bool erneut) {
    // The callback receives the first free ID and numbers its own rows from it; the temporary
    // writer here is used only to obtain that ID.
    return poolSchreiben(
        daten,
        [&](const QDateTime& jetzt) {
            // Inside the write transaction no other workstation inserts (see zeilenEinfuegen).
            return zeilenSchreiben(
                tErfassungsschreiber(daten, Erfassungstabelle::Import).naechsteId(), jetzt);
        },
        ziel, datei, erneut);
}

std::vector<tPoolListenzeile> PoolListeLaden(Datenbank& daten, int bereichId, int monat, int jahr) {
    std::vector<tPoolListenzeile> liste;
    const QDate von(jahr, monat, 1);
    // Takes main lines only, from the first to the last day of the month, ordered by date and then
    // ID.
    Abfrage q(daten,
              QStringLiteral("SELECT ID, Belegdatum, mt940_Empfaenger, mt940_Verwendung, Betrag, "
                             "Buchungsseite, GKonto, TSName, Buchungstext, mt940_Saldo, "
                             "AnzahlLerneintraege, StopMarkierung FROM Erfassungen_Import WHERE "
                             "BuchungsBereich=? AND Hauptbuchung=1 AND Belegdatum BETWEEN ? AND ? "
                             "ORDER BY Belegdatum, ID"),
              {bereichId, von, von.addMonths(1).addDays(-1)});
    while (q.naechste())
        liste.push_back({q.ganzzahl(0), q.datum(1), q.text(2), q.text(3), q.betrag(4), q.text(5),
                         q.ganzzahl(6), q.text(7), q.text(8), q.betrag(9), int(q.ganzzahl(10)),
                         q.wahr(11)});
    return liste;
}

void PoolzeilenLoeschen(Datenbank& daten, const std::vector<qint64>& ids) {
    // Each ID removes every line of its booking, and all deletions share one transaction.
    Transaktion t(daten);
    for (const qint64 id : ids)
        daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import WHERE BuchungsID=(SELECT "
                                        "BuchungsID FROM Erfassungen_Import WHERE ID=?1) OR "
                                        "ID=?1"),
                         {id});
    t.bestaetigen();
}

// Marks only the given row, not the other lines of its booking.
void HalteMarkierungSetzen(Datenbank& daten, qint64 id, bool halten) {
    daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET StopMarkierung=? WHERE ID=?"),
                     {halten, id});
}
