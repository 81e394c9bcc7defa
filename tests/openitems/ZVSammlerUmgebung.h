/*
 * Inserts payment collectives, their transfer lines and the links to the bookings they pay
 * straight into the tables with SQL, without running a payment. Tests can then start from the
 * state a finished run leaves. sammler and ueberweisung return the new row's ID read through
 * letzteId, and a transfer line needs the ID of its collective. verknuepfen ties a line to a
 * booking, and gebuchtVon reads back which booking the collective was recorded under.
 */
#pragma once

#include "OPUmgebung.h"

// Payment collectives written straight into the tables, as a payment run leaves them.
class ZVSammlerUmgebung : public OPUmgebung {
protected:
    // A collective created on 20 March 2024; returns its ID.
    qint64 sammler(qint64 buchungId = 0, const QString& bereich = QStringLiteral("Bank")) {
        daten().ausfuehren(
            QStringLiteral("INSERT INTO ZVBegleitschreiben (ErstelltAm, AusfuehrungsDatum, "
                           "BereichsBezeichnung, ErstellerBankleitzahl, ErstellerKontonummer, "
                           "ErstellerIBAN, AusgefuehrtVon, BuchungID) VALUES ('2024-03-20', "
                           "'2024-03-21', ?, '30020900', '12345', 'DE02300209000106531065', "
                           "'Administrator', ?)"),
            {bereich, buchungId});
        // letzteId is read right after the insert, so the ID returned belongs to this collective;
        // by default it is stored in area Bank with BuchungID 0.
        return daten().letzteId();
    }
    // A transfer line of the collective, with a stale Summe the totals must replace.
    qint64 ueberweisung(qint64 sammlerId, qint64 konto, const QString& empfaenger, qint64 cent,
                        const QString& rechnung = QStringLiteral("R")) {
        // The line's ID column takes the collective's ID, so all lines of one collective share it;
        // ZahlBetrag gets the cent value passed in, while Summe is fixed at 99.
        daten().ausfuehren(
            QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Konto, Empfaenger, Rechnungsnummer, "
                           "Kundennummer, Belegdatum, ZahlBetrag, Summe, IBAN) VALUES (?, ?, ?, "
                           "?, 'K-1', '2024-03-20', ?, 99, 'DE89370400440532013000')"),
            {sammlerId, konto, empfaenger, rechnung, cent});
        return daten().letzteId();
    }
    void verknuepfen(qint64 ueberweisungId, qint64 buchungsId) {
        daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungBuchungsIDs "
                                          "(ZVUeberweisungID, BuchungsID) VALUES (?, ?)"),
                           {ueberweisungId, buchungsId});
    }
    // Reads the BuchungID stored on the collective through zahl, so a test can see which booking
    // it was recorded under.
    qint64 gebuchtVon(qint64 sammlerId) {
        return zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=?"),
                    {sammlerId});
    }
};
