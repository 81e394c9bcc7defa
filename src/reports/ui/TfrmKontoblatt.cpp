/*
 * Builds the account sheet page, where an account number or a text key name is entered in an
 * editable combo and a month or a day range is chosen. listenFuellen refreshes the text key names
 * and the month list on every programmatic show, and keeps whatever the user had typed.
 * Druckansicht resolves the entered text to an account through KontoblattKontoErmitteln and builds
 * the sheet with KontoblattDrucken. It then replaces the selection container with the embedded
 * preview, and vorschauGeschlossen reverses that. Return in the account field starts the same
 * print through an event filter.
 */
#include "TfrmKontoblatt.h"

#include "Benutzeraktion.h"
#include "BerichtZeichnen.h"
#include "DataModule.h"
#include "Datumsfeld.h"
#include "Kontoblatt.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "TformKontoauswahl.h"
#include "TfrmFastReportNavigator.h"
#include "Uhr.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmKontoblatt::TfrmKontoblatt(TDataModule1& dm, QWidget* parent)
    : QWidget(parent), cbKonto(new QComboBox(this)),
      btnKontoauswahl(new QPushButton(QStringLiteral("Kontoauswahl"), this)),
      rbMonatsdruck(new QRadioButton(QStringLiteral("Monatsdruck"), this)),
      cbMonat(new QComboBox(this)),
      rbTagesdruck(new QRadioButton(QStringLiteral("Tagesdruck"), this)),
      deVon(Datumsfeld(this, QDate(Heute().year(), Heute().month(), 1))),
      deBis(Datumsfeld(this, Heute())),
      btnDruckansicht(new QPushButton(QStringLiteral("Druckansicht"), this)),
      Auswahl(new QWidget(this)), Vorschau(new TfrmFastReportNavigator(this)), dm(dm) {
    cbKonto->setEditable(true);
    // The typed text is never added to the list, so the items remain exactly the text key names
    // from listenFuellen.
    cbKonto->setInsertPolicy(QComboBox::NoInsert);
    rbMonatsdruck->setChecked(true);

    auto* raster = new QGridLayout(Auswahl);
    const auto beschriftung = [this](const char* text) {
        return new QLabel(QString::fromUtf8(text), Auswahl);
    };
    raster->addWidget(beschriftung("Konto/TS:"), 0, 0);
    raster->addWidget(cbKonto, 0, 1, 1, 3);
    raster->addWidget(btnKontoauswahl, 0, 4);
    raster->addWidget(rbMonatsdruck, 1, 0);
    raster->addWidget(beschriftung("Monat:"), 1, 1);
    raster->addWidget(cbMonat, 1, 2);
    raster->addWidget(rbTagesdruck, 2, 0);
    raster->addWidget(beschriftung("von:"), 2, 1);
    raster->addWidget(deVon, 2, 2);
    raster->addWidget(beschriftung("bis:"), 2, 3);
    raster->addWidget(deBis, 2, 4);
    raster->addWidget(btnDruckansicht, 3, 0);
    raster->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Auswahl);
    layout->addWidget(Vorschau, 1);
    layout->addStretch();
    Vorschau->hide();

    Verbinden(rbMonatsdruck, &QRadioButton::toggled, this, &TfrmKontoblatt::zeitraumUmschalten);
    Verbinden(btnDruckansicht, &QPushButton::clicked, this, &TfrmKontoblatt::Druckansicht);
    // The filter goes on the combo's line edit, because that is the widget that receives the key
    // presses.
    cbKonto->lineEdit()->installEventFilter(this);
    Verbinden(btnKontoauswahl, &QPushButton::clicked, this, [this] {
        // The number chosen in the account dialog is written into the field as text; a cancelled
        // dialog leaves the field unchanged.
        if (const auto k = TformKontoauswahl::KontoWaehlen(this->dm, Kontoauswahl::Alle, this))
            cbKonto->setEditText(QString::number(*k));
    });
    Verbinden(Vorschau, &TfrmFastReportNavigator::Geschlossen, this,
              &TfrmKontoblatt::vorschauGeschlossen);
    zeitraumUmschalten();
}

// Return in the account field prints; the combo box would pass the key on a second time.
bool TfrmKontoblatt::eventFilter(QObject* objekt, QEvent* event) {
    if (objekt == cbKonto->lineEdit() && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            Benutzeraktion([this] { Druckansicht(); });
            // Selecting the whole text lets the next entry overwrite the previous account.
            cbKonto->lineEdit()->selectAll();
            // Returning true consumes the key, so neither the line edit nor the combo handles it
            // as well.
            return true;
        }
    }
    return QWidget::eventFilter(objekt, event);
}

void TfrmKontoblatt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Benutzeraktion([this] { listenFuellen(); });
}

void TfrmKontoblatt::listenFuellen() {
    const tSitzung& s = Sitzung();
    // clear() also empties the edit text, so the typed text is saved beforehand and restored
    // afterwards.
    const QString text = cbKonto->currentText();
    cbKonto->clear();
    for (const tTextschluesselZeile& z :
         TextschluesselListe(dm.ADOConnection_Archiv, s.MNr, s.Kontenbereiche, {}))
        cbKonto->addItem(z.TSName);
    cbKonto->setEditText(text);
    // From the month the business began recording to the current month, the last selected.
    cbMonat->clear();
    const QDate heute = Heute();
    // Without a valid recording start, only the current month is listed; otherwise every month
    // from the start month up to the current one, with the newest selected.
    QDate monat = s.Firma.ErfassungsBeginn.isValid()
                      ? QDate(s.Firma.ErfassungsBeginn.year(), s.Firma.ErfassungsBeginn.month(), 1)
                      : QDate(heute.year(), heute.month(), 1);
    for (; monat <= heute; monat = monat.addMonths(1))
        cbMonat->addItem(monat.toString(QStringLiteral("MM/yyyy")), monat);
    cbMonat->setCurrentIndex(cbMonat->count() - 1);
}

void TfrmKontoblatt::zeitraumUmschalten() {
    const bool monat = rbMonatsdruck->isChecked();
    cbMonat->setEnabled(monat);
    deVon->setEnabled(!monat);
    deBis->setEnabled(!monat);
}

void TfrmKontoblatt::Druckansicht() {
    const std::optional<qint64> konto = KontoblattKontoErmitteln(dm, cbKonto->currentText());
    // A nullopt result stops the print without changing the page.
    if (!konto)
        return;
    QDate von = deVon->date();
    QDate bis = deBis->date();
    // The date fields are read first, and in month mode they are replaced by the chosen month's
    // first and last day, for example the first of April to the thirtieth.
    if (rbMonatsdruck->isChecked()) {
        von = cbMonat->currentData().toDate();
        bis = von.addMonths(1).addDays(-1);
    }
    std::optional<tBericht> b = KontoblattDrucken(dm, *konto, von, bis);
    if (!b)
        return;
    Auswahl->hide();
    // The account field is disabled while the preview is open, so its Return handling cannot start
    // another print.
    cbKonto->setEnabled(false);
    Vorschau->BerichtZeigen(std::move(*b));
}

void TfrmKontoblatt::vorschauGeschlossen() {
    cbKonto->setEnabled(true);
    Auswahl->show();
    cbKonto->setFocus();
}
