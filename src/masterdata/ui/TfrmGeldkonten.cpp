/*
 * Lists the cash box and bank booking areas the user has rights to, with buttons to create, edit,
 * delete, set the standard payment bank and open the split accounts. Each cell carries the area ID
 * and area type as user data, which gewaehlterBereich and gewaehlteArt read back from column 0.
 * After a dialog or action that reports success, the table is reloaded through
 * GeldkontenEintragen. GeldkontenEintragen keeps the selected area and then sets the buttons
 * through auswahlGeaendert.
 */
#include "TfrmGeldkonten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stammdatenlisten.h"
#include "TformAufteilungskontenAuswahl.h"
#include "TformGeldkonto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Column indices of the table. Anzahl is the column count, 6.
enum Spalte { Art, Konto, Bezeichnung, Status, Aktivierung, Saldo, Anzahl };
}

TfrmGeldkonten::TfrmGeldkonten(TDataModule1& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    tvGeldkonten = new QTableWidget(0, Anzahl, this);
    tvGeldkonten->setHorizontalHeaderLabels(
        {QStringLiteral("Art"), QStringLiteral("Konto"), QStringLiteral("Bezeichnung"),
         QStringLiteral("Status"), QStringLiteral("Aktivierung am"), QStringLiteral("Saldo")});
    tvGeldkonten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvGeldkonten->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvGeldkonten->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGeldkonten->horizontalHeader()->setSectionResizeMode(Bezeichnung, QHeaderView::Stretch);
    tvGeldkonten->verticalHeader()->hide();
    btnNeuKasse = new QPushButton(QStringLiteral("Neue Kasse"), this);
    btnNeuBank = new QPushButton(QStringLiteral("Neue Bank"), this);
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    btnStandardZahlbank = new QPushButton(QStringLiteral("Standardzahlbank setzen"), this);
    btnAufteilungskonten = new QPushButton(QStringLiteral("Aufteilungskonten"), this);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* k : {btnNeuKasse, btnNeuBank, btnBearbeiten, btnLoeschen, btnStandardZahlbank,
                           btnAufteilungskonten})
        knoepfe->addWidget(k);
    knoepfe->addStretch();
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(knoepfe);
    haupt->addWidget(tvGeldkonten);

    Verbinden(tvGeldkonten, &QTableWidget::itemSelectionChanged, this,
              [this] { auswahlGeaendert(); });
    Verbinden(tvGeldkonten, &QTableWidget::cellDoubleClicked, this, [this] { bearbeiten(); });
    Verbinden(btnNeuKasse, &QPushButton::clicked, this, [this] { neu(Bereichsart::Kasse); });
    Verbinden(btnNeuBank, &QPushButton::clicked, this, [this] { neu(Bereichsart::Bank); });
    Verbinden(btnBearbeiten, &QPushButton::clicked, this, [this] { bearbeiten(); });
    Verbinden(btnLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    Verbinden(btnStandardZahlbank, &QPushButton::clicked, this, [this] { standardZahlbank(); });
    Verbinden(btnAufteilungskonten, &QPushButton::clicked, this, [this] {
        // -1 means no selected row, so the dialog opens only for a chosen area.
        if (const int id = gewaehlterBereich(); id >= 0) {
            TformAufteilungskontenAuswahl dialog(this->dm, this);
            dialog.execute(id);
        }
    });
}

void TfrmGeldkonten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The table is reloaded every time the page is shown.
    Benutzeraktion([this] { GeldkontenEintragen(); });
}

