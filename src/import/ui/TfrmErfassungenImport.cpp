/*
 * Shows the import pool rows of the mask's area for the session's month and year, with buttons
 * that import data, post rows and edit learning entries. ImportBuchungenNeuLaden is the hub:
 * nearly every action ends by reloading the table, which reselects the row by its ID, recolours
 * the rows and updates the tab title. A posting run is kept in laufAktiv, laufSofort and
 * laufNaechste. VerbuchungStarten sets these flags, and weiterVerbuchen posts and loads a halted
 * row into the mask. The mask's saved, discarded and area signals then continue or stop the run.
 * Each row's pool ID and hold flag live in the Datum cell's item data.
 */
#include "TfrmErfassungenImport.h"

#include "Belegnummer.h"
#include "Benutzeraktion.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "Hilfe.h"
#include "ImportPool.h"
#include "ImportVerbuchung.h"
#include "LernEintraege.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformImportAuswahl.h"
#include "TformLernEintraege.h"
#include "TframeErfassungsmaske.h"
#include "TfrmImportInfo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indices of the table, in the same order as the header labels. Anzahl is the column count
// and the size of the per-row text array, so it must stay last.
enum Poolspalte {
    Datum,
    Empfaenger,
    Verwendung,
    Betrag,
    Seite,
    Gegenkonto,
    Text,
    Beleg,
    Saldo,
    Anzahl
};

} // namespace

