/*
 * Shows customer or supplier accounts within an account-number range in a table, with a search
 * bar, a column chooser and commands to create, edit, delete and print. The constructor builds and
 * wires the widgets, and each show reloads the list through KontenEintragen. The search controls
 * store their snapshot in suche and the searched column in gesuchteSpalte. KontenEintragen passes
 * these, with kontoArt, von, bis and the "nur verwendete" box, to PersonenkontenLaden, and
 * highlights that column. TfrmKunden and TfrmLieferanten fix the range; suppliers override the
 * new-account command and the printed kind. In selection mode a double click emits kontoGewaehlt
 * instead of opening the editor.
 */
#include "TfrmPersonenkonten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "KundenLieferantenbericht.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"
#include "TformKonto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Columns shown until the user chooses: the address, the payment terms and the bank.
bool anfangsSichtbar(Suchfeld f) {
    // Only the fields named here start hidden; every other field starts as a visible column.
    switch (f) {
    case Suchfeld::Postfach:
    case Suchfeld::Faxnummer:
    case Suchfeld::Kontonummer:
    case Suchfeld::Bankleitzahl:
    case Suchfeld::Verwendet:
    case Suchfeld::Geprueft:
        return false;
    default:
        return true;
    }
}

QString jaNein(bool ja) {
    return ja ? QStringLiteral("ja") : QStringLiteral("nein");
}

// The cells of a row in the list's column order.
QStringList zellen(const tPersonenkontoZeile& k) {
    // The order must match SuchfeldNamen and Suchfeld, because the constructor and the search use
    // a Suchfeld value directly as a column index. The Skontosatz gets two decimals and a comma,
    // so 2.5 becomes "2,50".
    return {QString::number(k.Konto),
            k.Bezeichnung,
            k.Strasse,
            k.PLZ,
            k.Ort,
            k.Postfach,
            k.Telefonnummer,
            k.Faxnummer,
            k.eMailAdresse,
            jaNein(k.Oeffentlich),
            jaNein(k.OPOS),
            jaNein(k.Bankeinzug),
            QString::number(k.Skontotage),
            QString::number(k.Nettotage),
            QString::number(k.Skontosatz, 'f', 2).replace(u'.', u','),
            k.Kundennummer,
            k.Kontonummer,
            k.Bankleitzahl,
            k.IBAN,
            k.BIC,
            jaNein(k.Verwendet),
            jaNein(k.Geprueft)};
}

} // namespace

