/*
 * Posts the import pool rows of the working month as bookings, checks the pool's opening balance
 * against the account, and books marked rows into a payment collective. VerbuchungStarten wraps
 * verbuchen in a Stapel, which gathers the saves into one write transaction. That transaction is
 * committed before any question to the user, before a save that may open a dialog, at the end, and
 * on an exception. verbuchen reads each row's hold mark and collective, checks the row as a typed
 * booking, asks about duplicates and saves it. Sammlerbuchung checks the marked rows, lets the
 * posting dialog choose a collective by their sum, and then marks them.
 */
#include "ImportVerbuchung.h"

#include "BuchungSpeichern.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "ImportPool.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "OPAusgleich.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sitzung.h"
#include "Uhr.h"
#include "ZVBetraege.h"
#include "ZVModus.h"
#include "ZVVerbuchung.h"

#include <optional>

namespace {

// The run's saves share one write transaction: one flush to disk for the whole run instead of
// one per booking. Every booking is still stored with the removal of its pool row or not at
// all: its save is a savepoint inside. The transaction is committed before anything that may
// ask the user, so a question finds every booking before it stored and no open dialog holds the
// other workstations' writes back.
class Stapel {
public:
    explicit Stapel(Datenbank& datenbank) : db(datenbank) {}
    // Opens a transaction only when none is open, so calling it for every row reuses the run's
    // transaction; after abschliessen the next call opens a fresh one.
    void beginnen() {
        if (!t)
            t.emplace(db);
    }
    // Commits and forgets the open transaction; a second call in a row does nothing.
    void abschliessen() {
        if (t)
            t->bestaetigen();
        t.reset();
    }

private:
    Datenbank& db;
    std::optional<Transaktion> t;
};

// Whether saving the booking may open a dialog: the settlement or the creation of a missing
// person account, when the window offers them.
bool speichernFragtVielleicht(const tBuchung& b, bool ausgleichsdialog) {
    // Requires a non-empty BuchungsListe; only the first line's contra account decides.
    return IstPersonenkonto(b.BuchungsListe.front().GKonto) &&
           (ausgleichsdialog || KontoAnlage::aktuell());
}

// Of the items the settlement dialog would list for the payment (only the invoice the row
// names, when it names one), the one the payment pays to the cent, with or without its
// offered discount; nullopt when none or several fit.
std::optional<tOPAusgleich> ausgleichVorschlagen(TDataModule1& dm, qint64 konto, const QDate& datum,
                                                 Betrag betrag, const QString& rechnungsnummer) {
    // The filter comes from the account's settlement mode and is then narrowed to the account
    // itself.
    tOPFilter f = ModusFilter(ZVModusDaten(AusgleichsModus(konto), konto));
    f.Konto = konto;
    std::optional<tOPAusgleich> vorschlag;
    for (tZVListeEintrag& e : OffenePostenLaden(dm, f)) {
        if (!rechnungsnummer.isEmpty() && e.Rechnungsnummer != rechnungsnummer)
            continue;
        // Fills the item's payment amount with the discount the options allow as of today.
        SkontoVorschlagen(e, Sitzung().Optionen.WannSkontoZiehen, true, Heute());
        // Example: an item of 100.00 with 2% discount offers 98.00. A payment of 98.00 fits as
        // offered; a payment of 100.00 fits zuzahlen, so the discount is dropped and 100.00 is
        // paid; a payment of 99.00 skips the item.
        if (e.Zahlbetrag != betrag) {
            if (e.zuzahlen != betrag)
                continue;
            e.SkontoProzent = 0;
            e.Skonto = Betrag();
            e.Zahlbetrag = e.zuzahlen;
        }
        // A second fitting item makes the proposal ambiguous, so the search ends at once with
        // nothing.
        if (vorschlag)
            return std::nullopt;
        e.Haken = true;
        // The settlement holds exactly the one ticked item.
        vorschlag = tOPAusgleich{konto, datum, betrag, {e}, {}};
    }
    return vorschlag;
}

// The settlement without the dialog: the exact proposal, else the payment stays on the invoice
// number the row names. A payment that names none and fits no single item is not booked: it
// would become an item of its own instead of paying the invoice.
bool automatischAusgleichen(TDataModule1& dm, tBuchung& b, qint64 konto, const QDate& datum,
                            Betrag betrag, QString& meldung) {
    // Trimmed so that spaces around the number do not stop the match.
    const QString nummer = b.BuchungsListe.front().Rechungsnummer.trimmed();
    if (const std::optional<tOPAusgleich> a =
            ausgleichVorschlagen(dm, konto, datum, betrag, nummer)) {
        // OPsAusgleichen reports failure through its message; an empty message means the
        // settlement was applied.
        meldung = OPsAusgleichen(dm, *a, b);
        return meldung.isEmpty();
    }
    // The invoice was named but no item fits exactly: the save goes ahead and the booking keeps
    // the number.
    if (!nummer.isEmpty())
        return true;
    meldung = QStringLiteral("Die Zahlung lässt sich keinem offenen Posten eindeutig zuordnen. "
                             "Bitte gleichen Sie sie im OP-Ausgleich aus.");
    return false;
}

struct tPoolzeilenZustand {
    bool Halt = false;
    qint64 ZVAusdruckID = -1;
};

// A missing row yields the default state: no hold and no collective.
tPoolzeilenZustand zustandLesen(Datenbank& daten, qint64 id) {
    Abfrage q(daten,
              QStringLiteral("SELECT StopMarkierung, mt940_ZVID FROM Erfassungen_Import WHERE "
                             "ID=?"),
              {id});
    tPoolzeilenZustand z;
    if (q.naechste()) {
        z.Halt = q.ganzzahl(0) != 0;
        // Values of 0 or below become -1, meaning no collective.
        z.ZVAusdruckID = q.ganzzahl(1) > 0 ? q.ganzzahl(1) : -1;
    }
    return z;
}

tVerbuchungsErgebnis verbuchen(TDataModule1& dm, Stapel& stapel, int bereichId,
                               bool sofortSpeichern, bool naechste) {
    const tSitzung& s = Sitzung();
    tVerbuchungsErgebnis e;
    // Checked once, so every row of the run is settled the same way.
    const bool ausgleichsdialog = bool(OPAusgleichAbfrage::aktuell());
    QString ausgleichsfehler;
    std::optional<OPAusgleichAbfrage::Anmeldung> automatisch;
    // Only without the dialog is automatic settlement set up, and it lives until verbuchen
    // returns. The lambda writes into ausgleichsfehler, so a refused settlement can be told apart
    // from other failed saves.
    if (!ausgleichsdialog)
        automatisch.emplace(
            [&dm, &ausgleichsfehler](tBuchung& b, qint64 konto, const QDate& datum, Betrag betrag) {
                return automatischAusgleichen(dm, b, konto, datum, betrag, ausgleichsfehler);
            });
    // Read once; saved rows leave the pool, but the list is not read again during the run.
    const std::vector<qint64> ids = PoolzeilenDesMonats(dm, bereichId, s.Monat, s.Jahr);
    int schritt = 0;
    for (const qint64 id : ids) {
        // Reports steps 0 to n-1 of n.
        Benutzer().fortschritt(schritt++, int(ids.size()), QStringLiteral("Verbuchung"));
        stapel.beginnen();
        const tPoolzeilenZustand zustand = zustandLesen(dm.ADOConnection_Daten, id);
        tMaskenZustand maske;
        maske.BereichID = bereichId;
        maske.Reiter = Erfassungsreiter::ImportPool;
        maske.ErfassungsTabelle = Erfassungstabelle::Import;
        maske.PoolZeilenID = id;
        tBuchung b;
        // A held row is not checked at all, so b stays empty and the hold text explains the stop.
        const bool gueltig =
            !zustand.Halt && BuchungPruefenBuchungsID(dm, Erfassungstabelle::Import, id, b, maske);
        // Without sofortSpeichern, the first row that passes also stops the run, and its checked
        // booking is returned for the window.
        if (!gueltig || !sofortSpeichern) {
            e.HaltZeile = id;
            e.Fehlertext = zustand.Halt ? QStringLiteral("Halte-Markierung") : b.FehlerString;
            e.Buchung = std::move(b);
            break;
        }
        // The row posts the collective it was marked with.
        maske.ZVAusdruckID = zustand.ZVAusdruckID;
        // Duplicates are searched using the booking's last line.
        const tBuchungsListenEintrag& letzte = b.BuchungsListe.back();
        const QStringList doppelt =
            DoppelteErfassungSuchen(dm.ADOConnection_Daten, -1, letzte.Konto, letzte.GKonto,
                                    letzte.Rechungsnummer, letzte.Betrag, letzte.BelegDatum);
        if (!doppelt.isEmpty()) {
            // Committed first, so that the bookings before this row are stored and no open dialog
            // holds a write lock.
            stapel.abschliessen();
            // Answering No ends the run quietly: HaltZeile stays -1 and the row stays in the pool.
            if (Benutzer().frage(Meldungsart::Bestaetigung,
                                 QStringLiteral("Es wurden folgende Erfassungen bereits "
                                                "getätigt:\r\r") +
                                     doppelt.join(QString()) +
                                     QStringLiteral("\rMöchten Sie die Erfassung trotzdem "
                                                    "speichern?"),
                                 Knoepfe::JaNein) != Antwort::Ja)
                break;
            stapel.beginnen();
        }
        // A save that may open a dialog runs outside the batch transaction; the next row's
        // beginnen opens a new one.
        if (speichernFragtVielleicht(b, ausgleichsdialog))
            stapel.abschliessen();
        // Cleared for each row, so that an earlier row's settlement message is not reported for
        // this one.
        ausgleichsfehler.clear();
        if (!AktuelleBuchungSpeichern(dm, b, maske)) {
            // Only a refused automatic settlement reports the row; any other failed save, such as
            // a cancelled dialog, just ends the run.
            if (!ausgleichsfehler.isEmpty()) {
                e.HaltZeile = id;
                e.Fehlertext = ausgleichsfehler;
                e.Buchung = std::move(b);
            }
            break;
        }
        ++e.Gebucht;
        // With naechste false, each call books at most one row.
        if (!naechste)
            break;
    }
    return e;
}

} // namespace

