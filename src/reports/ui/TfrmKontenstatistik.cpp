/*
 * Builds the account statistics page for either a group of accounts or, after KontoAnzeigen, a
 * single account over a period. Anzeigen computes statistik from the chosen account ranges, dates
 * and sort order, and fills the booking list and the totals from it. It then redraws the bar chart
 * through diagrammZeichnen. Druckansicht turns that same statistik into a report and swaps the
 * selection container Auswahl for the embedded preview. Closing the preview swaps them back. The
 * konto field decides between account mode and group mode, and auswahltext keeps the heading of
 * the last display for the printout.
 */
#include "TfrmKontenstatistik.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datumsfeld.h"
#include "Kontenstatistikbericht.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TfrmErfassungsliste.h"
#include "TfrmFastReportNavigator.h"
#include "Uhr.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The chart shows euros; the sums themselves stay exact in cents.
double euro(qint64 cent) {
    // For example, 12345 cents becomes 123.45. This conversion is only used for the chart's
    // display values.
    return double(cent) / 100.0;
}

} // namespace

TfrmKontenstatistik::TfrmKontenstatistik(TDataModule1& dm, QWidget* eltern)
    : QWidget(eltern), dm(dm) {
    Auswahl = new QWidget(this);
    const QDate heute = Heute();
    deVon = Datumsfeld(Auswahl, QDate(heute.year(), 1, 1));
    deBis = Datumsfeld(Auswahl, heute);
    cbSortierung = new QComboBox(Auswahl);
    cbSortierung->addItems(
        {QStringLiteral("nach Eingabe aufwärts"), QStringLiteral("nach Eingabe abwärts"),
         QStringLiteral("nach Belegdatum aufwärts"), QStringLiteral("nach Belegdatum abwärts")});
    // Anzeigen casts the combo's index back to Erfassungssortierung, so the items must stay in
    // that enum's order.
    cbSortierung->setCurrentIndex(int(Erfassungssortierung::Belegdatum));
    cbKontenbereich = new QComboBox(Auswahl);
    // The group list is loaded once, for the chart of accounts of the current session's company.
    // The combo rows match the entries of gruppen by index.
    gruppen = KontenstatistikGruppenLaden(dm.ADOConnection_Stamm, Sitzung().Firma.Kontenplan);
    for (const tKontenstatistikGruppe& g : gruppen)
        cbKontenbereich->addItem(g.Bezeichnung);
    laKonto = new QLabel(Auswahl);
    laKonto->hide();
    btnAnzeigen = new QPushButton(QStringLiteral("anzeigen"), Auswahl);
    btnAnzeigen->setDefault(true);

    auto* auswahl = new QGridLayout;
    // Each entry places its label in column spalte and its field in the next column, which gives
    // the pairs at columns 0/1, 2/3, 4/5 and 6/7.
    const struct {
        const char* text;
        QWidget* w;
        int spalte;
    } felder[] = {{"von:", deVon, 0},
                  {"bis:", deBis, 2},
                  {"Sortierung:", cbSortierung, 4},
                  {"Kontenbereich:", cbKontenbereich, 6}};
    for (const auto& f : felder) {
        auto* l = new QLabel(QString::fromUtf8(f.text), Auswahl);
        l->setBuddy(f.w);
        auswahl->addWidget(l, 0, f.spalte);
        auswahl->addWidget(f.w, 0, f.spalte + 1);
        // The label of the account range is kept so that KontoAnzeigen can hide it together with
        // its combo.
        if (f.w == cbKontenbereich)
            laKontenbereich = l;
    }
    // laKonto covers the same two cells as the account range label and combo, so in account mode
    // it takes their place.
    auswahl->addWidget(laKonto, 0, 6, 1, 2);
    auswahl->addWidget(btnAnzeigen, 0, 8);
    auswahl->setColumnStretch(9, 1);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(4, 4, 4, 4));
    Diagramm = new QChartView(chart, Auswahl);
    Diagramm->setRenderHint(QPainter::Antialiasing);
    Diagramm->setMinimumHeight(160);

    Liste = new TfrmErfassungsliste(dm, Auswahl);

    laAnzahl = new QLabel(Auswahl);
    laEinnahmen = new QLabel(Auswahl);
    laAusgaben = new QLabel(Auswahl);
    auto* summen = new QGridLayout;
    summen->addWidget(new QLabel(QStringLiteral("Anzahl Erfassungen:"), Auswahl), 0, 0);
    summen->addWidget(laAnzahl, 0, 1, Qt::AlignRight);
    summen->addWidget(new QLabel(QStringLiteral("Einnahmen:"), Auswahl), 1, 0);
    summen->addWidget(laEinnahmen, 1, 1, Qt::AlignRight);
    summen->addWidget(new QLabel(QStringLiteral("Ausgaben:"), Auswahl), 2, 0);
    summen->addWidget(laAusgaben, 2, 1, Qt::AlignRight);
    auto* hinweis = new QLabel(
        QStringLiteral("Ausführliche Zahlen zu Ihrer Umsatz-, Kosten- und Ertragslage erhalten Sie "
                       "im internen Betriebsvergleich der Kelmbrand Nortal GmbH."),
        Auswahl);
    hinweis->setWordWrap(true);
    summen->addWidget(hinweis, 0, 2, 3, 1);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), Auswahl);
    // The print button stays disabled until Anzeigen has produced at least one month.
    btnDruckansicht->setEnabled(false);
    summen->addWidget(btnDruckansicht, 0, 3, Qt::AlignTop);
    summen->setColumnStretch(2, 1);

    auto* inhalt = new QVBoxLayout(Auswahl);
    inhalt->setContentsMargins(0, 0, 0, 0);
    inhalt->addLayout(auswahl);
    inhalt->addWidget(Diagramm, 2);
    inhalt->addWidget(Liste, 3);
    inhalt->addLayout(summen);

    Vorschau = new TfrmFastReportNavigator(this);
    Vorschau->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Auswahl, 1);
    layout->addWidget(Vorschau, 1);

    setTabOrder(deVon, deBis);
    setTabOrder(deBis, cbSortierung);
    setTabOrder(cbSortierung, cbKontenbereich);
    setTabOrder(cbKontenbereich, btnAnzeigen);
    // Tab focus moves through the booking list's grid before it reaches the print button.
    setTabOrder(btnAnzeigen, Liste->Raster);
    setTabOrder(Liste->Raster, btnDruckansicht);
    Verbinden(btnAnzeigen, &QPushButton::clicked, this, &TfrmKontenstatistik::Anzeigen);
    Verbinden(btnDruckansicht, &QPushButton::clicked, this, &TfrmKontenstatistik::Druckansicht);
    Verbinden(Vorschau, &TfrmFastReportNavigator::Geschlossen, this,
              &TfrmKontenstatistik::vorschauGeschlossen);
    // Draws the empty starting statistik, so the chart shows its axes before the first display.
    diagrammZeichnen();
}

