/*
 * Lists recurring bookings from one of two tables, chosen by tabelle: the pool of due occurrences
 * or the templates. The constructor picks the buttons, headers and double-click signal for that
 * table, and Aktualisieren fills the tree from WiederkListeLaden. Each row keeps its booking id in
 * the data of column 0, which auswahl and the double click read. Posting and editing only emit
 * signals for the owner to handle, while deleting happens here and reloads the list.
 */
#include "TfrmWiederkListe.h"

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

namespace {

QString IntervallText(int option, int wert) {
    // Taeglich gives "Tage", Woechentlich gives "Wochen", and any other option gives "Monate"; for
    // example, (Woechentlich, 2) gives "2 Wochen".
    const QString einheit = option == Intervallart::Taeglich       ? QStringLiteral("Tage")
                            : option == Intervallart::Woechentlich ? QStringLiteral("Wochen")
                                                                   : QStringLiteral("Monate");
    return QString::number(wert) + u' ' + einheit;
}

} // namespace

TfrmWiederkListe::TfrmWiederkListe(TDataModule1& d, Erfassungstabelle t, QWidget* eltern)
    : QWidget(eltern), dm(d), tabelle(t) {
    const bool pool = tabelle == Erfassungstabelle::DauerPool;
    // Each table gets its own object name, so the two lists can be told apart by name.
    setObjectName(pool ? QStringLiteral("TfrmWiederkPool") : QStringLiteral("TfrmWiederkVorgaben"));
    auto* layout = new QVBoxLayout(this);
    auto* knoepfe = new QHBoxLayout;
    btnVerbuchen = new QPushButton(QStringLiteral("verbuchen"), this);
    // The posting button is hidden in the template table; only the pool posts.
    btnVerbuchen->setVisible(pool);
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
    QStringList kopf{pool ? QStringLiteral("Bel.Datum") : QStringLiteral("Startdatum"),
                     QStringLiteral("Erfassungsbereich"),
                     QStringLiteral("Konto"),
                     QStringLiteral("GKonto"),
                     QStringLiteral("Betrag"),
                     QStringLiteral("E/A"),
                     QStringLiteral("Erfassungstext")};
    // Only templates get an eighth column for their interval.
    if (!pool)
        kopf << QStringLiteral("Jede(n)/Alle");
    Liste->setHeaderLabels(kopf);
    layout->addWidget(Liste, 1);
    if (pool) {
        Verbinden(btnVerbuchen, &QPushButton::clicked, this, [this] {
            // With no row selected, every row is posted; an empty list emits nothing.
            if (const std::vector<qint64> ids = auswahl(true); !ids.empty())
                Q_EMIT Verbuchen(ids);
        });
        Verbinden(Liste, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* zeile) {
            // A double click posts just the row clicked, whatever else is selected.
            Q_EMIT Verbuchen({zeile->data(0, Qt::UserRole).toLongLong()});
        });
    } else {
        Verbinden(Liste, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* zeile) {
            Q_EMIT Bearbeiten(zeile->data(0, Qt::UserRole).toLongLong());
        });
    }
    Verbinden(btnLoeschen, &QPushButton::clicked, this, &TfrmWiederkListe::loeschen);
}

void TfrmWiederkListe::Aktualisieren() {
    Liste->clear();
    // Caches area names, so each area is loaded once per refresh: try_emplace reports neu only for
    // the first row of a BereichID.
    std::map<int, QString> bereiche;
    for (const tWiederkZeile& z : WiederkListeLaden(dm.ADOConnection_Daten, tabelle)) {
        auto [name, neu] = bereiche.try_emplace(z.BereichID);
        if (neu)
            name->second = BuchungsbereichLaden(dm.ADOConnection_Daten, z.BereichID).Bezeichnung;
        auto* zeile = new QTreeWidgetItem(
            Liste,
            {DatumText(z.Belegdatum), name->second, QString::number(z.Konto),
             QString::number(z.GKonto), BetragText(z.Betrag), z.Buchungsseite,
             z.Aufgeteilt ? z.Buchungstext + QStringLiteral(" (Aufteilung)") : z.Buchungstext,
             IntervallText(z.IntervallOption, z.IntervallWert)});
        // The booking id in UserRole of column 0 is what auswahl and the double-click handlers
        // read back.
        zeile->setData(0, Qt::UserRole, z.BuchungsID);
        zeile->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    Liste->header()->resizeSections(QHeaderView::ResizeToContents);
    // With no rows, both buttons are disabled.
    btnVerbuchen->setEnabled(Liste->topLevelItemCount() > 0);
    btnLoeschen->setEnabled(Liste->topLevelItemCount() > 0);
}

std::vector<qint64> TfrmWiederkListe::auswahl(bool alleOhneAuswahl) const {
    std::vector<qint64> ids;
    // All rows count only when the caller allows it and nothing is selected.
    const bool alle = alleOhneAuswahl && Liste->selectedItems().isEmpty();
    for (int i = 0; i < Liste->topLevelItemCount(); ++i)
        if (alle || Liste->topLevelItem(i)->isSelected())
            ids.push_back(Liste->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return ids;
}

void TfrmWiederkListe::loeschen() {
    // Deleting never falls back to all rows, so at least one row must be selected. The checks run
    // in order: an empty selection, then the user's right to change data, then the confirmation,
    // and any one of them stops the delete. After it, the list is read again.
    const std::vector<qint64> ids = auswahl(false);
    const QString frage =
        tabelle == Erfassungstabelle::DauerPool
            ? QStringLiteral("Möchten Sie wirklich die ausgewählten Dauererfassungen löschen?")
            : QStringLiteral("Sind Sie sicher, dass Sie die ausgewählten Erfassungen löschen "
                             "möchten?");
    if (ids.empty() || !AenderungErlaubt() ||
        Benutzer().frage(Meldungsart::Bestaetigung, frage, Knoepfe::JaNein) != Antwort::Ja)
        return;
    WiederkLoeschen(dm.ADOConnection_Daten, tabelle, ids);
    Aktualisieren();
}
