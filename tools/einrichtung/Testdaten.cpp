/*
 * Generates reproducible test bookings for a business. TestdatenErzeugen first checks its
 * arguments and that the business has no areas. It then creates in the archive the standard
 * accounts, suppliers, text keys and customers, plus the payment-run master data if asked. In one
 * transaction on the business data it writes three areas, opening balances and the optional
 * payment-run items, then, month by month, the bookings with their open-item rows and the
 * month-start balances. The fixed generator seed makes runs with the same inputs in the same month
 * write the same values.
 */
#include "Testdaten.h"

#include "Belegmaske.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Einrichtungsfehler.h"
#include "Pfade.h"
#include "Textschluessel.h"
#include "Uhr.h"
#include "Zahllaufdaten.h"

#include <QRandomGenerator>
#include <array>

namespace {

// Holds the area ID, the area kind, the area's own account and its receipt mask.
struct tGeneratorBereich {
    int id;
    int art;
    qint64 konto;
    const char* maske;
};

// The booking loop addresses these by index: 0 is cash, 1 is bank, 2 is goods. Goods has an empty
// mask, so its bookings get no receipt number.
constexpr std::array<tGeneratorBereich, 3> Bereiche{{
    {1, 1, 1600, "jj_mm_K"},
    {2, 2, 1800, "jj_mm_"},
    {3, 3, 5400, ""},
}};

// Five fixed ledger accounts; only the goods account carries tax key 9. INSERT OR IGNORE leaves an
// existing account untouched.
void StammkontenAnlegen(Datenbank& archiv) {
    const std::tuple<qint64, const char16_t*, const char*, const char*> konten[] = {
        {1600, u"Kasse", "0", "kb"},
        {1800, u"Bank", "0", "kb"},
        {5400, u"Wareneingang 19 % Vorsteuer", "9", "v"},
        {4400, u"Erlöse 19 % USt", "3", "u"},
        {6300, u"Sonstige betriebliche Aufwendungen", "0", "kb"}};
    for (const auto& [konto, name, steuer, bereich] : konten)
        archiv.ausfuehren(QStringLiteral("INSERT OR IGNORE INTO Sachkonten (Konto, Bezeichnung, "
                                         "Steuer, Steuerbereich) VALUES (?, ?, ?, ?)"),
                          {konto, QString::fromUtf16(name), QString::fromLatin1(steuer),
                           QString::fromLatin1(bereich)});
}

constexpr qint64 ErsterLieferant = 90000;
constexpr int Lieferanten = 50;
// With the suppliers 3,000 person accounts: the customers who pay by bank transfer.
constexpr qint64 ErsterKunde = 10000;
constexpr int Kunden = 2950;

// A customer is inserted only where its account is missing. ?1 appears twice, so one bound value
// serves both the insert and the check. All rows go in one transaction.
void KundenAnlegen(Datenbank& archiv, const QString& mnr) {
    Abfrage neu(archiv, QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                       "AngelegtVonMNr) SELECT ?1, ?2, 1, ?3 WHERE NOT EXISTS "
                                       "(SELECT 1 FROM Kunden WHERE Konto=?1)"));
    Transaktion t(archiv);
    for (int i = 0; i < Kunden; ++i) {
        const qint64 konto = ErsterKunde + i;
        neu.binden(1, konto).binden(2, QStringLiteral("Kunde %1").arg(konto)).binden(3, mnr);
        neu.ausfuehren();
        neu.zuruecksetzen();
    }
    t.bestaetigen();
}

