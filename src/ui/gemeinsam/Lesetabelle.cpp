/*
 * Builds a read-only table widget with one column per header label, whole-row selection, no row
 * numbers and a stretched last column.
 */
#include "Lesetabelle.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* Lesetabelle(QWidget* eltern, const QStringList& spalten) {
    auto* t = new QTableWidget(0, int(spalten.size()), eltern);
    t->setHorizontalHeaderLabels(spalten);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}
