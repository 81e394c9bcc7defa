/*
 * Changes stored bookings after the fact: deleting them into an archive, moving them to another
 * month, clearing their remark, and telling whether another booking has paid their invoice. Each
 * write runs in one Transaktion, which bestaetigen commits. A DatenbankFehler is shown with its
 * details and makes the function return false. Checks and user questions come before the
 * transaction, so nothing waits for the user while rows are written. The callers keep a fixed
 * order: LoeschbareErfassungen and then ErfassungenLoeschen, VerschiebenBestaetigen and then
 * ErfassungenVerschieben. Every write is refused in a closed month, and every tax-relevant change
 * goes through AenderungVermerken.
 */
#include "ErfassungBearbeiten.h"

#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Erfassungstabellen.h"
#include "GespeicherteErfassung.h"
#include "Konten.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QStringList>
#include <algorithm>

namespace {

// Shown by RechnungBezahlt when meldung is set, and by LoeschbareErfassungen when every selected
// booking was left out for a paid invoice.
const QString Bezahlt = QStringLiteral("Diese Rechnung kann nicht mehr bearbeitet oder gelöscht "
                                       "werden, da sie schon teilweise oder ganz bezahlt wurde!");
const QString Nichtgefunden = QStringLiteral("Die Erfassung konnte nicht gefunden werden!");
const QString BegruendungFehlt =
    QStringLiteral("Für das Löschen dieser Erfassung müssen Sie eine Begründung eingeben!");

// The closed-month refusal: "\r" breaks the line, monat and jahr appear as "monat/jahr", and tun
// is the verb the sentence ends with, such as "löschen" or "verschieben".
QString MonatGeschlossen(int monat, int jahr, const QString& tun) {
    return QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\rSie können daher keine "
                          "Erfassungen in diesem Monat %3.")
        .arg(monat)
        .arg(jahr)
        .arg(tun);
}

// The same day in the target month, its last day when the month is shorter.
QDate TagImMonat(const QDate& datum, int monat, int jahr) {
    // Takes the smaller of the day and TageImMonat for the target month. Day 31 moved into a month
    // where TageImMonat gives 30 lands on day 30, and day 15 stays 15. The caller must pass monat
    // from 1 to 12, which ErfassungenVerschieben checks first.
    return QDate(jahr, monat, std::min(datum.day(), TageImMonat(monat, jahr)));
}

// A change that leaves a history copy: who, when, and one more change than the main row had,
// on every row.
void AenderungVermerken(Datenbank& daten, qint64 buchungsId, bool steuerRelevant) {
    // The count is read from the main row, or from the lowest ID when no row is marked main. A
    // missing row or a NULL count gives 0, so the first change writes 1.
    const qint64 bisher =
        daten
            .ganzzahlWert(QStringLiteral("SELECT coalesce(AnzahlAenderungen, 0) FROM Erfassungen "
                                         "WHERE BuchungsID=? ORDER BY Hauptbuchung DESC, ID "
                                         "LIMIT 1"),
                          {buchungsId})
            .value_or(0);
    // Updates every row of the booking, split rows included, so all of them carry the same time,
    // user short name and count.
    daten.ausfuehren(QStringLiteral("UPDATE Erfassungen SET LetzteAenderung=?, AenderungVon=?, "
                                    "AnzahlAenderungen=?, AenderungSteuerRelevant=? WHERE "
                                    "BuchungsID=?"),
                     {Jetzt(), Sitzung().Kuerzel, bisher + 1, steuerRelevant, buchungsId});
}

// Only areas whose kind compares at or above Bereichsart::Wareneingang are checked for a paid
// invoice before a delete or move.
bool KannBezahltSein(Datenbank& daten, int bereich) {
    return BereichsartErmitteln(daten, bereich) >= Bereichsart::Wareneingang;
}

} // namespace

