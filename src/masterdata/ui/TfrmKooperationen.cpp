/*
 * Maintains central settlement: an upper list of settlement accounts and, for the selected one, a
 * lower list of its partner supplier accounts. A selection in the upper list refills the lower
 * list, and a selection in the lower list updates the four actions. Reloads restore the previous
 * selection by account number. Each change goes through a Zentralregulierung function and, when it
 * reports success, reloads the affected list.
 */
#include "TfrmKooperationen.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "TformKontoauswahl.h"
#include "Zentralregulierung.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds a flat two-column list with the account number and a stretching name column.
QTreeWidget* liste(QWidget* eltern, const QString& titel) {
    auto* l = new QTreeWidget(eltern);
    l->setHeaderLabels({QStringLiteral("Konto"), titel});
    l->setRootIsDecorated(false);
    l->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    return l;
}

// Rebuilds the list and makes current the row whose account equals auswahl. The symbol index picks
// one of two icons, so k.Symbol must be 0 or 1.
void fuellen(QTreeWidget* l, const std::vector<tZRKonto>& konten, qint64 auswahl) {
    const QIcon symbole[] = {l->style()->standardIcon(QStyle::SP_FileIcon),
                             l->style()->standardIcon(QStyle::SP_MessageBoxWarning)};
    l->clear();
    for (const tZRKonto& k : konten) {
        auto* item = new QTreeWidgetItem(l, {QString::number(k.Konto), k.Bezeichnung});
        item->setIcon(0, symbole[k.Symbol]);
        item->setData(0, Qt::UserRole, k.Konto);
        if (k.Konto == auswahl)
            l->setCurrentItem(item);
    }
}

// The account types offered for both settlement accounts and partners: suppliers and supplier cost
// accounts.
constexpr unsigned Lieferantenkonten = Kontoauswahl::Lieferanten | Kontoauswahl::LieferantenKosten;

} // namespace

TfrmKooperationen::TfrmKooperationen(TDataModule1& dm_, QWidget* eltern)
    : QWidget(eltern), dm(dm_) {
    auto* layout = new QVBoxLayout(this);
    acZentralreguliererNeu = new QAction(QStringLiteral("Neuer Zentralregulierer"), this);
    acZentralreguliererEntfernen = new QAction(QStringLiteral("Zentralregulierer entfernen"), this);
    acKontoHinzufuegen = new QAction(QStringLiteral("Konto hinzufügen"), this);
    acKontoEntfernen = new QAction(QStringLiteral("Konto entfernen"), this);
    auto* leiste = new QHBoxLayout;
    for (QAction* a : {acZentralreguliererNeu, acZentralreguliererEntfernen, acKontoHinzufuegen,
                       acKontoEntfernen}) {
        auto* k = new QToolButton(this);
        k->setDefaultAction(a);
        leiste->addWidget(k);
    }
    leiste->addStretch();
    layout->addLayout(leiste);
    lvZentralregulierer = liste(this, QStringLiteral("Zentralregulierer"));
    lvPartner = liste(this, QStringLiteral("Bezeichnung"));
    layout->addWidget(lvZentralregulierer);
    layout->addWidget(new QLabel(QStringLiteral("zugehörige Waren- bzw. Kostenlieferanten"), this));
    layout->addWidget(lvPartner);

    Verbinden(lvZentralregulierer, &QTreeWidget::itemSelectionChanged, this,
              &TfrmKooperationen::KooperationsPartnerEintragen);
    Verbinden(lvPartner, &QTreeWidget::itemSelectionChanged, this,
              &TfrmKooperationen::aktionenAnpassen);
    Verbinden(acZentralreguliererNeu, &QAction::triggered, this,
              &TfrmKooperationen::zentralreguliererNeu);
    Verbinden(acZentralreguliererEntfernen, &QAction::triggered, this,
              &TfrmKooperationen::zentralreguliererEntfernen);
    Verbinden(acKontoHinzufuegen, &QAction::triggered, this, &TfrmKooperationen::kontoHinzufuegen);
    Verbinden(acKontoEntfernen, &QAction::triggered, this, &TfrmKooperationen::kontoEntfernen);
    aktionenAnpassen();
}

