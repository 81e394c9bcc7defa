#pragma once

#include <QTableWidgetItem>

// A cell of a list the user reads but does not edit; amounts stand right-aligned.
inline QTableWidgetItem* Listenzelle(const QString& text, bool rechts = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (rechts)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