bool RechnungBezahlt(Datenbank& daten, qint64 buchungsId, bool meldung) {
    // The invoice number and counter account come from the main row, or from the lowest ID when
    // there is no main row.
    Abfrage e(daten,
              QStringLiteral("SELECT Rechnungsnummer, GKonto FROM Erfassungen WHERE BuchungsID=? "
                             "ORDER BY Hauptbuchung DESC, ID LIMIT 1"),
              {buchungsId});
    if (!e.naechste())
        return false;
    const QString nummer = e.text(0);
    const qint64 konto = e.ganzzahl(1);
    const int art = KontoArtErmitteln(konto);
    // Without an invoice number, or for an account that KontoArtErmitteln gives a negative kind,
    // the invoice is never considered paid.
    if (nummer.isEmpty() || art < 0)
        return false;
    // Rows marked deleted no longer pay anything: a deleted payment booking leaves its rows
    // behind marked, and they must not lock the invoice for good.
    Abfrage op(daten,
               QStringLiteral("SELECT RechBetrag, ZahlBetrag FROM OffenePosten WHERE Konto=? AND "
                              "Rechnungsnummer=? AND coalesce(BuchungsID, -1)<>? AND "
                              "coalesce(Geloescht, 0)=0"),
               {konto, nummer, buchungsId});
    // The loop stops at the first row that pays. For a customer account, a positive invoice amount
    // or any payment counts. For other accounts, a negative invoice amount or any payment counts.
    // For example, a customer row with RechBetrag −5000 cents and no payment does not lock the
    // invoice, but RechBetrag 1000 does. The booking's own open items are excluded by the
    // BuchungsID term.
    bool bezahlt = false;
    while (!bezahlt && op.naechste()) {
        const qint64 rech = op.betrag(0).cent();
        const bool zahlung = !op.betrag(1).istNull();
        bezahlt = art == KontoArt::Kunde ? (rech > 0 || zahlung) : (rech < 0 || zahlung);
    }
    if (bezahlt && meldung)
        Benutzer().fehler(Bezahlt);
    return bezahlt;
}

std::optional<tLoeschAngaben> LoeschAngabenLesen(Datenbank& daten, Erfassungstabelle tabelle,
                                                 qint64 buchungsId) {
    // Tables that are not work tables give nullopt without any message.
    if (!IstArbeitstabelle(tabelle))
        return std::nullopt;
    // The LEFT JOIN still finds a row whose area is missing from Buchungsbereiche.
    Abfrage q(daten,
              QStringLiteral("SELECT t.Belegdatum, t.Buchungstext, t.Betrag, b.Bereichsart FROM %1 "
                             "t LEFT JOIN Buchungsbereiche b ON b.BereichID=t.BuchungsBereich "
                             "WHERE t.BuchungsID=? ORDER BY t.Hauptbuchung DESC, t.ID LIMIT 1")
                  .arg(Tabellenname(tabelle)),
              {buchungsId});
    if (!q.naechste()) {
        Benutzer().fehler(Nichtgefunden);
        return std::nullopt;
    }
    tLoeschAngaben a;
    a.Belegdatum = q.datum(0);
    a.Buchungstext = q.text(1);
    a.Betrag = q.betrag(2);
    // A reason is asked for only in an outgoing-invoice area.
    a.BegruendungNoetig = q.ganzzahl(3) == Bereichsart::Rechnungsausgang;
    return a;
}

// Each check runs over all IDs before the next check starts. One cash-minus stop or one closed
// month empties the whole result, while a paid invoice removes only that booking.
std::vector<qint64> LoeschbareErfassungen(TDataModule1& dm, Erfassungstabelle tabelle,
                                          const std::vector<qint64>& buchungsIds) {
    if (!IstArbeitstabelle(tabelle) || !AenderungErlaubt())
        return {};
    Datenbank& daten = dm.ADOConnection_Daten;
    // Only stored bookings have cash effects, closing months and open items; the pools and
    // templates number their rows on their own.
    if (tabelle != Erfassungstabelle::Erfassungen)
        return buchungsIds;
    // An empty booking with bearbeitungsId −1 and the ID as loeschBuchungsId asks how the cash
    // accounts would stand without this booking.
    for (const qint64 id : buchungsIds)
        if (StoppenWegenKassenMinusPruefung(dm, tBuchung(), -1, id))
            return {};
    for (const qint64 id : buchungsIds) {
        const std::vector<tGespeicherteZeile> zeilen = GespeicherteZeilen(daten, id);
        // A booking with no stored rows skips the month check and is kept further down.
        if (zeilen.empty())
            continue;
        const QDate d = zeilen.front().Belegdatum;
        if (MonatAbgeschlossen(daten, d.month(), d.year())) {
            Benutzer().fehler(MonatGeschlossen(d.month(), d.year(), QStringLiteral("löschen")));
            return {};
        }
    }
    std::vector<qint64> bleiben;
    for (const qint64 id : buchungsIds) {
        const std::vector<tGespeicherteZeile> zeilen = GespeicherteZeilen(daten, id);
        if (!zeilen.empty() && KannBezahltSein(daten, zeilen.front().Bereich) &&
            RechnungBezahlt(daten, id, false))
            continue;
        bleiben.push_back(id);
    }
    // The message appears only when every booking was left out. When only some are removed,
    // nothing is said.
    if (bleiben.empty() && !buchungsIds.empty())
        Benutzer().fehler(Bezahlt);
    return bleiben;
}

