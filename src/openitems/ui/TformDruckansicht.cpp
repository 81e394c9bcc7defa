/*
 * Shows a print list in a read-only table sized from its header and rows, with a single button
 * that closes it.
 */
#include "TformDruckansicht.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TformDruckansicht::TformDruckansicht(const tZVDruckliste& liste, const QString& titel,
                                     QWidget* parent)
    : QDialog(parent),
      Raster(new QTableWidget(int(liste.Zeilen.size()), int(liste.Spalten.size()), this)) {
    setWindowTitle(titel);
    Raster->setHorizontalHeaderLabels(liste.Spalten);
    Raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Raster->verticalHeader()->hide();
    // Each row fills only as many cells as it holds, so a short row leaves its last cells empty.
    for (int z = 0; z < int(liste.Zeilen.size()); ++z)
        for (int s = 0; s < liste.Zeilen[size_t(z)].size(); ++s)
            Raster->setItem(z, s, new QTableWidgetItem(liste.Zeilen[size_t(z)][s]));
    // Columns are fitted after all cells are filled, so every cell's text counts.
    Raster->resizeColumnsToContents();
    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Raster);
    layout->addWidget(knoepfe);
    resize(1000, 500);
}