std::vector<qint64> PoolzeilenDesMonats(TDataModule1& dm, int bereichId, int monat, int jahr) {
    std::vector<qint64> ids;
    for (const tPoolListenzeile& z : PoolListeLaden(dm.ADOConnection_Daten, bereichId, monat, jahr))
        ids.push_back(z.ID);
    return ids;
}

std::optional<Betrag> PoolAnfangssaldo(TDataModule1& dm, int bereichId, int monat, int jahr) {
    const std::vector<tPoolListenzeile> liste =
        PoolListeLaden(dm.ADOConnection_Daten, bereichId, monat, jahr);
    // A running balance of zero counts as none.
    if (liste.empty() || liste.front().Saldo.istNull())
        return std::nullopt;
    const tPoolListenzeile& erste = liste.front();
    // Example: side "E" with balance 1,000.00 and amount 200.00 gives 800.00 before the row; side
    // "A" gives 1,200.00. The side is compared without regard to case.
    return erste.Buchungsseite.toUpper() == u"E" ? erste.Saldo - erste.Betrag
                                                 : erste.Saldo + erste.Betrag;
}

bool AnfangsSaldoPruefen(TDataModule1& dm, int bereichId) {
    const tSitzung& s = Sitzung();
    // Only bank areas are checked; every other area passes.
    if (BereichsartErmitteln(dm.ADOConnection_Daten, bereichId) != Bereichsart::Bank)
        return true;
    const std::optional<Betrag> anfang = PoolAnfangssaldo(dm, bereichId, s.Monat, s.Jahr);
    if (!anfang)
        return true;
    const Betrag aktuell =
        SaldenAnzeige(dm.ADOConnection_Daten, dm.ADOConnection_Archiv, bereichId, s.Monat, s.Jahr)
            .Wert[2];
    if (*anfang == aktuell)
        return true;
    // Only Yes lets the import start.
    return Benutzer().frage(Meldungsart::Bestaetigung,
                            QStringLiteral("Der Anfangssaldo des Imports (%1) stimmt nicht mit "
                                           "dem aktuellen Saldo (%2) überein!\r\rMöchten Sie den "
                                           "Import trotzdem starten?")
                                .arg(BetragText(*anfang), BetragText(aktuell)),
                            Knoepfe::JaNein) == Antwort::Ja;
}

