/*
 * Shows bookings in a tree view over tErfassungslistenModell, with split rows as children of their
 * booking, and a count label below. Three entry points (area, search and account query) set the
 * table and the area kind, then all go through fuellen. fuellen carries the header's sort order
 * into the query, sets which amount columns are visible and refills the model. The model's reset
 * signals frame each refill: just before it, the current booking's ID is saved; just after it,
 * nachFuellen updates the count, expands split rows and puts the cursor back on that booking.
 * Double click and Enter are caught and turned into signals that carry the booking's ID.
 */
#include "TfrmErfassungsliste.h"

#include "Benutzeraktion.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "ErfassungslistenModell.h"
#include "Sichtbarkeit.h"
#include "Sitzung.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using M = tErfassungslistenModell;

// Columns the user never sees: the keys that tie rows together.
constexpr int Verborgen[] = {M::ID, M::Erfassungsbereich, M::ErfassungsID, M::Haupterfassung,
                             M::Buchungsseite};

} // namespace

TfrmErfassungsliste::TfrmErfassungsliste(TDataModule1& dm, QWidget* eltern)
    : QWidget(eltern), dm(dm) {
    Modell = new tErfassungslistenModell(dm.ADOConnection_Daten, this);
    Raster = new QTreeView(this);
    Raster->setObjectName(QStringLiteral("Raster"));
    Raster->setModel(Modell);
    Raster->setUniformRowHeights(true);
    Raster->setAllColumnsShowFocus(true);
    Raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    Raster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this off, a double click does not fold the row; the event filter gives the double click
    // its own meaning.
    Raster->setExpandsOnDoubleClick(false);
    Raster->setRootIsDecorated(false);
    laAnzahl = new QLabel(this);

    QHeaderView* kopf = Raster->header();
    kopf->setSectionsMovable(true);
    kopf->setSectionsClickable(true);
    kopf->setSortIndicatorShown(true);
    // At first nothing is sorted, so fuellen reads -1 and keeps the order the query brings.
    kopf->setSortIndicator(-1, Qt::AscendingOrder);
    kopf->setStretchLastSection(false);
    for (int spalte : Verborgen)
        kopf->setSectionHidden(spalte, true);
    // These two columns start hidden; betragsspaltenFuerArt later shows them for each list.
    kopf->setSectionHidden(M::Loeschdatum, true);
    kopf->setSectionHidden(M::Rechnung, true);
    // The marker columns are narrow, but never narrower than their captions.
    for (int spalte : {int(M::Klaeren), int(M::BemerkungVorhanden)})
        kopf->resizeSection(spalte, std::max(40, kopf->sectionSizeHint(spalte)));
    kopf->resizeSection(M::Erfassungstext, 250);
    kopf->resizeSection(M::Steuerbezeichnung, 160);
    // Saved after all sizing; StandardSpalten restores exactly this state.
    standardLayout = kopf->saveState();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Raster, 1);
    layout->addWidget(laAnzahl);

    Verbinden(kopf, &QHeaderView::sortIndicatorChanged, this,
              [this](int spalte, Qt::SortOrder richtung) {
                  // -1 means the indicator was cleared; the list keeps its order.
                  if (spalte < 0)
                      return;
                  if (M::Sortierfeld(spalte).isEmpty()) {
                      // Back to the order the list has.
                      QSignalBlocker sperre(Raster->header());
                      Raster->header()->setSortIndicator(sortSpalte, sortRichtung);
                      return;
                  }
                  sortSpalte = spalte;
                  sortRichtung = richtung;
                  Modell->sort(spalte, richtung);
              });
    Verbinden(Modell, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // This runs before the reset, while the old rows are still valid, so the cursor's booking
        // can still be read.
        const auto zeile = AktuelleZeile();
        markiert = zeile ? std::optional<qint64>(zeile->BuchungsID) : std::nullopt;
    });
    Verbinden(Modell, &QAbstractItemModel::modelReset, this, [this] { nachFuellen(); });
    Verbinden(Modell, &QAbstractItemModel::rowsInserted, this,
              [this](const QModelIndex& eltern, int erste, int letzte) {
                  // Only new top-level rows are expanded, and only while split rows are switched
                  // on.
                  if (eltern.isValid() || !aufteilungenAnzeigen)
                      return;
                  for (int i = erste; i <= letzte; ++i)
                      if (Modell->hasChildren(Modell->index(i, 0)))
                          Raster->expand(Modell->index(i, 0));
              });
    // Keys reach the view, but mouse events reach its viewport, so both need the filter.
    Raster->installEventFilter(this);
    Raster->viewport()->installEventFilter(this);
    Verbinden(Raster->selectionModel(), &QItemSelectionModel::selectionChanged, this,
              &TfrmErfassungsliste::AuswahlGeaendert);
}

