#include "TfrmKontenstatistik.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datumsfeld.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TfrmErfassungsliste.h"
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
double euro(Betrag b) {
    return double(b.cent()) / 100.0;
}

} // namespace

TfrmKontenstatistik::TfrmKontenstatistik(TDataModule1& dm, QWidget* eltern)
    : QWidget(eltern), dm(dm) {
    const QDate heute = Heute();
    deVon = Datumsfeld(this, QDate(heute.year(), 1, 1));
    deBis = Datumsfeld(this, heute);
    cbSortierung = new QComboBox(this);
    cbSortierung->addItems(
        {QStringLiteral("nach Eingabe aufwärts"), QStringLiteral("nach Eingabe abwärts"),
         QStringLiteral("nach Belegdatum aufwärts"), QStringLiteral("nach Belegdatum abwärts")});
    cbSortierung->setCurrentIndex(int(Erfassungssortierung::Belegdatum));
    cbKontenbereich = new QComboBox(this);
    gruppen = KontenstatistikGruppenLaden(dm.ADOConnection_Stamm, Sitzung().Firma.Kontenplan);
    for (const tKontenstatistikGruppe& g : gruppen)
        cbKontenbereich->addItem(g.Bezeichnung);
    btnAnzeigen = new QPushButton(QStringLiteral("anzeigen"), this);
    btnAnzeigen->setDefault(true);

    auto* auswahl = new QGridLayout;
    const struct {
        const char* text;
        QWidget* w;
        int spalte;
    } felder[] = {{"von:", deVon, 0},
                  {"bis:", deBis, 2},
                  {"Sortierung:", cbSortierung, 4},
                  {"Kontenbereich:", cbKontenbereich, 6}};
    for (const auto& f : felder) {
        auto* l = new QLabel(QString::fromUtf8(f.text), this);
        l->setBuddy(f.w);
        auswahl->addWidget(l, 0, f.spalte);
        auswahl->addWidget(f.w, 0, f.spalte + 1);
    }
    auswahl->addWidget(btnAnzeigen, 0, 8);
    auswahl->setColumnStretch(9, 1);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(4, 4, 4, 4));
    Diagramm = new QChartView(chart, this);
    Diagramm->setRenderHint(QPainter::Antialiasing);
    Diagramm->setMinimumHeight(160);

    Liste = new TfrmErfassungsliste(dm, this);

    laAnzahl = new QLabel(this);
    laEinnahmen = new QLabel(this);
    laAusgaben = new QLabel(this);
    auto* summen = new QGridLayout;
    summen->addWidget(new QLabel(QStringLiteral("Anzahl Erfassungen:"), this), 0, 0);
    summen->addWidget(laAnzahl, 0, 1, Qt::AlignRight);
    summen->addWidget(new QLabel(QStringLiteral("Einnahmen:"), this), 1, 0);
    summen->addWidget(laEinnahmen, 1, 1, Qt::AlignRight);
    summen->addWidget(new QLabel(QStringLiteral("Ausgaben:"), this), 2, 0);
    summen->addWidget(laAusgaben, 2, 1, Qt::AlignRight);
    auto* hinweis = new QLabel(
        QStringLiteral("Ausführliche Zahlen zu Ihrer Umsatz-, Kosten- und Ertragslage erhalten Sie "
                       "im internen Betriebsvergleich der Kelmbrand Nortal GmbH."),
        this);
    hinweis->setWordWrap(true);
    summen->addWidget(hinweis, 0, 2, 3, 1);
    summen->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(auswahl);
    layout->addWidget(Diagramm, 2);
    layout->addWidget(Liste, 3);
    layout->addLayout(summen);

    setTabOrder(deVon, deBis);
    setTabOrder(deBis, cbSortierung);
    setTabOrder(cbSortierung, cbKontenbereich);
    setTabOrder(cbKontenbereich, btnAnzeigen);
    setTabOrder(btnAnzeigen, Liste->Raster);
    Verbinden(btnAnzeigen, &QPushButton::clicked, this, &TfrmKontenstatistik::Anzeigen);
    diagrammZeichnen();
}

void TfrmKontenstatistik::Anzeigen() {
    if (deBis->date() < deVon->date()) {
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"),
                         Knoepfe::Ok);
        deBis->setFocus();
        return;
    }
    const int g = cbKontenbereich->currentIndex();
    statistik = KontenstatistikBerechnen(
        dm, g >= 0 ? gruppen[size_t(g)].Spannen : std::vector<tKontenspanne>{}, deVon->date(),
        deBis->date(), Erfassungssortierung(cbSortierung->currentIndex()));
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

void TfrmKontenstatistik::diagrammZeichnen() {
    QChart* chart = Diagramm->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* achse : chart->axes())
        chart->removeAxis(achse);
    auto* einnahmen = new QBarSet(QStringLiteral("Einnahmen"));
    auto* ausgaben = new QBarSet(QStringLiteral("Ausgaben"));
    einnahmen->setColor(QColor(0x2e, 0x7d, 0x32));
    ausgaben->setColor(QColor(0xc6, 0x28, 0x28));
    QStringList monate;
    double hoechster = 0;
    for (const tMonatssumme& m : statistik.Monate) {
        monate << m.Monat.toString(QStringLiteral("MM/yyyy"));
        *einnahmen << euro(m.Einnahmen);
        *ausgaben << euro(m.Ausgaben);
        hoechster = std::max({hoechster, euro(m.Einnahmen), euro(m.Ausgaben)});
    }
    auto* reihe = new QBarSeries;
    reihe->append(einnahmen);
    reihe->append(ausgaben);
    chart->addSeries(reihe);
    auto* x = new QBarCategoryAxis;
    x->append(monate);
    auto* y = new QValueAxis;
    y->setRange(0, hoechster > 0 ? hoechster : 100);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("Euro"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    reihe->attachAxis(x);
    reihe->attachAxis(y);
}
