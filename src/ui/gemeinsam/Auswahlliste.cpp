/*
 * Builds a combo box under the given parent, filled with the UTF-16 entries in their given order.
 */
#include "Auswahlliste.h"

#include <QComboBox>

QComboBox* Auswahlliste(QWidget* parent, std::initializer_list<const char16_t*> eintraege,
                        bool editierbar) {
    auto* c = new QComboBox(parent);
    for (const auto* e : eintraege)
        c->addItem(QString::fromUtf16(e));
    c->setEditable(editierbar);
    return c;
}
