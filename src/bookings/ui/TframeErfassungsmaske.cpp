/*
 * Builds the booking page: balances and the month buttons at the top, a row of line edits for the
 * mask's columns, a tab widget with the info, payment, split, repeat and recurring pages, and a
 * side stack with the text-key and tax lists. The mask holds all data and rules; this widget
 * forwards keys and clicks to it, then calls anzeigen to redraw every part under the anzeigeLaeuft
 * flag shared with the child pages. BereichOeffnen resets tabs, import and recurring state for an
 * area. In the recurring area, a posting run works through poolLauf one occurrence at a time via
 * naechstesVorkommen.
 */
#include "TframeErfassungsmaske.h"

#include "Benutzeraktion.h"
#include "Benutzereinstellungen.h"
#include "Benutzerrechte.h"
#include "Bereichsdruck.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datum.h"
#include "Firmendaten.h"
#include "ImportPoolReiter.h"
#include "Konten.h"
#include "Optionen.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sitzung.h"
#include "TformBemerkung.h"
#include "TformBerichtsvorschau.h"
#include "TformKonto.h"
#include "TformKontoauswahl.h"
#include "TformTextschluessel.h"
#include "TframeArbeitsmonat.h"
#include "TframeAufteilung.h"
#include "TframeWiederholungen.h"
#include "TframeZVDaten.h"
#include "TfrmErfassungen.h"
#include "TfrmWiederkListe.h"
#include "Uhr.h"
#include "WiederkehrendeErfassungen.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The person account the create button makes in an area of this kind, and its caption.
std::optional<std::pair<int, QString>> anlageDerArt(int bereichsart) {
    // For other area kinds there is no account kind, and the button then stands for creating a
    // text key (see BereichOeffnen and indivAnlage).
    switch (bereichsart) {
    case Bereichsart::Wareneingang:
        return std::pair{KontoArt::Lieferant, QStringLiteral("Lieferant anlegen")};
    case Bereichsart::Rechnungsausgang:
        return std::pair{KontoArt::Kunde, QStringLiteral("Kunden anlegen")};
    case Bereichsart::Kosten:
        return std::pair{KontoArt::LieferantKosten, QStringLiteral("Lieferant (Kosten) anlegen")};
    default:
        return std::nullopt;
    }
}

} // namespace

TframeErfassungsmaske::TframeErfassungsmaske(TDataModule1& d, QWidget* eltern)
    : QWidget(eltern), Maske(d), dm(d) {
    setObjectName(QStringLiteral("TframeErfassungsmaske"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopfAufbauen());
    buchungsZeileAufbauen(layout);
    auto* teiler = new QSplitter(this);
    pcErfassung = new QTabWidget(teiler);
    pcErfassung->addTab(infoAufbauen(), QStringLiteral("Info"));
    // Pages are created without a parent; addTab reparents them into the tab widget.
    tabZVDaten = new TframeZVDaten(Maske, anzeigeLaeuft);
    pcErfassung->addTab(tabZVDaten, QStringLiteral("ZV-Daten"));
    // Typing a bill number clears the shown error at once, without waiting for a redraw.
    Verbinden(tabZVDaten->edRechNr, &QLineEdit::textEdited, BuchungFehlerLabel, &QLabel::clear);
    Verbinden(tabZVDaten, &TframeZVDaten::ZurueckZurZeile, this, [this] {
        // Leaving the payment page backwards puts the cursor into the number column of the booking
        // line.
        Maske.CursorSetzen(Spalte::Nummer);
        anzeigen();
    });
    Verbinden(tabZVDaten, &TframeZVDaten::ZusatztextErschienen, this,
              [this] { pcErfassung->setCurrentWidget(tabZVDaten); });
    tabAufteilung = new TframeAufteilung(dm, Maske, anzeigeLaeuft);
    pcErfassung->addTab(tabAufteilung, QStringLiteral("Aufteilung"));
    Verbinden(tabAufteilung, &TframeAufteilung::ZelleGeaendert, this, [this] {
        tsListeAnzeigen();
        BuchungFehlerLabel->setText(Maske.Fehler);
    });
    // Only anzeigen makes the repeat page's tab visible, and only while repeating is active.
    Wiederholungen = new TframeWiederholungen(Maske, pcErfassung);
    pcErfassung->addTab(Wiederholungen, QStringLiteral("Wiederholungen"));
    // Both recurring lists are visible only in the recurring area; wiederkAnpassen switches their
    // tabs.
    WiederkPool = new TfrmWiederkListe(dm, Erfassungstabelle::DauerPool, pcErfassung);
    pcErfassung->addTab(WiederkPool, QStringLiteral("Wiederk. Erfassungen (Pool)"));
    WiederkVorgaben = new TfrmWiederkListe(dm, Erfassungstabelle::Dauer, pcErfassung);
    pcErfassung->addTab(WiederkVorgaben, QStringLiteral("Wiederk. Erfassungen (Vorgabe)"));
    Verbinden(WiederkPool, &TfrmWiederkListe::Verbuchen, this,
              [this](const std::vector<qint64>& ids) {
                  // The chosen occurrences are queued and loaded one after another; each save in
                  // pool mode takes the next one from the queue.
                  poolLauf.assign(ids.begin(), ids.end());
                  naechstesVorkommen();
              });
    Verbinden(WiederkVorgaben, &TfrmWiederkListe::Bearbeiten, this, [this](qint64 id) {
        Maske.VorlageLaden(id);
        anzeigen();
    });
    // In the pseudo area the two lists decide what the line makes; the other tabs keep it.
    Verbinden(pcErfassung, &QTabWidget::currentChanged, this, [this] {
        // Outside the recurring area, tab changes never change the mask's mode.
        if (!wiederkBereich)
            return;
        if (pcErfassung->currentWidget() == WiederkVorgaben)
            vorgabeReiter(true);
        else if (pcErfassung->currentWidget() == WiederkPool)
            vorgabeReiter(false);
    });
    teiler->addWidget(zusatzListenAufbauen());
    layout->addWidget(teiler, 1);
    aktionenAnlegen();
    // The toolbar is inserted at index 1, between the header and the booking line. It is built
    // last because it lists the actions that aktionenAnlegen creates.
    layout->insertWidget(1, werkzeugleisteAufbauen());
}

QLayout* TframeErfassungsmaske::kopfAufbauen() {
    auto* kopf = new QHBoxLayout;
    kopf->addStretch(1);
    auto* saldoPanel = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        // Three balance labels, which SaldenAnzeige fills or clears.
        Saldo[i] = new QLabel(this);
        Saldo[i]->setObjectName(QStringLiteral("Saldo%1").arg(i));
        saldoPanel->addWidget(Saldo[i], i, 0);
    }
    kopf->addLayout(saldoPanel);
    Arbeitsmonat = new TframeArbeitsmonat(dm, Maske, this);
    kopf->addWidget(Arbeitsmonat);
    Verbinden(Arbeitsmonat, &TframeArbeitsmonat::Gewechselt, this,
              &TframeErfassungsmaske::monatGewechselt);
    return kopf;
}