// A double click counts on the cell it lands on; the view's own signal also wants to have seen
// the press before it on that same cell.
bool TfrmErfassungsliste::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Every left double click is consumed, even one off any row or on a split row, so the view
    // never handles it itself. A double click on the column of change counts asks for the history;
    // any other column asks to edit.
    if (objekt == Raster->viewport() && ereignis->type() == QEvent::MouseButtonDblClick) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        if (maus->button() != Qt::LeftButton)
            return false;
        const QModelIndex index = Raster->indexAt(maus->position().toPoint());
        const tErfassungsZeile* z = Modell->Zeile(index);
        if (z && z->Hauptbuchung) {
            if (index.column() == M::AnzahlAenderungen)
                Q_EMIT VerlaufGewuenscht(z->BuchungsID);
            else
                Q_EMIT ErfassungGewaehlt(z->BuchungsID);
        }
        return true;
    }
    // Return and Enter are always consumed, even without a main booking under the cursor.
    if (objekt == Raster && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
            return false;
        const tErfassungsZeile* z = Modell->Zeile(Raster->currentIndex());
        if (z && z->Hauptbuchung)
            Q_EMIT ErfassungGewaehlt(z->BuchungsID);
        return true;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void TfrmErfassungsliste::ErfassungenEintragenBereich(Erfassungstabelle neueTabelle, int bereichId,
                                                      Erfassungssortierung sortierung, int jahr,
                                                      int monat) {
    tabelle = neueTabelle;
    // Only positive area IDs are looked up, and a negative result is clamped to 0. Search and
    // account lists also use 0, which hides the invoice column.
    bereichsart =
        bereichId > 0 ? std::max(0, BereichsartErmitteln(dm.ADOConnection_Daten, bereichId)) : 0;
    // The range runs from the first to the last day of the month: addMonths(1).addDays(-1) gives
    // day 29 for February of a leap year.
    const QDate von(jahr, monat, 1);
    const tErfassungsAbfrage abfrage =
        ErfassungsListeBereich(tabelle, bereichId, von, von.addMonths(1).addDays(-1),
                               Sitzung().Optionen.AufteilungInBuchungsListeAnzeigen, sortierung,
                               SichtbarkeitLaden(dm.ADOConnection_Bereich),
                               SichtbareBereiche(dm.ADOConnection_Daten, dm.ADOConnection_Bereich));
    fuellen(abfrage);
}

void TfrmErfassungsliste::ErfassungenEintragenSuche(const tErfassungssuche& suche) {
    tabelle = suche.Tabelle;
    bereichsart = 0;
    fuellen(ErfassungsSuche(suche, SichtbarkeitLaden(dm.ADOConnection_Bereich),
                            SichtbareBereiche(dm.ADOConnection_Daten, dm.ADOConnection_Bereich)));
}

void TfrmErfassungsliste::ErfassungenEintragenKonten(const tErfassungsAbfrage& abfrage) {
    tabelle = abfrage.Tabelle;
    bereichsart = 0;
    fuellen(abfrage);
}

void TfrmErfassungsliste::fuellen(tErfassungsAbfrage abfrage) {
    // The header says the order: a column the user sorted by (also in a layout the main window
    // restored) keeps its order across refills.
    QHeaderView* kopf = Raster->header();
    sortSpalte = kopf->sortIndicatorSection();
    sortRichtung = kopf->sortIndicatorOrder();
    // If the query cannot sort by the column's field, the indicator is cleared with signals
    // blocked, so the sort handler does not fire and re-sort.
    if (sortSpalte >= 0 && !ErfassungsReihenfolgeSetzen(abfrage, M::Sortierfeld(sortSpalte),
                                                        sortRichtung == Qt::DescendingOrder)) {
        sortSpalte = -1;
        QSignalBlocker sperre(kopf);
        kopf->setSortIndicator(-1, Qt::AscendingOrder);
    }
    betragsspaltenFuerArt();
    // The tree decorations are turned off when the query itself delivers split rows.
    Raster->setRootIsDecorated(!abfrage.Aufteilungszeilen);
    Modell->Fuellen(abfrage, tSteuerbezeichnungen(dm.ADOConnection_Stamm));
}

QString TfrmErfassungsliste::anzahlText() const {
    // A search counts its hits, split rows among them; a list counts bookings.
    const tErfassungsAbfrage& a = Modell->Abfrage();
    // When the whole table is loaded, the model's total is used; otherwise a separate query counts
    // the bookings. A count of 1 gives the singular caption.
    const qint64 n =
        a.GanzeTabelle ? Modell->Gesamt() : BuchungenZaehlen(dm.ADOConnection_Daten, a);
    return n == 1 ? QStringLiteral("1 Erfassung")
                  : QString::number(n) + QStringLiteral(" Erfassungen");
}

void TfrmErfassungsliste::nachFuellen() {
    laAnzahl->setText(Modell->Gefuellt() ? anzahlText() : QString());
    if (aufteilungenAnzeigen)
        Raster->expandAll();
    // The saved ID is used once. If that booking is no longer in the list, nothing is selected.
    if (!markiert)
        return;
    const QModelIndex index = Modell->BuchungSuchen(*markiert);
    markiert.reset();
    if (!index.isValid())
        return;
    Raster->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    Raster->scrollTo(index);
}

void TfrmErfassungsliste::Aktualisieren() {
    // Nothing happens on an empty model. Refilling with the same query fires the reset signals, so
    // the cursor returns to its booking.
    if (Modell->Gefuellt())
        Modell->Fuellen(Modell->Abfrage(), tSteuerbezeichnungen(dm.ADOConnection_Stamm));
}

void TfrmErfassungsliste::Leeren() {
    Modell->Leeren();
}

void TfrmErfassungsliste::AufteilungsErfassungenAnzeigen(bool anzeigen) {
    // The flag also applies to later refills, through nachFuellen and rowsInserted.
    aufteilungenAnzeigen = anzeigen;
    if (anzeigen)
        Raster->expandAll();
    else
        Raster->collapseAll();
}

std::vector<tErfassungsZeile> TfrmErfassungsliste::Auswahl() const {
    QModelIndexList zeilen = Raster->selectionModel()->selectedRows();
    // selectedRows follows the order of selection, so the rows are sorted by position first. Split
    // rows and rows that are not main bookings are dropped even when selected.
    std::sort(zeilen.begin(), zeilen.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<tErfassungsZeile> auswahl;
    for (const QModelIndex& index : zeilen) {
        const tErfassungsZeile* z = Modell->Zeile(index);
        if (z && z->Hauptbuchung && !index.parent().isValid())
            auswahl.push_back(*z);
    }
    return auswahl;
}

std::optional<tErfassungsZeile> TfrmErfassungsliste::AktuelleZeile() const {
    QModelIndex index = Raster->currentIndex();
    // The cursor on a split row stands on its booking.
    if (index.parent().isValid())
        index = index.parent();
    const tErfassungsZeile* z = Modell->Zeile(index);
    // Returns nullopt when no index is current or the model has no row for it.
    if (!z)
        return std::nullopt;
    return *z;
}

qint64 TfrmErfassungsliste::Anzahl() const {
    return Modell->Gesamt();
}

void TfrmErfassungsliste::StandardSpalten() {
    QHeaderView* kopf = Raster->header();
    // Signals are blocked so that restoring the state and the sort indicator does not trigger a
    // re-sort; afterwards the column visibility is set for the current list again.
    QSignalBlocker sperre(kopf);
    kopf->restoreState(standardLayout);
    kopf->setSortIndicator(sortSpalte, sortRichtung);
    betragsspaltenFuerArt();
}

void TfrmErfassungsliste::betragsspaltenFuerArt() {
    QHeaderView* kopf = Raster->header();
    // Area kinds 3 to 5 show the invoice column instead of income and expense. The deletion date
    // is shown only for the table of deleted bookings.
    const bool rechnung = bereichsart >= 3 && bereichsart <= 5;
    kopf->setSectionHidden(M::Rechnung, !rechnung);
    kopf->setSectionHidden(M::Einnahme, rechnung);
    kopf->setSectionHidden(M::Ausgabe, rechnung);
    kopf->setSectionHidden(M::Loeschdatum, tabelle != Erfassungstabelle::Geloescht);
}