bool ErfassungenLoeschen(TDataModule1& dm, Erfassungstabelle quelle,
                         const std::vector<qint64>& buchungsIds, const QString& begruendung) {
    if (!IstArbeitstabelle(quelle) || buchungsIds.empty() || !AenderungErlaubt())
        return false;
    const QString tabelle = Tabellenname(quelle);
    Datenbank& daten = dm.ADOConnection_Daten;
    // The reason is enforced only when exactly one booking is selected and the reason is blank or
    // whitespace.
    if (buchungsIds.size() == 1 && begruendung.trimmed().isEmpty()) {
        Abfrage q(daten,
                  QStringLiteral("SELECT b.Bereichsart FROM %1 t JOIN Buchungsbereiche b ON "
                                 "b.BereichID=t.BuchungsBereich WHERE t.BuchungsID=? LIMIT 1")
                      .arg(tabelle),
                  {buchungsIds.front()});
        if (q.naechste() && q.ganzzahl(0) == Bereichsart::Rechnungsausgang) {
            Benutzer().fehler(BegruendungFehlt);
            return false;
        }
    }
    const bool erfassungen = quelle == Erfassungstabelle::Erfassungen;
    // Recurring templates are not bookings: they leave nothing in the archive.
    const bool archivieren = quelle != Erfassungstabelle::Dauer;
    // Builds the select list column by column in the order Erfassungsspalte(i) runs, so it must
    // match ErfassungsSpaltenliste. Bemerkung is replaced by ?1, the reason.
    QStringList werte;
    for (int i = 0; i < ErfassungsspaltenAnzahl; ++i)
        werte << (Erfassungsspalte(i) == Erfassungsspalte::Bemerkung
                      ? QStringLiteral("?1")
                      : Spaltenname(Erfassungsspalte(i)));
    // The numbered parameters ?1, ?2 and ?3 take the reason, the deletion time and the booking ID,
    // in the order they are bound below.
    const QString archiv =
        QStringLiteral("INSERT INTO Erfassungen_geloescht (%1, Loeschdatum) SELECT %2, ?2 FROM "
                       "%3 WHERE BuchungsID=?3")
            .arg(ErfassungsSpaltenliste(), werte.join(QStringLiteral(", ")), tabelle);
    // Log lines and their counts are collected here and written only after the commit, so a failed
    // transaction leaves no log.
    QStringList logzeilen;
    std::vector<int> loganzahl;
    try {
        Transaktion t(daten);
        // One time stamp for every archived row of this call.
        const QDateTime jetzt = Jetzt();
        for (const qint64 id : buchungsIds) {
            // The archive copy has to come before the DELETE, since it selects the rows that are
            // about to go.
            if (archivieren)
                daten.ausfuehren(archiv, {begruendung, jetzt, id});
            if (erfassungen) {
                logzeilen << QStringLiteral("Löschen von OP-Einträgen durch Löschen von "
                                            "Erfassung: ") +
                                 BuchungsBeschreibung(daten, id);
                // OPEintraegeDerBuchungLoeschen returns the count that is later written to the log
                // beside this line.
                loganzahl.push_back(OPEintraegeDerBuchungLoeschen(daten, id));
                // A payment collective the booking posted is offered for posting again.
                daten.ausfuehren(
                    QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=0 WHERE BuchungID=?"),
                    {id});
                // Reads the rows while they still exist and takes each amount out of the carried
                // balances with factor −1.
                for (const tGespeicherteZeile& z : GespeicherteZeilen(daten, id))
                    SaldenvortraegeNachfuehren(daten, z.Belegdatum, z.Konto, z.GKonto,
                                               z.Buchungsseite, z.Betrag, -1);
            }
            daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(tabelle),
                             {id});
        }
        t.bestaetigen();
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
        return false;
    }
    for (qsizetype i = 0; i < logzeilen.size(); ++i)
        OPLogSchreiben(loganzahl[size_t(i)], logzeilen[i]);
    return true;
}

