/*
 * Shows a modal list of placeholders with their descriptions and returns the one the user picks.
 * The constructor fills the tree once from PlatzhalterListe(). GetPlatzhalter then runs the dialog
 * and reads the current item. "Einfügen" is enabled only while an item is current, and a double
 * click accepts just as "Einfügen" does.
 */
#include "TformPlatzhalter.h"

#include "Benutzeraktion.h"
#include "Platzhalter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TformPlatzhalter::TformPlatzhalter(QWidget* parent)
    : QDialog(parent), lvPlatzhalter(new QTreeWidget(this)),
      btnEinfuegen(new QPushButton(QStringLiteral("Einfügen"), this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)) {
    setWindowTitle(QStringLiteral("Platzhalter"));
    lvPlatzhalter->setHeaderLabels({QStringLiteral("Platzhalter"), QStringLiteral("Beschreibung")});
    lvPlatzhalter->setRootIsDecorated(false);
    for (const tPlatzhalter& p : PlatzhalterListe())
        new QTreeWidgetItem(lvPlatzhalter, {p.Platzhalter, p.Beschreibung});
    lvPlatzhalter->resizeColumnToContents(0);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnEinfuegen);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvPlatzhalter);
    layout->addLayout(knoepfe);
    btnEinfuegen->setEnabled(false);
    // itemSelectionChanged fires on every selection change, so the button follows the current
    // item, including when GetPlatzhalter clears it.
    Verbinden(lvPlatzhalter, &QTreeWidget::itemSelectionChanged, this,
              [this] { btnEinfuegen->setEnabled(lvPlatzhalter->currentItem() != nullptr); });
    Verbinden(lvPlatzhalter, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    Verbinden(btnEinfuegen, &QPushButton::clicked, this, &QDialog::accept);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// The selection is cleared before exec so that a choice from an earlier call on the same dialog is
// not returned again. The result is empty on cancel or when nothing is current, otherwise the
// first column trimmed.
QString TformPlatzhalter::GetPlatzhalter() {
    lvPlatzhalter->clearSelection();
    lvPlatzhalter->setCurrentItem(nullptr);
    btnEinfuegen->setEnabled(false);
    if (exec() != QDialog::Accepted || !lvPlatzhalter->currentItem())
        return QString();
    return lvPlatzhalter->currentItem()->text(0).trimmed();
}
