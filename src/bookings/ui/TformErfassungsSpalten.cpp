/*
 * Lets the user show and hide the booking list's columns. eintragen fills a checkable list from
 * the grid header of the given TfrmErfassungsliste, in on-screen order, and skips internal
 * columns. Each entry carries its logical column index, and ticking or unticking an entry hides or
 * shows that header section immediately. "Standard wiederherstellen" resets the list's columns and
 * then rebuilds the entries.
 */
#include "TformErfassungsSpalten.h"

#include "Benutzeraktion.h"
#include "ErfassungslistenModell.h"
#include "TfrmErfassungsliste.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using M = tErfassungslistenModell;

// Columns never offered: the four id and key columns, and the deletion date unless the list shows
// the deleted-bookings table.
bool nichtAufgefuehrt(int spalte, const TfrmErfassungsliste& liste) {
    switch (spalte) {
    case M::ID:
    case M::Erfassungsbereich:
    case M::ErfassungsID:
    case M::Haupterfassung:
        return true;
    case M::Loeschdatum:
        return liste.Tabelle() != Erfassungstabelle::Geloescht;
    default:
        return false;
    }
}

// These three columns are listed but their checkbox is disabled, so they keep whatever visibility
// the header gives them.
bool gesperrt(int spalte) {
    return spalte == M::Rechnung || spalte == M::Einnahme || spalte == M::Ausgabe;
}

} // namespace

TformErfassungsSpalten::TformErfassungsSpalten(TfrmErfassungsliste& liste, QWidget* eltern)
    : QDialog(eltern), liste(liste) {
    setWindowTitle(QStringLiteral("Spalten verwalten"));
    lbSpalten = new QListWidget(this);
    btnStandard = new QPushButton(QStringLiteral("Standard wiederherstellen"), this);
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setDefault(true);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnStandard);
    knoepfe->addStretch();
    knoepfe->addWidget(btnSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSpalten, 1);
    layout->addLayout(knoepfe);
    resize(320, 520);

    eintragen();
    Verbinden(lbSpalten, &QListWidget::itemChanged, this, [this](QListWidgetItem* eintrag) {
        // Uses the logical index stored with the entry, not the row number, because rows follow
        // the visual order.
        const int spalte = eintrag->data(Qt::UserRole).toInt();
        this->liste.Raster->header()->setSectionHidden(spalte,
                                                       eintrag->checkState() != Qt::Checked);
    });
    Verbinden(btnStandard, &QPushButton::clicked, this, [this] {
        this->liste.StandardSpalten();
        // Rebuilds after the reset, since StandardSpalten can change both order and visibility of
        // the header sections.
        eintragen();
    });
    Verbinden(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void TformErfassungsSpalten::SpaltenVerwalten(TfrmErfassungsliste& liste, QWidget* eltern) {
    TformErfassungsSpalten dialog(liste, eltern);
    dialog.exec();
}

// The columns in the order the user arranged them, checked when shown.
void TformErfassungsSpalten::eintragen() {
    // Blocks itemChanged while filling, so setCheckState does not hide or show sections during the
    // rebuild.
    const QSignalBlocker sperre(lbSpalten);
    lbSpalten->clear();
    const QHeaderView* kopf = liste.Raster->header();
    // Walks visual positions and maps each one to its logical column. If the user dragged logical
    // column 5 to the front, it is listed first.
    for (int sichtbar = 0; sichtbar < kopf->count(); ++sichtbar) {
        const int spalte = kopf->logicalIndex(sichtbar);
        if (nichtAufgefuehrt(spalte, liste))
            continue;
        auto* eintrag = new QListWidgetItem(M::Ueberschrift(spalte), lbSpalten);
        eintrag->setData(Qt::UserRole, spalte);
        eintrag->setCheckState(kopf->isSectionHidden(spalte) ? Qt::Unchecked : Qt::Checked);
        if (gesperrt(spalte))
            eintrag->setFlags(eintrag->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
    }
}