tVerbuchungsErgebnis VerbuchungStarten(TDataModule1& dm, int bereichId, bool sofortSpeichern,
                                       bool naechste) {
    const tSitzung& s = Sitzung();
    Stapel stapel(dm.ADOConnection_Daten);
    tVerbuchungsErgebnis e;
    try {
        // On an exception, the progress display is cleared as well, and the error is passed on.
        e = verbuchen(dm, stapel, bereichId, sofortSpeichern, naechste);
    } catch (...) {
        // The bookings saved before the error stay saved, as each would alone.
        stapel.abschliessen();
        Benutzer().fortschritt(0, 0, QString());
        throw;
    }
    stapel.abschliessen();
    Benutzer().fortschritt(0, 0, QString());
    // Read again after the commit, so it reflects what this run removed.
    e.Leer = PoolzeilenDesMonats(dm, bereichId, s.Monat, s.Jahr).empty();
    return e;
}

tSammlerPruefung MarkierteBuchungenFuerSammlerPruefen(Datenbank& daten,
                                                      const std::vector<qint64>& ids) {
    tSammlerPruefung p;
    // An empty selection is refused with the message.
    if (ids.empty()) {
        p.Fehler =
            QStringLiteral("Wählen Sie erst die Buchungen aus, die zu einem Sammler gehören!");
        return p;
    }
    QDate tag;
    for (const qint64 id : ids) {
        Abfrage q(daten,
                  QStringLiteral("SELECT Belegdatum, Buchungsseite, Betrag FROM "
                                 "Erfassungen_Import WHERE ID=?"),
                  {id});
        // An id that is not in the pool is skipped and adds nothing to the sum.
        if (!q.naechste())
            continue;
        const QDate datum = q.datum(0);
        // Rows without a valid date do not bind the day; the first dated row fixes it, and any
        // other date refuses the whole selection.
        if (datum.isValid()) {
            if (tag.isValid() && datum != tag) {
                p.Fehler = QStringLiteral(
                    "Es ist eine Sammlerverbuchung nur über Buchungen eines Tages möglich!");
                return p;
            }
            tag = datum;
        }
        // Example: side "E" 50.00 and side "A" 20.00 give a sum of 30.00.
        p.Summe += q.text(1).toUpper() == u"E" ? q.betrag(2) : -q.betrag(2);
    }
    return p;
}