// The goods suppliers, each with its own text key as the account dialog gives a new account,
// and the text keys of the takings and the costs. Keys another business of the area made
// already are used as they are.
std::vector<QString> TextschluesselAnlegen(Datenbank& archiv, const QString& mnr) {
    tTextschluessel losung;
    losung.TSName = QStringLiteral("LOSUNG");
    losung.Buchungstext = QStringLiteral("Tageslosung");
    losung.Buchungsseite = QStringLiteral("E");
    losung.Steuer = QStringLiteral("0");
    losung.Konto = 4400;
    // kosten starts as a copy of losung, keeping tax "0", and changes only the name, text, side
    // and account.
    tTextschluessel kosten = losung;
    kosten.TSName = QStringLiteral("KOSTEN");
    kosten.Buchungstext = QStringLiteral("Sonstige Kosten");
    kosten.Buchungsseite = QStringLiteral("A");
    kosten.Konto = 6300;
    // This order fixes the indices the booking loop relies on: 0 takings, 1 costs, and supplier
    // 90000 + i at index 2 + i.
    std::vector<tTextschluessel> schluessel{losung, kosten};
    for (int i = 0; i < Lieferanten; ++i) {
        const qint64 konto = ErsterLieferant + i;
        const QString name = QStringLiteral("Lieferant %1").arg(konto);
        // A missing supplier is inserted before its key, so each key books to an existing account.
        if (!archiv.ganzzahlWert(QStringLiteral("SELECT 1 FROM Lieferanten WHERE Konto=?"),
                                 {konto}))
            archiv.ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, "
                                             "Oeffentlich, AngelegtVonMNr) VALUES (?, ?, 1, ?)"),
                              {konto, name, mnr});
        tTextschluessel ts;
        ts.TSName = QStringLiteral("L%1").arg(konto);
        ts.Buchungstext = name;
        ts.Buchungsseite = QStringLiteral("A");
        ts.Steuer = QStringLiteral("9");
        ts.Konto = konto;
        schluessel.push_back(ts);
    }
    std::vector<QString> namen;
    for (tTextschluessel& ts : schluessel) {
        // Saving may fail when the key already exists, and the existing key is then used. The
        // function throws only when the key can neither be saved nor read.
        if (!TextschluesselSpeichern(archiv, mnr, ts, false) &&
            !TextschluesselLesen(archiv, ts.TSName))
            throw Einrichtungsfehler(
                QStringLiteral("Der Textschlüssel \"%1\" kann nicht angelegt werden.")
                    .arg(ts.TSName));
        namen.push_back(ts.TSName);
    }
    return namen;
}

} // namespace

