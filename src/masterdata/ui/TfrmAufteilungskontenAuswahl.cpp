/*
 * Edits an ordered list of split accounts, either for a text key or for a booking area, shown in a
 * two-column list with buttons to add, remove and move rows. The two loaders fill the list through
 * kontenZeigen, which stores each account number as user data in the first column, and Konten
 * reads these numbers back in row order. The two check boxes appear only for text keys. When the
 * second box is set, the first row is coloured orange as the main account, and every change to the
 * rows or to that box recolours them through erstesKontoFaerben. knoepfeAnpassen keeps the buttons
 * in step with the selection.
 */
#include "TfrmAufteilungskontenAuswahl.h"

#include "AufteilungskontenListen.h"
#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Konten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "TformKontoauswahl.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmAufteilungskontenAuswahl::TfrmAufteilungskontenAuswahl(TDataModule1& dm_, QWidget* eltern)
    : QWidget(eltern), dm(dm_) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* zeile = new QHBoxLayout;
    grdKonten = new QTreeWidget(this);
    grdKonten->setHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Bezeichnung")});
    grdKonten->setRootIsDecorated(false);
    // Only the name column stretches, so the account number column keeps its width.
    grdKonten->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    zeile->addWidget(grdKonten);
    auto* knoepfe = new QVBoxLayout;
    btnNeuesKonto = new QPushButton(QStringLiteral("Konto hinzufügen"), this);
    btnKontoEntfernen = new QPushButton(QStringLiteral("Konto entfernen"), this);
    btnAufwaerts = new QPushButton(QStringLiteral("Aufwärts"), this);
    btnAbwaerts = new QPushButton(QStringLiteral("Abwärts"), this);
    for (QPushButton* b : {btnNeuesKonto, btnKontoEntfernen, btnAufwaerts, btnAbwaerts})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    zeile->addLayout(knoepfe);
    layout->addLayout(zeile);
    chkArchivAufteilungskonten = new QCheckBox(
        QStringLiteral("Archivaufteilungskonten des Erfassungsbereichs anzeigen"), this);
    chkErstesKontoHauptkonto = new QCheckBox(
        QStringLiteral("Erstes Konto als Hauptkonto übernehmen (nur im WE und RA)"), this);
    layout->addWidget(chkArchivAufteilungskonten);
    layout->addWidget(chkErstesKontoHauptkonto);

    Verbinden(btnNeuesKonto, &QPushButton::clicked, this,
              &TfrmAufteilungskontenAuswahl::NeuesKontoWaehlen);
    // Deleting a QTreeWidgetItem takes it out of the tree, and deleting a null current item does
    // nothing. The list is recoloured because the row that becomes first may now be the main
    // account.
    Verbinden(btnKontoEntfernen, &QPushButton::clicked, this, [this] {
        delete grdKonten->currentItem();
        erstesKontoFaerben();
        knoepfeAnpassen();
    });
    Verbinden(btnAufwaerts, &QPushButton::clicked, this, [this] { verschieben(-1); });
    Verbinden(btnAbwaerts, &QPushButton::clicked, this, [this] { verschieben(1); });
    Verbinden(grdKonten, &QTreeWidget::itemSelectionChanged, this,
              &TfrmAufteilungskontenAuswahl::knoepfeAnpassen);
    // toggled also fires on setChecked from code, so ErstesKontoRegel and the loaders recolour the
    // first row without calling erstesKontoFaerben themselves.
    Verbinden(chkErstesKontoHauptkonto, &QCheckBox::toggled, this,
              &TfrmAufteilungskontenAuswahl::erstesKontoFaerben);
    // The list starts empty, so removing and moving start disabled.
    knoepfeAnpassen();
}

void TfrmAufteilungskontenAuswahl::AufteilungskontenLadenTS(const tTextschluessel& ts) {
    // The box means "show archive split accounts", so its state is the inverse of the stored hide
    // flag.
    chkArchivAufteilungskonten->setChecked(!ts.ArchivAufteilungsKontenAusblenden);
    ErstesKontoRegel(ts.Konto, ts.ErstesAufteilungskontoHauptkonto);
    chkArchivAufteilungskonten->show();
    chkErstesKontoHauptkonto->show();
    // Text key accounts are read through the archive connection, keyed by the text key ID.
    kontenZeigen(AufteilungskontenTSLaden(dm.ADOConnection_Archiv, ts.ID));
}

void TfrmAufteilungskontenAuswahl::AufteilungskontenLadenBereich(int bereichId) {
    // Booking areas use neither option, so both boxes are cleared and hidden.
    chkArchivAufteilungskonten->setChecked(false);
    chkErstesKontoHauptkonto->setChecked(false);
    chkArchivAufteilungskonten->hide();
    chkErstesKontoHauptkonto->hide();
    kontenZeigen(AufteilungskontenBereichLaden(dm.ADOConnection_Daten, bereichId));
}

