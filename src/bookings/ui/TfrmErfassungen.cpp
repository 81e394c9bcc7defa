/*
 * Shows the list widget with a button bar above it and builds every action once, wiring the list's
 * context menu, double click, Enter and selection changes to handlers. Each handler reads the
 * list's current row or selection when it runs, checks it, then calls a dialog or a database
 * function. When a change succeeds, the handler refills the list through Aktualisieren and emits
 * Geaendert. kontextmenueAnpassen recomputes which actions are enabled from the current row; it
 * runs after every refill, on each selection change and before the menu opens. The constructor
 * creates the list first, then the actions, then the button bar and menu, because the later steps
 * use the earlier ones.
 */
#include "TfrmErfassungen.h"

#include "Benutzeraktion.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "ErfassungBearbeiten.h"
#include "Erfassungsverlauf.h"
#include "Konten.h"
#include "Kontostatistikfenster.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"
#include "TformErfassungLoeschen.h"
#include "TformErfassungsSpalten.h"
#include "TformErfassungsVerlauf.h"
#include "TformKonto.h"
#include "TformTextschluessel.h"
#include "TfrmErfassungsliste.h"
#include "TfrmErfassungssuche.h"
#include "TfrmSachkonten.h"
#include "ZVAusdruck.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Zero and negative numbers count as no account, so an empty counter account never enables the
// account dialogs.
bool Sachkonto(qint64 konto) {
    return konto > 0 && !IstPersonenkonto(konto);
}

// Only the two supplier kinds qualify; kontextmenueAnpassen uses this to allow "Konto bearbeiten".
bool Lieferantenkonto(qint64 konto) {
    const int art = KontoArtErmitteln(konto);
    return art == KontoArt::Lieferant || art == KontoArt::LieferantKosten;
}

} // namespace

TfrmErfassungen::TfrmErfassungen(TDataModule1& d, QWidget* eltern) : QWidget(eltern), dm(d) {
    setObjectName(QStringLiteral("TfrmErfassungen"));
    Liste = new TfrmErfassungsliste(dm, this);
    aktionenAnlegen();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(knopfleisteAufbauen());
    layout->addWidget(Liste, 1);
    kontextmenueAufbauen();
    // The list is still empty here, so no row is current and every row-dependent action starts
    // disabled.
    kontextmenueAnpassen();
}