void TframeErfassungsmaske::buchungsZeileAufbauen(QVBoxLayout* layout) {
    BuchungsZeile = new QWidget(this);
    auto* zeile = new QGridLayout(BuchungsZeile);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setHorizontalSpacing(1);
    // Each mask column gets a header label in grid row 0 and an edit in row 1; the indices of
    // Kopf, Zelle and grundbreite match the mask's column numbers.
    for (int c = 0; c < Spalte::Anzahl; ++c) {
        const tSpaltenDaten& s = BuchungsZeilenDaten(c);
        Kopf[c] = new QLabel(s.Bezeichnung, BuchungsZeile);
        zeile->addWidget(Kopf[c], 0, c);
        Zelle[c] = new QLineEdit(BuchungsZeile);
        Zelle[c]->setObjectName(QStringLiteral("Spalte%1").arg(c));
        Zelle[c]->setAlignment(s.Rechts ? Qt::AlignRight : Qt::AlignLeft);
        // The amount fits the largest allowed one, the key column keys of a dozen characters.
        const QFontMetrics fm = Zelle[c]->fontMetrics();
        const int inhalt =
            c == Spalte::Betrag
                ? fm.horizontalAdvance(BetragText(Betrag::ausCent(-GroessterBetragCent)))
            : c == Spalte::TS ? fm.averageCharWidth() * 12
                              : 0;
        // The base width is the larger of the configured width and the content width, plus 10. The
        // text column keeps no fixed width and takes the stretch set below.
        grundbreite[c] = std::max(s.Breite, inhalt) + 10;
        if (c != Spalte::Text)
            Zelle[c]->setFixedWidth(grundbreite[c]);
        // Keys and focus events of every cell go through eventFilter to zeilenTaste.
        Zelle[c]->installEventFilter(this);
        zeile->addWidget(Zelle[c], 1, c);
        // textEdited fires only for user input, not for setText in anzeigen, so the mask is
        // updated only by real typing.
        Verbinden(Zelle[c], &QLineEdit::textEdited, this, [this, c](const QString& text) {
            Maske.ZelleSetzen(c, text);
            feldbreitenAnpassen();
            if (c == Spalte::TS) {
                // Typing in the key column selects the matching text key as the user types.
                Maske.TSAuswaehlen(text);
                tsListeAnzeigen();
            }
            // When splitting is on, a changed total is run through the split lines again and the
            // split page is redrawn.
            if (c == Spalte::Betrag && Maske.Z.AufteilungAktiv) {
                Maske.AufteilungDurchRechnen();
                tabAufteilung->anzeigen();
            }
            if (c == Spalte::Betrag)
                tabZVDaten->anzeigen();
        });
    }
    zeile->setColumnStretch(Spalte::Text, 1);
    layout->addWidget(BuchungsZeile);
    BuchungFehlerLabel = new QLabel(this);
    BuchungFehlerLabel->setObjectName(QStringLiteral("BuchungFehlerLabel"));
    BuchungFehlerLabel->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(BuchungFehlerLabel);
    AbschlussHinweis = new QLabel(this);
    AbschlussHinweis->setObjectName(QStringLiteral("AbschlussHinweis"));
    AbschlussHinweis->setWordWrap(true);
    // Only monatsabschlussAnpassen shows the hint, and only for a closed month.
    AbschlussHinweis->hide();
    layout->addWidget(AbschlussHinweis);
}

QWidget* TframeErfassungsmaske::infoAufbauen() {
    tabInfo = new QWidget;
    auto* info = new QVBoxLayout(tabInfo);
    DockTabSet1 = new QTabBar(tabInfo);
    DockTabSet1->setObjectName(QStringLiteral("DockTabSet1"));
    DockTabSet1->setFocusPolicy(Qt::NoFocus);
    DockTabSet1->setExpanding(false);
    DockTabSet1->addTab(QStringLiteral("Erfassungen"));
    DockTabSet1->addTab(QStringLiteral("Import-Pool"));
    info->addWidget(DockTabSet1);
    InfoSeiten = new QStackedWidget(tabInfo);
    Erfassungen = new TfrmErfassungen(dm, InfoSeiten);
    InfoSeiten->addWidget(Erfassungen);
    // The import page is added only if a provider is present; importReiterAnpassen and
    // importReiterWaehlen test ImportPool before offering it.
    if (const auto& anbieter = ImportPoolAnbieter::aktuell()) {
        ImportPool = anbieter(dm, *this);
        InfoSeiten->addWidget(ImportPool);
    }
    // The tab bar stays hidden until importReiterAnpassen finds import enabled for an opened area.
    DockTabSet1->setVisible(false);
    info->addWidget(InfoSeiten);
    Verbinden(DockTabSet1, &QTabBar::currentChanged, this,
              &TframeErfassungsmaske::importReiterWaehlen);
    Verbinden(Erfassungen, &TfrmErfassungen::Bearbeiten, this, [this](qint64 buchungsId) {
        Maske.BuchungLaden(Erfassungstabelle::Erfassungen, buchungsId);
        anzeigen();
    });
    Verbinden(Erfassungen, &TfrmErfassungen::Geaendert, this, [this] {
        // After the list changed an entry, the line is emptied so it no longer shows that entry as
        // it was before.
        Maske.BuchungsmaskeLeeren(true, true, true);
        anzeigen();
    });
    return tabInfo;
}