// Decides the main-account box from the key's account. An account in the session's Sachkonten
// range forces the box off, a supplier-cost account forces it on, and both cases lock the box. Any
// other account takes the stored value and stays editable.
void TfrmAufteilungskontenAuswahl::ErstesKontoRegel(qint64 konto, bool gespeichert) {
    if (KontoImKontenbereich(Sitzung().Kontenbereiche, konto, Kontenbereich::Sachkonten)) {
        chkErstesKontoHauptkonto->setChecked(false);
        chkErstesKontoHauptkonto->setEnabled(false);
    } else if (KontoArtErmitteln(konto) == KontoArt::LieferantKosten) {
        chkErstesKontoHauptkonto->setChecked(true);
        chkErstesKontoHauptkonto->setEnabled(false);
    } else {
        chkErstesKontoHauptkonto->setChecked(gespeichert);
        chkErstesKontoHauptkonto->setEnabled(true);
    }
}

// Reads the hidden user data, not the displayed text, in display order. The order matters because
// the first row is the one marked as main account.
std::vector<qint64> TfrmAufteilungskontenAuswahl::Konten() const {
    std::vector<qint64> konten;
    for (int i = 0; i < grdKonten->topLevelItemCount(); ++i)
        konten.push_back(grdKonten->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return konten;
}

// A duplicate shows an error and returns false. Otherwise the account is appended at the end,
// named through KontoBezeichnung for the session's MNr, and made current.
bool TfrmAufteilungskontenAuswahl::KontoHinzufuegen(qint64 konto) {
    const std::vector<qint64> vorhanden = Konten();
    if (std::find(vorhanden.begin(), vorhanden.end(), konto) != vorhanden.end()) {
        Benutzer().fehler(QStringLiteral("Das ausgewählte Konto befindet sich bereits in der Liste "
                                         "der Aufteilungskonten!"));
        return false;
    }
    auto* item = new QTreeWidgetItem(
        grdKonten,
        {QString::number(konto), KontoBezeichnung(dm.ADOConnection_Archiv, Sitzung().MNr, konto)});
    item->setData(0, Qt::UserRole, konto);
    grdKonten->setCurrentItem(item);
    // A new row is first only when the list was empty, so it may need the orange mark.
    erstesKontoFaerben();
    return true;
}

void TfrmAufteilungskontenAuswahl::NeuesKontoWaehlen() {
    // An empty result, for example after a cancelled selection, adds nothing.
    if (const auto konto = TformKontoauswahl::KontoWaehlen(dm, Kontoauswahl::Sachkonten, this))
        KontoHinzufuegen(*konto);
}

// Rebuilds the list from scratch. An account for which SachkontoLaden returns nothing is kept with
// a blank name.
void TfrmAufteilungskontenAuswahl::kontenZeigen(const std::vector<qint64>& konten) {
    grdKonten->clear();
    for (const qint64 konto : konten) {
        const auto s = SachkontoLaden(dm.ADOConnection_Archiv, QString::number(konto));
        auto* item = new QTreeWidgetItem(grdKonten,
                                         {QString::number(konto), s ? s->Bezeichnung : QString()});
        item->setData(0, Qt::UserRole, konto);
    }
    erstesKontoFaerben();
    knoepfeAnpassen();
}

// richtung is -1 for up and +1 for down. With three rows, row 2 moving +1 gives nach 3, which is
// out of range, so nothing happens; row 0 moving -1 gives -1 and is ignored in the same way.
void TfrmAufteilungskontenAuswahl::verschieben(int richtung) {
    QTreeWidgetItem* item = grdKonten->currentItem();
    if (!item)
        return;
    const int von = grdKonten->indexOfTopLevelItem(item);
    const int nach = von + richtung;
    if (nach < 0 || nach >= grdKonten->topLevelItemCount())
        return;
    // takeTopLevelItem detaches the item without deleting it, so the same pointer is reinserted at
    // nach.
    grdKonten->takeTopLevelItem(von);
    grdKonten->insertTopLevelItem(nach, item);
    // Re-selects the moved row so the next click moves it again.
    grdKonten->setCurrentItem(item);
    grdKonten->setFocus();
    erstesKontoFaerben();
}

void TfrmAufteilungskontenAuswahl::knoepfeAnpassen() {
    const QList<QTreeWidgetItem*> auswahl = grdKonten->selectedItems();
    // -1 stands for no selected row or several, which disables both move buttons. Example with
    // three rows and row 0 selected: Aufwärts is off because 0 > 0 is false, and Abwärts is on
    // because 0 < 2.
    const int zeile = auswahl.size() == 1 ? grdKonten->indexOfTopLevelItem(auswahl.first()) : -1;
    btnKontoEntfernen->setEnabled(!auswahl.isEmpty());
    btnAufwaerts->setEnabled(zeile > 0);
    btnAbwaerts->setEnabled(zeile >= 0 && zeile < grdKonten->topLevelItemCount() - 1);
}

// Only row 0, in both columns, gets orange, and only while the main-account box is set. Every
// other cell, and row 0 when the box is clear, is reset to the default brush.
void TfrmAufteilungskontenAuswahl::erstesKontoFaerben() {
    const QBrush orange(QColor(255, 185, 151));
    for (int i = 0; i < grdKonten->topLevelItemCount(); ++i)
        for (int s = 0; s < 2; ++s)
            grdKonten->topLevelItem(i)->setBackground(
                s, i == 0 && chkErstesKontoHauptkonto->isChecked() ? orange : QBrush());
}