// von and bis are the account-number range handed to every load; kontoArt is the kind used for new
// accounts and, by default, for printing.
TfrmPersonenkonten::TfrmPersonenkonten(TDataModule1& dm, int kontoArt, qint64 von, qint64 bis,
                                       QWidget* parent)
    : QWidget(parent), dm(dm), kontoArt(kontoArt), von(von), bis(bis) {
    cbSuchfeld = new QComboBox(this);
    cbSuchfeld->addItems(SuchfeldNamen());
    cbSuchart = new QComboBox(this);
    laSuchbegriff = new QLabel(QStringLiteral("Suchbegriff:"), this);
    edSuche = new QLineEdit(this);
    laBis = new QLabel(QStringLiteral("bis"), this);
    edBis = new QLineEdit(this);
    chkJaNein = new QCheckBox(QStringLiteral("Ja/Nein"), this);
    btnSucheStarten = new QPushButton(QStringLiteral("Suche starten"), this);
    btnSucheAbbrechen = new QPushButton(QStringLiteral("Suche abbrechen"), this);
    btnNeu = new QPushButton(QStringLiteral("Neu"), this);
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnLoeschen = new QPushButton(QStringLiteral("Löschen"), this);
    btnSpalten = new QPushButton(QStringLiteral("Spalten auswählen"), this);
    btnSpalten->setMenu(new QMenu(btnSpalten));
    chkNurVerwendete = new QCheckBox(QStringLiteral("nur verwendete anzeigen"), this);
    cbAnzeige = new QComboBox(this);
    cbAnzeige->addItems(AnzeigeArtNamen());
    cbAnzeige->setToolTip(QStringLiteral("Was der Ausdruck je Konto zeigt"));
    btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    // There is one column per search field, so column c shows the field Suchfeld(c).
    tvKonten = new QTableWidget(0, int(SuchfeldNamen().size()), this);
    tvKonten->setHorizontalHeaderLabels(SuchfeldNamen());
    tvKonten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvKonten->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvKonten->setSelectionMode(QAbstractItemView::SingleSelection);
    tvKonten->verticalHeader()->hide();
    tvKonten->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < tvKonten->columnCount(); ++c)
        tvKonten->setColumnHidden(c, !anfangsSichtbar(Suchfeld(c)));
    laAnzahl = new QLabel(this);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* k : {btnNeu, btnBearbeiten, btnLoeschen})
        knoepfe->addWidget(k);
    knoepfe->addStretch();
    knoepfe->addWidget(chkNurVerwendete);
    knoepfe->addWidget(btnSpalten);
    knoepfe->addWidget(cbAnzeige);
    knoepfe->addWidget(btnDrucken);
    auto* suchleiste = new QHBoxLayout;
    suchleiste->addWidget(cbSuchfeld);
    suchleiste->addWidget(cbSuchart);
    suchleiste->addWidget(laSuchbegriff);
    suchleiste->addWidget(edSuche, 1);
    suchleiste->addWidget(laBis);
    suchleiste->addWidget(edBis, 1);
    suchleiste->addWidget(chkJaNein);
    suchleiste->addWidget(btnSucheStarten);
    suchleiste->addWidget(btnSucheAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(knoepfe);
    haupt->addLayout(suchleiste);
    haupt->addWidget(tvKonten);
    haupt->addWidget(laAnzahl);

    // setCurrentIndex from code does not emit activated, which fires only on a user choice, so the
    // dependent controls are set up by calling suchfeldGewaehlt directly.
    cbSuchfeld->setCurrentIndex(int(Suchfeld::Name));
    suchfeldGewaehlt();
    Verbinden(cbSuchfeld, &QComboBox::activated, this, [this] { suchfeldGewaehlt(); });
    Verbinden(cbSuchart, &QComboBox::activated, this, [this] { suchartGewaehlt(); });
    Verbinden(btnSucheStarten, &QPushButton::clicked, this, [this] { sucheStarten(); });
    Verbinden(edSuche, &QLineEdit::returnPressed, this, [this] { sucheStarten(); });
    Verbinden(edBis, &QLineEdit::returnPressed, this, [this] { sucheStarten(); });
    // Cancelling drops the stored search and the highlight (-1 matches no column), then reloads
    // the unfiltered list.
    Verbinden(btnSucheAbbrechen, &QPushButton::clicked, this, [this] {
        suche.reset();
        gesuchteSpalte = -1;
        KontenEintragen();
    });
    Verbinden(chkNurVerwendete, &QCheckBox::toggled, this, [this] { KontenEintragen(); });
    // The menu is rebuilt just before it opens, so its checks reflect columns hidden or shown by a
    // search since the last time.
    Verbinden(btnSpalten->menu(), &QMenu::aboutToShow, this, [this] { spaltenmenue(); });
    Verbinden(btnNeu, &QPushButton::clicked, this, [this] { neu(); });
    Verbinden(btnBearbeiten, &QPushButton::clicked, this, [this] { bearbeiten(); });
    Verbinden(btnLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    Verbinden(btnDrucken, &QPushButton::clicked, this, [this] { drucken(); });
    // GewaehltesKonto yields 0 when no row is selected, so the signal can carry 0.
    Verbinden(tvKonten, &QTableWidget::cellDoubleClicked, this, [this] {
        if (auswahlModus)
            Q_EMIT kontoGewaehlt(GewaehltesKonto());
        else
            bearbeiten();
    });
}

// Each show reloads, so accounts changed elsewhere appear when the page is opened again; the
// reload runs inside Benutzeraktion.
void TfrmPersonenkonten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Benutzeraktion([this] { KontenEintragen(); });
}

