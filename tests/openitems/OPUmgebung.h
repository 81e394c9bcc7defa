/*
 * Test fixture for open-item tests. It extends the booking environment with customer account 10001
 * in the archive. Its helpers write open-item and booking rows directly, book a discounted
 * supplier invoice through the normal check-and-save path, and read back balances and booking
 * rows. skontoRechnungBuchen keeps the mask and booking it saved in rechnungsmaske and
 * rechnungsbuchung for the rest of a test.
 */
#pragma once

#include "../bookings/Buchungsumgebung.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"

// The business of the booking tests with the customer 10001.
class OPUmgebung : public Buchungsumgebung {
protected:
    void SetUp() override {
        // The base setup has to run first, because the insert goes into the archive it prepares.
        Buchungsumgebung::SetUp();
        archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                           "AngelegtVonMNr) VALUES (10001, 'Kunde', 1, ?)"),
                            {inst.mnr()});
    }

    // One open-item row as earlier saves left it; returns its ID. Suppliers' items come with
    // direct debit, as the account's payment data propose.
    qint64 op(qint64 konto, const QString& nummer, qint64 rech, qint64 zahl = 0,
              const char* datum = "2024-03-01", double satz = 0, qint64 skonto = 0,
              qint64 buchung = -1, bool geloescht = false) {
        // Bankeinzug comes from the account number: konto >= 80000 gives true, so rows of 90001
        // carry the mark and rows of 10001 do not. NettoTage 30, ValutaTage 0 and SkontoTage 10
        // are the same for every row. The default buchung of -1 is stored as BuchungsID.
        daten().ausfuehren(
            QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, "
                           "Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, "
                           "ValutaTage, SkontoTage, SkontoSatz, Skonto, Geloescht) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, 30, 0, 10, ?, ?, ?)"),
            {buchung, konto, nummer, konto >= 80000, QString::fromLatin1(datum), rech, zahl, satz,
             skonto, geloescht});
        // letzteId must follow the insert directly, with no other insert between, to return this
        // row's ID.
        return daten().letzteId();
    }

    // A booking row of its own (BuchungsID = ID); returns its ID.
    qint64 buchung(qint64 konto, qint64 gkonto, const QString& datum,
                   const QString& von = QStringLiteral("XY")) {
        // Main booking in area 3 for 100 cents on side 'A', with ZVAusdruckID -1; only the date,
        // the accounts and the creator vary.
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, "
                                          "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                          "Buchungsseite, ErstelltVon, ZVAusdruckID) VALUES (1, "
                                          "3, ?, ?, ?, 100, 'A', ?, -1)"),
                           {datum, konto, gkonto, von});
        const qint64 id = daten().letzteId();
        // The ID exists only after the insert, so a second statement copies it into BuchungsID.
        // Lookups by BuchungsID, such as zeilen(), find the row only after this step.
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"), {id});
        return id;
    }

    // The goods invoice 4711 of 1.000,00 from supplier 90001 with 2 % discount for 10 days.
    void skontoRechnungBuchen(bool bankeinzug = true) {
        tMaskenZustand rechnung = maske(3, "5", 5400, 90001, "1.000,00", "A");
        rechnung.Rechnungsnummer = QStringLiteral("4711");
        rechnung.Bankeinzug = bankeinzug;
        rechnung.SkontoSatz = 2;
        // 2 % of 100000 cents is 2000 cents, the 20,00 that SkontoBetrag states.
        rechnung.SkontoBetrag = Betrag::ausCent(2000);
        rechnung.Skontotage = 10;
        rechnung.Nettotage = 30;
        rechnungsmaske = rechnung;
        // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on
        // after a failed save.
        ASSERT_TRUE(speichern(rechnung, rechnungsbuchung));
    }

    bool speichern(const tMaskenZustand& m, tBuchung& b) {
        // The check fills b first. && skips the save when the check fails, so an invalid mask
        // writes nothing.
        return BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m);
    }
    qint64 saldo(qint64 konto, const QString& nummer) {
        // Deleted rows are left out, and coalesce gives 0 when no row matches. Example: an invoice
        // row of 10000 and a payment row of 4000 give 6000.
        return zahl(QStringLiteral("SELECT coalesce(sum(RechBetrag)-sum(ZahlBetrag), 0) FROM "
                                   "OffenePosten WHERE Konto=? AND Rechnungsnummer=? AND "
                                   "Geloescht=0"),
                    {konto, nummer});
    }

    // The rows of a booking in their order.
    struct tZeile {
        int bereich;
        qint64 konto, gkonto, cent;
        QString seite, text, rechnung;
        bool fest, system;
    };
    std::vector<tZeile> zeilen(qint64 buchungsId) {
        std::vector<tZeile> z;
        Abfrage q(daten(),
                  QStringLiteral("SELECT BuchungsBereich, Konto, GKonto, Betrag, Buchungsseite, "
                                 "Buchungstext, Rechnungsnummer, Festgeschrieben, Systembuchung "
                                 "FROM Erfassungen WHERE BuchungsID=? ORDER BY ID"),
                  {buchungsId});
        // ORDER BY ID returns the rows in the order they were saved, so tests can compare by
        // position.
        while (q.naechste())
            z.push_back({int(q.ganzzahl(0)), q.ganzzahl(1), q.ganzzahl(2), q.ganzzahl(3), q.text(4),
                         q.text(5), q.text(6), q.wahr(7), q.wahr(8)});
        return z;
    }

    tMaskenZustand rechnungsmaske;
    tBuchung rechnungsbuchung;
};