void TestdatenErzeugen(const QString& datenverzeichnis, const QString& bereich, const QString& mnr,
                       qint64 anzahl, qint64 zahlungen) {
    // zahlungen is checked before any connection is opened, so an out-of-range value writes
    // nothing.
    if (zahlungen < 0 || zahlungen > HoechstensZahllaufkonten)
        throw Einrichtungsfehler(
            QStringLiteral("Ein Zahllauf kann höchstens %1 Lieferanten und Kunden bekommen.")
                .arg(HoechstensZahllaufkonten));
    TDataModule1 dm(datenverzeichnis);
    dm.ADOConnection_DatenVerbinden(DatenDateiname(datenverzeichnis, bereich, mnr), true);
    dm.ADOConnection_ArchivVerbinden(ArchivDateiname(datenverzeichnis, bereich, 77), true, 77);
    Datenbank& daten = dm.ADOConnection_Daten;
    // A business that already has areas is refused, so repeated runs never mix their bookings.
    if (daten.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Buchungsbereiche")).value_or(0) > 0)
        throw Einrichtungsfehler(
            QStringLiteral("Der Betrieb %1 hat bereits Erfassungsbereiche.").arg(mnr));
    StammkontenAnlegen(dm.ADOConnection_Archiv);
    // As a clerk books: the takings and costs with their keys, goods with the supplier's key.
    const std::vector<QString> schluessel = TextschluesselAnlegen(dm.ADOConnection_Archiv, mnr);
    KundenAnlegen(dm.ADOConnection_Archiv, mnr);
    if (zahlungen > 0)
        ZahllaufStammdatenAnlegen(dm.ADOConnection_Archiv, mnr, int(zahlungen));
    const QDate heute = Heute();
    // erster is the first day of the month after the current month 25 years ago. With 300 months,
    // the last generated month is the current one.
    const QDate erster = QDate(heute.year() - 25, heute.month(), 1).addMonths(1);
    const int monate = 300;
    // The fixed seed makes each run draw the same sequence.
    QRandomGenerator zufall(4711);
    Transaktion t(daten);
    for (const tGeneratorBereich& b : Bereiche)
        daten.ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                        "Konto, Bezeichnung, S_H, Aktiviert, Aktiv, "
                                        "BelegNrVergabe, BelegNrNeuBeginnen, BelegMaske) VALUES "
                                        "(?, ?, ?, ?, 'S', 1, 1, 1, 4, ?)"),
                         {b.id, b.art, b.konto, QStringLiteral("Bereich %1").arg(b.id),
                          QString::fromLatin1(b.maske)});
    Abfrage buchung(daten,
                    QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, "
                                   "Belegdatum, TSName, Konto, GKonto, Buchungstext, Betrag, "
                                   "Buchungsseite, Steuer, BelegMaske, BelegZaehler, Belegnummer, "
                                   "Rechnungsnummer, ErstelltAm, ErstelltVon, AnzahlAenderungen, "
                                   "Erfassungskennzeichen) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, 'GEN', 0, 0)"));
    Abfrage buchungsId(daten, QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"));
    Abfrage op(daten,
               QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, "
                              "Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, "
                              "ValutaTage, SkontoTage, SkontoSatz, Skonto, ErstelltAm, "
                              "ErstelltVon, Geloescht) VALUES (?, ?, ?, 0, ?, ?, 0, 30, 0, 10, 2, "
                              "?, ?, 'GEN', 0)"));
    // The later rows of an item: payments, discounts and customers' invoices.
    Abfrage opZeile(daten,
                    QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, "
                                   "Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, "
                                   "ValutaTage, SkontoTage, SkontoSatz, Skonto, ErstelltAm, "
                                   "ErstelltVon, Bemerkung, Geloescht) VALUES (?, ?, ?, 0, ?, ?, "
                                   "?, 14, 0, 0, 0, 0, ?, 'GEN', ?, 0)"));
    const auto zeile = [&](qint64 buchung, qint64 konto, const QString& nummer, const QDate& datum,
                           qint64 rech, qint64 zahl, const QString& bemerkung) {
        opZeile.binden(1, buchung)
            .binden(2, konto)
            .binden(3, nummer)
            .binden(4, datum)
            .binden(5, Betrag::ausCent(rech))
            .binden(6, Betrag::ausCent(zahl))
            .binden(7, Jetzt())
            .binden(8, bemerkung)
            .ausfuehren();
        opZeile.zuruecksetzen();
    };
    Abfrage saldo(daten,
                  QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"));
    // The running cash and bank balances, in cents, change with every cash or bank booking.
    qint64 kasse = 500000;
    qint64 bank = 2000000;
    saldo.binden(1, 1600).binden(2, erster).binden(3, kasse).ausfuehren();
    saldo.zuruecksetzen();
    saldo.binden(1, 1800).binden(2, erster).binden(3, bank).ausfuehren();
    saldo.zuruecksetzen();
    const QDateTime erstellt = Jetzt();
    // The payment-run items go into the same transaction, before the generated bookings.
    if (zahlungen > 0)
        ZahllaufPostenAnlegen(daten, mnr, int(zahlungen), heute, erstellt);
    qint64 geschrieben = 0;
    for (int m = 0; m < monate; ++m) {
        const QDate monat = erster.addMonths(m);
        // Each month gets its cumulative share minus what is already written. With anzahl 1000,
        // months 0, 1 and 2 get 3, 3 and 4 (1000/300 = 3, 2000/300 = 6, 3000/300 = 10). The sum
        // over all months is exactly anzahl.
        const qint64 imMonat = (anzahl * (m + 1)) / monate - geschrieben;
        std::array<qint64, 3> zaehler{0, 0, 0};
        for (qint64 i = 0; i < imMonat; ++i) {
            // Spreads the month's bookings evenly over its days: 3 bookings in a 30-day month fall
            // on days 1, 11 and 21. Because i < imMonat, tag never exceeds the month's length.
            const int tag = 1 + int(i * TageImMonat(monat.month(), monat.year()) / imMonat);
            const QDate datum(monat.year(), monat.month(), tag);
            const quint32 wurf = zufall.bounded(10u);
            // Draws 0-3, 4-7 and 8-9 give cash 40 %, bank 40 % and goods 20 %.
            const size_t b = wurf < 4 ? 0 : wurf < 8 ? 1 : 2;
            const tGeneratorBereich& bereichDaten = Bereiche[b];
            // Goods bookings are always expenses. Cash and bank bookings are income with even
            // odds.
            const bool einnahme = b != 2 && zufall.bounded(2u) == 0;
            // Takings range from 1,00 to 600,99 and other bookings from 1,00 to 500,99.
            const qint64 cent = 100 + qint64(zufall.bounded(einnahme ? 60000u : 50000u));
            const qint64 gkonto = b == 2 ? ErsterLieferant + zufall.bounded(quint32(Lieferanten))
                                  : einnahme ? 4400
                                             : 6300;
            // Follows TextschluesselAnlegen's order, so supplier 90007 uses index 9.
            const QString& ts = schluessel[b == 2     ? size_t(2 + gkonto - ErsterLieferant)
                                           : einnahme ? 0
                                                      : 1];
            const QString praefix = BelegMaskeAufloesen(datum.year(), datum.month(), 0, 0,
                                                        QString::fromLatin1(bereichDaten.maske), 1);
            // zaehler is created anew each month, so receipt numbers restart at 1 in each month
            // and area. An empty resolved prefix gives number 0, a Null counter and an empty
            // receipt number.
            const qint64 nr = praefix.isEmpty() ? 0 : ++zaehler[b];
            const QString rechnung =
                b == 2 ? QStringLiteral("R%1-%2").arg(datum.toString(u"yyMM")).arg(i) : QString();
            buchung.binden(1, bereichDaten.id)
                .binden(2, datum)
                .binden(3, ts)
                .binden(4, bereichDaten.konto)
                .binden(5, gkonto)
                .binden(6, QStringLiteral("Testbuchung %1").arg(geschrieben + i + 1))
                .binden(7, Betrag::ausCent(cent))
                .binden(8, einnahme ? QStringLiteral("E") : QStringLiteral("A"))
                .binden(9, b == 2 ? QStringLiteral("9") : QStringLiteral("0"))
                .binden(10, praefix)
                .binden(11, nr ? Wert(nr) : Wert())
                .binden(12, nr ? praefix + QString::number(nr) : QString())
                .binden(13, rechnung)
                .binden(14, erstellt)
                .ausfuehren();
            buchung.zuruecksetzen();
            // The generated ID is known only after the insert, so a second statement sets
            // BuchungsID to the booking's own ID.
            const qint64 id = daten.letzteId();
            buchungsId.binden(1, id).ausfuehren();
            buchungsId.zuruecksetzen();
            // A goods invoice becomes an open item with a 2 % discount (cent / 50), matching
            // SkontoSatz 2: 150,00 gives 3,00.
            if (b == 2) {
                op.binden(1, id)
                    .binden(2, gkonto)
                    .binden(3, rechnung)
                    .binden(4, datum)
                    .binden(5, Betrag::ausCent(cent))
                    .binden(6, Betrag::ausCent(cent / 50))
                    .binden(7, erstellt)
                    .ausfuehren();
                op.zuruecksetzen();
                // About one item in twenty stays open; the others were paid with discount.
                if (zufall.bounded(20u) != 0) {
                    const qint64 skonto = cent / 50;
                    const QDate bezahlt = datum.addDays(10);
                    // A paid item gets two rows without a booking, ten days later: the payment of
                    // the amount minus the discount, and a discount row with a negative invoice
                    // amount. For 15000 cents these are 14700 and -300.
                    zeile(-1, gkonto, rechnung, bezahlt, 0, cent - skonto, QString());
                    zeile(-1, gkonto, rechnung, bezahlt, -skonto, 0, QStringLiteral("Skonto"));
                }
            } else {
                // Every second bank receipt pays a customer's invoice.
                if (b == 1 && einnahme && zufall.bounded(2u) == 0) {
                    const qint64 kunde = ErsterKunde + zufall.bounded(quint32(Kunden));
                    const QString nummer = QStringLiteral("K%1").arg(id);
                    zeile(-1, kunde, nummer, datum.addDays(-14), -cent, 0, QString());
                    if (zufall.bounded(20u) != 0)
                        zeile(id, kunde, nummer, datum, 0, -cent, QString());
                }
                // Only cash and bank bookings move the running balances; goods bookings do not.
                qint64& stand = b == 0 ? kasse : bank;
                stand += einnahme ? cent : -cent;
            }
        }
        geschrieben += imMonat;
        // Each month's closing state is stored as the balance on the first day of the next month.
        // The start balances at erster were written before the loop, and the last month stores
        // none.
        if (m + 1 < monate) {
            const QDate naechster = monat.addMonths(1);
            for (const auto& [konto, stand] : {std::pair{1600, kasse}, std::pair{1800, bank}}) {
                saldo.binden(1, konto).binden(2, naechster).binden(3, Betrag::ausCent(stand));
                saldo.ausfuehren();
                saldo.zuruecksetzen();
            }
        }
    }
    t.bestaetigen();
    // Keys are marked as used only after the bookings are committed.
    for (const QString& name : schluessel)
        TextschluesselVerwendet(dm.ADOConnection_Archiv, name);
}