// Refills the search types allowed for the chosen field, each item carrying its Suchart as item
// data. Yes/no fields swap the text inputs for the checkbox. suchartGewaehlt runs last because the
// list of search types has just changed.
void TfrmPersonenkonten::suchfeldGewaehlt() {
    const Suchfeld f = Suchfeld(cbSuchfeld->currentIndex());
    cbSuchart->clear();
    for (Suchart a : SuchartenVon(f))
        cbSuchart->addItem(SuchartName(a), int(a));
    const bool jaNein = SuchtypVon(f) == Suchtyp::JaNein;
    for (QWidget* w : {static_cast<QWidget*>(cbSuchart), static_cast<QWidget*>(laSuchbegriff),
                       static_cast<QWidget*>(edSuche)})
        w->setVisible(!jaNein);
    chkJaNein->setVisible(jaNein);
    suchartGewaehlt();
}

// isVisibleTo(this) rather than isVisible, so the check also works before the form itself is
// shown. For a yes/no field the type box is hidden, so the "bis" inputs are hidden too.
void TfrmPersonenkonten::suchartGewaehlt() {
    const bool bereich = cbSuchart->isVisibleTo(this) &&
                         Suchart(cbSuchart->currentData().toInt()) == Suchart::VonBis;
    laSuchbegriff->setText(bereich ? QStringLiteral("von") : QStringLiteral("Suchbegriff:"));
    laBis->setVisible(bereich);
    edBis->setVisible(bereich);
}

// Takes a snapshot of all search controls; Text, Bis and Ja are stored whatever the field's type.
// Art keeps its default when the field offers no search types.
void TfrmPersonenkonten::sucheStarten() {
    const Suchfeld f = Suchfeld(cbSuchfeld->currentIndex());
    tPersonenkontoSuche s;
    s.Feld = f;
    if (cbSuchart->count() > 0)
        s.Art = Suchart(cbSuchart->currentData().toInt());
    s.Text = edSuche->text();
    s.Bis = edBis->text();
    s.Ja = chkJaNein->isChecked();
    suche = s;
    gesuchteSpalte = int(f);
    // The searched column is shown even if the user had hidden it, so the highlighted column can
    // be seen.
    tvKonten->setColumnHidden(gesuchteSpalte, false);
    KontenEintragen();
}

// Actions the menu owns are deleted by clear, along with the connections made for them, so each
// opening starts without stale entries.
void TfrmPersonenkonten::spaltenmenue() {
    QMenu* menu = btnSpalten->menu();
    menu->clear();
    for (int c = 0; c < tvKonten->columnCount(); ++c) {
        QAction* a = menu->addAction(SuchfeldNamen()[c]);
        a->setCheckable(true);
        a->setChecked(!tvKonten->isColumnHidden(c));
        Verbinden(a, &QAction::toggled, this,
                  [this, c](bool an) { tvKonten->setColumnHidden(c, !an); });
    }
}

// Only stores the range; the list changes at the next KontenEintragen, for example the next show.
void TfrmPersonenkonten::bereichSetzen(qint64 v, qint64 b) {
    von = v;
    bis = b;
}

// The checkbox is set with its signals blocked, so toggling it here triggers no reload; the new
// state takes effect at the next load.
void TfrmPersonenkonten::AuswahlModus(bool auswahl) {
    auswahlModus = auswahl;
    for (QWidget* k :
         std::initializer_list<QWidget*>{btnNeu, btnBearbeiten, btnLoeschen, cbAnzeige, btnDrucken})
        k->setVisible(!auswahl);
    // Picking starts among the accounts in use; the box widens it.
    const QSignalBlocker blocker(chkNurVerwendete);
    chkNurVerwendete->setChecked(auswahl);
}