// The text-key and tax lists beside the mask; the one the cursor needs is in front.
QWidget* TframeErfassungsmaske::zusatzListenAufbauen() {
    paErfassungZusatz = new QStackedWidget;
    TSListe = new QTableWidget(0, 2, paErfassungZusatz);
    TSListe->setObjectName(QStringLiteral("TSListe"));
    TSListe->setHorizontalHeaderLabels({QStringLiteral("TS"), QStringLiteral("Bezeichnung")});
    TSListe->horizontalHeader()->setStretchLastSection(true);
    TSListe->verticalHeader()->hide();
    TSListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TSListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    TSListe->setSelectionMode(QAbstractItemView::SingleSelection);
    TSListe->setFocusPolicy(Qt::NoFocus);
    Verbinden(TSListe, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) {
        // A key is taken only if the mask accepts it. The cursor then moves to the amount through
        // gehe, which first hands the current cell to the mask.
        if (Maske.TSUebernehmen(zeile))
            gehe(Spalte::Betrag);
    });
    paErfassungZusatz->addWidget(TSListe);
    SteuerListe = new QTableWidget(0, 2, paErfassungZusatz);
    SteuerListe->setObjectName(QStringLiteral("SteuerListe"));
    SteuerListe->setHorizontalHeaderLabels(
        {QStringLiteral("Steuer"), QStringLiteral("Bezeichnung")});
    SteuerListe->horizontalHeader()->setStretchLastSection(true);
    SteuerListe->verticalHeader()->hide();
    SteuerListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SteuerListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    SteuerListe->setFocusPolicy(Qt::NoFocus);
    // A double click takes the key into the tax cell the cursor stands in.
    Verbinden(SteuerListe, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) {
        if (Maske.SteuerUebernehmen(zeile))
            anzeigen();
    });
    paErfassungZusatz->addWidget(SteuerListe);
    return paErfassungZusatz;
}

void TframeErfassungsmaske::aktionenAnlegen() {
    // Each shortcut works only while focus is in this page or its children, and the icon text
    // carries the key, for example "F9 - speichern".
    const auto aktion = [this](QAction*& a, const QString& name, const QString& text, Qt::Key taste,
                               auto ausfuehren) {
        a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(taste);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setIconText(QKeySequence(taste).toString() + QStringLiteral(" - ") + text);
        Verbinden(a, &QAction::triggered, this, ausfuehren);
        addAction(a);
    };
    aktion(acErfassungLeeren, QStringLiteral("acErfassungLeeren"), QStringLiteral("verwerfen"),
           Qt::Key_F2, [this] {
               // In the template tab, discarding starts a fresh template instead of emptying the
               // line.
               if (Maske.Z.Reiter == Erfassungsreiter::WiederkVorgabe) {
                   Maske.VorgabeBeginnen();
                   anzeigen();
                   return;
               }
               // Discarding an occurrence ends the posting run; it stays in the pool.
               if (wiederkBereich) {
                   BereichOeffnen(BereichWiederkErfassungen);
                   return;
               }
               Maske.BuchungsmaskeLeeren(true, true, true);
               anzeigen();
               // After an import line is discarded, listeners are told that it was dropped.
               if (Maske.Z.Reiter == Erfassungsreiter::ImportPool)
                   Q_EMIT ImportZeileVerworfen();
           });
    acErfassungLeeren->setToolTip(QStringLiteral("Leert die Erfassungsmaske"));
    aktion(acErfassungKlaeren, QStringLiteral("acErfassungKlaeren"), QStringLiteral("klären"),
           Qt::Key_F3, [this] {
               Maske.KlaerenUmschalten();
               anzeigen();
           });
    acErfassungKlaeren->setCheckable(true);
    acErfassungKlaeren->setToolTip(QStringLiteral("Schaltet die Erfassung auf unklar/geklärt"));
    aktion(acErfassungBemerkung, QStringLiteral("acErfassungBemerkung"),
           QStringLiteral("Bemerkungen"), Qt::Key_F4, [this] { bemerkung(); });
    acErfassungBemerkung->setToolTip(QStringLiteral("Fügt der Erfassung eine Bemerkung hinzu"));
    aktion(acErfassungAufteilen, QStringLiteral("acErfassungAufteilen"),
           QStringLiteral("aufteilen und zurück"), Qt::Key_F5, [this] {
               // The cell under the cursor goes to the mask first, so the split starts from the
               // text the cell shows now.
               Maske.ZelleSetzen(Maske.Cursor, Zelle[Maske.Cursor]->text());
               Maske.AufteilenPerTaste();
               if (Maske.SplitlisteHatFokus)
                   pcErfassung->setCurrentWidget(tabAufteilung);
               anzeigen();
           });
    aktion(acTSAnlegen, QStringLiteral("acTSAnlegen"), QStringLiteral("Textschlüssel anlegen"),
           Qt::Key_F6, [this] {
               TformTextschluessel dialog(dm, this);
               // A new text key is prefilled with the line's text and counter account; on success
               // the mask reloads its key list.
               if (dialog.NeuerTexschluessel(QString(), Maske.Z.Spalten[Spalte::Text],
                                             Maske.Z.Spalten[Spalte::GKonto].toLongLong()))
                   Maske.TextschluesselLaden();
               anzeigen();
           });
    acTSAnlegen->setToolTip(QStringLiteral("Legt einen neuen Textschlüssel an"));
    acIndivAnlage = new QAction(this);
    acIndivAnlage->setObjectName(QStringLiteral("acIndivAnlage"));
    Verbinden(acIndivAnlage, &QAction::triggered, this, [this] { indivAnlage(); });
    aktion(acErfassungWiederholen, QStringLiteral("acErfassungWiederholen"),
           QStringLiteral("Erfassung wiederholen"), Qt::Key_F8, [this] {
               // When WiederholenUmschalten refuses, nothing changes and no redraw happens.
               if (!Maske.WiederholenUmschalten())
                   return;
               if (Maske.Z.WiederholungenAktiv)
                   pcErfassung->setCurrentWidget(Wiederholungen);
               anzeigen();
           });
    acErfassungWiederholen->setToolTip(
        QStringLiteral("Speichert die Erfassung zusätzlich als wiederkehrende Erfassung"));
    aktion(acErfassungSpeichern, QStringLiteral("acErfassungSpeichern"),
           QStringLiteral("speichern"), Qt::Key_F9, [this] { speichern(); });
    acErfassungSpeichern->setToolTip(QStringLiteral("Speichert die Erfassung"));
    aktion(acKontoBearbeiten, QStringLiteral("acKontoBearbeiten"),
           QStringLiteral("Konto bearbeiten"), Qt::Key_F10, [this] {
               // Only a person account in the counter-account column can be edited; any other
               // number is ignored.
               const qint64 g = Maske.Z.Spalten[Spalte::GKonto].trimmed().toLongLong();
               if (!IstPersonenkonto(g))
                   return;
               TformKonto dialog(dm, this);
               if (!dialog.KontoBearbeiten(KontoArtErmitteln(g), g))
                   return;
               // When the payment group is visible, the user is asked before the line's payment
               // data are overwritten; without that group the data are taken over without asking.
               if (!Maske.ZVGruppeSichtbar ||
                   Benutzer().frage(Meldungsart::Bestaetigung,
                                    QStringLiteral("Möchten Sie die Änderungen der "
                                                   "Zahlungsstammdaten in die aktueller Erfassung "
                                                   "übernehmen?"),
                                    Knoepfe::JaNein) == Antwort::Ja)
                   Maske.ZVDatenEintragen(QString::number(g));
               anzeigen();
           });
    // The payment page's button only triggers this action, so both run the same code.
    Verbinden(tabZVDaten->btnKontoBearbeiten, &QPushButton::clicked, acKontoBearbeiten,
              &QAction::trigger);
    acOptionenAufteilungSwitch = new QAction(QStringLiteral("Aufteilung an/aus"), this);
    acOptionenAufteilungSwitch->setObjectName(QStringLiteral("acOptionenAufteilungSwitch"));
    acOptionenAufteilungSwitch->setToolTip(
        QStringLiteral("Zeigt die Aufteilungen in der Erfassungsliste als eigene Zeilen oder "
                       "blendet sie aus"));
    Verbinden(acOptionenAufteilungSwitch, &QAction::triggered, this, [this] {
        // The options are written to storage first, then to the session, and the entry list is
        // then redrawn with or without split rows.
        tOptionen o = Sitzung().Optionen;
        o.AufteilungInBuchungsListeAnzeigen = !o.AufteilungInBuchungsListeAnzeigen;
        OptionenSpeichern(dm, o);
        Sitzung().Optionen = o;
        Erfassungen->Aktualisieren();
    });
    // Prints in a closed month too: printing changes nothing.
    acBereichDrucken = new QAction(QStringLiteral("Bereich drucken"), this);
    acBereichDrucken->setObjectName(QStringLiteral("acBereichDrucken"));
    acBereichDrucken->setToolTip(QStringLiteral(
        "Zeigt die Erfassungen des Bereichs im Arbeitsmonat als Kassenbuch, Bankbuch oder "
        "Journal zum Drucken"));
    Verbinden(acBereichDrucken, &QAction::triggered, this, [this] {
        const int bereich = Maske.Bereich().BereichID;
        // With no area open (an id of 0 or below), nothing is printed.
        if (bereich <= 0)
            return;
        // The range covers the whole working month, from its first day to the day before the next
        // month's first: 1 to 28 in the February of a common year.
        const QDate von(Sitzung().Jahr, Sitzung().Monat, 1);
        std::optional<tBericht> b = BereichDruckVorbereiten(
            dm, {bereich, von, von.addMonths(1).addDays(-1), Erfassungssortierung::Belegdatum});
        if (b)
            TformBerichtsvorschau(std::move(*b), this).exec();
    });
    aktion(acTSBearbeiten, QStringLiteral("acTSBearbeiten"),
           QStringLiteral("Textschlüssel bearbeiten"), Qt::Key_F11, [this] {
               TformTextschluessel dialog(dm, this);
               if (dialog.TexschluesselBearbeiten(Maske.Z.Spalten[Spalte::TS], false))
                   Maske.TextschluesselLaden();
               anzeigen();
           });
}