void TfrmErfassungen::aktionenAnlegen() {
    // The action is a child of this widget and carries an object name, so it can be found by that
    // name.
    const auto aktion = [this](const char* name, const QString& text, auto ausfuehren) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        Verbinden(a, &QAction::triggered, this, ausfuehren);
        return a;
    };
    acErfassungBearbeiten =
        aktion("acErfassungBearbeiten", QStringLiteral("bearbeiten"), [this] { bearbeiten(); });
    acErfassungLoeschen =
        aktion("acErfassungLoeschen", QStringLiteral("löschen"), [this] { loeschen(); });
    acErfassungLoeschen->setToolTip(QStringLiteral("Löscht die Erfassung(en)"));
    acErfassungBemerkungLoeschen =
        aktion("acErfassungBemerkungLoeschen", QStringLiteral("Bemerkung löschen"),
               [this] { bemerkungLoeschen(); });
    acErfassungZVAusdruck =
        aktion("acErfassungZVAusdruck", QStringLiteral("ZV-Ausdruck"), [this] { zvAusdruck(); });
    acErfassungZVAusdruck->setToolTip(
        QStringLiteral("Zeigt den Bankensammler, den die Erfassung verbucht hat, zum Drucken"));
    acErfassungsverlauf =
        aktion("acErfassungsverlauf", QStringLiteral("Erfassungsverlauf"), [this] { verlauf(); });
    acErfassungsinfo =
        aktion("acErfassungsinfo", QStringLiteral("Erfassungsinfo"), [this] { info(); });
    acSpaltenVerwalten = aktion("acSpaltenVerwalten", QStringLiteral("Spalten verwalten"),
                                [this] { TformErfassungsSpalten::SpaltenVerwalten(*Liste, this); });
    acSucheBelegnummer = aktion("acSucheBelegnummer", QStringLiteral("Suche nach Belegnummer"),
                                [this] { sucheBelegnummer(); });
    // The object name differs from the member name. Without a current row the action does nothing.
    acTSBearbeiten =
        aktion("acTSBearbeitenListe", QStringLiteral("Textschlüssel bearbeiten"), [this] {
            if (const auto z = Liste->AktuelleZeile()) {
                TformTextschluessel dialog(dm, this);
                dialog.TexschluesselBearbeiten(z->TSName, false);
            }
        });
    // One helper serves both actions: the flag picks Konto or GKonto of the row that is current
    // when the action fires.
    const auto eigenschaften = [this](bool gegenkonto) {
        if (const auto z = Liste->AktuelleZeile()) {
            TformSachkonto dialog(dm, this);
            dialog.Anzeigen(gegenkonto ? z->GKonto : z->Konto);
        }
    };
    acKontoEigenschaften = aktion("acKontoEigenschaften", QStringLiteral("Eigenschaften (Konto)"),
                                  [eigenschaften] { eigenschaften(false); });
    acGKontoEigenschaften =
        aktion("acGKontoEigenschaften", QStringLiteral("Eigenschaften (Gegenkonto)"),
               [eigenschaften] { eigenschaften(true); });
    const auto kontoBearbeiten = [this](bool gegenkonto) {
        if (const auto z = Liste->AktuelleZeile()) {
            const qint64 konto = gegenkonto ? z->GKonto : z->Konto;
            TformKonto dialog(dm, this);
            // The list is refilled only when the dialog reports a change.
            if (dialog.KontoBearbeiten(KontoArtErmitteln(konto), konto))
                Aktualisieren();
        }
    };
    acKontoBearbeiten = aktion("acKontoBearbeitenListe", QStringLiteral("Konto bearbeiten (Konto)"),
                               [kontoBearbeiten] { kontoBearbeiten(false); });
    acGKontoBearbeiten =
        aktion("acGKontoBearbeitenListe", QStringLiteral("Konto bearbeiten (Gegenkonto)"),
               [kontoBearbeiten] { kontoBearbeiten(true); });
    const auto statistik = [this](bool gegenkonto) {
        const auto z = Liste->AktuelleZeile();
        // The provider is looked up again when the action fires; if no provider is registered,
        // nothing happens.
        if (z && KontostatistikAnbieter::aktuell())
            KontostatistikAnbieter::aktuell()(dm, gegenkonto ? z->GKonto : z->Konto, this);
    };
    acKontostatistikKonto =
        aktion("acKontostatistikKonto", QStringLiteral("Konto"), [statistik] { statistik(false); });
    acKontostatistikGKonto = aktion("acKontostatistikGKonto", QStringLiteral("Gegenkonto"),
                                    [statistik] { statistik(true); });
}

QLayout* TfrmErfassungen::knopfleisteAufbauen() {
    auto* knoepfe = new QHBoxLayout;
    btnAufteilungen = new QPushButton(QStringLiteral("Aufteilungen anzeigen"), this);
    btnAufteilungen->setObjectName(QStringLiteral("btnAufteilungen"));
    btnAufteilungen->setCheckable(true);
    btnAufteilungen->setFocusPolicy(Qt::NoFocus);
    knoepfe->addWidget(btnAufteilungen);
    // The button toggles the split rows in the list, and its caption follows the new state.
    Verbinden(btnAufteilungen, &QPushButton::toggled, this, [this](bool an) {
        Liste->AufteilungsErfassungenAnzeigen(an);
        btnAufteilungen->setText(an ? QStringLiteral("Aufteilungen ausblenden")
                                    : QStringLiteral("Aufteilungen anzeigen"));
    });
    // These buttons reuse the actions, so the enabled and visible state set on the actions shows
    // on the buttons too.
    for (QAction* a : {acErfassungBearbeiten, acErfassungLoeschen}) {
        auto* knopf = new QToolButton(this);
        knopf->setDefaultAction(a);
        knopf->setFocusPolicy(Qt::NoFocus);
        knoepfe->addWidget(knopf);
    }
    btnVerschieben = new QToolButton(this);
    btnVerschieben->setObjectName(QStringLiteral("btnVerschieben"));
    btnVerschieben->setText(QStringLiteral("in anderen Monat verschieben"));
    btnVerschieben->setFocusPolicy(Qt::NoFocus);
    // The menu is not attached to the button; monateAnbieten fills it again on each click.
    pmMonate = new QMenu(btnVerschieben);
    pmMonate->setObjectName(QStringLiteral("pmMonate"));
    Verbinden(btnVerschieben, &QToolButton::clicked, this, &TfrmErfassungen::monateAnbieten);
    knoepfe->addWidget(btnVerschieben);
    knoepfe->addStretch(1);
    return knoepfe;
}