void TfrmGeldkonten::GeldkontenEintragen() {
    // Read before clearing, so the same area can be selected again after the reload.
    const int vorher = gewaehlterBereich();
    // Without blocking, clearing and refilling would run auswahlGeaendert repeatedly. It runs once
    // at the end instead.
    const QSignalBlocker blocker(tvGeldkonten);
    tvGeldkonten->setRowCount(0);
    // Checked once per reload. Without this right the Saldo column stays empty.
    const bool salden = HatRecht(dm.ADOConnection_Bereich, Rechte::Geldkontensalden);
    const std::vector<tBuchungsbereich> bereiche =
        GeldkontenLaden(dm.ADOConnection_Daten, [this](int id) {
            return HatRecht(dm.ADOConnection_Bereich, Rechte::Buchungsbereich(id));
        });
    int auswahl = -1;
    for (const tBuchungsbereich& b : bereiche) {
        const int z = tvGeldkonten->rowCount();
        tvGeldkonten->insertRow(z);
        const auto zelle = [&](int spalte, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setData(Qt::UserRole, b.BereichID);
            item->setData(Qt::UserRole + 1, b.Bereichsart);
            tvGeldkonten->setItem(z, spalte, item);
        };
        const bool geld = IstGeldbereich(b.Bereichsart);
        QString status;
        // An inactive area shows "inaktiv" even if it is the standard payment bank.
        if (!b.Aktiv)
            status = QStringLiteral("inaktiv");
        else if (geld && b.BereichID == Sitzung().Optionen.StandardZahlbank)
            status = QStringLiteral("Standardzahlbank");
        zelle(Art, BereichsartText(b.Bereichsart));
        // An account of 0 or below is shown blank.
        zelle(Konto, b.Konto > 0 ? QString::number(b.Konto) : QString());
        zelle(Bezeichnung, b.Bezeichnung);
        zelle(Status, status);
        // The activation date and the balance appear only for active money areas. The balance also
        // needs the balance right.
        const bool mitAnfang = b.Aktiv && geld;
        zelle(Aktivierung, mitAnfang && b.AnfangsMonat.isValid()
                               ? b.AnfangsMonat.toString(QStringLiteral("dd.MM.yyyy"))
                               : QString());
        zelle(Saldo, mitAnfang && salden ? BetragText(b.AnfangsSaldo) + QStringLiteral(" €  ")
                                         : QString());
        // setItem was called for Saldo in this row just above, so item() returns it here.
        tvGeldkonten->item(z, Saldo)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (b.BereichID == vorher)
            auswahl = z;
    }
    // If the previously selected area no longer appears, no row is selected and the buttons that
    // need a row are disabled.
    if (auswahl >= 0)
        tvGeldkonten->selectRow(auswahl);
    auswahlGeaendert();
}

int TfrmGeldkonten::gewaehlterBereich() const {
    // currentRow is -1 when there is no current row, which gives a null item. The isSelected check
    // also rejects a current row that is not selected.
    const QTableWidgetItem* item = tvGeldkonten->item(tvGeldkonten->currentRow(), 0);
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

int TfrmGeldkonten::gewaehlteArt() const {
    const QTableWidgetItem* item = tvGeldkonten->item(tvGeldkonten->currentRow(), 0);
    return item && item->isSelected() ? item->data(Qt::UserRole + 1).toInt() : -1;
}

void TfrmGeldkonten::auswahlGeaendert() {
    const bool zeile = gewaehlterBereich() >= 0;
    // Deleting and setting the standard payment bank apply only to banks, not to cash boxes.
    const bool bank = gewaehlteArt() == Bereichsart::Bank;
    btnBearbeiten->setEnabled(zeile);
    btnAufteilungskonten->setEnabled(zeile);
    btnLoeschen->setEnabled(bank);
    btnStandardZahlbank->setEnabled(bank);
}

void TfrmGeldkonten::neu(int bereichsart) {
    // Setting up cash boxes and banks belongs to the company's set-up, like its master data.
    if (!HatRecht(dm.ADOConnection_Bereich, Rechte::Firmendaten)) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return;
    }
    TformGeldkonto dialog(dm, this);
    // The table is reloaded only when the dialog reports that it created an account.
    if (dialog.NeuesGeldkonto(bereichsart))
        GeldkontenEintragen();
}

void TfrmGeldkonten::bearbeiten() {
    const int id = gewaehlterBereich();
    if (id < 0)
        return;
    TformGeldkonto dialog(dm, this);
    if (dialog.GeldkontoBearbeiten(id))
        GeldkontenEintragen();
}

void TfrmGeldkonten::loeschen() {
    const int id = gewaehlterBereich();
    // Rechecks the conditions under which the button is enabled, plus the write right.
    if (id < 0 || gewaehlteArt() != Bereichsart::Bank || !AenderungErlaubt())
        return;
    // Any answer other than Ja cancels.
    if (Benutzer().frage(
            Meldungsart::Bestaetigung,
            QStringLiteral("Möchten Sie den ausgewählten Erfassungsbereich wirklich löschen?"),
            Knoepfe::JaNein) != Antwort::Ja)
        return;
    if (BuchungsbereichLoeschen(dm, id))
        GeldkontenEintragen();
}

void TfrmGeldkonten::standardZahlbank() {
    const int id = gewaehlterBereich();
    if (id < 0 || !AenderungErlaubt())
        return;
    // The reload shows the new status, which is taken from the session options.
    if (StandardZahlbankUmschalten(dm, id))
        GeldkontenEintragen();
}
