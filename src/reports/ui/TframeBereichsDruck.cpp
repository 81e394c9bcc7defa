/*
 * Builds the area print page, where the user checks areas, picks a month or a day range and a sort
 * order, and then browses one report per checked area. listenFuellen fills the area list and the
 * month list each time the page is shown programmatically, as long as no preview is open.
 * Druckansicht checks the period and collects the checked areas into BereichsDruckListe. It then
 * builds one tab per area and shows the first report. Each later change of tab runs
 * reiterGewaehlt, which builds that area's report into Vorschau. Closing the preview hides the
 * tabs and brings the selection back.
 */
#include "TframeBereichsDruck.h"

#include "Benutzeraktion.h"
#include "Datumsfeld.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TfrmFastReportNavigator.h"
#include "Uhr.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

TframeBereichsDruck::TframeBereichsDruck(TDataModule1& dm, QWidget* parent)
    : QWidget(parent), clbBereiche(new QListWidget(this)),
      rbTagesdruck(new QRadioButton(QStringLiteral("Tagesdruck"), this)),
      deVon(Datumsfeld(this, QDate(Heute().year(), Heute().month(), 1))),
      deBis(Datumsfeld(this, Heute())),
      rbMonatsdruck(new QRadioButton(QStringLiteral("Monatsdruck"), this)),
      cbMonat(new QComboBox(this)), cbSortierung(new QComboBox(this)),
      btnDruckansicht(new QPushButton(QStringLiteral("Druckansicht"), this)),
      Auswahl(new QWidget(this)), tcBereiche(new QTabBar(this)),
      Vorschau(new TfrmFastReportNavigator(this)), dm(dm) {
    // The combo's index is later cast to Erfassungssortierung, so the order of these four items
    // must follow that enum's order.
    cbSortierung->addItems({QStringLiteral("nach Eingabe aufwärts"),
                            QStringLiteral("nach Eingabe abwärts"),
                            QStringLiteral("nach Belegdatum aufw. (Tagessaldo)"),
                            QStringLiteral("nach Belegdatum abwärts")});
    // The third item, sorting by document date in ascending order with a daily balance, is
    // preselected.
    cbSortierung->setCurrentIndex(2);
    rbMonatsdruck->setChecked(true);

    // The selection widgets sit in their own container, Auswahl, so that Druckansicht and
    // vorschauGeschlossen can swap the whole selection against the tabs and preview with one hide
    // or show.
    auto* raster = new QGridLayout(Auswahl);
    raster->addWidget(new QLabel(QStringLiteral("Bereich"), Auswahl), 0, 0, 1, 5);
    raster->addWidget(clbBereiche, 1, 0, 1, 5);
    raster->addWidget(rbMonatsdruck, 2, 0);
    raster->addWidget(new QLabel(QStringLiteral("Monat:"), Auswahl), 2, 1);
    raster->addWidget(cbMonat, 2, 2);
    raster->addWidget(rbTagesdruck, 3, 0);
    raster->addWidget(new QLabel(QStringLiteral("von:"), Auswahl), 3, 1);
    raster->addWidget(deVon, 3, 2);
    raster->addWidget(new QLabel(QStringLiteral("bis:"), Auswahl), 3, 3);
    raster->addWidget(deBis, 3, 4);
    raster->addWidget(new QLabel(QStringLiteral("Sortierung (ausgenommen Geldkonten):"), Auswahl),
                      4, 0, 1, 2);
    raster->addWidget(cbSortierung, 4, 2, 1, 3);
    raster->addWidget(btnDruckansicht, 5, 0);
    // The empty sixth column takes the extra width, so the fields keep their natural size at the
    // left.
    raster->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Auswahl, 1);
    layout->addWidget(tcBereiche);
    layout->addWidget(Vorschau, 1);
    // The page starts in selection mode; the tabs and the preview only appear after Druckansicht.
    tcBereiche->hide();
    Vorschau->hide();

    Verbinden(rbMonatsdruck, &QRadioButton::toggled, this,
              &TframeBereichsDruck::zeitraumUmschalten);
    Verbinden(btnDruckansicht, &QPushButton::clicked, this, &TframeBereichsDruck::Druckansicht);
    Verbinden(tcBereiche, &QTabBar::currentChanged, this, &TframeBereichsDruck::reiterGewaehlt);
    Verbinden(Vorschau, &TfrmFastReportNavigator::Geschlossen, this,
              &TframeBereichsDruck::vorschauGeschlossen);
    // Called once by hand, because the toggled signal does not fire for the setChecked made before
    // the connection, and the enabled state of the month and date fields has to match it from the
    // start.
    zeitraumUmschalten();
}

void TframeBereichsDruck::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, such as a window being restored, do not refill the lists. The lists are
    // also left alone while a preview is open, because rebuilding bereiche would no longer match
    // the tabs being browsed.
    if (!event->spontaneous() && !Vorschau->isVisible())
        Benutzeraktion([this] { listenFuellen(); });
}