void TfrmKooperationen::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // Both lists are reloaded every time the page is shown.
    Benutzeraktion([this] { KooperationenEintragen(); });
}

qint64 TfrmKooperationen::gewaehlt(QTreeWidget* l) const {
    const QList<QTreeWidgetItem*> auswahl = l->selectedItems();
    // Returns the account of the single selected row. 0 means no row or several rows are selected.
    return auswahl.size() == 1 ? auswahl.first()->data(0, Qt::UserRole).toLongLong() : 0;
}

void TfrmKooperationen::KooperationenEintragen() {
    // Read before refilling, so the same settlement stays selected after the reload.
    const qint64 vorher = gewaehlt(lvZentralregulierer);
    {
        // Signals are blocked so refilling does not reload the partner list row by row. The
        // partners are filled once, below.
        const QSignalBlocker b(lvZentralregulierer);
        fuellen(lvZentralregulierer, ZentralreguliererListe(dm), vorher);
    }
    KooperationsPartnerEintragen();
}

void TfrmKooperationen::KooperationsPartnerEintragen() {
    const qint64 haupt = gewaehlt(lvZentralregulierer);
    const qint64 vorher = gewaehlt(lvPartner);
    {
        const QSignalBlocker b(lvPartner);
        // With no settlement selected, the partner list is only emptied.
        if (haupt == 0)
            lvPartner->clear();
        else
            fuellen(lvPartner, ZentralregulierungPartner(dm, haupt), vorher);
    }
    aktionenAnpassen();
}

void TfrmKooperationen::aktionenAnpassen() {
    const bool haupt = gewaehlt(lvZentralregulierer) != 0;
    acZentralreguliererEntfernen->setEnabled(haupt);
    acKontoHinzufuegen->setEnabled(haupt);
    // Removing a partner needs a selected settlement and exactly one selected partner.
    acKontoEntfernen->setEnabled(haupt && gewaehlt(lvPartner) != 0);
}

// A settlement forces direct debit on its accounts: read-only users change nothing here.
void TfrmKooperationen::zentralreguliererNeu() {
    if (!AenderungErlaubt())
        return;
    const auto konto = TformKontoauswahl::KontoWaehlen(dm, Lieferantenkonten, this);
    if (konto && ZentralreguliererNeu(dm, *konto)) {
        KooperationenEintragen();
        // After the reload the new settlement is selected. Its selection signal then fills the
        // partner list.
        for (int i = 0; i < lvZentralregulierer->topLevelItemCount(); ++i)
            if (lvZentralregulierer->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == *konto)
                lvZentralregulierer->setCurrentItem(lvZentralregulierer->topLevelItem(i));
    }
}

void TfrmKooperationen::zentralreguliererEntfernen() {
    const qint64 haupt = gewaehlt(lvZentralregulierer);
    // Does nothing without a selected settlement or without the write right.
    if (haupt == 0 || !AenderungErlaubt())
        return;
    if (ZentralreguliererEntfernen(dm, haupt))
        KooperationenEintragen();
}

void TfrmKooperationen::kontoHinzufuegen() {
    const qint64 haupt = gewaehlt(lvZentralregulierer);
    if (haupt == 0 || !AenderungErlaubt())
        return;
    const auto konto = TformKontoauswahl::KontoWaehlen(dm, Lieferantenkonten, this);
    // Only the partner list is reloaded; the settlement list stays as it is.
    if (konto && ZentralregulierungPartnerHinzufuegen(dm, haupt, *konto))
        KooperationsPartnerEintragen();
}

void TfrmKooperationen::kontoEntfernen() {
    const qint64 partner = gewaehlt(lvPartner);
    if (partner == 0 || !AenderungErlaubt())
        return;
    // Only the partner account is passed; the settlement it belongs to is not.
    if (ZentralregulierungPartnerEntfernen(dm, partner))
        KooperationsPartnerEintragen();
}
