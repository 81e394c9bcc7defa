/*
 * Creates the data a payment run and a direct-debit run need for n suppliers and n customers.
 * ZahllaufStammdatenAnlegen writes to the archive, in one transaction: the business's bank
 * connection for account 1800, the SEPA switch, and, for each i, a supplier and a customer with a
 * bank connection and payment data. ZahllaufPostenAnlegen then writes to the business data a
 * creditor identifier and, for each i, a supplier invoice with its open item and a customer
 * direct-debit item. Accounts and amounts depend only on i, so every run produces the same values.
 */
#include "Zahllaufdaten.h"

#include "Datenbank.h"
#include "IBAN.h"

namespace {

constexpr qint64 ErsterLieferant = 80000;
// These customers lie above the customers TestdatenErzeugen creates (10000 to 12949).
constexpr qint64 ErsterKunde = 20000;

// Amounts from 10,00 to 5.009,99, the same on every run.
qint64 rechnungsbetrag(int i) {
    // i = 0 gives 10,00; i = 1 gives 1000 + 7919 = 8919 cents, which is 89,19. The modulo caps the
    // top at 1000 + 499999 cents, which is 5.009,99.
    return 1000 + (qint64(i) * 7919) % 500000;
}

} // namespace

void ZahllaufStammdatenAnlegen(Datenbank& archiv, const QString& mnr, int n) {
    Transaktion t(archiv);
    // The business's own connection is inserted only when it has none for account 1800, so an
    // existing one stays.
    archiv.ausfuehren(
        QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, "
                       "BIC, Geprueft) SELECT 0, ?1, 1800, ?2, ?3, 1 WHERE NOT "
                       "EXISTS (SELECT 1 FROM KontoBankverbindungen WHERE MNr=?1 "
                       "AND Konto=1800)"),
        {mnr, QStringLiteral("DE89370400440532013000"), QStringLiteral("COBADEFFXXX")});
    // The SEPA row is inserted when the table is empty; otherwise the existing rows are set to
    // Umgestellt=1.
    if (!archiv.ganzzahlWert(QStringLiteral("SELECT 1 FROM SEPAInfo")))
        archiv.ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt, UmgestelltVon) VALUES "
                                         "(1, 'GEN')"));
    else
        archiv.ausfuehren(QStringLiteral("UPDATE SEPAInfo SET Umgestellt=1"));
    Abfrage lieferant(archiv,
                      QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich, "
                                     "AngelegtVonMNr) SELECT ?1, ?2, 1, ?3 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Lieferanten WHERE Konto=?1)"));
    Abfrage kunde(archiv, QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                         "AngelegtVonMNr) SELECT ?1, ?2, 1, ?3 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM Kunden WHERE Konto=?1)"));
    // Each partner gets connection ID 1. Its IBAN is built from a fixed bank code per side and
    // account number 1000000 + i, so the IBANs differ between partners.
    Abfrage verbindung(archiv,
                       QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, "
                                      "BIC, Geprueft) VALUES (1, ?, ?, ?, ?, 1)"));
    Abfrage zv(archiv,
               QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, Bankeinzug, "
                              "ZVBank, StandardBankVerbindung, OPOS, Mandatsreferenz, "
                              "MandatsunterschriftDatum) VALUES (?, ?, ?, ?, 0, 1, 1, ?, ?)"));
    for (int i = 0; i < n; ++i) {
        for (const bool istKunde : {false, true}) {
            const qint64 konto = (istKunde ? ErsterKunde : ErsterLieferant) + i;
            Abfrage& konten = istKunde ? kunde : lieferant;
            konten.binden(1, konto)
                .binden(2, (istKunde ? QStringLiteral("Kunde %1") : QStringLiteral("Lieferant %1"))
                               .arg(konto))
                .binden(3, mnr)
                .ausfuehren();
            konten.zuruecksetzen();
            const QString bank = istKunde ? QStringLiteral("12030000") : QStringLiteral("37040044");
            verbindung.binden(1, mnr)
                .binden(2, konto)
                .binden(3, IBANBilden(QStringLiteral("DE"), bank, QString::number(1000000 + i)))
                .binden(4, istKunde ? QStringLiteral("BYLADEM1001") : QStringLiteral("COBADEFFXXX"))
                .ausfuehren();
            verbindung.zuruecksetzen();
            // Customers get direct debit, the mandate reference M-<account> and a signature date.
            // Suppliers get neither, and their customer number is K<4000 + i>.
            zv.binden(1, mnr)
                .binden(2, konto)
                .binden(3, istKunde ? QString::number(konto) : QStringLiteral("K%1").arg(4000 + i))
                .binden(4, istKunde)
                .binden(5, istKunde ? Wert(QStringLiteral("M-%1").arg(konto)) : Wert())
                .binden(6, istKunde ? Wert(QDate(2020, 1, 2)) : Wert())
                .ausfuehren();
            zv.zuruecksetzen();
        }
    }
    t.bestaetigen();
}