TfrmErfassungenImport::TfrmErfassungenImport(TDataModule1& dm, TframeErfassungsmaske& maske)
    : dm(dm), maske(maske) {
    HilfekapitelSetzen(this, QStringLiteral("importpool"));
    setObjectName(QStringLiteral("TfrmErfassungenImport"));
    btnDatenimport = new QPushButton(QStringLiteral("Datenimport..."));
    btnVerbuchungAutomatisch = new QPushButton(QStringLiteral("Verbuchung automatisch"));
    btnVerbuchungEinzelschritt = new QPushButton(QStringLiteral("Verbuchung Einzelschritt"));
    btnVerbuchungManuell = new QPushButton(QStringLiteral("Verbuchung manuell"));
    btnVerbuchungStoppen = new QPushButton(QStringLiteral("Verbuchung stoppen"));
    btnSammlerbuchung = new QPushButton(QStringLiteral("Sammlerbuchung"));
    btnLoeschen = new QPushButton(QStringLiteral("löschen"));
    btnLernEintrag = new QPushButton(QStringLiteral("Lerneinträge"));
    Liste = new QTableWidget(0, Anzahl);
    Liste->setObjectName(QStringLiteral("ImportPoolListe"));
    Liste->setHorizontalHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Empfänger"), QStringLiteral("Verwendung"),
         QStringLiteral("Betrag"), QStringLiteral("E/A"), QStringLiteral("Konto/TS"),
         QStringLiteral("Buchungstext"), QStringLiteral("Beleg"), QStringLiteral("Saldo")});
    Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    Liste->verticalHeader()->hide();
    Liste->horizontalHeader()->setStretchLastSection(true);
    // The filter catches Return and Enter on the list to open the current row in the mask.
    Liste->installEventFilter(this);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* k : {btnDatenimport, btnVerbuchungAutomatisch, btnVerbuchungEinzelschritt,
                           btnVerbuchungManuell, btnVerbuchungStoppen, btnSammlerbuchung,
                           btnLernEintrag, btnLoeschen}) {
        // With NoFocus, clicking a button does not take the keyboard focus away from the widget
        // that has it.
        k->setFocusPolicy(Qt::NoFocus);
        knoepfe->addWidget(k);
    }
    knoepfe->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(knoepfe);
    auto* teiler = new QSplitter(this);
    teiler->addWidget(Liste);
    // The info panel scrolls where the mask leaves it little height.
    auto* rollen = new QScrollArea(teiler);
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    ImportPanel = new TfrmImportInfo(dm);
    rollen->setWidget(ImportPanel);
    // The panel's scroll area is capped at the panel's preferred width plus 30 pixels. Stretch
    // factors 1 and 0 give any extra width to the list.
    rollen->setMaximumWidth(ImportPanel->sizeHint().width() + 30);
    teiler->addWidget(rollen);
    teiler->setStretchFactor(0, 1);
    teiler->setStretchFactor(1, 0);
    layout->addWidget(teiler, 1);

    pmImport = new QMenu(this);
    acHalten = pmImport->addAction(QStringLiteral("Halte-Markierung setzen"));
    acFreigeben = pmImport->addAction(QStringLiteral("Halte-Markierung entfernen"));
    pmBelegnummernvergabe = pmImport->addMenu(QStringLiteral("Belegnummernvergabe"));
    acBelegnummerStandard = pmBelegnummernvergabe->addAction(QStringLiteral("Standard"));
    acBelegnummerNichtVergeben =
        pmBelegnummernvergabe->addAction(QStringLiteral("Belegnummer hier nicht vergeben"));
    acBelegnummerErhoehen =
        pmBelegnummernvergabe->addAction(QStringLiteral("Belegnummer ab hier erhöhen"));
    acBelegnummerVergeben =
        pmBelegnummernvergabe->addAction(QStringLiteral("Belegnummer hier vergeben"));
    pmImport->addSeparator();
    QAction* acLoeschen = pmImport->addAction(QStringLiteral("löschen"));
    Verbinden(acHalten, &QAction::triggered, this, [this] { HalteMarkierungSetzen(true); });
    Verbinden(acFreigeben, &QAction::triggered, this, [this] { HalteMarkierungSetzen(false); });
    const std::pair<QAction*, BelegnummernAnweisung> anweisungen[] = {
        {acBelegnummerStandard, BelegnummernAnweisung::Standard},
        {acBelegnummerNichtVergeben, BelegnummernAnweisung::NichtVergeben},
        {acBelegnummerErhoehen, BelegnummernAnweisung::Erhoehen},
        {acBelegnummerVergeben, BelegnummernAnweisung::Vergeben}};
    // Each document-number action calls the assignment with its own instruction, which the lambda
    // captures by value.
    for (const auto& [aktion, anweisung] : anweisungen)
        Verbinden(aktion, &QAction::triggered, this,
                  [this, a = anweisung] { ImportBelegnummernVergabe(a); });
    Verbinden(acLoeschen, &QAction::triggered, this, &TfrmErfassungenImport::Loeschen);
    // The visibility of the menu items is recomputed every time, just before the menu opens.
    Verbinden(pmImport, &QMenu::aboutToShow, this, &TfrmErfassungenImport::menueAnpassen);
    Liste->setContextMenuPolicy(Qt::CustomContextMenu);
    Verbinden(Liste, &QWidget::customContextMenuRequested, this,
              [this](const QPoint& p) { pmImport->popup(Liste->viewport()->mapToGlobal(p)); });
    Verbinden(Liste, &QTableWidget::cellDoubleClicked, this,
              [this](int zeile, int) { zeileBearbeiten(zeile); });
    Verbinden(Liste, &QTableWidget::itemSelectionChanged, this,
              &TfrmErfassungenImport::infoAnzeigen);
    Verbinden(ImportPanel, &TfrmImportInfo::Geaendert, this,
              &TfrmErfassungenImport::ImportBuchungenNeuLaden);
    Verbinden(ImportPanel, &TfrmImportInfo::Blaettern, this, &TfrmErfassungenImport::blaettern);

    Verbinden(btnDatenimport, &QPushButton::clicked, this, &TfrmErfassungenImport::Datenimport);
    Verbinden(btnVerbuchungAutomatisch, &QPushButton::clicked, this,
              [this] { VerbuchungStarten(true, true); });
    Verbinden(btnVerbuchungEinzelschritt, &QPushButton::clicked, this,
              [this] { VerbuchungStarten(true, false); });
    Verbinden(btnVerbuchungManuell, &QPushButton::clicked, this,
              [this] { VerbuchungStarten(false, true); });
    // Stopping empties the mask like "verwerfen", which ends the run.
    Verbinden(btnVerbuchungStoppen, &QPushButton::clicked, this,
              [this] { this->maske.acErfassungLeeren->trigger(); });
    Verbinden(btnSammlerbuchung, &QPushButton::clicked, this, [this] {
        // The list is reloaded, without assigning, only when the collective booking reports
        // success.
        if (Sammlerbuchung(this->dm, markierteZeilen()))
            ImportBuchungenNeuLaden(false);
    });
    Verbinden(btnLoeschen, &QPushButton::clicked, this, &TfrmErfassungenImport::Loeschen);
    Verbinden(btnLernEintrag, &QPushButton::clicked, this,
              &TfrmErfassungenImport::LernEintragAnlegen);
    // Saving a loaded row in the mask is what moves a run on to its next step.
    Verbinden(&maske, &TframeErfassungsmaske::ImportZeileGespeichert, this,
              &TfrmErfassungenImport::zeileGespeichert);
    Verbinden(&maske, &TframeErfassungsmaske::ImportZeileVerworfen, this, [this] {
        VerbuchungStoppen();
        // A hidden widget skips the reload, because showEvent reloads with assignment anyway.
        if (isVisible())
            ImportBuchungenNeuLaden(false);
    });
    // Showing another area stops a run and reloads, because the list belongs to the mask's current
    // area.
    Verbinden(&maske, &TframeErfassungsmaske::BereichAngezeigt, this, [this] {
        VerbuchungStoppen();
        ImportBuchungenNeuLaden(false);
    });
    knoepfeAnpassen();
}

