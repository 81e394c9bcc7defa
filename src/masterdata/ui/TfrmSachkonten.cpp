/*
 * Lists ledger accounts read-only, optionally limited to one range from the session's
 * Kontenbereiche and filtered by a search term. SachkontenEintragen stores the range and the term
 * of each listing. Show, search, clear and Esc reload through it, and printing repeats the stored
 * values. A double click either emits kontoGewaehlt in selection mode or opens TformSachkonto.
 * That dialog loads one account by number and shows it modally.
 */
#include "TfrmSachkonten.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Kontenbereiche.h"
#include "Rueckfragen.h"
#include "Sachkontenbericht.h"
#include "Sitzung.h"
#include "Stammdatenlisten.h"
#include "TformBerichtsvorschau.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmSachkonten::TfrmSachkonten(TDataModule1& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    edSuche = new QLineEdit(this);
    btnSuchen = new QPushButton(QStringLiteral("Suchen"), this);
    btnLeeren = new QPushButton(QStringLiteral("Leeren"), this);
    btnEigenschaften = new QPushButton(QStringLiteral("Eigenschaften"), this);
    btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    // The three columns are number, name and tax key, filled by index in SachkontenEintragen.
    tvSachkonten = new QTableWidget(0, 3, this);
    tvSachkonten->setHorizontalHeaderLabels(
        {QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Steuer")});
    tvSachkonten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSachkonten->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvSachkonten->setSelectionMode(QAbstractItemView::SingleSelection);
    tvSachkonten->verticalHeader()->hide();
    tvSachkonten->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The hint is only shown in selection mode, which SachkontenEintragen sets on every listing.
    laHinweis = new QLabel(
        QStringLiteral(
            "Stimmen Sie bitte die Kontonummer mit Ihrem zuständigen Sachbearbeiter ab!"),
        this);
    laHinweis->hide();
    laAnzahl = new QLabel(this);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(btnEigenschaften);
    leiste->addWidget(btnDrucken);
    leiste->addStretch();
    leiste->addWidget(edSuche);
    leiste->addWidget(btnSuchen);
    leiste->addWidget(btnLeeren);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(leiste);
    haupt->addWidget(laHinweis);
    haupt->addWidget(tvSachkonten);
    haupt->addWidget(laAnzahl);
    // Searching keeps the current range and only replaces the term.
    const auto suchen = [this] {
        SachkontenEintragen(bereich, edSuche->text());
    };
    Verbinden(btnSuchen, &QPushButton::clicked, this, suchen);
    Verbinden(edSuche, &QLineEdit::returnPressed, this, suchen);
    Verbinden(btnLeeren, &QPushButton::clicked, this, [this] {
        edSuche->clear();
        Benutzeraktion([this] { SachkontenEintragen(bereich, QString()); });
    });
    Verbinden(btnEigenschaften, &QPushButton::clicked, this, [this] { eigenschaften(); });
    // Printing uses the term of the last listing, not the field's current text, so a term typed
    // but not yet searched is not printed.
    Verbinden(btnDrucken, &QPushButton::clicked, this, [this] {
        TformBerichtsvorschau(SachkontenDrucken(this->dm, bereich, suchbegriff), this).exec();
    });
    // GewaehltesKonto yields 0 without a selected row, so the signal can carry 0.
    Verbinden(tvSachkonten, &QTableWidget::cellDoubleClicked, this, [this] {
        if (auswahlModus)
            Q_EMIT kontoGewaehlt(GewaehltesKonto());
        else
            eigenschaften();
    });
}

void TfrmSachkonten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Benutzeraktion([this] { SachkontenEintragen(bereich, edSuche->text()); });
}

// Esc clears and reloads only while the search field has focus; every other key, and Esc
// elsewhere, goes to the base class.
void TfrmSachkonten::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && edSuche->hasFocus()) {
        edSuche->clear();
        Benutzeraktion([this] { SachkontenEintragen(bereich, QString()); });
        return;
    }
    QWidget::keyPressEvent(e);
}

// Range and term are stored first, so later reloads and the printout reuse them. A range ID of 0
// leaves grenzen empty, which passes no limit to SachkontenLaden.
void TfrmSachkonten::SachkontenEintragen(int bereichId, const QString& begriff) {
    bereich = bereichId;
    suchbegriff = begriff;
    laHinweis->setVisible(auswahlModus);
    std::optional<tKontenGrenzen> grenzen;
    if (bereichId != 0)
        grenzen = KontenbereichGrenzen(Sitzung().Kontenbereiche, bereichId);
    const std::vector<tSachkonto> konten =
        SachkontenLaden(dm.ADOConnection_Archiv, grenzen, begriff);
    tvSachkonten->setRowCount(int(konten.size()));
    for (int z = 0; z < int(konten.size()); ++z) {
        tvSachkonten->setItem(z, 0, new QTableWidgetItem(QString::number(konten[z].Konto)));
        tvSachkonten->setItem(z, 1, new QTableWidgetItem(konten[z].Bezeichnung));
        tvSachkonten->setItem(z, 2, new QTableWidgetItem(konten[z].Steuer));
    }
    laAnzahl->setText(QStringLiteral("%1 Sachkonten").arg(konten.size()));
}

// Returns 0 when no row is current, when the current row is not selected, or when the number text
// does not parse.
qint64 TfrmSachkonten::GewaehltesKonto() const {
    const QTableWidgetItem* item = tvSachkonten->item(tvSachkonten->currentRow(), 0);
    return item && item->isSelected() ? item->text().toLongLong() : 0;
}

// Only the buttons change here; the hint follows at the next listing.
void TfrmSachkonten::AuswahlModus(bool auswahl) {
    auswahlModus = auswahl;
    btnEigenschaften->setVisible(!auswahl);
    btnDrucken->setVisible(!auswahl);
}

void TfrmSachkonten::eigenschaften() {
    const qint64 konto = GewaehltesKonto();
    if (konto == 0)
        return;
    TformSachkonto dialog(dm, this);
    dialog.Anzeigen(konto);
}

// The account label takes a row of its own, without a caption, across both columns.
TformSachkonto::TformSachkonto(TDataModule1& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    laKonto = new QLabel(this);
    laBezeichnung = new QLabel(this);
    laSteuer = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow(laKonto);
    form->addRow(QStringLiteral("Bezeichnung:"), laBezeichnung);
    form->addRow(QStringLiteral("Steuerschlüssel:"), laSteuer);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    Verbinden(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addWidget(knoepfe);
}

// The account is looked up by its number as text. If it is not found, the dialog is not shown and
// the result is false. Otherwise the dialog runs modally and true is returned once it closes,
// however it was closed.
bool TformSachkonto::Anzeigen(qint64 konto) {
    const std::optional<tSachkonto> k =
        SachkontoLaden(dm.ADOConnection_Archiv, QString::number(konto));
    if (!k) {
        Benutzer().fehler(
            QStringLiteral("Das Konto \"%1\" konnte nicht gefunden werden!").arg(konto));
        return false;
    }
    setWindowTitle(k->Bezeichnung);
    laKonto->setText(QStringLiteral("Konto: %1").arg(konto));
    laBezeichnung->setText(k->Bezeichnung);
    laSteuer->setText(k->Steuer);
    exec();
    return true;
}