std::vector<std::pair<int, int>> VerschiebeMonate(TDataModule1& dm, int bereichId) {
    const tSitzung& s = Sitzung();
    Datenbank& daten = dm.ADOConnection_Daten;
    QDate beginn = BuchungsbereichLaden(daten, bereichId).AnfangsMonat;
    // A missing or invalid start, or a year before 1900, counts as unset. The fallbacks are the
    // business's first booking month, then the session's working month.
    if (!beginn.isValid() || beginn.year() < 1900)
        beginn = s.Firma.ErfassungsBeginn;
    if (!beginn.isValid() || beginn.year() < 1900)
        beginn = QDate(s.Jahr, s.Monat, 1);
    const QDate heute = Heute();
    std::vector<std::pair<int, int>> monate;
    // Steps month by month from the first day of the start month up to and including the current
    // month. For example, start 11 of one year, today 2 of the next year, working month 1 gives
    // 11, 12 and 2, less any closed ones.
    for (QDate d(beginn.year(), beginn.month(), 1); d <= QDate(heute.year(), heute.month(), 1);
         d = d.addMonths(1)) {
        if (d.month() == s.Monat && d.year() == s.Jahr)
            continue;
        if (!MonatAbgeschlossen(daten, d.month(), d.year()))
            monate.emplace_back(d.month(), d.year());
    }
    return monate;
}