void MarkierteBuchungenAlsSammlerBuchen(Datenbank& daten, const std::vector<qint64>& ids,
                                        qint64 zvid) {
    // The clearing account is the first account of the money transit range.
    const qint64 transit =
        KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit).KontoVon;
    // All rows are updated in one transaction; an update that throws leaves it unconfirmed.
    Transaktion t(daten);
    for (const qint64 id : ids)
        daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET mt940_ZVID=?, GKonto=?, "
                                        "LernID=-1 WHERE ID=?"),
                         {zvid, transit, id});
    t.bestaetigen();
}

bool Sammlerbuchung(TDataModule1& dm, const std::vector<qint64>& ids) {
    const tSammlerPruefung p = MarkierteBuchungenFuerSammlerPruefen(dm.ADOConnection_Daten, ids);
    if (!p.Fehler.isEmpty()) {
        Benutzer().fehler(p.Fehler);
        return false;
    }
    const auto& abfrage = ZVVerbuchungAbfrage::aktuell();
    // Without a registered posting dialog, this ends as a cancellation does.
    const std::optional<tSammlerWahl> wahl = abfrage ? abfrage(p.Summe) : std::nullopt;
    if (!wahl)
        return false;
    // The rows are marked only after the collective accepts them.
    if (const QString grund = SammlerVergeben(dm.ADOConnection_Daten, wahl->SammlerID, ids);
        !grund.isEmpty()) {
        Benutzer().fehler(grund);
        return false;
    }
    MarkierteBuchungenAlsSammlerBuchen(dm.ADOConnection_Daten, ids, wahl->SammlerID);
    return true;
}
