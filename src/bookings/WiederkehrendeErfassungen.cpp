/*
 * Manages recurring booking templates in Erfassungen_Dauer and the pool of due occurrences in
 * Erfassungen_DauerPool. A template's main row holds the next due date in Belegdatum, with
 * interval and day-of-month settings. WiederkehrendeErfassungenErzeugen advances every due
 * template with NaechsterTermin, copies its rows into the pool once per occurrence through
 * VorkommenAnlegen and writes the new next date back. VorlageAusBuchungAnlegen turns a posted
 * booking into a template, and VorlageVorherLesen captures the main row before an edit so that
 * VorlageEinstellungenSchreiben and VorlageBetragHinweis can compare with it. Both tables group
 * rows by BuchungsID, the main row's own ID.
 */
#include "WiederkehrendeErfassungen.h"

#include "Datenbank.h"
#include "Datum.h"
#include "Erfassungstabellen.h"
#include "Uhr.h"

#include <QStringList>

namespace {

// The columns a pool row takes over from its template, apart from ID, BuchungsID and
// Belegdatum, which every occurrence sets itself.
QString Kopierspalten() {
    QStringList namen;
    for (int i = 0; i < ErfassungsspaltenAnzahl; ++i) {
        const auto s = Erfassungsspalte(i);
        if (s != Erfassungsspalte::ID && s != Erfassungsspalte::BuchungsID &&
            s != Erfassungsspalte::Belegdatum)
            namen << Spaltenname(s);
    }
    // These are taken over in addition to the booking columns, so a pool row keeps its template's
    // interval and payment terms.
    namen << QStringLiteral("IntervallOption") << QStringLiteral("IntervallWert")
          << QStringLiteral("Bankeinzug") << QStringLiteral("NettoTage")
          << QStringLiteral("ValutaTage") << QStringLiteral("SkontoTage")
          << QStringLiteral("SkontoSatz");
    return namen.join(QStringLiteral(", "));
}

bool IntervallGueltig(int option, int wert) {
    // Relies on Taeglich to Monatlich forming a contiguous range; rejecting an interval of 0 or
    // less also keeps the generation loop from stalling on one date.
    return option >= Intervallart::Taeglich && option <= Intervallart::Monatlich && wert > 0;
}

// Copies the template's rows as one occurrence dated d; the main row comes first and gives the
// occurrence its BuchungsID.
void VorkommenAnlegen(Datenbank& daten, const std::vector<qint64>& zeilen, const QDate& d) {
    const QString spalten = Kopierspalten();
    const QString sql = QStringLiteral("INSERT INTO Erfassungen_DauerPool (BuchungsID, "
                                       "Belegdatum, %1) SELECT ?, ?, %1 FROM Erfassungen_Dauer "
                                       "WHERE ID=?")
                            .arg(spalten);
    // The first insert binds BuchungsID 0, and its new ID then becomes the BuchungsID of that row
    // and of every later row, so zeilen must list the main row first.
    qint64 hauptId = 0;
    for (const qint64 zeile : zeilen) {
        daten.ausfuehren(sql, {hauptId, d, zeile});
        if (hauptId == 0) {
            hauptId = daten.letzteId();
            daten.ausfuehren(
                QStringLiteral("UPDATE Erfassungen_DauerPool SET BuchungsID=ID WHERE ID=?"),
                {hauptId});
        }
    }
}

} // namespace

QDate NaechsterTermin(int option, int wert, const QDate& d, int monatstag) {
    switch (option) {
    case Intervallart::Woechentlich:
        // Weeks become days; the product is formed in 64 bits.
        return d.addDays(7LL * wert);
    case Intervallart::Monatlich: {
        // Adding months from the 1st avoids overflowing the day, which is clamped afterwards.
        // Example: monatstag 31 and wert 1 turn January 31 into February 28 (29 in a leap year),
        // and then into March 31, because monatstag is reused rather than the clamped day.
        const QDate ziel = MonateAddieren(QDate(d.year(), d.month(), 1), wert);
        const int tag = monatstag > 0 ? monatstag : d.day();
        return QDate(ziel.year(), ziel.month(),
                     std::min(tag, TageImMonat(ziel.month(), ziel.year())));
    }
    default:
        return d.addDays(wert);
    }
}