void TfrmErfassungen::kontextmenueAufbauen() {
    pmErfassungsliste = new QMenu(this);
    pmErfassungsliste->setObjectName(QStringLiteral("pmErfassungsliste"));
    pmErfassungsliste->addAction(acSpaltenVerwalten);
    pmErfassungsliste->addAction(acErfassungLoeschen);
    pmErfassungsliste->addAction(acErfassungBearbeiten);
    pmErfassungsliste->addAction(acErfassungBemerkungLoeschen);
    pmErfassungsliste->addAction(acErfassungZVAusdruck);
    QMenu* stammdaten = pmErfassungsliste->addMenu(QStringLiteral("Stammdaten"));
    for (QAction* a : {acTSBearbeiten, acKontoEigenschaften, acGKontoEigenschaften,
                       acKontoBearbeiten, acGKontoBearbeiten})
        stammdaten->addAction(a);
    QMenu* statistik = pmErfassungsliste->addMenu(QStringLiteral("Kontenstatistik"));
    statistik->addAction(acKontostatistikKonto);
    statistik->addAction(acKontostatistikGKonto);
    pmErfassungsliste->addMenu(QStringLiteral("Suche"))->addAction(acSucheBelegnummer);
    pmErfassungsliste->addAction(acErfassungsverlauf);
    pmErfassungsliste->addAction(acErfassungsinfo);
    // Enabled states are recomputed just before the menu opens, so they match the row under the
    // cursor at that moment.
    Verbinden(pmErfassungsliste, &QMenu::aboutToShow, this, &TfrmErfassungen::kontextmenueAnpassen);
    Liste->Raster->setContextMenuPolicy(Qt::CustomContextMenu);
    Verbinden(Liste->Raster, &QWidget::customContextMenuRequested, this,
              [this](const QPoint& p) { pmErfassungsliste->popup(Liste->Raster->mapToGlobal(p)); });
    // A double click or Enter goes through bearbeiten, so the closed-month and paid-invoice checks
    // also apply there.
    Verbinden(Liste, &TfrmErfassungsliste::ErfassungGewaehlt, this, [this] { bearbeiten(); });
    Verbinden(Liste, &TfrmErfassungsliste::VerlaufGewuenscht, this, [this](qint64 id) {
        TformErfassungsVerlauf::ErfassungsVerlaufOeffnen(dm, id, this);
    });
    Verbinden(Liste, &TfrmErfassungsliste::AuswahlGeaendert, this,
              &TfrmErfassungen::kontextmenueAnpassen);
}

void TfrmErfassungen::BereichAnzeigen(int id) {
    bereichId = id;
    Aktualisieren();
}

void TfrmErfassungen::Aktualisieren() {
    const tSitzung& s = Sitzung();
    // Lists the session's working month, newest bookings first.
    Liste->ErfassungenEintragenBereich(Erfassungstabelle::Erfassungen, bereichId,
                                       Erfassungssortierung::ErstelltAmAbsteigend, s.Jahr, s.Monat);
    kontextmenueAnpassen();
}

// Visibility is set here and enabled state in kontextmenueAnpassen; the two are independent.
// Example: an open month with bereichId -1 shows edit and remark deletion but hides delete.
void TfrmErfassungen::MonatsabschlussAnpassen(bool abgeschlossen) {
    for (QAction* a : {acErfassungLoeschen, acErfassungBearbeiten, acErfassungBemerkungLoeschen})
        a->setVisible(!abgeschlossen && (a != acErfassungLoeschen || bereichId != -1));
    btnVerschieben->setVisible(!abgeschlossen);
}

void TfrmErfassungen::kontextmenueAnpassen() {
    // Commands that act on one booking need a main booking. The printout only needs a current row
    // whose booking has a collective, which is looked up in the database on every call.
    const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile();
    const bool haupt = z && z->Hauptbuchung;
    for (QAction* a : {acErfassungLoeschen, acErfassungBearbeiten, acErfassungBemerkungLoeschen,
                       acErfassungsverlauf, acErfassungsinfo, acSucheBelegnummer})
        a->setEnabled(haupt);
    acErfassungZVAusdruck->setEnabled(
        z && ZVAusdruckSammler(dm.ADOConnection_Daten, z->BuchungsID) >= 0);
    acTSBearbeiten->setEnabled(z && !z->TSName.isEmpty());
    acKontoEigenschaften->setEnabled(z && Sachkonto(z->Konto));
    acGKontoEigenschaften->setEnabled(z && Sachkonto(z->GKonto));
    acKontoBearbeiten->setEnabled(z && Lieferantenkonto(z->Konto));
    acGKontoBearbeiten->setEnabled(z && Lieferantenkonto(z->GKonto));
    const bool statistik = bool(KontostatistikAnbieter::aktuell());
    // The statistics actions need both a registered provider and a positive account number on that
    // side.
    acKontostatistikKonto->setEnabled(statistik && z && z->Konto > 0);
    acKontostatistikGKonto->setEnabled(statistik && z && z->GKonto > 0);
}