QToolBar* TframeErfassungsmaske::werkzeugleisteAufbauen() {
    paMenueErfassungsmaske = new QToolBar(this);
    paMenueErfassungsmaske->setObjectName(QStringLiteral("paMenueErfassungsmaske"));
    paMenueErfassungsmaske->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a :
         {acErfassungLeeren, acErfassungSpeichern, acErfassungAufteilen, acErfassungKlaeren,
          acErfassungBemerkung, acIndivAnlage, acErfassungWiederholen})
        paMenueErfassungsmaske->addAction(a);
    // Toolbar buttons take no focus, so a click on them leaves the cursor in the booking line.
    for (QWidget* knopf : paMenueErfassungsmaske->findChildren<QToolButton*>())
        knopf->setFocusPolicy(Qt::NoFocus);
    auto* abstand = new QWidget(paMenueErfassungsmaske);
    abstand->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    paMenueErfassungsmaske->addWidget(abstand);
    btnTSAnzeigenSwitch = new QPushButton(paMenueErfassungsmaske);
    btnTSAnzeigenSwitch->setObjectName(QStringLiteral("btnTSAnzeigenSwitch"));
    btnTSAnzeigenSwitch->setFocusPolicy(Qt::NoFocus);
    paMenueErfassungsmaske->addWidget(btnTSAnzeigenSwitch);
    Verbinden(btnTSAnzeigenSwitch, &QPushButton::clicked, this, [this] {
        // The list's current visibility decides the new state. It is stored per user as a hide
        // flag, hence the negation.
        const bool anzeigen = paErfassungZusatz->isHidden();
        tsListeUmschalten(anzeigen);
        TextschluesselAusblendenSchreiben(dm.ADOConnection_Bereich, Sitzung().BenutzerID,
                                          !anzeigen);
    });
    // The start state comes from the stored per-user hide flag.
    tsListeUmschalten(
        !TextschluesselAusblendenLesen(dm.ADOConnection_Bereich, Sitzung().BenutzerID));
    return paMenueErfassungsmaske;
}

void TframeErfassungsmaske::tsListeUmschalten(bool anzeigen) {
    paErfassungZusatz->setVisible(anzeigen);
    btnTSAnzeigenSwitch->setText(anzeigen ? QStringLiteral("Textschlüsselliste ausblenden")
                                          : QStringLiteral("Textschlüsselliste anzeigen"));
}