int WiederkehrendeErfassungenErzeugen(Datenbank& daten, const QDate& heute,
                                      const QDate& erfassungsBeginn) {
    struct tVorlage {
        qint64 BuchungsID;
        QDate Datum;
        int Option;
        int Wert;
        int Monatstag;
        std::vector<qint64> Zeilen;
    };
    Transaktion t(daten);
    std::vector<tVorlage> vorlagen;
    {
        // Only templates due by heute are loaded; later ones keep their stored date.
        Abfrage q(daten,
                  QStringLiteral("SELECT BuchungsID, Belegdatum, IntervallOption, IntervallWert, "
                                 "Monatstag FROM Erfassungen_Dauer WHERE Hauptbuchung=1 AND "
                                 "Belegdatum<=? ORDER BY ID"),
                  {heute});
        while (q.naechste()) {
            tVorlage v{q.ganzzahl(0),      q.datum(1),         int(q.ganzzahl(2)),
                       int(q.ganzzahl(3)), int(q.ganzzahl(4)), {}};
            // Templates with an invalid interval or date are neither generated nor updated.
            if (!IntervallGueltig(v.Option, v.Wert) || !v.Datum.isValid())
                continue;
            // A missing day-of-month is taken from the stored date and written back at the end.
            if (v.Monatstag <= 0)
                v.Monatstag = v.Datum.day();
            vorlagen.push_back(v);
        }
    }
    for (tVorlage& v : vorlagen) {
        // Main row first, then split rows by ID, as VorkommenAnlegen needs.
        Abfrage q(daten,
                  QStringLiteral("SELECT ID FROM Erfassungen_Dauer WHERE BuchungsID=? ORDER BY "
                                 "Hauptbuchung DESC, ID"),
                  {v.BuchungsID});
        while (q.naechste())
            v.Zeilen.push_back(q.ganzzahl(0));
    }
    // The earliest due occurrence of all templates comes next, so the pool fills in date order.
    int angelegt = 0;
    // Each pass takes the earliest date still on or before heute, and the strict comparison gives
    // ties to the template loaded first. The loop ends because every pass moves one date forward
    // by a positive interval.
    for (;;) {
        tVorlage* naechste = nullptr;
        for (tVorlage& v : vorlagen)
            if (v.Datum <= heute && (!naechste || v.Datum < naechste->Datum))
                naechste = &v;
        if (!naechste)
            break;
        // Occurrences before erfassungsBeginn are not created but still advance the date, so a
        // template catches up without filling the pool with earlier dates; an invalid
        // erfassungsBeginn creates them all.
        if (!erfassungsBeginn.isValid() || naechste->Datum >= erfassungsBeginn) {
            VorkommenAnlegen(daten, naechste->Zeilen, naechste->Datum);
            ++angelegt;
        }
        naechste->Datum =
            NaechsterTermin(naechste->Option, naechste->Wert, naechste->Datum, naechste->Monatstag);
    }
    // Every row of a template gets the new next date, which by now lies after heute.
    for (const tVorlage& v : vorlagen)
        daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET Belegdatum=?, Monatstag=? "
                                        "WHERE BuchungsID=?"),
                         {v.Datum, v.Monatstag, v.BuchungsID});
    t.bestaetigen();
    return angelegt;
}

int FaelligeWiederkehrendeAnzahl(Datenbank& daten, int monat, int jahr) {
    const QDate von(jahr, monat, 1);
    // From the 1st through the last day of the month: addMonths(1).addDays(-1) on the 1st of April
    // gives April 30.
    return int(daten
                   .ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool WHERE "
                                                "Hauptbuchung=1 AND Belegdatum>=? AND "
                                                "Belegdatum<=?"),
                                 {von, von.addMonths(1).addDays(-1)})
                   .value_or(0));
}