void TfrmErfassungenImport::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Each time the tab is shown, the rows are first assigned from the learning entries and then
    // listed.
    Benutzeraktion([this] { ImportBuchungenNeuLaden(true); });
}

int TfrmErfassungenImport::bereichId() const {
    return maske.Maske.Bereich().BereichID;
}

void TfrmErfassungenImport::knoepfeAnpassen() {
    // The buttons work only with a real area (ID above 0) and a session that is not read-only.
    // During a run they are hidden and only the stop button is shown.
    const bool aktiv = bereichId() > 0 && !Sitzung().NurLesen;
    for (QPushButton* k : {btnDatenimport, btnVerbuchungAutomatisch, btnVerbuchungEinzelschritt,
                           btnVerbuchungManuell, btnSammlerbuchung, btnLernEintrag, btnLoeschen}) {
        k->setVisible(!laufAktiv);
        k->setEnabled(aktiv);
    }
    // Payment collectives are paid from a bank account only.
    btnSammlerbuchung->setVisible(!laufAktiv &&
                                  maske.Maske.Bereich().Bereichsart == Bereichsart::Bank);
    btnVerbuchungStoppen->setVisible(laufAktiv);
}

void TfrmErfassungenImport::ImportBuchungenNeuLaden(bool kontieren) {
    const tSitzung& s = Sitzung();
    const int bereich = bereichId();
    // The first selected ID is remembered before setRowCount(0) drops the selection, so that row
    // can be selected again after the reload.
    const std::vector<qint64> markiert = markierteZeilen();
    const qint64 gewaehlt = markiert.empty() ? -1 : markiert.front();
    Liste->setRowCount(0);
    knoepfeAnpassen();
    // Without an area the list stays empty, but the buttons have already been updated for that
    // case.
    if (bereich <= 0)
        return;
    // Assigning writes to the data, so it is skipped in a read-only session even when it is
    // requested.
    if (kontieren && !s.NurLesen)
        ImportBuchungenKontieren(dm, bereich, s.Monat, s.Jahr);
    const std::vector<tPoolListenzeile> zeilen =
        PoolListeLaden(dm.ADOConnection_Daten, bereich, s.Monat, s.Jahr);
    const std::unordered_map<qint64, QString> belege =
        PoolBelegnummernAnzeigen(dm.ADOConnection_Daten, maske.Maske.Bereich(), s.Monat, s.Jahr);
    Liste->setRowCount(int(zeilen.size()));
    for (int i = 0; i < int(zeilen.size()); ++i) {
        const tPoolListenzeile& z = zeilen[size_t(i)];
        // The Konto/TS column prefers the TS name, then the counter account when it is nonzero,
        // then nothing. E.g. no TS name with GKonto 1200 gives "1200", and GKonto 0 gives an empty
        // cell, which also leaves the row uncoloured unless it is held or has several matches.
        const QString konto = !z.TSName.isEmpty() ? z.TSName
                              : z.GKonto          ? QString::number(z.GKonto)
                                                  : QString();
        const auto beleg = belege.find(z.ID);
        const QString texte[Anzahl] = {
            DatumText(z.Belegdatum),
            z.Empfaenger,
            QString(z.Verwendung).replace(QStringLiteral("\r\n"), QStringLiteral(" ")),
            BetragText(z.Betrag),
            z.Buchungsseite,
            konto,
            z.Buchungstext,
            beleg == belege.end() ? QString() : beleg->second,
            BetragText(z.Saldo)};
        // Assigned rows in lime, rows several entries match in light orange, held rows grey.
        const QColor farbe = z.StopMarkierung            ? QColor(Qt::lightGray)
                             : z.AnzahlLerneintraege > 1 ? QColor(255, 201, 147)
                             : !konto.isEmpty()          ? QColor(Qt::green).lighter(160)
                                                         : QColor();
        // An invalid colour means the cell keeps the default background. The pool ID and hold flag
        // are stored in the Datum cell only, where markierteZeilen and the run code read them.
        for (int sp = 0; sp < Anzahl; ++sp) {
            auto* zelle = new QTableWidgetItem(texte[sp]);
            if (farbe.isValid())
                zelle->setBackground(farbe);
            if (sp == Datum) {
                zelle->setData(Qt::UserRole, z.ID);
                zelle->setData(Qt::UserRole + 1, z.StopMarkierung);
            }
            Liste->setItem(i, sp, zelle);
        }
        // Only the first row of an earlier multi-selection is selected again.
        if (z.ID == gewaehlt)
            Liste->selectRow(i);
    }
    // Tab 1 of the mask's dock shows the pool with its row count.
    maske.DockTabSet1->setTabText(1, QStringLiteral("Import-Pool (%1)").arg(zeilen.size()));
}