void TframeErfassungsmaske::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The switch needs room; on a narrow screen the list keeps its state.
    btnTSAnzeigenSwitch->setVisible(width() > 1056);
}

QList<QAction*> TframeErfassungsmaske::Aktionen() const {
    QList<QAction*> aktionen{acErfassungLeeren,    acErfassungKlaeren, acErfassungBemerkung,
                             acErfassungAufteilen, acTSAnlegen,        acErfassungSpeichern,
                             acKontoBearbeiten,    acTSBearbeiten,     acOptionenAufteilungSwitch,
                             acBereichDrucken};
    // The repeat action is offered only while recurring entries are enabled in the options.
    if (Sitzung().Optionen.WiederkErfassungenAktiv)
        aktionen << acErfassungWiederholen;
    return aktionen;
}

void TframeErfassungsmaske::BereichOeffnen(int bereichId) {
    // poolLauf is cleared, so no posting run carries over into a newly opened area.
    wiederkBereich = bereichId == BereichWiederkErfassungen;
    poolLauf.clear();
    // The pool, template and import modes are dropped before the area changes.
    if (Maske.Z.Reiter == Erfassungsreiter::WiederkPool ||
        Maske.Z.Reiter == Erfassungsreiter::WiederkVorgabe ||
        Maske.Z.Reiter == Erfassungsreiter::ImportPool) {
        Maske.ReiterWaehlen(Erfassungsreiter::Erfassungen);
    }
    // The import tab is reset before the mask opens the area; importReiterAnpassen runs after it
    // because it reads the new area's id.
    importReiterZuruecksetzen();
    Maske.BereichOeffnen(bereichId);
    importReiterAnpassen();
    const auto anlage = anlageDerArt(Maske.Bereich().Bereichsart);
    // With no person account for the area's kind, the button borrows the caption and tooltip of
    // the text-key action.
    acIndivAnlage->setText(anlage ? anlage->second : acTSAnlegen->text());
    acIndivAnlage->setToolTip(anlage ? QString() : acTSAnlegen->toolTip());
    const bool zv = Maske.ZVSeiteSichtbar();
    // The mask decides whether the payment tab is shown for the new area.
    pcErfassung->setTabVisible(pcErfassung->indexOf(tabZVDaten), zv);
    pcErfassung->setCurrentWidget(tabInfo);
    Erfassungen->BereichAnzeigen(bereichId);
    monatsabschlussAnpassen();
    wiederkAnpassen();
    anzeigen();
    Q_EMIT BereichAngezeigt();
}

void TframeErfassungsmaske::wiederkAnpassen() {
    acErfassungWiederholen->setVisible(Sitzung().Optionen.WiederkErfassungenAktiv);
    pcErfassung->setTabVisible(pcErfassung->indexOf(tabInfo), !wiederkBereich);
    pcErfassung->setTabVisible(pcErfassung->indexOf(WiederkPool), wiederkBereich);
    pcErfassung->setTabVisible(pcErfassung->indexOf(WiederkVorgaben), wiederkBereich);
    if (!wiederkBereich)
        return;
    // Occurrences that fell due since the start are there when the pool is opened.
    try {
        // A database failure is shown to the user, but the lists are still refreshed and the pool
        // is brought to the front.
        WiederkehrendeErfassungenErzeugen(dm.ADOConnection_Daten, Heute(),
                                          Sitzung().Firma.ErfassungsBeginn);
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
    }
    wiederkListenAktualisieren();
    pcErfassung->setCurrentWidget(WiederkPool);
}

void TframeErfassungsmaske::wiederkListenAktualisieren() {
    WiederkPool->Aktualisieren();
    WiederkVorgaben->Aktualisieren();
}

void TframeErfassungsmaske::vorgabeReiter(bool vorgabe) {
    // Nothing happens if the mask is already in the requested mode, so switching between other
    // tabs leaves the line as it is.
    if (vorgabe == (Maske.Z.Reiter == Erfassungsreiter::WiederkVorgabe))
        return;
    if (vorgabe) {
        Maske.VorgabeBeginnen();
    } else {
        // Leaving the template tab for the pool returns to normal entries with an empty line.
        Maske.ReiterWaehlen(Erfassungsreiter::Erfassungen);
        Maske.BuchungsmaskeLeeren(true, true, true);
    }
    anzeigen();
}

void TframeErfassungsmaske::naechstesVorkommen() {
    WiederkPool->Aktualisieren();
    // Occurrences the mask cannot load are skipped; the first loadable one is shown and the rest
    // stay queued. With [7, 9] and 7 not loadable, 9 is loaded and the queue is empty afterwards.
    while (!poolLauf.empty()) {
        const qint64 id = poolLauf.front();
        poolLauf.pop_front();
        if (Maske.WiederkehrendeLaden(id)) {
            pcErfassung->setTabVisible(pcErfassung->indexOf(tabZVDaten), Maske.ZVSeiteSichtbar());
            anzeigen();
            return;
        }
    }
    // Once the queue is empty, the area is reopened, which resets the tabs and creates any
    // occurrences that have fallen due.
    BereichOeffnen(BereichWiederkErfassungen);
}

void TframeErfassungsmaske::monatGewechselt() {
    // A month change while the import tab is in front drops back to the entry list and tells
    // listeners that the import line was dropped.
    if (DockTabSet1->currentIndex() != 0) {
        Maske.ReiterWaehlen(Erfassungsreiter::Erfassungen);
        importReiterZuruecksetzen();
        Q_EMIT ImportZeileVerworfen();
    }
    Erfassungen->Aktualisieren();
    monatsabschlussAnpassen();
    anzeigen();
    // BereichAngezeigt is emitted as after opening an area, followed by the month signal.
    Q_EMIT BereichAngezeigt();
    Q_EMIT ArbeitsmonatGewechselt();
}

void TframeErfassungsmaske::OptionenAnwenden() {
    importReiterAnpassen();
    wiederkAnpassen();
}

