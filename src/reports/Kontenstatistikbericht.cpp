/*
 * Turns a computed account statistics into a printable report with a bar chart.
 * KontenstatistikDrucken reads the bookings behind the statistics' query and passes them, with a
 * session frame, to KontenstatistikBericht. That function lays out the head lines, the chart, one
 * row per booking, a total row and a monthly summary. KontenstatistikKontoText supplies the head
 * line when the choice is a single account.
 */
#include "Kontenstatistikbericht.h"

#include "DataModule.h"
#include "Datum.h"
#include "Sitzung.h"
#include "Textschluessel.h"

#include <limits>

namespace {

QString betragOderLeer(const std::optional<Betrag>& b) {
    // A side without an amount prints as an empty cell.
    return b ? BetragText(*b) : QString();
}

} // namespace

tBalkendiagramm KontenstatistikDiagramm(const tKontenstatistik& s) {
    tBalkendiagramm d;
    d.Hoehe = 60;
    // There are two series, receipts then payments, each holding one value per month in cents. The
    // loop fills Reihen[0] and Reihen[1] by this order.
    d.Reihen = {{QStringLiteral("Einnahmen"), QColor(0x2e, 0x7d, 0x32), {}},
                {QStringLiteral("Ausgaben"), QColor(0xc6, 0x28, 0x28), {}}};
    for (const tMonatssumme& m : s.Monate) {
        d.Kategorien << m.Monat.toString(QStringLiteral("MM/yyyy"));
        d.Reihen[0].Werte.push_back(m.Einnahmen.cent());
        d.Reihen[1].Werte.push_back(m.Ausgaben.cent());
    }
    return d;
}

tBericht KontenstatistikBericht(const tBerichtsrahmen& rahmen, const QString& auswahl,
                                const tKontenstatistik& s,
                                const std::vector<tErfassungsZeile>& zeilen) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Kopfzeilen = {auswahl,
                    QStringLiteral("Zeitraum: %1 - %2").arg(DatumText(s.Von), DatumText(s.Bis))};
    b.Diagramm = KontenstatistikDiagramm(s);
    b.Spalten = {{QStringLiteral("Belegdatum"), 1.1},     {QStringLiteral("Konto"), 0.8},
                 {QStringLiteral("GKonto"), 0.8},         {QStringLiteral("Belegnummer"), 1.2},
                 {QStringLiteral("Erfassungstext"), 3.4}, {QStringLiteral("Einnahme"), 1.3, true},
                 {QStringLiteral("Ausgabe"), 1.3, true}};
    // Reserves room for the bookings, one row per month, the total row and the heading row.
    b.Zeilen.reserve(zeilen.size() + s.Monate.size() + 2);
    for (const tErfassungsZeile& z : zeilen)
        b.Zeilen.push_back({{{DatumText(z.Belegdatum)},
                             {QString::number(z.Konto)},
                             {QString::number(z.GKonto)},
                             {z.Belegnummer},
                             {z.Buchungstext},
                             {betragOderLeer(z.Einnahme())},
                             {betragOderLeer(z.Ausgabe())}}});
    // The count spans the first five columns, so the two sums land under Einnahme and Ausgabe. The
    // row's last flag is set only when booking rows come before it.
    b.Zeilen.push_back({{{QStringLiteral("Anzahl Erfassungen: %1").arg(s.Anzahl), false, 5},
                         {BetragText(s.Einnahmen)},
                         {BetragText(s.Ausgaben)}},
                        Zeilenstil::Fett | Zeilenstil::Linie,
                        !zeilen.empty()});
    // The months the chart shows, in figures; the heading never stands alone at a page's foot.
    b.Zeilen.push_back({{{QStringLiteral("Monatsübersicht"), false, 7}}, Zeilenstil::Fett});
    for (const tMonatssumme& m : s.Monate)
        b.Zeilen.push_back({{{m.Monat.toString(QStringLiteral("MM/yyyy")), false, 4},
                             {QStringLiteral("Anzahl Erfassungen: %1").arg(m.Anzahl)},
                             {BetragText(m.Einnahmen)},
                             {BetragText(m.Ausgaben)}},
                            0,
                            m.Monat == s.Monate.front().Monat});
    SeitenUmbrechen(b);
    return b;
}

QString KontenstatistikKontoText(TDataModule1& dm, qint64 konto) {
    // The account name comes from the archive for the session's client. An empty name leaves only
    // the number in the text.
    const QString name = KontoBezeichnung(dm.ADOConnection_Archiv, Sitzung().MNr, konto);
    return name.isEmpty() ? QStringLiteral("Konto: %1").arg(konto)
                          : QStringLiteral("Konto: %1 - %2").arg(konto).arg(name);
}

tBericht KontenstatistikDrucken(TDataModule1& dm, const QString& auswahl,
                                const tKontenstatistik& s) {
    // An empty Monate marks a refused empty group, so no rows are read. Otherwise all rows of the
    // query are read, starting at offset 0 with the largest possible limit.
    const std::vector<tErfassungsZeile> zeilen =
        s.Monate.empty() ? std::vector<tErfassungsZeile>{}
                         : ErfassungenLesen(dm.ADOConnection_Daten, s.Abfrage, 0,
                                            std::numeric_limits<qint64>::max());
    // The frame carries two fixed text lines in addition to the report title.
    return KontenstatistikBericht(
        BerichtsrahmenDerSitzung(
            QStringLiteral("Kontenstatistik"),
            {QStringLiteral("Ausführliche Zahlen zu Ihrer Umsatz-, Kosten- und Ertragslage "
                            "erhalten Sie im"),
             QStringLiteral("internen Betriebsvergleich der Kelmbrand Nortal GmbH.")}),
        auswahl, s, zeilen);
}