qint64 VorlageAusBuchungAnlegen(Datenbank& daten, qint64 buchungsId, int option, int wert,
                                const tZVDaten& zv, const QString& kuerzel,
                                std::optional<qint64> personenkonto) {
    QDate datum;
    std::vector<qint64> zeilen;
    {
        Abfrage q(daten,
                  QStringLiteral("SELECT ID, Belegdatum FROM Erfassungen WHERE BuchungsID=? "
                                 "ORDER BY Hauptbuchung DESC, ID"),
                  {buchungsId});
        while (q.naechste()) {
            // The first row read is the main row when one exists, and its date becomes the
            // template's base.
            if (zeilen.empty())
                datum = q.datum(1);
            zeilen.push_back(q.ganzzahl(0));
        }
    }
    // The clearing-account lines of a settlement paid the items of that day; copied, every
    // occurrence would book on the supplier without touching his open items.
    if (personenkonto)
        zeilen.resize(std::min<size_t>(zeilen.size(), 1));
    // Receipt numbers and change stamps belong to the posted bookings, not to the template.
    const QString sql = QStringLiteral(
        "INSERT INTO Erfassungen_Dauer (BuchungsID, Belegdatum, Monatstag, IntervallOption, "
        "IntervallWert, Bankeinzug, NettoTage, ValutaTage, SkontoTage, SkontoSatz, ErstelltAm, "
        "ErstelltVon, AnzahlAenderungen, Hauptbuchung, BuchungsBereich, TSName, Konto, GKonto, "
        "Buchungstext, Betrag, Buchungsseite, Steuer, Rechnungsnummer, Bemerkung, "
        "NichtAufteilungskonto, AufteilungsSeite) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
        "Hauptbuchung, BuchungsBereich, TSName, Konto, coalesce(?, GKonto), Buchungstext, "
        "Betrag, Buchungsseite, Steuer, Rechnungsnummer, Bemerkung, NichtAufteilungskonto, "
        "AufteilungsSeite FROM Erfassungen WHERE ID=?");
    // The first due date lies one interval after the booking and keeps its day as day-of-month; a
    // weekly booking with wert 1 on a Monday starts the following Monday.
    const QDate start = NaechsterTermin(option, wert, datum, datum.day());
    const QDateTime jetzt = Jetzt();
    qint64 vorlage = 0;
    for (const qint64 zeile : zeilen) {
        // AnzahlAenderungen starts at 0, and ErstelltAm and ErstelltVon come from now and kuerzel;
        // rows get the same main-row-first BuchungsID scheme as VorkommenAnlegen.
        daten.ausfuehren(sql, {vorlage, start, datum.day(), option, wert, zv.Bankeinzug,
                               zv.Nettotage, zv.Valutatage, zv.SkontoTage, zv.SkontoSatz, jetzt,
                               kuerzel, personenkonto, zeile});
        if (vorlage == 0) {
            vorlage = daten.letzteId();
            daten.ausfuehren(
                QStringLiteral("UPDATE Erfassungen_Dauer SET BuchungsID=ID WHERE ID=?"), {vorlage});
        }
    }
    // The template's BuchungsID, or 0 when the booking had no rows.
    return vorlage;
}

std::optional<tVorlageVorher> VorlageVorherLesen(Datenbank& daten, qint64 buchungsId) {
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum, coalesce(Monatstag, 0), BuchungsBereich, Konto, "
                             "GKonto, Betrag, Buchungstext FROM Erfassungen_Dauer WHERE "
                             "BuchungsID=? AND Hauptbuchung=1"),
              {buchungsId});
    // nullopt when no main row exists; a NULL Monatstag reads as 0.
    if (!q.naechste())
        return std::nullopt;
    return tVorlageVorher{q.datum(0),    int(q.ganzzahl(1)), int(q.ganzzahl(2)), q.ganzzahl(3),
                          q.ganzzahl(4), q.betrag(5),        q.text(6)};
}