void TframeBereichsDruck::listenFuellen() {
    // The list items are added in the same order as bereiche, so row i of clbBereiche stands for
    // bereiche[i]; Druckansicht relies on that.
    bereiche = ::BereichsDruckListe(dm);
    clbBereiche->clear();
    for (const tDruckbereich& b : bereiche) {
        auto* eintrag = new QListWidgetItem(b.Bezeichnung, clbBereiche);
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(Qt::Unchecked);
    }
    // From the month the business began recording to the current month, the last selected.
    cbMonat->clear();
    const QDate heute = Heute();
    const QDate beginn = Sitzung().Firma.ErfassungsBeginn;
    // Without a valid recording start, only the current month is offered. Otherwise, a business
    // that began mid-March gives, in June, the items March, April, May and June, each stored with
    // its first day as data.
    for (QDate m = beginn.isValid() ? QDate(beginn.year(), beginn.month(), 1)
                                    : QDate(heute.year(), heute.month(), 1);
         m <= heute; m = m.addMonths(1))
        cbMonat->addItem(m.toString(QStringLiteral("MM/yyyy")), m);
    cbMonat->setCurrentIndex(cbMonat->count() - 1);
}

// Only the fields of the chosen mode stay editable: the month combo for the month print, the two
// dates for the day print.
void TframeBereichsDruck::zeitraumUmschalten() {
    const bool monat = rbMonatsdruck->isChecked();
    cbMonat->setEnabled(monat);
    deVon->setEnabled(!monat);
    deBis->setEnabled(!monat);
}

void TframeBereichsDruck::Druckansicht() {
    if (rbMonatsdruck->isChecked()) {
        // An index of -1 means the month combo is empty or nothing is selected in it.
        if (cbMonat->currentIndex() < 0) {
            Benutzer().information(QStringLiteral("Wählen Sie bitte einen Monat aus!"));
            return;
        }
        dtVon = cbMonat->currentData().toDate();
        // A month runs from its first to its last day; from the first of February, adding one
        // month and taking off one day gives the 28th or the 29th.
        dtBis = dtVon.addMonths(1).addDays(-1);
    } else {
        dtVon = deVon->date();
        dtBis = deBis->date();
    }
    // Any non-empty text from ZeitraumPruefen stops the print and is shown as an error.
    if (const QString fehler = ZeitraumPruefen(dtVon, dtBis); !fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        return;
    }
    BereichsDruckListe.clear();
    // The loop stops at the shorter of the list and bereiche, so a row without a matching area is
    // never indexed.
    for (int i = 0; i < clbBereiche->count() && i < int(bereiche.size()); ++i)
        if (clbBereiche->item(i)->checkState() == Qt::Checked)
            BereichsDruckListe.push_back(bereiche[size_t(i)]);
    if (BereichsDruckListe.empty()) {
        Benutzer().information(QStringLiteral("Wählen Sie mindestens einen Bereich aus!"));
        return;
    }
    {
        // Signals are blocked while the tabs are rebuilt, so removing and adding tabs does not
        // start a report build for each intermediate index.
        const QSignalBlocker still(tcBereiche);
        while (tcBereiche->count() > 0)
            tcBereiche->removeTab(0);
        for (const tDruckbereich& b : BereichsDruckListe)
            tcBereiche->addTab(b.Bezeichnung);
        tcBereiche->setCurrentIndex(0);
    }
    Auswahl->hide();
    tcBereiche->show();
    // Reset before the first build, so that if the first report fails, reiterGewaehlt falls back
    // to tab 0.
    gezeigterReiter = -1;
    reiterGewaehlt(0);
}

void TframeBereichsDruck::reiterGewaehlt(int reiter) {
    // An out-of-range index, such as -1 from an empty tab bar, builds nothing.
    if (reiter < 0 || reiter >= int(BereichsDruckListe.size()))
        return;
    // No click reaches the tabs while the report is built.
    tcBereiche->setEnabled(false);
    const tDruckbereich& b = BereichsDruckListe[size_t(reiter)];
    // A nullopt result means the report could not be prepared; the previous preview then stays as
    // it is.
    std::optional<tBericht> bericht = BereichDruckVorbereiten(
        dm, {b.BereichID, dtVon, dtBis, Erfassungssortierung(cbSortierung->currentIndex())});
    tcBereiche->setEnabled(true);
    if (!bericht) {
        const QSignalBlocker still(tcBereiche);
        // Puts the tab bar back on the tab whose report is still shown. The blocker keeps this
        // from calling reiterGewaehlt again.
        tcBereiche->setCurrentIndex(std::max(0, gezeigterReiter));
        return;
    }
    gezeigterReiter = reiter;
    Vorschau->BerichtZeigen(std::move(*bericht));
}

// The tab bar is only hidden; Druckansicht clears and rebuilds its tabs the next time.
void TframeBereichsDruck::vorschauGeschlossen() {
    tcBereiche->hide();
    Auswahl->show();
}