// Reads the Konto column of the current row. A current row of -1 gives no item, and a current but
// unselected row also counts as no choice; both return 0, as does text that is not a number.
qint64 TfrmPersonenkonten::GewaehltesKonto() const {
    const QTableWidgetItem* item = tvKonten->item(tvKonten->currentRow(), int(Suchfeld::Konto));
    return item && item->isSelected() ? item->text().toLongLong() : 0;
}

// The selected account and the top visible row are kept before the reload; rowAt(0) is -1 for an
// empty table.
void TfrmPersonenkonten::KontenEintragen() {
    const qint64 vorher = GewaehltesKonto();
    const int oben = tvKonten->rowAt(0);
    const std::vector<tPersonenkontoZeile> zeilen =
        PersonenkontenLaden(dm.ADOConnection_Archiv, dm.ADOConnection_Daten, Sitzung().MNr,
                            kontoArt, von, bis, {suche, chkNurVerwendete->isChecked()});
    tvKonten->setRowCount(int(zeilen.size()));
    // Light yellow marks the cells of the searched column.
    const QColor markiert(255, 248, 200);
    int auswahl = -1;
    for (int z = 0; z < int(zeilen.size()); ++z) {
        const QStringList werte = zellen(zeilen[size_t(z)]);
        for (int s = 0; s < werte.size(); ++s) {
            auto* item = new QTableWidgetItem(werte[s]);
            if (s == gesuchteSpalte)
                item->setBackground(markiert);
            tvKonten->setItem(z, s, item);
        }
        // The selection is restored by account number, not by row index, since a search or a new
        // account can move rows.
        if (zeilen[size_t(z)].Konto == vorher)
            auswahl = z;
    }
    // The header items exist because setHorizontalHeaderLabels created them; only the searched
    // column's caption is bold.
    for (int s = 0; s < tvKonten->columnCount(); ++s) {
        QFont schrift = tvKonten->horizontalHeader()->font();
        schrift.setBold(s == gesuchteSpalte);
        tvKonten->horizontalHeaderItem(s)->setFont(schrift);
    }
    // After every reload the columns fit their captions and texts, so a new account's long name
    // or a search never leaves a column squeezed; a very long text is cut rather than taking the
    // whole width.
    tvKonten->resizeColumnsToContents();
    // Widths are capped at 300 pixels: a column fitted to 420 becomes 300, one fitted to 80 stays
    // 80.
    for (int s = 0; s < tvKonten->columnCount(); ++s)
        tvKonten->setColumnWidth(s, std::min(tvKonten->columnWidth(s), 300));
    if (auswahl >= 0)
        tvKonten->selectRow(auswahl);
    // The scroll position is restored by row index; if the list shrank so that row no longer
    // exists, the view stays as it is.
    if (oben >= 0 && oben < tvKonten->rowCount())
        tvKonten->scrollToItem(tvKonten->item(oben, 0), QAbstractItemView::PositionAtTop);
    laAnzahl->setText(QStringLiteral("%1 Konten").arg(zeilen.size()));
}

void TfrmPersonenkonten::neu() {
    neuesKonto(kontoArt);
}

// After a successful save the list is reloaded and the row with the saved number is selected. If
// that account falls outside the range or the current filter, no row matches and the selection
// stays as the reload left it.
void TfrmPersonenkonten::neuesKonto(int art) {
    TformKonto dialog(dm, this);
    if (dialog.NeuesKonto(0, art, QString())) {
        KontenEintragen();
        for (int z = 0; z < tvKonten->rowCount(); ++z)
            if (tvKonten->item(z, int(Suchfeld::Konto))->text().toLongLong() ==
                dialog.GespeichertKonto)
                tvKonten->selectRow(z);
    }
}

// A number of 0 or less means no row is selected. The kind is derived from the number, because one
// supplier list can hold both kinds.
void TfrmPersonenkonten::bearbeiten() {
    const qint64 konto = GewaehltesKonto();
    if (konto <= 0)
        return;
    TformKonto dialog(dm, this);
    if (dialog.KontoBearbeiten(KontoArtErmitteln(konto), konto))
        KontenEintragen();
}

