/*
 * Shows text keys in a tree grouped by Gruppe, loaded through TextschluesselListe. The filter
 * comes from the search text, the category box, the "nur verwendete" box and the user's rights to
 * private and staff accounts. Changes to the box, the checkbox, an emptied search field or Enter
 * in the field rebuild the tree; each rebuild stores its filter in LetzteAbfrage for printing.
 * New, edit and delete go through TformTextschluessel or TextschluesselLoeschen and reload after
 * success. Only child rows count as a selected key; group rows have no parent.
 */
#include "TfrmTextschluessel.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Sitzung.h"
#include "Textschluesselbericht.h"
#include "TformBerichtsvorschau.h"
#include "TformTextschluessel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// "E" and "A" get their words; any other code, including an empty one, shows an empty cell.
QString seitenText(const QString& seite) {
    if (seite == QStringLiteral("E"))
        return QStringLiteral("Einnahme");
    if (seite == QStringLiteral("A"))
        return QStringLiteral("Ausgabe");
    return {};
}

QString jaNein(bool b) {
    return b ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

} // namespace

TfrmTextschluessel::TfrmTextschluessel(TDataModule1& dm_, QWidget* eltern)
    : QWidget(eltern), dm(dm_) {
    auto* layout = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    acTextschluesselNeu = new QAction(QStringLiteral("Neuer Textschlüssel"), this);
    acTextschluesselBearbeiten = new QAction(QStringLiteral("Textschlüssel bearbeiten"), this);
    acTextschluesselLoeschen = new QAction(QStringLiteral("Textschlüssel löschen"), this);
    acTextschluesselDrucken = new QAction(QStringLiteral("Textschlüssel drucken"), this);
    // Each action gets a tool button with the action as its default, so the button shows the
    // action's text and triggers it.
    for (QAction* a : {acTextschluesselNeu, acTextschluesselBearbeiten, acTextschluesselLoeschen,
                       acTextschluesselDrucken}) {
        auto* k = new QToolButton(this);
        k->setDefaultAction(a);
        leiste->addWidget(k);
    }
    leiste->addStretch();
    layout->addLayout(leiste);
    auto* suche = new QHBoxLayout;
    edSuche = new QLineEdit(this);
    edSuche->setPlaceholderText(QStringLiteral("Suchen"));
    edSuche->setClearButtonEnabled(true);
    cbTSFilter = new QComboBox(this);
    // The index of these entries is passed on as Listenfilter, and the printout reads its caption
    // back by that index, so their order matters.
    cbTSFilter->addItems({QStringLiteral("alle anzeigen"), QStringLiteral("Lieferanten"),
                          QStringLiteral("Lieferanten (Kosten)"), QStringLiteral("Kunden"),
                          QStringLiteral("Sonstige"), QStringLiteral("ohne Konto")});
    chkNurVerwendete = new QCheckBox(QStringLiteral("nur verwendete anzeigen"), this);
    suche->addWidget(edSuche);
    suche->addWidget(cbTSFilter);
    suche->addWidget(chkNurVerwendete);
    layout->addLayout(suche);
    grdTextschluessel = new QTreeWidget(this);
    grdTextschluessel->setHeaderLabels({QStringLiteral("Textschlüssel"),
                                        QStringLiteral("Erfassungstext"), QStringLiteral("Betrag"),
                                        QStringLiteral("Erfassungsseite"), QStringLiteral("Steuer"),
                                        QStringLiteral("Konto"), QStringLiteral("Konto 2"),
                                        QStringLiteral("öffentlich"), QStringLiteral("verwendet")});
    grdTextschluessel->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grdTextschluessel);
    laAnzahl = new QLabel(this);
    layout->addWidget(laAnzahl);

    Verbinden(edSuche, &QLineEdit::returnPressed, this,
              &TfrmTextschluessel::TextschluesselListeAktualisieren);
    // Typing does not reload; only emptying the field does, by the clear button or Esc, so that
    // removing the term brings back the full list.
    Verbinden(edSuche, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            TextschluesselListeAktualisieren();
    });
    // currentIndexChanged also fires for changes made from code, so any such change reloads too.
    Verbinden(cbTSFilter, &QComboBox::currentIndexChanged, this,
              &TfrmTextschluessel::TextschluesselListeAktualisieren);
    Verbinden(chkNurVerwendete, &QCheckBox::toggled, this,
              &TfrmTextschluessel::TextschluesselListeAktualisieren);
    Verbinden(acTextschluesselNeu, &QAction::triggered, this, &TfrmTextschluessel::neu);
    Verbinden(acTextschluesselBearbeiten, &QAction::triggered, this,
              &TfrmTextschluessel::bearbeiten);
    Verbinden(acTextschluesselLoeschen, &QAction::triggered, this, &TfrmTextschluessel::loeschen);
    Verbinden(acTextschluesselDrucken, &QAction::triggered, this, &TfrmTextschluessel::drucken);
    // Group rows have no parent and are ignored by a double click.
    Verbinden(grdTextschluessel, &QTreeWidget::itemDoubleClicked, this,
              [this](QTreeWidgetItem* item) {
                  if (item && item->parent())
                      bearbeiten();
              });
    // Esc in the search field clears the search.
    auto* leeren = new QAction(edSuche);
    leeren->setShortcut(Qt::Key_Escape);
    // WidgetShortcut limits Esc to the search field while it has focus. Clearing it emits
    // textChanged with an empty text, which reloads the list.
    leeren->setShortcutContext(Qt::WidgetShortcut);
    edSuche->addAction(leeren);
    Verbinden(leeren, &QAction::triggered, edSuche, &QLineEdit::clear);
}

