/*
 * Builds one batch of 10,000 SEPA credit transfers and one of 10,000 direct debits, then times
 * writing each into a memory buffer in the two formats chosen by the argument. It also times
 * building and writing the same payments as a DTAUS order. Both SEPA batches are built once per
 * benchmark from `ueberweisungen` or `lastschriften`, after `UhrFestsetzen` has been called with
 * the `Zeitpunkt` the batches are stamped with. The helpers `iban`, `name` and `verwendung` derive
 * every partner field from the payment index alone, so each run writes the same payments.
 */
#include "Dtaus.h"
#include "IBAN.h"
#include "Sepa.h"
#include "Uhr.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

// Payments per batch, shared by both SEPA kinds and the DTAUS order.
constexpr int Anzahl = 10000;
// One fixed moment feeds the payment ID, the execution dates (one day later for transfers, two for
// debits) and both DTAUS dates.
const QDateTime Zeitpunkt(QDate(2024, 3, 15), QTime(14, 7, 9));

// Varied partners as a payment run has them: own IBANs, umlauts in names, several invoices.
QString iban(int i) {
    // The modulo keeps the bank part at eight digits, at most 10000000 + 89999998 = 99999998; for
    // i = 5 the parts are "10000005" and "1005".
    return IBANBilden(QStringLiteral("DE"), QString::number(10000000 + i % 89999999),
                      QString::number(1000 + i));
}

QString name(int i) {
    // Every name carries ß, umlauts and an ampersand, and the index keeps all names distinct.
    return QStringLiteral("Großhandel Süd-Ost Nr. %1 GmbH & Co. KG").arg(i);
}

QString verwendung(int i) {
    // For i = 7 this gives "KN 10007 RN R7, R8, R9".
    return QStringLiteral("KN %1 RN R%2, R%3, R%4").arg(10000 + i).arg(i).arg(i + 1).arg(i + 2);
}

tSepaStapel ueberweisungen() {
    tSepaStapel s;
    UeberweisungenBeginnen(s, QStringLiteral("Apotheke am Markt Müller & Söhne e.K."),
                           PaymentIDBilden(Zeitpunkt, 17), 17,
                           QStringLiteral("DE89370400440532013000"), true,
                           QStringLiteral("COBADEFFXXX"), Zeitpunkt.date().addDays(1));
    // The end-to-end ID is padded to five digits, for example i = 42 gives "ETEID00042"; every
    // index below Anzahl fits. Amounts grow by 37 cents per payment, from 10,00 at i = 0 to
    // 3.709,63 at i = 9999.
    for (int i = 0; i < Anzahl; ++i)
        UeberweisungHinzufuegen(s, QStringLiteral("ETEID%1").arg(i, 5, 10, QLatin1Char('0')),
                                iban(i), QStringLiteral("BYLADEM1001"), verwendung(i), name(i),
                                Betrag::ausCent(1000 + i * 37));
    return s;
}

tSepaStapel lastschriften() {
    tSepaStapel s;
    LastschriftenBeginnen(s, QStringLiteral("Apotheke am Markt Müller & Söhne e.K."),
                          PaymentIDBilden(Zeitpunkt, 17), 17, QStringLiteral("DE98ZZZ09999999999"),
                          true, QStringLiteral("COBADEFFXXX"),
                          QStringLiteral("DE89370400440532013000"), Zeitpunkt.date().addDays(2));
    // The sequence type is FRST only where i is divisible by 3 (0, 3, 6, …), which gives 3,334
    // first debits and 6,666 recurring ones.
    for (int i = 0; i < Anzahl; ++i)
        LastschriftHinzufuegen(
            s, QStringLiteral("ETEID%1").arg(i, 5, 10, QLatin1Char('0')), iban(i),
            QStringLiteral("BYLADEM1001"), verwendung(i), QDate(2020, 1, 1),
            i % 3 ? tSequenceType::sqRCUR : tSequenceType::sqFRST, QStringLiteral("KD%1-1").arg(i),
            name(i), Betrag::ausCent(1000 + i * 37));
    return s;
}

// One whole file, checks included, into memory; argument 0 the older schemas, 1 GBIC_4.
void SepaSchreiben(benchmark::State& state, SEPAArt art) {
    UhrFestsetzen(Zeitpunkt);
    // The template is built outside the timed loop, so only writing is measured.
    const tSepaStapel vorlage = art == SEPAArt::Ueberweisung ? ueberweisungen() : lastschriften();
    // The range value is converted straight to SEPAFormat, so the Arg values registered below
    // choose the format.
    const SEPAFormat format = SEPAFormat(state.range(0));
    for (auto _ : state) {
        // The copy and the buffer setup are paused out of the timing. Each iteration writes a
        // fresh copy of the template, so whatever the writer does to its batch cannot carry over
        // into the next iteration.
        state.PauseTiming();
        tSepaStapel s = vorlage;
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        state.ResumeTiming();
        const bool ok = art == SEPAArt::Ueberweisung ? UeberweisungenSchreiben(s, format, puffer)
                                                     : LastschriftenSchreiben(s, format, puffer);
        // A refused write marks the run with an error instead of reporting a time; the loop itself
        // goes on.
        if (!ok)
            state.SkipWithError("refused");
    }
}
// Each registration runs once per format argument, which makes four SEPA runs in all.
BENCHMARK_CAPTURE(SepaSchreiben, Ueberweisungen, SEPAArt::Ueberweisung)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SepaSchreiben, Lastschriften, SEPAArt::Lastschrift)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The same payments as a DTAUS order, built and written.
void DtausSchreiben(benchmark::State& state) {
    // Unlike the SEPA runs, building the order is timed together with writing it.
    for (auto _ : state) {
        tDTAUSUeberweisung a;
        DTAUSKopfSetzen(a, tTransaktion::GutschriftenKunde, QStringLiteral("Apotheke am Markt"),
                        tWaehrung::EURO, Zeitpunkt.date(), Zeitpunkt.date(),
                        QStringLiteral("532013000"), QStringLiteral("37040044"));
        for (int i = 0; i < Anzahl; ++i)
            DTAUSZahlungHinzufuegen(a, name(i), QString::number(10000000 + i), {}, tWaehrung::EURO,
                                    QStringLiteral("51"), verwendung(i), QString::number(1000 + i),
                                    Betrag::ausCent(1000 + i * 37), Betrag());
        // The closing record is set only after every payment has been added.
        DTAUSAbschlussSetzen(a);
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        if (!DTAUSSchreiben(a, puffer))
            state.SkipWithError("refused");
    }
}
BENCHMARK(DtausSchreiben)->Unit(benchmark::kMillisecond);

} // namespace