void TframeErfassungsmaske::importReiterAnpassen() {
    // Import is offered only when a provider exists, the option is on and an area is open.
    const bool pool =
        ImportPool && Sitzung().Optionen.DatenImportAktiv && Maske.Bereich().BereichID > 0;
    if (!pool && DockTabSet1->currentIndex() != 0) {
        Maske.ReiterWaehlen(Erfassungsreiter::Erfassungen);
        importReiterZuruecksetzen();
        Q_EMIT ImportZeileVerworfen();
    }
    DockTabSet1->setVisible(pool);
}

void TframeErfassungsmaske::importReiterZuruecksetzen() {
    // Signals are blocked so that setting index 0 does not call importReiterWaehlen, which would
    // empty the line.
    const QSignalBlocker sperre(DockTabSet1);
    DockTabSet1->setCurrentIndex(0);
    InfoSeiten->setCurrentWidget(Erfassungen);
}

void TframeErfassungsmaske::importReiterWaehlen(int index) {
    const bool pool = index == 1 && ImportPool;
    // In a closed month the import tab cannot be chosen, and the tab bar snaps back to the
    // entries.
    if (pool && MonatAbgeschlossen(dm.ADOConnection_Daten, Sitzung().Monat, Sitzung().Jahr)) {
        importReiterZuruecksetzen();
        return;
    }
    Maske.ReiterWaehlen(pool ? Erfassungsreiter::ImportPool : Erfassungsreiter::Erfassungen);
    Maske.BuchungsmaskeLeeren(true, true, true);
    // The cast gives both branches of the conditional the same type.
    InfoSeiten->setCurrentWidget(pool ? ImportPool : static_cast<QWidget*>(Erfassungen));
    if (!pool) {
        Erfassungen->Aktualisieren();
        Q_EMIT ImportZeileVerworfen();
    }
    anzeigen();
}

bool TframeErfassungsmaske::ImportZeileLaden(qint64 id, const QString& fehler) {
    // If loading fails, nothing else changes and the caller gets false.
    if (!Maske.ImportZeileLaden(id))
        return false;
    // The caller's error text is set after loading, so it is shown together with the loaded line.
    Maske.FehlerSetzen(fehler);
    pcErfassung->setTabVisible(pcErfassung->indexOf(tabZVDaten), Maske.ZVSeiteSichtbar());
    pcErfassung->setCurrentWidget(tabInfo);
    anzeigen();
    return true;
}

void TframeErfassungsmaske::monatsabschlussAnpassen() {
    const bool abgeschlossen =
        MonatAbgeschlossen(dm.ADOConnection_Daten, Sitzung().Monat, Sitzung().Jahr);
    // A closed month hides the booking line, the error and the toolbar, and shows the hint in
    // their place.
    BuchungsZeile->setVisible(!abgeschlossen);
    BuchungFehlerLabel->setVisible(!abgeschlossen);
    AbschlussHinweis->setText(
        QStringLiteral("Der Monat %1/%2 ist abgeschlossen: Erfassungen lassen sich nicht mehr "
                       "anlegen oder ändern. Wählen Sie über das Monatsmenü einen offenen Monat.")
            .arg(Sitzung().Monat)
            .arg(Sitzung().Jahr));
    AbschlussHinweis->setVisible(abgeschlossen);
    paMenueErfassungsmaske->setVisible(!abgeschlossen);
    Erfassungen->MonatsabschlussAnpassen(abgeschlossen);
    // The ribbon's commands and their keys too; showing split rows stays possible.
    for (QAction* a : {acErfassungLeeren, acErfassungKlaeren, acErfassungBemerkung,
                       acErfassungAufteilen, acTSAnlegen, acIndivAnlage, acErfassungSpeichern,
                       acKontoBearbeiten, acTSBearbeiten, acErfassungWiederholen})
        a->setEnabled(!abgeschlossen);
}

void TframeErfassungsmaske::indivAnlage() {
    const auto anlage = anlageDerArt(Maske.Bereich().Bereichsart);
    if (!anlage) {
        acTSAnlegen->trigger();
        return;
    }
    // The new account comes with its first text key, which the list then offers.
    TformKonto dialog(dm, this);
    if (dialog.NeuesKonto(0, anlage->first, QString()))
        Maske.TextschluesselLaden();
    anzeigen();
}

// Insert in the account columns: only the accounts the area's kind allows there.
void TframeErfassungsmaske::kontoWaehlen(int spalte) {
    TformKontoauswahl auswahl(dm, this);
    qint64 konto = 0;
    // The column decides which picker runs; both pickers are limited by the area's kind.
    const bool gewaehlt = spalte == Spalte::Konto
                              ? auswahl.KontoAuswahlBereichsart(konto, Maske.Bereichsart())
                              : auswahl.GegenKontoAuswahlBereichsart(konto, Maske.Bereichsart());
    // A cancelled pick or a number of 0 or below leaves the cell as it was.
    if (!gewaehlt || konto <= 0)
        return;
    Maske.ZelleSetzen(spalte, QString::number(konto));
    anzeigen();
}

void TframeErfassungsmaske::bemerkung() {
    QString text;
    // text receives the edited note, which is then handed to the mask.
    TformBemerkung::BemerkungBearbeiten(Maske.Z.BuchungsBemerkung, false, text, this);
    Maske.BemerkungSetzen(text);
    anzeigen();
}

void TframeErfassungsmaske::SaldenAnzeige() {
    // Cash and bank balances are shown only to users with the right, as on the areas page.
    if (!HatRecht(dm.ADOConnection_Bereich, Rechte::Geldkontensalden)) {
        for (QLabel* l : Saldo)
            l->clear();
        return;
    }
    const tSaldenAnzeige s =
        ::SaldenAnzeige(dm.ADOConnection_Daten, dm.ADOConnection_Archiv, Maske.Bereich().BereichID,
                        Sitzung().Monat, Sitzung().Jahr);
    // Labels without a caption stay empty; the others read caption, space and formatted amount.
    for (int i = 0; i < 3; ++i)
        Saldo[i]->setText(s.Bezeichnung[i].isEmpty()
                              ? QString()
                              : s.Bezeichnung[i] + u' ' + BetragText(s.Wert[i]));
}