// Resetting the search and the checkbox with signals blocked avoids two extra reloads, so one
// reload follows. The category box keeps its choice between shows.
void TfrmTextschluessel::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    const QSignalBlocker a(edSuche);
    const QSignalBlocker b(chkNurVerwendete);
    edSuche->clear();
    chkNurVerwendete->setChecked(false);
    Benutzeraktion([this] { TextschluesselListeAktualisieren(); });
}

// The rights are read again on every rebuild, and the filter is stored before loading so the
// printout repeats exactly this query.
void TfrmTextschluessel::TextschluesselListeAktualisieren() {
    tTextschluesselFilter f;
    f.Listenfilter = cbTSFilter->currentIndex();
    f.Suchtext = edSuche->text();
    f.NurVerwendete = chkNurVerwendete->isChecked();
    f.Privatkonten = HatRecht(dm.ADOConnection_Bereich, Rechte::Privatkonten);
    f.Personalkonten = HatRecht(dm.ADOConnection_Bereich, Rechte::Personalkonten);
    LetzteAbfrage = f;
    // The selected key's name is taken before clear deletes the items.
    const QString gewaehlt = AusgewaehlterTextschluessel();
    const std::vector<tTextschluesselZeile> zeilen =
        TextschluesselListe(dm.ADOConnection_Archiv, Sitzung().MNr, Sitzung().Kontenbereiche, f);
    // Painting is off while the tree is rebuilt, so it is drawn once instead of once per item.
    grdTextschluessel->setUpdatesEnabled(false);
    grdTextschluessel->clear();
    QTreeWidgetItem* gruppe = nullptr;
    for (const tTextschluesselZeile& z : zeilen) {
        // A new group node starts whenever Gruppe differs from the previous row's. Rows of one
        // group must arrive together; a group that reappears after another one gets a second node.
        if (!gruppe || gruppe->text(0) != z.Gruppe) {
            gruppe = new QTreeWidgetItem(grdTextschluessel, {z.Gruppe});
            gruppe->setExpanded(true);
        }
        // An account of 0 shows an empty cell.
        auto* item = new QTreeWidgetItem(gruppe, {z.TSName, z.Buchungstext2, BetragText(z.Betrag),
                                                  seitenText(z.Buchungsseite), z.Steuer,
                                                  z.Konto ? QString::number(z.Konto) : QString(),
                                                  z.Konto2 ? QString::number(z.Konto2) : QString(),
                                                  jaNein(z.Oeffentlich), jaNein(z.Verwendet)});
        // The previous selection is restored by name; if several rows share that name, the last
        // one wins.
        if (z.TSName == gewaehlt)
            grdTextschluessel->setCurrentItem(item);
    }
    grdTextschluessel->setUpdatesEnabled(true);
    laAnzahl->setText(QString::number(zeilen.size()) + QStringLiteral(" Textschlüssel"));
}

// Returns an empty name when nothing is current or a group row is current.
QString TfrmTextschluessel::AusgewaehlterTextschluessel() const {
    const QTreeWidgetItem* item = grdTextschluessel->currentItem();
    return item && item->parent() ? item->text(0) : QString();
}

void TfrmTextschluessel::neu() {
    TformTextschluessel f(dm, this);
    if (f.NeuerTexschluessel(QString(), QString(), 0))
        TextschluesselListeAktualisieren();
}

// An empty name means no key is selected; the list reloads only if the dialog reports a change.
void TfrmTextschluessel::bearbeiten() {
    const QString name = AusgewaehlterTextschluessel();
    if (name.isEmpty())
        return;
    TformTextschluessel f(dm, this);
    if (f.TexschluesselBearbeiten(name, false))
        TextschluesselListeAktualisieren();
}

// The list reloads only when the deletion reports success.
void TfrmTextschluessel::loeschen() {
    const QString name = AusgewaehlterTextschluessel();
    // Deleting also removes learning entries: the same read-only rule as every change.
    if (name.isEmpty() || !AenderungErlaubt())
        return;
    if (TextschluesselLoeschen(dm.ADOConnection_Archiv, name))
        TextschluesselListeAktualisieren();
}

// The printout uses the stored filter and that filter's category caption. Text typed into the
// search field without Enter is not part of it.
void TfrmTextschluessel::drucken() {
    TformBerichtsvorschau(
        TextschluesselDrucken(dm, LetzteAbfrage, cbTSFilter->itemText(LetzteAbfrage.Listenfilter)),
        this)
        .exec();
}