bool VerschiebenBestaetigen(TDataModule1& dm, const std::vector<qint64>& buchungsIds, int monat,
                            int jahr) {
    const tSitzung& s = Sitzung();
    if (!AenderungErlaubt())
        return false;
    // It is the working month being closed that refuses the move here; the target month is checked
    // in ErfassungenVerschieben.
    if (MonatAbgeschlossen(dm.ADOConnection_Daten, s.Monat, s.Jahr)) {
        Benutzer().fehler(
            QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!"));
        return false;
    }
    if (buchungsIds.empty()) {
        Benutzer().fehler(QStringLiteral("Wählen Sie bitte die zu verschiebende Erfassung aus!"));
        return false;
    }
    // Only the answer Ja confirms the move.
    return Benutzer().frage(Meldungsart::Warnung,
                            QStringLiteral("Sind Sie sicher, dass Sie die markierten Erfassungen "
                                           "in den Monat %1/%2 verschieben möchten?")
                                .arg(monat)
                                .arg(jahr),
                            Knoepfe::JaNein) == Antwort::Ja;
}

bool ErfassungenVerschieben(TDataModule1& dm, const std::vector<qint64>& buchungsIds, int monat,
                            int jahr) {
    // A month outside 1..12 fails without a message.
    if (!AenderungErlaubt() || monat < 1 || monat > 12)
        return false;
    Datenbank& daten = dm.ADOConnection_Daten;
    if (MonatAbgeschlossen(daten, monat, jahr)) {
        Benutzer().fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\rSie können "
                                         "daher keine Erfassungen in diesen Monat verschieben.")
                              .arg(monat)
                              .arg(jahr));
        return false;
    }
    // Every check and question first, so that nothing waits for the user inside the write.
    std::vector<std::pair<qint64, std::vector<tGespeicherteZeile>>> buchungen;
    for (const qint64 id : buchungsIds) {
        std::vector<tGespeicherteZeile> zeilen = GespeicherteZeilen(daten, id);
        if (zeilen.empty()) {
            Benutzer().fehler(Nichtgefunden);
            return false;
        }
        const tGespeicherteZeile& h = zeilen.front();
        if (MonatAbgeschlossen(daten, h.Belegdatum.month(), h.Belegdatum.year())) {
            Benutzer().fehler(MonatGeschlossen(h.Belegdatum.month(), h.Belegdatum.year(),
                                               QStringLiteral("verschieben")));
            return false;
        }
        if (KannBezahltSein(daten, h.Bereich) && RechnungBezahlt(daten, id, true))
            return false;
        // The booking as it would stand at the new dates, so the cash-minus check judges it there.
        // Passing id as bearbeitungsId makes the stored rows count as the edited booking.
        tBuchung b;
        b.BuchungsID = id;
        b.BuchungsListe.clear();
        for (const tGespeicherteZeile& z : zeilen) {
            tBuchungsListenEintrag e;
            e.BuchungsbereichID = z.Bereich;
            e.BelegDatum = TagImMonat(z.Belegdatum, monat, jahr);
            e.Konto = z.Konto;
            e.GKonto = z.GKonto;
            e.Betrag = z.Betrag;
            e.Buchungsseite = z.Buchungsseite;
            b.BuchungsListe.push_back(e);
        }
        if (StoppenWegenKassenMinusPruefung(dm, b, id, -1))
            return false;
        // The rows read here are reused inside the transaction, which reads them no second time.
        buchungen.emplace_back(id, std::move(zeilen));
    }
    try {
        Transaktion t(daten);
        for (const auto& [id, zeilen] : buchungen) {
            const QDate alt = zeilen.front().Belegdatum;
            // A booking already in the target month gets no history copy and no change count. It
            // still passed every check above.
            if (alt.month() == monat && alt.year() == jahr)
                continue;
            // The history copy is taken before any row changes, so it holds the earlier state.
            VerlaufKopieren(daten, id);
            for (const tGespeicherteZeile& z : zeilen) {
                const QDate neu = TagImMonat(z.Belegdatum, monat, jahr);
                // Each row's amount leaves the carried balances at its old date and enters them at
                // the new one.
                SaldenvortraegeNachfuehren(daten, z.Belegdatum, z.Konto, z.GKonto, z.Buchungsseite,
                                           z.Betrag, -1);
                SaldenvortraegeNachfuehren(daten, neu, z.Konto, z.GKonto, z.Buchungsseite, z.Betrag,
                                           1);
                daten.ausfuehren(QStringLiteral("UPDATE Erfassungen SET Belegdatum=? WHERE ID=?"),
                                 {neu, z.ID});
            }
            AenderungVermerken(daten, id, true);
            // Open items keep their days; they count from the receipt date.
            std::vector<std::pair<qint64, QDate>> posten;
            {
                // The IDs are collected first; the block closes the reading query before the
                // updates run on the same table.
                Abfrage q(daten,
                          QStringLiteral("SELECT ID, Belegdatum FROM OffenePosten WHERE "
                                         "BuchungsID=? AND coalesce(Geloescht, 0)=0"),
                          {id});
                while (q.naechste())
                    posten.emplace_back(q.ganzzahl(0), q.datum(1));
            }
            for (const auto& [opId, datum] : posten)
                daten.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Belegdatum=? WHERE ID=?"),
                                 {TagImMonat(datum.isValid() ? datum : alt, monat, jahr), opId});
        }
        t.bestaetigen();
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
        return false;
    }
    return true;
}

bool BemerkungLoeschen(TDataModule1& dm, qint64 buchungsId) {
    if (!AenderungErlaubt())
        return false;
    Datenbank& daten = dm.ADOConnection_Daten;
    const std::vector<tGespeicherteZeile> zeilen = GespeicherteZeilen(daten, buchungsId);
    if (zeilen.empty()) {
        Benutzer().fehler(Nichtgefunden);
        return false;
    }
    const QDate d = zeilen.front().Belegdatum;
    if (MonatAbgeschlossen(daten, d.month(), d.year())) {
        Benutzer().fehler(MonatAbgeschlossenText(d.month(), d.year()));
        return false;
    }
    // When no row has a non-empty remark, the function returns true without writing, with no
    // history copy and no change count.
    if (!daten
             .ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen WHERE BuchungsID=? AND "
                                          "coalesce(Bemerkung, '')<>'' LIMIT 1"),
                           {buchungsId})
             .has_value())
        return true;
    try {
        Transaktion t(daten);
        // The history copy comes before the update, so it still holds the remark.
        VerlaufKopieren(daten, buchungsId);
        daten.ausfuehren(QStringLiteral("UPDATE Erfassungen SET Bemerkung='' WHERE BuchungsID=?"),
                         {buchungsId});
        // The remark is one of the fields a change of the booking is judged by.
        AenderungVermerken(daten, buchungsId, true);
        t.bestaetigen();
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
        return false;
    }
    return true;
}