void TfrmKontenstatistik::Anzeigen() {
    // A start date after the end date is refused; focus moves to the end date so the user can
    // correct it.
    if (deBis->date() < deVon->date()) {
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"),
                         Knoepfe::Ok);
        deBis->setFocus();
        return;
    }
    const int g = cbKontenbereich->currentIndex();
    std::vector<tKontenspanne> spannen;
    // A chosen account takes precedence over the group combo and becomes a range from that account
    // to itself. If neither is set, spannen stays empty and auswahltext keeps its last value.
    if (konto > 0) {
        spannen = {{konto, konto}};
        auswahltext = laKonto->text();
    } else if (g >= 0) {
        spannen = gruppen[size_t(g)].Spannen;
        auswahltext = QStringLiteral("Kontenbereich: ") + gruppen[size_t(g)].Bezeichnung;
    }
    statistik = KontenstatistikBerechnen(dm, spannen, deVon->date(), deBis->date(),
                                         Erfassungssortierung(cbSortierung->currentIndex()));
    // Printing needs a list that was shown.
    btnDruckansicht->setEnabled(!statistik.Monate.empty());
    // An empty result clears the list rather than filling it from statistik.Abfrage.
    if (statistik.Monate.empty()) {
        Liste->Leeren();
    } else {
        Liste->ErfassungenEintragenKonten(statistik.Abfrage);
    }
    laAnzahl->setText(QString::number(statistik.Anzahl));
    laEinnahmen->setText(BetragText(statistik.Einnahmen));
    laAusgaben->setText(BetragText(statistik.Ausgaben));
    diagrammZeichnen();
}

// Once set, konto stays above zero, so every later Anzeigen shows this account and the group
// selection stays hidden.
void TfrmKontenstatistik::KontoAnzeigen(qint64 k, const QDate& von, const QDate& bis) {
    konto = k;
    laKontenbereich->hide();
    cbKontenbereich->hide();
    laKonto->setText(KontenstatistikKontoText(dm, konto));
    laKonto->show();
    deVon->setDate(von);
    deBis->setDate(bis);
    Anzeigen();
}

void TfrmKontenstatistik::Druckansicht() {
    // Same guard as the disabled button, for callers that reach this method directly.
    if (statistik.Monate.empty())
        return;
    tBericht b = KontenstatistikDrucken(dm, auswahltext, statistik);
    Auswahl->hide();
    Vorschau->BerichtZeigen(std::move(b));
}

void TfrmKontenstatistik::vorschauGeschlossen() {
    Auswahl->show();
    btnDruckansicht->setFocus();
}

void TfrmKontenstatistik::diagrammZeichnen() {
    QChart* chart = Diagramm->chart();
    // Series and axes from the previous drawing are removed first; otherwise every display would
    // add another set of bars and axes.
    chart->removeAllSeries();
    for (QAbstractAxis* achse : chart->axes())
        chart->removeAxis(achse);
    const tBalkendiagramm daten = KontenstatistikDiagramm(statistik);
    auto* reihe = new QBarSeries;
    // hoechster tracks the largest bar in euros and sets the top of the y axis.
    double hoechster = 0;
    for (const tBalkenreihe& r : daten.Reihen) {
        auto* balken = new QBarSet(r.Name);
        balken->setColor(r.Farbe);
        for (const qint64 w : r.Werte) {
            *balken << euro(w);
            hoechster = std::max(hoechster, euro(w));
        }
        reihe->append(balken);
    }
    chart->addSeries(reihe);
    auto* x = new QBarCategoryAxis;
    x->append(daten.Kategorien);
    auto* y = new QValueAxis;
    // Without any positive value, the axis runs from 0 to 100 so the empty chart still has a
    // scale. applyNiceNumbers then rounds the range to even tick steps.
    y->setRange(0, hoechster > 0 ? hoechster : 100);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("Euro"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    reihe->attachAxis(x);
    reihe->attachAxis(y);
}