// Opens no transaction of its own. TestdatenErzeugen calls it inside its transaction on the
// business data.
void ZahllaufPostenAnlegen(Datenbank& daten, const QString& mnr, int n, const QDate& heute,
                           const QDateTime& erstellt) {
    daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET GlaeubigerID=? WHERE MNr=?"),
                     {QStringLiteral("DE98ZZZ09999999999"), mnr});
    Abfrage rechnung(daten,
                     QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, "
                                    "Belegdatum, Konto, GKonto, Buchungstext, Betrag, "
                                    "Buchungsseite, Steuer, Rechnungsnummer, ErstelltAm, "
                                    "ErstelltVon, AnzahlAenderungen, Erfassungskennzeichen) "
                                    "VALUES (1, 3, ?, 5400, ?, ?, ?, 'A', '9', ?, ?, 'GEN', 0, "
                                    "0)"));
    Abfrage buchungsId(daten, QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"));
    Abfrage posten(daten,
                   QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, "
                                  "Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, "
                                  "ValutaTage, SkontoTage, SkontoSatz, Skonto, ErstelltAm, "
                                  "ErstelltVon, Geloescht) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, "
                                  "0, 0, ?, 'GEN', 0)"));
    // Supplier items dated 40 days back with 30 net days fell due 10 days ago. Customer items
    // dated 20 days back with 14 days fell due 6 days ago. Both are payable in a run today.
    const QDate lieferung = heute.addDays(-40);
    const QDate verkauf = heute.addDays(-20);
    for (int i = 0; i < n; ++i) {
        const qint64 lieferant = ErsterLieferant + i;
        const QString nummer = QStringLiteral("ZL-%1").arg(lieferant);
        const Betrag betrag = Betrag::ausCent(rechnungsbetrag(i));
        rechnung.binden(1, lieferung)
            .binden(2, lieferant)
            .binden(3, QStringLiteral("Rechnung %1").arg(nummer))
            .binden(4, betrag)
            .binden(5, nummer)
            .binden(6, erstellt)
            .ausfuehren();
        rechnung.zuruecksetzen();
        // As in TestdatenErzeugen, the invoice's BuchungsID is set to its own generated ID.
        const qint64 id = daten.letzteId();
        buchungsId.binden(1, id).ausfuehren();
        buchungsId.zuruecksetzen();
        posten.binden(1, id)
            .binden(2, lieferant)
            .binden(3, nummer)
            .binden(4, false)
            .binden(5, lieferung)
            .binden(6, betrag)
            .binden(7, 30)
            .binden(8, erstellt)
            .ausfuehren();
        posten.zuruecksetzen();
        const qint64 kunde = ErsterKunde + i;
        // The customer item has no booking (-1), carries direct debit and the same amount as
        // supplier i, negated.
        posten.binden(1, -1)
            .binden(2, kunde)
            .binden(3, QStringLiteral("LS-%1").arg(kunde))
            .binden(4, true)
            .binden(5, verkauf)
            .binden(6, -betrag)
            .binden(7, 14)
            .binden(8, erstellt)
            .ausfuehren();
        posten.zuruecksetzen();
    }
}