void TframeErfassungsmaske::anzeigen() {
    // The flag is set for the whole redraw, so signals raised by setText, setCurrentCell and focus
    // changes are not taken as input.
    anzeigeLaeuft = true;
    const bool vorgabe = Maske.Z.Reiter == Erfassungsreiter::WiederkVorgabe;
    for (int c = 0; c < Spalte::Anzahl; ++c) {
        // Text is set only when it differs, so the edit's cursor and selection survive a redraw
        // that changes nothing.
        if (Zelle[c]->text() != Maske.Z.Spalten[c])
            Zelle[c]->setText(Maske.Z.Spalten[c]);
        Zelle[c]->setReadOnly(!Maske.Aktiv[c]);
        Zelle[c]->setStyleSheet(Maske.Aktiv[c] ? QString() : QStringLiteral("color: grey"));
        // The columns from Konto to GKonto are shown only in template mode or when the option asks
        // for them; the others are always shown.
        Zelle[c]->setVisible(c > Spalte::GKonto || c < Spalte::Konto || vorgabe ||
                             Sitzung().Optionen.KontoAnzeige);
    }
    feldbreitenAnpassen();
    Kopf[Spalte::Datum]->setText(vorgabe ? QStringLiteral("Startdatum")
                                         : BuchungsZeilenDaten(Spalte::Datum).Bezeichnung);
    // The whole line is disabled while the mask reports it as locked.
    BuchungsZeile->setEnabled(!Maske.ZeileGesperrt());
    BuchungFehlerLabel->setText(Maske.Fehler);
    acErfassungKlaeren->setChecked(Maske.Z.Klaeren);
    pcErfassung->setTabVisible(pcErfassung->indexOf(tabAufteilung), Maske.Z.AufteilungAktiv);
    pcErfassung->setTabVisible(pcErfassung->indexOf(Wiederholungen), Maske.Z.WiederholungenAktiv);
    Wiederholungen->anzeigen();
    tabAufteilung->AufteilungsListe->setEnabled(Maske.Z.AufteilungAktiv);
    Arbeitsmonat->anzeigen();
    SaldenAnzeige();
    tsListeAnzeigen();
    steuerListeAnzeigen();
    tabAufteilung->anzeigen();
    tabZVDaten->anzeigen();
    // The flag is cleared before focus is set, so the focus event of the cursor cell reaches
    // Maske.ZeileFokussiert in eventFilter.
    anzeigeLaeuft = false;
    if (Maske.SplitlisteHatFokus) {
        tabAufteilung->AufteilungsListe->setFocus();
    } else if (isVisible() || !window()->isHidden()) {
        Zelle[Maske.Cursor]->setFocus();
        Zelle[Maske.Cursor]->selectAll();
    }
}

int TframeErfassungsmaske::feldbreite(const QLineEdit* feld, const QString& text) const {
    // The frame and the field's inner margins on both sides, and the cursor.
    const int rahmen = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, feld);
    const QMargins innen = feld->textMargins();
    // Example: text 100 px wide, frame 1, no text margins: 100 + 2 + 4 + 0 + 2 = 108.
    return feld->fontMetrics().horizontalAdvance(text) + 2 * rahmen + 2 * 2 + innen.left() +
           innen.right() + 2;
}

void TframeErfassungsmaske::feldbreitenAnpassen() {
    for (int c = 0; c < Spalte::Anzahl; ++c) {
        if (c == Spalte::Text)
            continue;
        // Fields grow with their text but never shrink below their base width; the key field also
        // fits the widest listed key.
        int breite = std::max(grundbreite[c], feldbreite(Zelle[c], Zelle[c]->text()));
        if (c == Spalte::TS)
            breite = std::max(breite, tsBreite);
        // setFixedWidth runs only on a real change, which saves layout work on every keystroke.
        if (Zelle[c]->minimumWidth() != breite || Zelle[c]->maximumWidth() != breite)
            Zelle[c]->setFixedWidth(breite);
    }
}