void VorlageEinstellungenSchreiben(Datenbank& daten, qint64 buchungsId, int option, int wert,
                                   const tZVDaten& zv,
                                   const std::optional<tVorlageVorher>& vorher) {
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum FROM Erfassungen_Dauer WHERE BuchungsID=? AND "
                             "Hauptbuchung=1"),
              {buchungsId});
    const QDate start = q.naechste() ? q.datum(0) : QDate();
    // The stored day-of-month survives only while the start date is unchanged, so a template
    // clamped to the 28th keeps recurring on the 31st; once the start moves, its day takes over.
    const int monatstag = vorher && vorher->Startdatum == start && vorher->Monatstag > 0
                              ? vorher->Monatstag
                              : start.day();
    // Every option other than daily and weekly is stored as monthly.
    const int o = option == Intervallart::Taeglich || option == Intervallart::Woechentlich
                      ? option
                      : Intervallart::Monatlich;
    daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET IntervallOption=?, "
                                    "IntervallWert=?, Monatstag=?, Bankeinzug=?, NettoTage=?, "
                                    "ValutaTage=?, SkontoTage=?, SkontoSatz=? WHERE BuchungsID=?"),
                     {o, wert, monatstag, zv.Bankeinzug, zv.Nettotage, zv.Valutatage, zv.SkontoTage,
                      zv.SkontoSatz, buchungsId});
}

QString VorlageBetragHinweis(Datenbank& daten, const tVorlageVorher& vorher, Betrag neu,
                             const QDate& start) {
    if (neu == vorher.Betrag)
        return {};
    // Occurrences are copies without a link to their template; its old rows identify them.
    const qint64 anzahl =
        daten
            .ganzzahlWert(
                QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool WHERE "
                               "Hauptbuchung=1 AND BuchungsBereich=? AND Konto=? AND "
                               "GKonto=? AND Betrag=? AND Buchungstext=?"),
                {vorher.BereichID, vorher.Konto, vorher.GKonto, vorher.Betrag, vorher.Buchungstext})
            .value_or(0);
    // The hint names the new amount and its first occurrence, then says either that the pool holds
    // none or how many occurrences keep the old amount; lines are separated by \r.
    const QString ab = QStringLiteral("Der neue Betrag von %1 gilt ab dem Vorkommen am %2.")
                           .arg(BetragText(neu), DatumText(start));
    if (anzahl == 0)
        return ab + QStringLiteral("\rIm Pool liegen keine fälligen Vorkommen dieser Vorlage.");
    return ab + QStringLiteral("\rBereits fällige Vorkommen im Pool (%1) behalten den alten "
                               "Betrag von %2; ändern Sie sie beim Verbuchen oder löschen Sie sie "
                               "im Pool.")
                    .arg(anzahl)
                    .arg(BetragText(vorher.Betrag));
}

std::vector<tWiederkZeile> WiederkListeLaden(Datenbank& daten, Erfassungstabelle tabelle) {
    std::vector<tWiederkZeile> liste;
    // The name of either the template or the pool table is inserted; the last column flags whether
    // the booking has split rows besides its main row.
    Abfrage q(daten,
              QStringLiteral("SELECT h.BuchungsID, h.BuchungsBereich, h.Belegdatum, h.Konto, "
                             "h.GKonto, h.Betrag, h.Buchungsseite, h.Buchungstext, "
                             "h.IntervallOption, h.IntervallWert, (SELECT count(*) FROM %1 "
                             "a WHERE a.BuchungsID=h.BuchungsID AND a.Hauptbuchung<>1) FROM "
                             "%1 h WHERE h.Hauptbuchung=1 ORDER BY h.Belegdatum, h.ID")
                  .arg(Tabellenname(tabelle)));
    while (q.naechste())
        liste.push_back({q.ganzzahl(0), int(q.ganzzahl(1)), q.datum(2), q.ganzzahl(3),
                         q.ganzzahl(4), q.betrag(5), q.text(6), q.text(7), int(q.ganzzahl(8)),
                         int(q.ganzzahl(9)), q.ganzzahl(10) > 0});
    return liste;
}

void WiederkLoeschen(Datenbank& daten, Erfassungstabelle tabelle,
                     const std::vector<qint64>& buchungsIds) {
    // Deleting by BuchungsID removes main and split rows together, with all IDs in one
    // transaction.
    Transaktion t(daten);
    for (const qint64 id : buchungsIds)
        daten.ausfuehren(
            QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(Tabellenname(tabelle)), {id});
    t.bestaetigen();
}