// The change permission is checked before anything is deleted; the list reloads only when
// KontoLoeschen reports success.
void TfrmPersonenkonten::loeschen() {
    const qint64 konto = GewaehltesKonto();
    if (konto <= 0 || !AenderungErlaubt())
        return;
    if (KontoLoeschen(dm, KontoArtErmitteln(konto), konto))
        KontenEintragen();
}

// druckKontoArt is virtual, so a supplier list showing both kinds prints as AlleLieferanten. The
// index of cbAnzeige chooses what is printed for each account.
void TfrmPersonenkonten::drucken() {
    // The printout shows what the list shows: its range, search and "nur verwendete".
    TformBerichtsvorschau(KundenLieferantenDrucken(dm, {druckKontoArt(),
                                                        {suche, chkNurVerwendete->isChecked()},
                                                        cbAnzeige->currentIndex()}),
                          this)
        .exec();
}

// Customers take both ends of the range from their own kind's bounds.
TfrmKunden::TfrmKunden(TDataModule1& dm, QWidget* parent)
    : TfrmPersonenkonten(dm, KontoArt::Kunde, KontoArtGrenzen(KontoArt::Kunde).KontoVon,
                         KontoArtGrenzen(KontoArt::Kunde).KontoBis, parent) {}

// The range passed here is 0..0 because AnzeigeSetzen replaces it at once.
TfrmLieferanten::TfrmLieferanten(TDataModule1& dm, bool ware, bool kosten, QWidget* parent)
    : TfrmPersonenkonten(dm, KontoArt::Lieferant, 0, 0, parent) {
    AnzeigeSetzen(ware, kosten);
}

// The range starts at the cost range's start when costs are shown, otherwise at the goods range's
// start. It ends at the goods range's end when goods are shown, otherwise at the cost range's end.
// With both flags it runs from cost start to goods end; with neither, from goods start to cost
// end. The list is not reloaded here.
void TfrmLieferanten::AnzeigeSetzen(bool ware, bool kosten) {
    LieferantenWareAnzeigen = ware;
    LieferantenKostenAnzeigen = kosten;
    const qint64 von = kosten ? KontoArtGrenzen(KontoArt::LieferantKosten).KontoVon
                              : KontoArtGrenzen(KontoArt::Lieferant).KontoVon;
    const qint64 bis = ware ? KontoArtGrenzen(KontoArt::Lieferant).KontoBis
                            : KontoArtGrenzen(KontoArt::LieferantKosten).KontoBis;
    bereichSetzen(von, bis);
}

// With both kinds listed, a menu opens below the button. If it is closed without a choice, exec
// returns null and nothing is created.
void TfrmLieferanten::neu() {
    if (LieferantenWareAnzeigen && LieferantenKostenAnzeigen) {
        QMenu menu(this);
        QAction* ware = menu.addAction(QStringLiteral("Lieferant"));
        menu.addAction(QStringLiteral("Lieferant (Kosten)"));
        QAction* gewaehlt = menu.exec(btnNeu->mapToGlobal(QPoint(0, btnNeu->height())));
        if (gewaehlt)
            neuesKonto(gewaehlt == ware ? KontoArt::Lieferant : KontoArt::LieferantKosten);
        return;
    }
    // With one kind, or with neither flag, the cost flag decides; neither flag gives Lieferant.
    neuesKonto(LieferantenKostenAnzeigen ? KontoArt::LieferantKosten : KontoArt::Lieferant);
}

// Both flags give AlleLieferanten; otherwise the printed kind follows the same rule as neu.
int TfrmLieferanten::druckKontoArt() const {
    if (LieferantenWareAnzeigen && LieferantenKostenAnzeigen)
        return KontoArt::AlleLieferanten;
    return LieferantenKostenAnzeigen ? KontoArt::LieferantKosten : KontoArt::Lieferant;
}
