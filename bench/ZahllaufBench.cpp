#include "Benchbetrieb.h"
#include "IBAN.h"
#include "Uhr.h"
#include "Zahllauf.h"
#include "Zahlungsvorschlag.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

constexpr int Zahlungen = 10000;

// The bank of the generated business, paying in SEPA files.
tZahllaufAuswahl lieferantenlauf(const QString& ordner) {
    tZahllaufAuswahl a;
    a.Modus = ZVModus::Lieferantenueberweisungen;
    tZahlbank bank;
    bank.BereichID = 2;
    bank.Konto = 1800;
    bank.Bezeichnung = QStringLiteral("Bank");
    bank.Verbindung.IBAN = QStringLiteral("DE89370400440532013000");
    bank.Verbindung.BIC = QStringLiteral("COBADEFFXXX");
    bank.Verbindung.Geprueft = true;
    a.Zahlbank = bank;
    a.Ausfuehrung = Heute();
    a.Verzeichnis = ordner;
    return a;
}

// 10,000 cost suppliers with one invoice each, as the checks hand them to the run.
tZahllaufPruefung zehntausendZahlungen() {
    tZahllaufPruefung p;
    p.Ok = true;
    p.SEPA = true;
    for (int i = 0; i < Zahlungen; ++i) {
        tZVZahlung z;
        z.Posten.Konto = 80000 + i;
        z.Posten.Rechnungsnummer = QStringLiteral("ZB-%1").arg(i);
        z.Posten.Zahlbetrag = Betrag::ausCent(1000 + i);
        z.Posten.Haken = true;
        z.Empfaenger = QStringLiteral("Lieferant %1").arg(z.Posten.Konto);
        z.Kundennummer = QString::number(4000 + i);
        z.Verbindung.IBAN =
            IBANBilden(QStringLiteral("DE"), QStringLiteral("37040044"), QString::number(i + 1));
        z.Verbindung.BIC = QStringLiteral("COBADEFFXXX");
        z.Verbindung.Geprueft = true;
        tZVEmpfaenger r;
        r.Konto = z.Posten.Konto;
        r.Zahlbetrag = z.Posten.Zahlbetrag;
        r.Name = z.Empfaenger;
        r.Verbindung = z.Verbindung;
        VerwendungszweckErgaenzen(r, z.Kundennummer, z.Posten.Rechnungsnummer, true);
        p.Summe += z.Posten.Zahlbetrag;
        p.Zahlungen.push_back(std::move(z));
        p.Empfaenger.push_back(std::move(r));
    }
    return p;
}

// The proposal of the supplier transfers: the items of the paying bank loaded and checked.
void Zahlungsvorschlag(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    for (auto _ : state) {
        std::vector<tZVListeEintrag> liste =
            ZahllaufPostenLaden(u.dm, ZVModus::Lieferantenueberweisungen, 2, true, Heute());
        ZahlungenVorschlagen(liste, ZVModus::Lieferantenueberweisungen, Heute(), Heute());
        benchmark::DoNotOptimize(liste.data());
    }
}
BENCHMARK(Zahlungsvorschlag)->Unit(benchmark::kMillisecond);

// A run of 10,000 supplier payments: SEPA file, collective with its transfers, bookings and
// open-item rows. Each run is rolled back afterwards, so all start from the same business.
void Zahlungslauf(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    QTemporaryDir ordner;
    const tZahllaufAuswahl a = lieferantenlauf(ordner.path());
    const tZahllaufPruefung p = zehntausendZahlungen();
    for (auto _ : state) {
        std::optional<Transaktion> zuruecknehmen(std::in_place, u.dm.ADOConnection_Daten);
        const tZahllaufErgebnis e = ZahlungsdateiErstellen(u.dm, a, p, Jetzt());
        state.PauseTiming();
        if (!e.Ok || e.Anzahl != Zahlungen)
            state.SkipWithError("Der Zahlungslauf ist fehlgeschlagen.");
        zuruecknehmen.reset();
        QDir(ordner.path()).removeRecursively();
        QDir().mkpath(ordner.path());
        state.ResumeTiming();
    }
}
BENCHMARK(Zahlungslauf)->Unit(benchmark::kMillisecond);

} // namespace