// The IDs come in the order the selection model returns the selected rows, and callers that use
// front() take the first of that order.
std::vector<qint64> TfrmErfassungenImport::markierteZeilen() const {
    std::vector<qint64> ids;
    for (const QModelIndex& i : Liste->selectionModel()->selectedRows())
        ids.push_back(Liste->item(i.row(), Datum)->data(Qt::UserRole).toLongLong());
    return ids;
}

void TfrmErfassungenImport::menueAnpassen() {
    const tSitzung& s = Sitzung();
    const bool gewaehlt = !markierteZeilen().empty();
    acHalten->setVisible(gewaehlt);
    acFreigeben->setVisible(gewaehlt);
    const int vergabe = maske.Maske.Bereich().BelegNrVergabe;
    // The document-number submenu needs a selection and a pool status of 1 for the area and month.
    // Its entries then depend on the area's assignment mode.
    pmBelegnummernvergabe->menuAction()->setVisible(
        gewaehlt &&
        ::ImportBelegnummernStatus(dm.ADOConnection_Daten, bereichId(), s.Monat, s.Jahr) == 1);
    acBelegnummerNichtVergeben->setVisible(vergabe != BelegNrVergabe::Keine);
    acBelegnummerErhoehen->setVisible(vergabe == BelegNrVergabe::Schleppend);
    acBelegnummerVergeben->setVisible(vergabe == BelegNrVergabe::Keine);
}

void TfrmErfassungenImport::Datenimport() {
    const tBuchungsbereich& b = maske.Maske.Bereich();
    if (b.BereichID <= 0)
        return;
    // The list is reloaded, with assignment, only when the import dialog reports that data was
    // imported.
    if (TformImportAuswahl::DatenImportieren(dm, Sitzung().Monat, Sitzung().Jahr, b.Bereichsart,
                                             b.BereichID, b.Konto, this))
        ImportBuchungenNeuLaden(true);
}

void TfrmErfassungenImport::VerbuchungStarten(bool sofortSpeichern, bool naechste) {
    const int bereich = bereichId();
    // Nothing starts without an area or with an empty list.
    if (bereich <= 0 || Liste->rowCount() == 0)
        return;
    // The opening balance is checked only when no run is active, so pressing start again during a
    // run skips the check.
    if (!laufAktiv && !AnfangsSaldoPruefen(dm, bereich))
        return;
    laufAktiv = true;
    laufSofort = sofortSpeichern;
    laufNaechste = naechste;
    weiterVerbuchen();
}

// Each step posts through the library and reloads the list. A halt row (ID 0 or above) that the
// mask accepts is selected, which also updates the info panel, and the run stays active while it
// waits for the mask's save. Without a halt row, or when the mask refuses to load it, the run
// ends.
void TfrmErfassungenImport::weiterVerbuchen() {
    const tVerbuchungsErgebnis e = ::VerbuchungStarten(dm, bereichId(), laufSofort, laufNaechste);
    ImportBuchungenNeuLaden(false);
    if (e.HaltZeile >= 0 && maske.ImportZeileLaden(e.HaltZeile, e.Fehlertext)) {
        for (int i = 0; i < Liste->rowCount(); ++i)
            if (Liste->item(i, Datum)->data(Qt::UserRole).toLongLong() == e.HaltZeile)
                Liste->selectRow(i);
        knoepfeAnpassen();
        return;
    }
    VerbuchungStoppen();
}

