/*
 * Shows the due occurrences of the recurring-bookings pool, with buttons to post or delete them.
 * Aktualisieren fills the tree from WiederkPoolLaden and keeps each row's booking id in the data
 * of column 0. Posting only emits Verbuchen with ids taken from that data, for the owner to run
 * through the entry mask. Deleting runs here and reloads the list.
 */
#include "TfrmWiederkPool.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "Rueckfragen.h"
#include "WiederkehrendeErfassungen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

TfrmWiederkPool::TfrmWiederkPool(TDataModule1& d, QWidget* eltern) : QWidget(eltern), dm(d) {
    setObjectName(QStringLiteral("TfrmWiederkPool"));
    auto* layout = new QVBoxLayout(this);
    auto* knoepfe = new QHBoxLayout;
    btnVerbuchen = new QPushButton(QStringLiteral("verbuchen"), this);
    btnLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    for (QPushButton* b : {btnVerbuchen, btnLoeschen}) {
        // Clicking these buttons never takes the keyboard focus, so it stays in the list.
        b->setFocusPolicy(Qt::NoFocus);
        knoepfe->addWidget(b);
    }
    knoepfe->addStretch(1);
    layout->addLayout(knoepfe);
    Liste = new QTreeWidget(this);
    Liste->setRootIsDecorated(false);
    Liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Liste->setHeaderLabels({QStringLiteral("Bel.Datum"), QStringLiteral("Erfassungsbereich"),
                            QStringLiteral("Konto"), QStringLiteral("GKonto"),
                            QStringLiteral("Betrag"), QStringLiteral("E/A"),
                            QStringLiteral("Erfassungstext")});
    layout->addWidget(Liste, 1);
    Verbinden(btnVerbuchen, &QPushButton::clicked, this, [this] {
        // Auswahl falls back to every row when none is selected, so the button posts the whole
        // pool then. An empty pool emits nothing.
        if (const std::vector<qint64> ids = Auswahl(); !ids.empty())
            Q_EMIT Verbuchen(ids);
    });
    Verbinden(Liste, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* zeile) {
        // A double click posts only the row clicked.
        Q_EMIT Verbuchen({zeile->data(0, Qt::UserRole).toLongLong()});
    });
    Verbinden(btnLoeschen, &QPushButton::clicked, this, &TfrmWiederkPool::loeschen);
}

void TfrmWiederkPool::Aktualisieren() {
    Liste->clear();
    // Caches area names per refresh: try_emplace sets neu only for the first row of each
    // BereichID, so each area is loaded once.
    std::map<int, QString> bereiche;
    for (const tWiederkPoolZeile& z : WiederkPoolLaden(dm.ADOConnection_Daten)) {
        auto [name, neu] = bereiche.try_emplace(z.BereichID);
        if (neu)
            name->second = BuchungsbereichLaden(dm.ADOConnection_Daten, z.BereichID).Bezeichnung;
        auto* zeile = new QTreeWidgetItem(
            Liste,
            {DatumText(z.Belegdatum), name->second, QString::number(z.Konto),
             QString::number(z.GKonto), BetragText(z.Betrag), z.Buchungsseite,
             z.Aufgeteilt ? z.Buchungstext + QStringLiteral(" (Aufteilung)") : z.Buchungstext});
        // Auswahl, loeschen and the double click read the booking id back from here.
        zeile->setData(0, Qt::UserRole, z.BuchungsID);
        zeile->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    Liste->header()->resizeSections(QHeaderView::ResizeToContents);
    // With no rows, both buttons are disabled.
    btnVerbuchen->setEnabled(Liste->topLevelItemCount() > 0);
    btnLoeschen->setEnabled(Liste->topLevelItemCount() > 0);
}

std::vector<qint64> TfrmWiederkPool::Auswahl() const {
    std::vector<qint64> ids;
    // When nothing is selected, every row is taken.
    const bool alle = Liste->selectedItems().isEmpty();
    for (int i = 0; i < Liste->topLevelItemCount(); ++i)
        if (alle || Liste->topLevelItem(i)->isSelected())
            ids.push_back(Liste->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return ids;
}

void TfrmWiederkPool::loeschen() {
    // Unlike Auswahl, deleting takes only the selected rows and never falls back to all of them.
    std::vector<qint64> ids;
    for (int i = 0; i < Liste->topLevelItemCount(); ++i)
        if (Liste->topLevelItem(i)->isSelected())
            ids.push_back(Liste->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    // An empty selection, a user without the right to change data, or any answer other than Ja
    // stops the delete before anything is removed.
    if (ids.empty() || !AenderungErlaubt() ||
        Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Möchten Sie wirklich die ausgewählten Dauererfassungen "
                                        "löschen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    WiederkPoolLoeschen(dm.ADOConnection_Daten, ids);
    Aktualisieren();
}
