/*
 * Keeps the central settlement groups in the Zentralregulierer table of ADOConnection_Daten and
 * reads them back for the page and other callers. Each group is a head row (KHaupt, KPartner 0)
 * plus one row per partner. The list functions turn each account number into a display line by
 * looking it up as a Personenkonto on ADOConnection_Archiv for the session's MNr. The create and
 * add commands run their conflict checks and the insert inside one Transaktion, which is confirmed
 * only after the insert. The two remove commands first ask a yes/no question and then delete
 * without a transaction.
 */
#include "Zentralregulierung.h"

#include "DataModule.h"
#include "Datenbank.h"
#include "Konten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

namespace {

// A found account gives its Bezeichnung with Symbol 0. A missing one keeps its number but gets the
// KontoNichtGefunden text and Symbol 1, so settlers whose account was deleted still appear in the
// lists.
tZRKonto zeile(TDataModule1& dm, qint64 konto) {
    if (const auto p = PersonenkontoLaden(dm.ADOConnection_Archiv, Sitzung().MNr, konto))
        return {konto, p->Bezeichnung, 0};
    return {konto, KontoNichtGefunden, 1};
}

// Text for messages: the account's Bezeichnung, or just the number when the account is missing,
// e.g. a missing 70001 becomes "70001".
QString name(TDataModule1& dm, qint64 konto) {
    const tZRKonto z = zeile(dm, konto);
    return z.Symbol == 0 ? z.Bezeichnung : QString::number(konto);
}

// Reads the first column of every result row as an account number and does one account lookup per
// row.
std::vector<tZRKonto> zeilen(TDataModule1& dm, const QString& sql, std::initializer_list<Wert> w) {
    std::vector<tZRKonto> liste;
    Abfrage a(dm.ADOConnection_Daten, sql, w);
    while (a.naechste())
        liste.push_back(zeile(dm, a.ganzzahl(0)));
    return liste;
}

} // namespace

// GROUP BY folds a settler's head row and all its partner rows into a single line.
std::vector<tZRKonto> ZentralreguliererListe(TDataModule1& dm) {
    return zeilen(dm,
                  QStringLiteral("SELECT KHaupt FROM Zentralregulierer GROUP BY KHaupt ORDER BY "
                                 "KHaupt"),
                  {});
}

// KPartner<>0 leaves out the head row, which is not a partner.
std::vector<tZRKonto> ZentralregulierungPartner(TDataModule1& dm, qint64 haupt) {
    return zeilen(dm,
                  QStringLiteral("SELECT KPartner FROM Zentralregulierer WHERE KHaupt=? AND "
                                 "KPartner<>0 ORDER BY KPartner"),
                  {haupt});
}

bool ZentralregulierungVorhanden(Datenbank& daten, qint64 konto) {
    return daten
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM Zentralregulierer WHERE KHaupt=? OR "
                                     "KPartner=? LIMIT 1"),
                      {konto, konto})
        .has_value();
}

std::vector<qint64> ZentralreguliererPartnerListe(Datenbank& daten, qint64 konto) {
    std::vector<qint64> partner;
    Abfrage a(daten,
              QStringLiteral("SELECT KPartner FROM Zentralregulierer WHERE KHaupt=? AND "
                             "KPartner<>0 ORDER BY KPartner"),
              {konto});
    while (a.naechste())
        partner.push_back(a.ganzzahl(0));
    return partner;
}

// ?1 binds the single value to both places. ORDER BY KPartner<>0 sorts head rows (false, 0) first.
// With rows (100,0) and (100,205), account 205 gives 100, account 100 gives 100, and an account
// found in no row gives 0.
qint64 ZentralreguliererZu(Datenbank& daten, qint64 konto) {
    return daten
        .ganzzahlWert(QStringLiteral("SELECT KHaupt FROM Zentralregulierer WHERE KHaupt=?1 OR "
                                     "KPartner=?1 ORDER BY KPartner<>0 LIMIT 1"),
                      {konto})
        .value_or(0);
}

bool ZentralreguliererNeu(TDataModule1& dm, qint64 konto) {
    Datenbank& daten = dm.ADOConnection_Daten;
    Transaktion t(daten);
    // Only an existing row with this settler as KHaupt blocks a new group.
    if (daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Zentralregulierer WHERE KHaupt=? LIMIT 1"),
                           {konto})) {
        Benutzer().fehler(
            QStringLiteral("Eine Zentralregulierung mit dem Lieferanten \"%1\" besteht bereits!")
                .arg(name(dm, konto)));
        return false;
    }
    daten.ausfuehren(
        QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES (?, 0)"), {konto});
    t.bestaetigen();
    return true;
}

bool ZentralreguliererEntfernen(TDataModule1& dm, qint64 konto) {
    if (Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Möchten Sie die Zentralregulierung für das Konto %1 "
                                        "wirklich löschen?")
                             .arg(konto),
                         Knoepfe::JaNein) != Antwort::Ja)
        return false;
    // Deletes the head row and every partner row of the group, so its partners can join another
    // group afterwards.
    dm.ADOConnection_Daten.ausfuehren(
        QStringLiteral("DELETE FROM Zentralregulierer WHERE KHaupt=?"), {konto});
    return true;
}

bool ZentralregulierungPartnerHinzufuegen(TDataModule1& dm, qint64 haupt, qint64 konto) {
    Datenbank& daten = dm.ADOConnection_Daten;
    Transaktion t(daten);
    // The settler itself, or a settler that already pays for this one, would list the same
    // open items twice.
    const bool kreis =
        konto == haupt ||
        daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Zentralregulierer WHERE KHaupt=? AND "
                                          "KPartner=? LIMIT 1"),
                           {konto, haupt});
    // Besides kreis, any row that already names konto as a partner blocks it, in this group or in
    // another. For example, with 205 under 100, adding 205 to 300 fails.
    if (kreis || daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Zentralregulierer WHERE "
                                                   "KPartner=? LIMIT 1"),
                                    {konto})) {
        Benutzer().fehler(
            QStringLiteral(
                "Der Lieferant \"%1\" befindet sich bereits in einer Zentralregulierung!")
                .arg(name(dm, konto)));
        return false;
    }
    daten.ausfuehren(
        QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES (?, ?)"),
        {haupt, konto});
    t.bestaetigen();
    return true;
}

bool ZentralregulierungPartnerEntfernen(TDataModule1& dm, qint64 konto) {
    if (Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Möchten Sie den Partner %1 wirklich aus der "
                                        "Zentralregulierung entfernen?")
                             .arg(konto),
                         Knoepfe::JaNein) != Antwort::Ja)
        return false;
    // Deletes every row that names konto as a partner, whatever its settler.
    dm.ADOConnection_Daten.ausfuehren(
        QStringLiteral("DELETE FROM Zentralregulierer WHERE KPartner=?"), {konto});
    return true;
}