void TfrmErfassungenImport::zeileGespeichert() {
    ImportBuchungenNeuLaden(false);
    // The automatic and manual runs move on while rows remain. A single-step run, or a save made
    // outside a run, only updates the buttons.
    if (laufAktiv && laufNaechste && Liste->rowCount() > 0)
        weiterVerbuchen();
    else
        VerbuchungStoppen();
}

void TfrmErfassungenImport::VerbuchungStoppen() {
    laufAktiv = false;
    knoepfeAnpassen();
}

void TfrmErfassungenImport::infoAnzeigen() {
    const std::vector<qint64> ids = markierteZeilen();
    // The panel gets an ID only when exactly one row is selected. Otherwise it shows nothing for a
    // row, and it is told whether the area is a bank.
    ImportPanel->Anzeigen(ids.size() == 1 ? std::optional(ids.front()) : std::nullopt,
                          maske.Maske.Bereich().Bereichsart == Bereichsart::Bank);
}

// This moves the single selected row by richtung, e.g. row 3 with -1 selects row 2. Targets
// outside the table, or a selection of more or fewer than one row, are ignored.
void TfrmErfassungenImport::blaettern(int richtung) {
    const QList<QModelIndex> zeilen = Liste->selectionModel()->selectedRows();
    if (zeilen.size() != 1)
        return;
    const int ziel = zeilen.front().row() + richtung;
    if (ziel >= 0 && ziel < Liste->rowCount())
        Liste->selectRow(ziel);
}

// A row chosen in the list goes into the line to be corrected and saved by hand.
void TfrmErfassungenImport::zeileBearbeiten(int zeile) {
    if (zeile < 0 || zeile >= Liste->rowCount() || Sitzung().NurLesen)
        return;
    // Stopping first makes a later save of this row end in VerbuchungStoppen instead of moving a
    // run on.
    VerbuchungStoppen();
    maske.ImportZeileLaden(Liste->item(zeile, Datum)->data(Qt::UserRole).toLongLong(), QString());
}

bool TfrmErfassungenImport::eventFilter(QObject* o, QEvent* e) {
    if (o == Liste && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        // Return and Enter open the current row and are consumed; every other key is handled
        // normally.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            Benutzeraktion([this] { zeileBearbeiten(Liste->currentRow()); });
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfrmErfassungenImport::Loeschen() {
    const std::vector<qint64> ids = markierteZeilen();
    // Deletion happens only when there is a selection and the user answers Ja.
    if (ids.empty() ||
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Möchten Sie wirklich die ausgewählten Erfassungen aus dem "
                                        "Import-Pool löschen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    PoolzeilenLoeschen(dm.ADOConnection_Daten, ids);
    ImportBuchungenNeuLaden(false);
}

void TfrmErfassungenImport::HalteMarkierungSetzen(bool halten) {
    const std::vector<qint64> ids = markierteZeilen();
    if (ids.empty())
        return;
    ::HalteMarkierungSetzen(dm.ADOConnection_Daten, ids.front(), halten);
    ImportBuchungenNeuLaden(false);
}

void TfrmErfassungenImport::ImportBelegnummernVergabe(BelegnummernAnweisung anweisung) {
    const std::vector<qint64> ids = markierteZeilen();
    if (ids.empty())
        return;
    ::ImportBelegnummernVergabe(dm.ADOConnection_Daten, ids, anweisung);
    ImportBuchungenNeuLaden(false);
}

// A learning entry for the selected row's payee in the short form of the dialog; without a
// row the list of all entries.
void TfrmErfassungenImport::LernEintragAnlegen() {
    const QList<QModelIndex> zeilen = Liste->selectionModel()->selectedRows();
    TformLernEintraege dialog(dm, this);
    const bool geaendert =
        zeilen.isEmpty()
            ? dialog.Execute(-1, QString(), Suchart::Ueberall, ::Betrag(), QString())
            : dialog.Execute(
                  -1, Liste->item(zeilen.front().row(), Poolspalte::Empfaenger)->text().trimmed(),
                  Suchart::Empfaenger, ::Betrag(), QString());
    // The reload assigns again, so saved or deleted learning entries take effect on the pool rows
    // at once.
    if (geaendert)
        ImportBuchungenNeuLaden(true);
}