void TframeErfassungsmaske::tsListeAnzeigen() {
    // Rows and key widths are rebuilt only when the number of keys differs from the table's row
    // count.
    if (TSListe->rowCount() != int(Maske.TSListe.size())) {
        TSListe->setRowCount(int(Maske.TSListe.size()));
        for (int i = 0; i < TSListe->rowCount(); ++i) {
            const tTextschluesselZeile& z = Maske.TSListe[size_t(i)];
            auto* name = new QTableWidgetItem(z.TSName);
            // Key names are coloured by the kind of their account; other kinds keep the default
            // colour.
            switch (KontoArtErmitteln(z.Konto)) {
            case KontoArt::Kunde:
                name->setForeground(Qt::darkGreen);
                break;
            case KontoArt::LieferantKosten:
                name->setForeground(Qt::blue);
                break;
            case KontoArt::Lieferant:
                name->setForeground(Qt::red);
                break;
            }
            TSListe->setItem(i, 0, name);
            TSListe->setItem(i, 1, new QTableWidgetItem(z.Buchungstext2));
        }
        // tsBreite becomes the width the key field needs for the longest key name.
        tsBreite = 0;
        for (const tTextschluesselZeile& z : Maske.TSListe)
            tsBreite = std::max(tsBreite, feldbreite(Zelle[Spalte::TS], z.TSName));
        feldbreitenAnpassen();
    }
    TSListe->clearSelection();
    // A TSIndex below 0 means no key matches, and the list is left without a selection.
    if (Maske.TSIndex >= 0) {
        // The Shift of a capital typed in the key field would widen a row selection to a block.
        TSListe->selectionModel()->setCurrentIndex(TSListe->model()->index(Maske.TSIndex, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
        TSListe->scrollToItem(TSListe->item(Maske.TSIndex, 0), QAbstractItemView::PositionAtTop);
    }
}

void TframeErfassungsmaske::steuerListeAnzeigen() {
    SteuerListe->setRowCount(int(Maske.Steuerliste.size()));
    for (int i = 0; i < SteuerListe->rowCount(); ++i) {
        const auto& [schluessel, bezeichnung] = Maske.Steuerliste[size_t(i)];
        SteuerListe->setItem(i, 0, new QTableWidgetItem(schluessel));
        SteuerListe->setItem(i, 1, new QTableWidgetItem(bezeichnung));
    }
    // The tax list comes to the front whenever the cursor is in a tax cell: column 2 of the split
    // list or the line's tax column.
    const bool steuer =
        Maske.SplitlisteHatFokus ? Maske.SplitSpalte == 2 : Maske.Cursor == Spalte::Steuer;
    paErfassungZusatz->setCurrentWidget(steuer ? SteuerListe : TSListe);
}

void TframeErfassungsmaske::gehe(int spalte) {
    // The text of the cell being left goes to the mask and old errors are cleared before Wechseln
    // moves the cursor; a column outside the range only causes a redraw.
    Maske.ZelleSetzen(Maske.Cursor, Zelle[Maske.Cursor]->text());
    Maske.FehlerLoeschen();
    if (spalte >= 0 && spalte < Spalte::Anzahl)
        Maske.Wechseln(spalte);
    anzeigen();
}

void TframeErfassungsmaske::speichern() {
    // The focused cell and the payment field being edited are committed first; if that field
    // refuses, saving stops.
    Maske.ZeileFokussiert();
    Maske.ZelleSetzen(Maske.Cursor, Zelle[Maske.Cursor]->text());
    if (!tabZVDaten->FokusFeldVerlassen())
        return;
    // The mode is read before saving, so the steps after the save follow the mode the entry was
    // saved in.
    const bool vorkommen = Maske.Z.Reiter == Erfassungsreiter::WiederkPool;
    const bool gespeichert = Maske.Speichern();
    if (gespeichert) {
        Erfassungen->Aktualisieren();
        if (Maske.Z.Reiter == Erfassungsreiter::WiederkVorgabe)
            wiederkListenAktualisieren();
        // A saved occurrence leads straight to the next queued one, without a redraw here.
        if (vorkommen) {
            naechstesVorkommen();
            return;
        }
        if (Maske.Z.Reiter == Erfassungsreiter::ImportPool) {
            anzeigen();
            Q_EMIT ImportZeileGespeichert();
            return;
        }
    }
    anzeigen();
    // After a refusal, the payment field at fault, if there is one, gets the cursor.
    if (!gespeichert)
        fehlerFeldZeigen();
}

// A refusal for a payment field brings its tab forward and puts the cursor into the field.
void TframeErfassungsmaske::fehlerFeldZeigen() {
    if (QLineEdit* feld = tabZVDaten->FehlerFeld(Maske.FehlerFeld)) {
        pcErfassung->setCurrentWidget(tabZVDaten);
        feld->setFocus();
        feld->selectAll();
    }
}

bool TframeErfassungsmaske::zeilenTaste(int c, QKeyEvent* k) {
    const QString text = k->text();
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter commits the cell and clears old errors; Maske.Enter returns true when the line was
        // saved, which decides the follow-up steps.
        Maske.ZelleSetzen(c, Zelle[c]->text());
        Maske.FehlerLoeschen();
        const bool gespeichert = Maske.Enter();
        if (gespeichert) {
            Erfassungen->Aktualisieren();
            if (Maske.Z.Reiter == Erfassungsreiter::WiederkVorgabe)
                wiederkListenAktualisieren();
            if (Maske.Z.Reiter == Erfassungsreiter::ImportPool) {
                anzeigen();
                Q_EMIT ImportZeileGespeichert();
                return true;
            }
        }
        anzeigen();
        if (!gespeichert)
            fehlerFeldZeigen();
        return true;
    }
    case Qt::Key_Tab:
        // Tab and Backtab wrap around, from the last column to the first and back.
        gehe(c + 1 == Spalte::Anzahl ? 0 : c + 1);
        return true;
    case Qt::Key_Backtab:
        gehe(c == 0 ? Spalte::Anzahl - 1 : c - 1);
        return true;
    case Qt::Key_Left:
        // Left leaves the cell only from position 0 with nothing selected; otherwise the edit
        // moves its own cursor.
        if (Zelle[c]->cursorPosition() > 0 || Zelle[c]->hasSelectedText())
            return false;
        gehe(c == 0 ? Spalte::Anzahl - 1 : c - 1);
        return true;
    case Qt::Key_Right:
        // Right never leaves the prefix and text columns; other cells are left only from the end
        // of their text.
        if (c == Spalte::Praefix || c == Spalte::Text ||
            Zelle[c]->cursorPosition() < Zelle[c]->text().size())
            return false;
        gehe(c + 1 == Spalte::Anzahl ? 0 : c + 1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down step through the text keys only in an active key column.
        if (c != Spalte::TS || !Maske.Aktiv[c])
            return false;
        Maske.TSSchritt(k->key() == Qt::Key_Up ? -1 : 1);
        anzeigen();
        return true;
    case Qt::Key_Insert:
        if (c != Spalte::Konto && c != Spalte::GKonto)
            return false;
        kontoWaehlen(c);
        return true;
    default:
        break;
    }
    // Only single characters without Ctrl reach the mask's checks, so shortcuts such as Ctrl+C
    // stay with the edit.
    if (text.size() != 1 || k->modifiers() & Qt::ControlModifier)
        return false;
    const QChar z = text.front();
    Maske.ZelleSetzen(c, Zelle[c]->text());
    // If PlusMinus handles the character, the key is used up and the line is redrawn.
    if (Maske.PlusMinus(c, z)) {
        anzeigen();
        return true;
    }
    // A printable character the column does not allow is swallowed; every other key goes to the
    // edit.
    return z.isPrint() && !Maske.ZeichenErlaubt(c, z);
}

bool TframeErfassungsmaske::eventFilter(QObject* o, QEvent* e) {
    for (int c = 0; c < Spalte::Anzahl; ++c) {
        if (o != Zelle[c])
            continue;
        if (e->type() == QEvent::KeyPress) {
            bool verbraucht = false;
            Benutzeraktion([&] { verbraucht = zeilenTaste(c, static_cast<QKeyEvent*>(e)); });
            return verbraucht;
        }
        // A click into another cell is a move like any other: the cell being left is checked.
        if (e->type() == QEvent::FocusIn && !anzeigeLaeuft && c != Maske.Cursor &&
            static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            Benutzeraktion([&] { gehe(c); });
        // Every focus entry outside a redraw is reported to the mask, including the one gehe has
        // just caused.
        if (e->type() == QEvent::FocusIn && !anzeigeLaeuft)
            Maske.ZeileFokussiert();
        // Focus and other events still reach the edit.
        return false;
    }
    return QWidget::eventFilter(o, e);
}