void TfrmErfassungen::bearbeiten() {
    const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile();
    // The checks run in order: a main booking, an open month, then, for area kinds 3 and above,
    // the paid-invoice test. Only when all pass is the ID emitted; this widget does not open the
    // mask itself.
    if (!z || !z->Hauptbuchung)
        return;
    const tSitzung& s = Sitzung();
    if (MonatAbgeschlossen(dm.ADOConnection_Daten, s.Monat, s.Jahr)) {
        Benutzer().fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\rSie können "
                                         "daher keine Erfassungen in diesem Monat bearbeiten.")
                              .arg(s.Monat)
                              .arg(s.Jahr));
        return;
    }
    if (z->Bereichsart >= 3 && RechnungBezahlt(dm.ADOConnection_Daten, z->BuchungsID, true))
        return;
    Q_EMIT Bearbeiten(z->BuchungsID);
}

void TfrmErfassungen::loeschen() {
    std::vector<qint64> ids;
    // Auswahl returns only top-level main bookings, in row order. An empty selection stops here
    // before any dialog opens.
    for (const tErfassungsZeile& z : Liste->Auswahl())
        ids.push_back(z.BuchungsID);
    if (ids.empty())
        return;
    // Confirmation happens inside the dialog; the list is refilled and Geaendert emitted only when
    // it returns true.
    if (TformErfassungLoeschen::ExecuteListe(dm, Liste->Tabelle(), ids, this)) {
        Aktualisieren();
        Q_EMIT Geaendert();
    }
}

void TfrmErfassungen::bemerkungLoeschen() {
    const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile();
    // The list is refilled only when the database function reports that the remark was deleted.
    if (z && z->Hauptbuchung && BemerkungLoeschen(dm, z->BuchungsID))
        Aktualisieren();
}

// Prints in a closed month too: printing changes nothing.
void TfrmErfassungen::zvAusdruck() {
    // AktuelleZeile already moves from a split row to its booking, so the printout also works from
    // a split row.
    const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile();
    if (!z)
        return;
    if (std::optional<tBericht> b = ZVAusdruckDrucken(dm, z->BuchungsID))
        TformBerichtsvorschau(std::move(*b), this).exec();
}

void TfrmErfassungen::verlauf() {
    if (const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile(); z && z->Hauptbuchung)
        TformErfassungsVerlauf::ErfassungsVerlaufOeffnen(dm, z->BuchungsID, this);
}

void TfrmErfassungen::info() {
    if (const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile())
        Benutzer().information(ErfassungsInfoText(*z));
}

void TfrmErfassungen::sucheBelegnummer() {
    if (const std::optional<tErfassungsZeile> z = Liste->AktuelleZeile())
        TfrmErfassungssuche::ErfassungssucheFenster(
            dm, TfrmErfassungssuche::BelegnummerSuche(z->Belegnummer), this);
}

void TfrmErfassungen::monateAnbieten() {
    // clear() deletes the entries the menu owns, so connections from earlier clicks do not pile
    // up.
    pmMonate->clear();
    const std::vector<std::pair<int, int>> monate = VerschiebeMonate(dm, bereichId);
    if (monate.empty()) {
        Benutzer().information(KeineVerschiebeMonate);
        return;
    }
    // Each entry shows the month as two digits, for example month 3 as "03" followed by a slash
    // and the year. The init-captures copy the structured bindings, which a lambda cannot capture
    // directly in C++17.
    for (const auto& [monat, jahr] : monate)
        Verbinden(pmMonate->addAction(
                      QStringLiteral("%1/%2").arg(monat, 2, 10, QLatin1Char('0')).arg(jahr)),
                  &QAction::triggered, this, [this, m = monat, j = jahr] { verschieben(m, j); });
    // The menu opens just below the button's bottom edge.
    pmMonate->popup(btnVerschieben->mapToGlobal(QPoint(0, btnVerschieben->height())));
}

void TfrmErfassungen::verschieben(int monat, int jahr) {
    // The selection is read when the month is picked, not when the menu was built. Confirmation
    // and moving must both succeed before the list is refilled and Geaendert is emitted.
    std::vector<qint64> ids;
    for (const tErfassungsZeile& z : Liste->Auswahl())
        ids.push_back(z.BuchungsID);
    if (VerschiebenBestaetigen(dm, ids, monat, jahr) &&
        ErfassungenVerschieben(dm, ids, monat, jahr)) {
        Aktualisieren();
        Q_EMIT Geaendert();
    }
}
