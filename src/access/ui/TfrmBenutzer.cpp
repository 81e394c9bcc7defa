/*
 * Implements the user administration page: a toolbar above a single-selection table of the
 * Bereich's users. Each time the page is shown it reloads the rows into zeilen, whose order
 * matches the table rows, and the selected row decides which actions are enabled. New and edit
 * first check the permission, then show a tBenutzerFormular in TformBenutzer, save an accepted
 * form and reload the list. Delete goes through BenutzerLoeschen and reloads on success. Database
 * errors are shown with details and leave the page usable.
 */
#include "TfrmBenutzer.h"

#include "Benutzeraktion.h"
#include "Datenbank.h"
#include "Rueckfragen.h"
#include "TformBenutzer.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Twelve pictures: the colour tells the status group, the shape active with a password (filled),
// active without one (ring) and inactive (crossed).
QIcon zeilenSymbol(int nummer) {
    // nummer / 3 picks one of these four colours, so nummer must lie in 0..11.
    static const QColor farben[] = {QColor(0xc0, 0x30, 0x30), QColor(0x30, 0x70, 0xc0),
                                    QColor(0x30, 0x90, 0x40), Qt::darkGray};
    const QColor farbe = farben[nummer / 3];
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(farbe, 2));
    // nummer % 3 gives the shape: 0 filled, 1 ring, 2 ring with a diagonal stroke. For example, 7
    // is the third colour drawn as a plain ring.
    maler.setBrush(nummer % 3 == 0 ? QBrush(farbe) : QBrush(Qt::NoBrush));
    maler.drawEllipse(2, 2, 12, 12);
    if (nummer % 3 == 2)
        maler.drawLine(3, 13, 13, 3);
    return QIcon(bild);
}

} // namespace

TfrmBenutzer::TfrmBenutzer(Datenbank& bereich, const QString& datenverzeichnis,
                           const QString& bereichName, QWidget* parent)
    : QWidget(parent), bereich(bereich), datenverzeichnis(datenverzeichnis),
      bereichName(bereichName) {
    acNeu = new QAction(QStringLiteral("Neu"), this);
    acNeu->setToolTip(QStringLiteral("Neuen Benutzer anlegen"));
    acBearbeiten = new QAction(QStringLiteral("Bearbeiten"), this);
    acBearbeiten->setToolTip(QStringLiteral("Benutzer bearbeiten"));
    acLoeschen = new QAction(QStringLiteral("löschen"), this);
    acLoeschen->setToolTip(QStringLiteral("Benutzer löschen"));
    auto* leiste = new QToolBar;
    leiste->addAction(acNeu);
    leiste->addAction(acBearbeiten);
    leiste->addAction(acLoeschen);

    grid = new QTreeWidget;
    grid->setRootIsDecorated(false);
    grid->setHeaderLabels({QString(), QStringLiteral("ID"), QStringLiteral("Name"),
                           QStringLiteral("Kürzel"), QStringLiteral("Zugriff auf")});
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->header()->setStretchLastSection(true);

    auto* aussen = new QVBoxLayout(this);
    aussen->addWidget(leiste);
    aussen->addWidget(grid);

    Verbinden(acNeu, &QAction::triggered, this, [this] { NeueBenutzer(); });
    Verbinden(acBearbeiten, &QAction::triggered, this, [this] {
        if (const tBenutzerZeile* z = gewaehlteZeile())
            BenutzerBearbeiten(z->ID);
    });
    Verbinden(acLoeschen, &QAction::triggered, this, [this] { BenutzerLoeschenAusfuehren(); });
    Verbinden(grid, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (const tBenutzerZeile* z = gewaehlteZeile())
            BenutzerBearbeiten(z->ID);
    });
    Verbinden(grid, &QTreeWidget::itemSelectionChanged, this, [this] { aktionenAnpassen(); });
    aktionenAnpassen();
}

void TfrmBenutzer::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // Reloads on every show, so changes made elsewhere appear; the reload runs inside
    // Benutzeraktion.
    Benutzeraktion([this] { BenutzerEintragen(); });
}

void TfrmBenutzer::BenutzerEintragen() {
    try {
        zeilen = BenutzerListeLaden(bereich);
    } catch (const DatenbankFehler& e) {
        // On failure the table is emptied rather than left showing stale rows.
        zeilen.clear();
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
    // Blocked so that clearing and filling do not fire itemSelectionChanged for each row; the
    // actions are adjusted once afterwards.
    const QSignalBlocker blocker(grid);
    grid->clear();
    for (const tBenutzerZeile& z : zeilen) {
        auto* zeile = new QTreeWidgetItem(
            grid, {QString(), QString::number(z.ID), z.BenutzerName, z.Kuerzel, z.ZugriffAuf});
        const int symbol = BenutzerSymbol(z.UserStatus, z.Aktiv, z.HatPasswort);
        zeile->setIcon(0, zeilenSymbol(symbol));
        zeile->setData(0, SymbolRolle, symbol);
    }
    aktionenAnpassen();
}

const tBenutzerZeile* TfrmBenutzer::gewaehlteZeile() const {
    const QList<QTreeWidgetItem*> auswahl = grid->selectedItems();
    if (auswahl.size() != 1)
        return nullptr;
    const int index = grid->indexOfTopLevelItem(auswahl.front());
    // The top-level index is the position in zeilen, because both are filled in the same loop. The
    // pointer stays valid only until zeilen is reloaded.
    return index >= 0 && std::size_t(index) < zeilen.size() ? &zeilen[index] : nullptr;
}

void TfrmBenutzer::aktionenAnpassen() {
    const tBenutzerZeile* z = gewaehlteZeile();
    acBearbeiten->setEnabled(z != nullptr);
    // Editing needs only a selection; deleting also needs LoeschenAngeboten's approval for the
    // logged-in actor.
    acLoeschen->setEnabled(z && LoeschenAngeboten(*z, AngemeldeterHandelnder()));
}

void TfrmBenutzer::formularZeigen(tBenutzerFormular formular) {
    // The same actor is used for the dialog's check and for saving.
    const tHandelnder handelnder = AngemeldeterHandelnder();
    TformBenutzer dialog(bereich, handelnder, std::move(formular), this);
    // A cancelled dialog saves nothing and does not reload.
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        BenutzerSpeichern(bereich, dialog.formular(), handelnder);
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
    // Reloads even after a failed save, so the table shows what is actually stored.
    BenutzerEintragen();
}

void TfrmBenutzer::NeueBenutzer() {
    const tHandelnder handelnder = AngemeldeterHandelnder();
    if (!NeuerBenutzerErlaubt(handelnder))
        return;
    formularZeigen(NeuesBenutzerFormular(bereich, datenverzeichnis, bereichName, handelnder));
}

void TfrmBenutzer::BenutzerBearbeiten(qint64 id) {
    const tHandelnder handelnder = AngemeldeterHandelnder();
    // The permission check and the loading of the form both query the database, so they share one
    // try.
    try {
        if (!BenutzerBearbeitenErlaubt(bereich, handelnder, id))
            return;
        formularZeigen(
            BenutzerFormularLaden(bereich, datenverzeichnis, bereichName, handelnder, id));
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
}

void TfrmBenutzer::BenutzerLoeschenAusfuehren() {
    const tBenutzerZeile* z = gewaehlteZeile();
    if (!z)
        return;
    try {
        // Reloads only when BenutzerLoeschen reports success. z points into zeilen, which the
        // reload replaces, so it is not used afterwards.
        if (BenutzerLoeschen(bereich, AngemeldeterHandelnder(), *z))
            BenutzerEintragen();
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
}
