/*
 * Builds and runs the program's main window: ribbon tabs of button bars, a navigation dock whose
 * toolbox holds one list per group, a stacked page area (start page, bookings page, and a stack of
 * registered pages), and a status bar with a clock. Every registered page entry gets a QAction
 * that is found again by its object name. Navigation items, ribbon buttons and start-page buttons
 * all trigger these actions, so a right or state that disables or hides an action reaches every
 * way in. Pages are built the first time they are used and cached. sichtbarkeitAnwenden brings
 * actions, groups and start buttons back in line after anything changes. Closing the window or
 * switching users first asks the open pages and the logoff steps, then saves settings.
 */
#include "TformHauptForm.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Benutzerverwaltung.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Hauptfensterdaten.h"
#include "Hilfe.h"
#include "Kontenupdate.h"
#include "Optionen.h"
#include "Programmversion.h"
#include "Rueckfragen.h"
#include "SicherungsEinstellungen.h"
#include "Sitzung.h"
#include "TformOptionen.h"
#include "Uhr.h"
#include "Updatetransaktionen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed order of the navigation groups. gruppenAnzeigen adds the visible ones in this order and
// sichtbarkeitAnwenden builds its list of visible groups in this order too, so comparing the two
// lists is meaningful.
constexpr Navigationsgruppe alleGruppen[] = {
    Navigationsgruppe::Erfassen,        Navigationsgruppe::Stammdaten,
    Navigationsgruppe::Auswertungen,    Navigationsgruppe::Datensicherung,
    Navigationsgruppe::Monatsabschluss, Navigationsgruppe::Zahlungsverkehr};

// Object name of a group's list. Monatsabschluss gets its own fixed name; every other group gets
// the prefix followed by its group name.
QString gruppenObjektname(Navigationsgruppe g) {
    return g == Navigationsgruppe::Monatsabschluss
               ? QStringLiteral("dxNavBar3Group_Datenaustausch")
               : QStringLiteral("dxNavBar3Group_") + Gruppenname(g);
}

// For example, panelTitel("Startseite") gives "Menü [Startseite]", the dock's caption.
QString panelTitel(const QString& gruppe) {
    return QStringLiteral("Menü [") + gruppe + u']';
}

// The caption broken at the space that makes its longer line shortest.
QString zweizeilig(const QString& text, const QFontMetrics& fm) {
    // Starts with the unbroken text as the best result and tries each space as a break. For "Beleg
    // neu anlegen" it tries "Beleg" over "neu anlegen", then "Beleg neu" over "anlegen", and keeps
    // whichever split has the narrower longer line. A break replaces the best result only when it
    // is strictly narrower, so on a tie the earlier split wins. Text without a space comes back
    // unchanged, and i > 0 skips a space at the very start.
    QString zeilen = text;
    int breite = fm.horizontalAdvance(text);
    for (qsizetype i = text.indexOf(u' '); i > 0; i = text.indexOf(u' ', i + 1)) {
        const QString vorne = text.left(i), hinten = text.mid(i + 1);
        const int b = std::max(fm.horizontalAdvance(vorne), fm.horizontalAdvance(hinten));
        if (b < breite) {
            breite = b;
            zeilen = vorne + u'\n' + hinten;
        }
    }
    return zeilen;
}

// A ribbon bar: a titled row of buttons. Bars without a visible action are left out. A bar of
// many commands puts each caption on two lines, so that it fits a small screen.
QGroupBox* leiste(const QString& name, const std::vector<QAction*>& aktionen,
                  bool zweizeiligeKnoepfe = false) {
    // The bar's title doubles as its object name. NiederlassungEintragen finds the mail bar
    // through findChild by this name.
    auto* box = new QGroupBox(name);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    for (QAction* a : aktionen) {
        auto* knopf = new QToolButton(box);
        // The button triggers its action, and sichtbarkeitAnwenden recognises the button by this
        // default action when it shows or hides it.
        knopf->setDefaultAction(a);
        knopf->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (zweizeiligeKnoepfe) {
            const auto umbrechen = [knopf, a] {
                knopf->setText(zweizeilig(a->iconText(), knopf->fontMetrics()));
            };
            // Applied once right away, for the caption the action has now.
            umbrechen();
            // The button takes the action's caption on every change; the break follows.
            Verbinden(a, &QAction::changed, knopf, umbrechen);
        }
        layout->addWidget(knopf);
    }
    return box;
}

// A caption longer than the heading's room is cut from the end and followed by "...", so a long
// area name never widens the window.
void UeberschriftKuerzen(QLabel* label, const QString& titel) {
    // If the label has not been laid out yet, its width is 0 and the full title is set uncut.
    // Otherwise characters are chopped one at a time until the title plus "..." fits. With room
    // for 100 pixels and a title 140 pixels wide, the loop chops until the shortened text plus
    // "..." is 100 pixels or less. If even "..." alone does not fit, the text empties and only
    // "..." remains.
    const QFontMetrics fm(label->font());
    const int platz = label->width();
    QString text = titel;
    if (platz > 0 && fm.horizontalAdvance(text) > platz) {
        const QString punkte = QStringLiteral("...");
        while (!text.isEmpty() && fm.horizontalAdvance(text + punkte) > platz)
            text.chop(1);
        text += punkte;
    }
    label->setText(text);
}

// The bars keep the width their captions need; a window narrower than the row scrolls it
// instead of cutting the captions.
void leistenSetzen(QWidget* karte, const std::vector<QGroupBox*>& leisten) {
    // Puts the bars in one row inside a scroll area and gives the card a layout. Each card is laid
    // out once; tabErfassen goes through here only when the bookings page is first built.
    auto* zeile = new QWidget;
    auto* layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* l : leisten) {
        for (QToolButton* knopf : l->findChildren<QToolButton*>())
            knopf->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->addWidget(l);
    }
    layout->addStretch();
    auto* flaeche = new QScrollArea(karte);
    flaeche->setWidget(zeile);
    flaeche->setWidgetResizable(true);
    flaeche->setFrameShape(QFrame::NoFrame);
    flaeche->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The extra height is the horizontal scroll bar's, so the bar can appear without covering the
    // buttons.
    flaeche->setMinimumHeight(zeile->sizeHint().height() +
                              flaeche->horizontalScrollBar()->sizeHint().height());
    auto* aussen = new QVBoxLayout(karte);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(flaeche);
}

// Notices of the advisory firm: white bold text on red, so nobody overlooks them.
void HinweisZeigen(QWidget* eltern, const tHinweisMeldung& meldung) {
    // Modal: it blocks until OK or close, so several notices show one after the other.
    QDialog d(eltern);
    d.setWindowTitle(meldung.Ueberschrift);
    d.resize(800, 600);
    auto* layout = new QVBoxLayout(&d);
    auto* text = new QPlainTextEdit(meldung.Hinweistext, &d);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: red; color: white; "
                                       "font: bold 14pt \"Arial\"; }"));
    layout->addWidget(text);
    auto* streifen = new QWidget(&d);
    streifen->setFixedHeight(33);
    auto* streifenLayout = new QHBoxLayout(streifen);
    auto* ok = new QPushButton(QStringLiteral("OK"), streifen);
    ok->setDefault(true);
    Verbinden(ok, &QPushButton::clicked, &d, &QDialog::accept);
    streifenLayout->addStretch();
    streifenLayout->addWidget(ok);
    streifenLayout->addStretch();
    layout->addWidget(streifen);
    d.exec();
}

} // namespace

TformHauptForm::TformHauptForm(TDataModule1& dm, const Seitenregister& register_,
                               LoginAusfuehren anmelden, QWidget* parent)
    : QMainWindow(parent), dm(dm), seitenregister(register_), anmelden(std::move(anmelden)) {
    setObjectName(QStringLiteral("TformHauptForm"));
    HilfetasteEinrichten();
    // The window lives on the stack in HauptfensterAusfuehren; closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Order matters. The actions must exist before the ribbon, the start page and the navigation
    // look them up by name. dxRibbon1 must exist before seitenflaecheAufbauen puts it into the
    // central layout. FormCreate comes last because it uses widgets from every builder.
    aktionenAnlegen();
    // One service per registered factory, kept alive for the window's lifetime in dienste.
    for (const tFensterdienst& d : seitenregister.dienste())
        dienste.push_back(d(dm, this));
    // The backup settings call back into the options dialog, opened on its Datensicherung page.
    // Its options are applied whether or not the user saved, and the callback returns whether the
    // user saved.
    dienste.push_back(std::make_shared<SicherungsEinstellungen::Anmeldung>([this] {
        TformOptionen dialog(this->dm, seitenregister, this);
        const bool gespeichert = dialog.Execute(QStringLiteral("Datensicherung"));
        OptionenUebernehmen();
        return gespeichert;
    }));
    ribbonkartenAnlegen();
    seitenflaecheAufbauen();
    navigationAufbauen();
    statusleisteAufbauen();
    FormCreate();
}

void TformHauptForm::aktionenAnlegen() {
    acStartseite = neueAktion(QStringLiteral("acStartseite"), QStringLiteral("Startseite"));
    acOptionen = neueAktion(QStringLiteral("acOptionen"), QStringLiteral("Optionen"));
    acBenutzerWechseln =
        neueAktion(QStringLiteral("acBenutzerWechseln"), QStringLiteral("Abmelden"));
    acProgrammende = neueAktion(QStringLiteral("acProgrammende"), QStringLiteral("Programmende"));
    acInfo = neueAktion(QStringLiteral("acInfo"), QStringLiteral("Info"));
    acHilfe = neueAktion(QStringLiteral("acHilfe"), QStringLiteral("Hilfe"));
    // F1 is the application's key (HilfetasteEinrichten), so that it helps in dialogs too.
    acHilfe->setToolTip(QStringLiteral("Hilfe zur angezeigten Seite (F1)"));
    acMailPersBerater =
        neueAktion(QStringLiteral("acMailPersBerater"), QStringLiteral("persönlicher Berater"));
    acMailSachbearbeiter =
        neueAktion(QStringLiteral("acMailSachbearbeiter"), QStringLiteral("Sachbearbeiter"));
    acMailLohnSachbearbeiter = neueAktion(QStringLiteral("acMailLohnSachbearbeiter"),
                                          QStringLiteral("Lohn-Sachbearbeiter"));
    // Creates one named action per registered entry, after the fixed ones, so that later lookups
    // by name find all of them.
    registrierteAktionenAnlegen();

    // Return to the start page: show the page, update which actions and groups are visible, open
    // the first group without running its item, then refresh the headings and button counts.
    Verbinden(acStartseite, &QAction::triggered, this, [this] {
        startseiteZeigen();
        sichtbarkeitAnwenden();
        ersteGruppeWaehlen();
        AnsichtAnpassen();
    });
    Verbinden(acOptionen, &QAction::triggered, this, &TformHauptForm::acOptionenExecute);
    Verbinden(acBenutzerWechseln, &QAction::triggered, this,
              &TformHauptForm::acBenutzerWechselnExecute);
    // Goes through closeEvent, so the pages and logoff steps are asked as for any other way of
    // closing.
    Verbinden(acProgrammende, &QAction::triggered, this, &QWidget::close);
    Verbinden(acInfo, &QAction::triggered, this,
              [] { Benutzer().information(Infotext(ProgrammVersion())); });
    Verbinden(acHilfe, &QAction::triggered, this, [this] { HilfeZeigen(this); });
    Verbinden(acMailPersBerater, &QAction::triggered, this, [this] {
        mailSenden(Sitzung().Firma.VBBeraterEMail,
                   QStringLiteral("Es ist keine E-Mail-Adresse des persönlichen Beraters "
                                  "hinterlegt!"));
    });
    Verbinden(acMailSachbearbeiter, &QAction::triggered, this, [this] {
        mailSenden(Sitzung().Firma.VBSachbearbeiterEMail,
                   QStringLiteral("Es ist keine E-Mail-Adresse des Sachbearbeiters hinterlegt!"));
    });
    Verbinden(acMailLohnSachbearbeiter, &QAction::triggered, this, [this] {
        mailSenden(Sitzung().Firma.VBLohnSachbearbeiterEMail,
                   QStringLiteral("Es ist keine E-Mail-Adresse des Lohn-Sachbearbeiters "
                                  "hinterlegt!"));
    });
}

void TformHauptForm::ribbonkartenAnlegen() {
    // Three tabs. tabErfassen is shown only while the bookings page is up (see seiteZeigen).
    dxRibbon1 = new QTabWidget(this);
    dxRibbon1->setObjectName(QStringLiteral("dxRibbon1"));
    tabStart = new QWidget(dxRibbon1);
    tabSonstiges = new QWidget(dxRibbon1);
    tabErfassen = new QWidget(dxRibbon1);
    dxRibbon1->addTab(tabStart, QStringLiteral("Start"));
    dxRibbon1->addTab(tabSonstiges, QStringLiteral("Sonstiges"));
    dxRibbon1->addTab(tabErfassen, QStringLiteral("Erfassen"));
    // The ribbon never widens the window beyond a small screen: bars that do not fit are cut at
    // the right, their commands stay on their keys.
    dxRibbon1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    ribbonAufbauen();
}

// The headings above the page area, which holds the start page, the bookings page and the
// registered pages.
void TformHauptForm::seitenflaecheAufbauen() {
    laUeberschriftKlein = new QLabel(this);
    laUeberschriftGross = new QLabel(this);
    QFont gross = laUeberschriftGross->font();
    gross.setPointSize(gross.pointSize() + 6);
    gross.setBold(true);
    laUeberschriftGross->setFont(gross);
    // Ignored width lets a long area title never widen the window; UeberschriftKuerzen cuts it to
    // the room the label actually has.
    laUeberschriftGross->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    cxPageControl1 = new QStackedWidget(this);
    cxTabSheet_NoSelect = startseiteAufbauen();
    cxTabSheet_Erfassungen = new QWidget(cxPageControl1);
    // Empty until the first booking area opens and erfassungsbereichOeffnen adds the bookings page
    // to this layout.
    cxTabSheet_Erfassungen->setLayout(new QVBoxLayout);
    if (const auto& anbieter = seitenregister.erfassen())
        HilfekapitelSetzen(cxTabSheet_Erfassungen, anbieter->Hilfekapitel);
    cxTabSheet_Sonstiges = new QWidget(cxPageControl1);
    auto* sonstigesLayout = new QVBoxLayout(cxTabSheet_Sonstiges);
    // Holds the registered pages, each built on its first use by eintragAusfuehren.
    seitenstapel = new QStackedWidget(cxTabSheet_Sonstiges);
    sonstigesLayout->addWidget(seitenstapel);
    cxPageControl1->addWidget(cxTabSheet_NoSelect);
    cxPageControl1->addWidget(cxTabSheet_Erfassungen);
    cxPageControl1->addWidget(cxTabSheet_Sonstiges);

    auto* mitte = new QWidget(this);
    auto* mitteLayout = new QVBoxLayout(mitte);
    mitteLayout->addWidget(dxRibbon1);
    mitteLayout->addWidget(laUeberschriftKlein);
    mitteLayout->addWidget(laUeberschriftGross);
    mitteLayout->addWidget(cxPageControl1, 1);
    setCentralWidget(mitte);
}

void TformHauptForm::navigationAufbauen() {
    dpNavigation = new QDockWidget(panelTitel(QStringLiteral("Startseite")), this);
    dpNavigation->setObjectName(QStringLiteral("dpNavigation"));
    // No features: the dock can be neither closed, moved nor floated.
    dpNavigation->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dpNavigation->setMinimumWidth(220);
    dxNavBar3 = new QToolBox(dpNavigation);
    dxNavBar3->setObjectName(QStringLiteral("dxNavBar3"));
    // One list per group, created once and kept in gruppen. gruppenAnzeigen only takes lists into
    // and out of the toolbox; it never creates them.
    for (Navigationsgruppe g : alleGruppen) {
        auto* liste = new QListWidget(dxNavBar3);
        liste->setObjectName(gruppenObjektname(g));
        gruppen[g] = liste;
        // The Erfassen list is filled by erfassenEintragen, not from the register. A row number is
        // passed to the provider as the area index.
        if (g == Navigationsgruppe::Erfassen) {
            Verbinden(liste, &QListWidget::itemClicked, this, [this, liste](QListWidgetItem* item) {
                dpNavigation->setWindowTitle(panelTitel(Gruppenname(Navigationsgruppe::Erfassen)));
                erfassungsbereichOeffnen(liste->row(item));
            });
            liste->setContextMenuPolicy(Qt::CustomContextMenu);
            Verbinden(liste, &QListWidget::customContextMenuRequested, this,
                      [this, liste](const QPoint& punkt) {
                          const auto& anbieter = seitenregister.erfassen();
                          // Clicking empty space gives row -1, and the handler returns without
                          // showing a menu.
                          const int index = liste->row(liste->itemAt(punkt));
                          if (!anbieter || !anbieter->Kontextmenue || index < 0)
                              return;
                          QMenu menu(liste);
                          anbieter->Kontextmenue(this->dm, this, index, menu);
                          // exec returns the chosen action or null. Only when an entry was chosen
                          // is the list reloaded, since that entry may have changed the areas.
                          if (!menu.isEmpty() && menu.exec(liste->viewport()->mapToGlobal(punkt)))
                              erfassenEintragen();
                      });
            continue;
        }
        for (const tSeitenEintrag* e : seitenregister.gruppe(g)) {
            auto* item = new QListWidgetItem(
                e->Navigationstext.isEmpty() ? e->Beschriftung : e->Navigationstext, liste);
            // Each item carries its action's name, which the click handler and gruppeOeffnen use
            // to find the action.
            item->setData(Qt::UserRole, e->Aktion);
        }
        // The header names the group of the page that is open, however the group was reached.
        Verbinden(liste, &QListWidget::itemClicked, this, [this, g](QListWidgetItem* item) {
            dpNavigation->setWindowTitle(panelTitel(Gruppenname(g)));
            // A disabled action produces the no-rights message. An item whose name has no action
            // does nothing.
            QAction* a = aktion(item->data(Qt::UserRole).toString());
            if (a && a->isEnabled())
                a->trigger();
            else if (a)
                Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        });
    }
    // Fires whenever the open group changes. gruppenAnzeigen and ersteGruppeWaehlen block it while
    // they rebuild or reset the toolbox.
    Verbinden(dxNavBar3, &QToolBox::currentChanged, this, &TformHauptForm::gruppeOeffnen);
    dpNavigation->setWidget(dxNavBar3);
    addDockWidget(Qt::LeftDockWidgetArea, dpNavigation);
}

void TformHauptForm::statusleisteAufbauen() {
    laStatus = new QLabel(this);
    laApotheke = new QLabel(this);
    laBenutzer = new QLabel(this);
    laVersion = new QLabel(Versionsbeschriftung(ProgrammVersion()), this);
    laVersion->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on the version shows details, including the date of the running executable.
    Verbinden(laVersion, &QWidget::customContextMenuRequested, this, [] {
        Benutzer().information(Versionsdetails(
            ProgrammVersion(), DateiDatum(QCoreApplication::applicationFilePath())));
    });
    laUhrzeit = new QLabel(this);
    statusBar()->setObjectName(QStringLiteral("dxRibbonStatusBar1"));
    statusBar()->addWidget(laStatus, 1);
    statusBar()->addPermanentWidget(laApotheke);
    statusBar()->addPermanentWidget(laBenutzer);
    statusBar()->addPermanentWidget(laVersion);
    statusBar()->addPermanentWidget(laUhrzeit);

    timerUhrzeit = new QTimer(this);
    timerUhrzeit->setObjectName(QStringLiteral("timerUhrzeit"));
    // timerUhrzeitTimer restarts the timer with 60000 ms on every call; the first call in
    // FormCreate starts it.
    Verbinden(timerUhrzeit, &QTimer::timeout, this, &TformHauptForm::timerUhrzeitTimer);
}

// Parents the action to the window and registers it under its object name. A second action with
// the same name replaces the first in the map, so aktion no longer finds the earlier one.
QAction* TformHauptForm::neueAktion(const QString& name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    // Shortcuts of the window's actions work wherever the focus is inside the window.
    addAction(a);
    aktionen[name] = a;
    return a;
}

// Returns nullptr for an unknown name. Callers passing names of registered entries rely on the
// action existing.
QAction* TformHauptForm::aktion(const QString& name) const {
    const auto it = aktionen.find(name);
    return it == aktionen.end() ? nullptr : it->second;
}

// Returns nullptr for pages never opened in this login, since acBenutzerWechselnExecute empties
// seiten.
QWidget* TformHauptForm::seite(const QString& aktion) const {
    const auto it = seiten.find(aktion);
    return it == seiten.end() ? nullptr : it->second;
}

void TformHauptForm::registrierteAktionenAnlegen() {
    for (const tSeitenEintrag& e : seitenregister.eintraege()) {
        QAction* a = neueAktion(e.Aktion, e.Beschriftung);
        a->setShortcut(e.Taste);
        // The lambda keeps a reference to the register's entry, so the register must outlive the
        // window. HauptfensterAusfuehren declares it before the window for that reason.
        Verbinden(a, &QAction::triggered, this, [this, &e] { eintragAusfuehren(e); });
    }
}

void TformHauptForm::ribbonAufbauen() {
    std::vector<QAction*> haupt{acStartseite, acOptionen};
    std::vector<QAction*> extras;
    for (const tSeitenEintrag& e : seitenregister.eintraege()) {
        // Entries marked for another card get no ribbon button, but they can still be reached
        // through their shortcut, the navigation and the start page.
        if (e.Karte == Registerkarte::Start)
            haupt.push_back(aktion(e.Aktion));
        else if (e.Karte == Registerkarte::Sonstiges)
            extras.push_back(aktion(e.Aktion));
    }
    extras.push_back(acInfo);
    extras.push_back(acHilfe);

    // The first steps of a new business, as far as their pages exist.
    auto* ersteSchritte = new QGroupBox(QStringLiteral("Erste Schritte"));
    ersteSchritte->setObjectName(QStringLiteral("ErsteSchritte"));
    auto* ersteLayout = new QHBoxLayout(ersteSchritte);
    const std::pair<const char*, const char16_t*> schritte[] = {
        {"acFirmendaten", u"Erfassungsbeginn/Stammdaten"},
        {"acErfassungsbereiche", u"Geldkonten einrichten"},
        {"acBenutzer", u"Benutzer einrichten"}};
    // Only the steps whose action is registered get a button, so the group can end up with between
    // zero and three buttons.
    for (const auto& [name, text] : schritte) {
        if (QAction* a = aktion(QString::fromLatin1(name))) {
            auto* knopf = new QPushButton(QString::fromUtf16(text), ersteSchritte);
            Verbinden(a, &QAction::changed, knopf,
                      [knopf, a] { knopf->setEnabled(a->isEnabled()); });
            Verbinden(knopf, &QPushButton::clicked, a, &QAction::trigger);
            ersteLayout->addWidget(knopf);
        }
    }

    std::vector<QGroupBox*> startLeisten{leiste(QStringLiteral("Haupt"), haupt)};
    // The group has no parent yet, so when it is left out it has to be deleted here.
    if (!ersteSchritte->findChildren<QPushButton*>().isEmpty())
        startLeisten.push_back(ersteSchritte);
    else
        delete ersteSchritte;
    startLeisten.push_back(
        leiste(QStringLiteral("Programmende"), {acBenutzerWechseln, acProgrammende}));
    leistenSetzen(tabStart, startLeisten);
    leistenSetzen(tabSonstiges,
                  {leiste(QStringLiteral("Extras"), extras),
                   leiste(QStringLiteral("Mail an KMB-Mitarbeiter"),
                          {acMailPersBerater, acMailSachbearbeiter, acMailLohnSachbearbeiter})});
}

QWidget* TformHauptForm::startseiteAufbauen() {
    auto* blatt = new QWidget(cxPageControl1);
    blatt->setObjectName(QStringLiteral("cxTabSheet_NoSelect"));
    HilfekapitelSetzen(blatt, QStringLiteral("startseite"));
    auto* layout = new QVBoxLayout(blatt);
    imgKelmbrandLogo = new QLabel(blatt);
    laBerater = new QLabel(blatt);
    laBeraterTelefon = new QLabel(blatt);
    laSachbearbeiter = new QLabel(blatt);
    laSachbearbeiterTelefon = new QLabel(blatt);
    laLohnSachbearbeiter = new QLabel(blatt);
    laLohnSachbearbeiterTelefon = new QLabel(blatt);
    laNiederlassungStrasse = new QLabel(blatt);
    laNiederlassungOrt = new QLabel(blatt);
    laNiederlassungTelefon = new QLabel(blatt);
    layout->addWidget(imgKelmbrandLogo);
    auto* knopfzeile = new QHBoxLayout;
    for (const tSeitenEintrag& e : seitenregister.eintraege()) {
        if (!e.Startseitenknopf)
            continue;
        auto* knopf = new QPushButton(e.Beschriftung, blatt);
        // The action name without its first two characters; for example, "acBenutzer" gives
        // "btnBenutzer".
        knopf->setObjectName(QStringLiteral("btn") + e.Aktion.mid(2));
        // Hidden until startknoepfeAnzeigen finds its action visible and enabled.
        knopf->setVisible(false);
        // The actions exist at this point because aktionenAnlegen ran earlier in the constructor.
        Verbinden(knopf, &QPushButton::clicked, aktion(e.Aktion), &QAction::trigger);
        knopfzeile->addWidget(knopf);
        startknoepfe[e.Aktion] = knopf;
    }
    knopfzeile->addStretch();
    layout->addLayout(knopfzeile);
    for (QLabel* l : {laBerater, laBeraterTelefon, laSachbearbeiter, laSachbearbeiterTelefon,
                      laLohnSachbearbeiter, laLohnSachbearbeiterTelefon, laNiederlassungStrasse,
                      laNiederlassungOrt, laNiederlassungTelefon})
        layout->addWidget(l);
    layout->addStretch();
    return blatt;
}

void TformHauptForm::FormCreate() {
    tSitzung& s = Sitzung();
    setWindowTitle(Fenstertitel(ProgrammVersion()));
    const QDate heute = Heute();
    // The session starts in the current month and year.
    s.Monat = heute.month();
    s.Jahr = heute.year();
    const QString logo =
        MitTrenner(QCoreApplication::applicationDirPath()) + QStringLiteral("KelmbrandLogo.png");
    if (QFileInfo(logo).isFile())
        imgKelmbrandLogo->setPixmap(QPixmap(logo));
    // A failure loading options or starting the transaction archive is shown to the user, and
    // startup carries on.
    try {
        OptionenLaden(dm, s.Optionen);
        UpdateTransaktionenArchivStarten(dm, s.MNr, s.BenutzerID, s.Firma.Kontenplan);
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
    KontenUpdateStarten(dm);
    HinweiseZeigen();
    // The Erfassen tab stays hidden until the bookings page is shown.
    dxRibbon1->setTabVisible(dxRibbon1->indexOf(tabErfassen), false);
    const bool online = s.Optionen.Online;
    imgKelmbrandLogo->setCursor(online ? Qt::ArrowCursor : Qt::PointingHandCursor);
    dxRibbon1->setCurrentWidget(tabStart);
    // The first call fills the clock and starts its minute timer.
    timerUhrzeitTimer();
}

void TformHauptForm::HinweiseZeigen() {
    // Notices are loaded only when the Online option is set.
    if (!Sitzung().Optionen.Online)
        return;
    try {
        for (const tHinweisMeldung& m : HinweisMeldungenLaden(dm.ADOConnection_Stamm, Heute()))
            HinweisZeigen(this, m);
    } catch (const DatenbankFehler&) {
        // Notices are a courtesy: a broken table never keeps the user from working.
    }
}

void TformHauptForm::showEvent(QShowEvent* ereignis) {
    QMainWindow::showEvent(ereignis);
    // The flag makes the deferred FormShow run only on the first show; later shows, such as
    // restoring from minimised, skip it.
    if (angezeigt)
        return;
    angezeigt = true;
    // After the window is up, so the hints of the first show have it as their parent.
    QTimer::singleShot(0, this, [this] { Benutzeraktion([this] { FormShow(); }); });
}

void TformHauptForm::FormShow() {
    tSitzung& s = Sitzung();
    // The user's settings are loaded before they are applied. Options and the branch data come
    // next, so the start page is built on them, and the admin password hint comes last.
    BenutzerEinstellungen =
        BenutzereinstellungenLaden(dm.ADOConnection_Bereich, s.BenutzerID, s.MNr);
    BenutzerEinstellungenUebernehmen();
    OptionenUebernehmen();
    NiederlassungEintragen();
    startseiteZeigen();
    AnsichtAnpassen();
    AdminKennwortHinweis(dm.ADOConnection_Bereich, s.BenutzerID, s.Optionen.Online);
}

void TformHauptForm::timerUhrzeitTimer() {
    laUhrzeit->setText(UhrzeitText(Jetzt()));
    // A repeating timer restarted with the same interval, so the clock updates every 60 seconds
    // from this call.
    timerUhrzeit->start(60000);
}

void TformHauptForm::BenutzerEinstellungenUebernehmen() {
    tSitzung& s = Sitzung();
    // Only entries tied to a right are enabled or disabled here. The groups are rebuilt afterwards
    // because their visibility depends on the same rights.
    for (const tSeitenEintrag& e : seitenregister.eintraege())
        if (e.Recht)
            aktion(e.Aktion)->setEnabled(HatRecht(dm.ADOConnection_Bereich, *e.Recht));
    acOptionen->setEnabled(HatRecht(dm.ADOConnection_Bereich, Rechte::Optionen));
    gruppenAnzeigen();
    if (LetzteVersionAbgleichen(dm.ADOConnection_Bereich, s.BenutzerID,
                                ProgrammVersionDreiteilig()))
        Benutzer().information(
            QStringLiteral("Seit Ihrer letzten Anmeldung ist eine neue Programmversion installiert "
                           "worden!\rUnter dem Menüpunkt Programmupdate finden Sie alle "
                           "Neuerungen."));
}

void TformHauptForm::gruppenAnzeigen() {
    // Blocking keeps gruppeOeffnen from running for the items removed and added here.
    const QSignalBlocker blocker(dxNavBar3);
    QWidget* offen = dxNavBar3->currentWidget();
    while (dxNavBar3->count() > 0) {
        // The toolbox deletes an item's scroll area only later; its filter on the list would
        // keep resizing the list against the next scroll area without end.
        for (QWidget* p = dxNavBar3->widget(0)->parentWidget(); p && p != dxNavBar3;
             p = p->parentWidget())
            if (auto* huelle = qobject_cast<QScrollArea*>(p)) {
                huelle->takeWidget();
                break;
            }
        dxNavBar3->removeItem(0);
    }
    angezeigteGruppen.clear();
    // Lists of hidden groups are hidden as well, not deleted. angezeigteGruppen records the shown
    // set for sichtbarkeitAnwenden to compare against.
    for (Navigationsgruppe g : alleGruppen) {
        QListWidget* liste = gruppen[g];
        const bool sichtbar = gruppeSichtbar(g);
        liste->setVisible(sichtbar);
        if (sichtbar) {
            dxNavBar3->addItem(liste, Gruppenname(g));
            angezeigteGruppen.push_back(g);
        }
    }
    // The group the user is in stays open while it is shown.
    if (const int index = dxNavBar3->indexOf(offen); index >= 0)
        dxNavBar3->setCurrentIndex(index);
}

bool TformHauptForm::gruppeSichtbar(Navigationsgruppe g) const {
    // The Erfassen group shows exactly when a bookings provider is registered.
    if (g == Navigationsgruppe::Erfassen)
        return seitenregister.erfassen().has_value();
    const auto& bedingungen = seitenregister.gruppenbedingungen();
    // A group with a registered condition is hidden while that condition fails, whatever the
    // user's rights.
    if (const auto b = bedingungen.find(g); b != bedingungen.end() && !b->second(dm))
        return false;
    // Otherwise the group shows if at least one entry needs no right or the user holds it. A group
    // with no entries never shows.
    for (const tSeitenEintrag* e : seitenregister.gruppe(g))
        if (!e->Recht || HatRecht(dm.ADOConnection_Bereich, *e->Recht))
            return true;
    return false;
}

void TformHauptForm::gruppeOeffnen(int index) {
    QWidget* liste = dxNavBar3->widget(index);
    // An empty toolbox reports index -1, which has no widget.
    if (!liste)
        return;
    // Bookings saved meanwhile may have changed what is offered. The groups are rebuilt only
    // once the click on a group's header is done: the rebuild deletes that header.
    QTimer::singleShot(0, this, [this] { Benutzeraktion([this] { sichtbarkeitAnwenden(); }); });
    // Any group change leaves the bookings page, so its ribbon tab goes away.
    dxRibbon1->setTabVisible(dxRibbon1->indexOf(tabErfassen), false);
    dpNavigation->setWindowTitle(panelTitel(dxNavBar3->itemText(index)));
    // Opening Erfassen reloads its areas and shows the start page; an area opens only when its row
    // is clicked.
    if (liste == gruppen[Navigationsgruppe::Erfassen]) {
        erfassenEintragen();
        startseiteZeigen();
        AnsichtAnpassen();
        return;
    }
    auto* items = static_cast<QListWidget*>(liste);
    // A group with a single enabled item opens that item straight away. Otherwise the group stays
    // open with nothing selected, and the start page shows.
    if (items->count() == 1) {
        items->setCurrentRow(0);
        if (QAction* a = aktion(items->item(0)->data(Qt::UserRole).toString());
            a && a->isEnabled()) {
            a->trigger();
            return;
        }
    }
    // The start page shows, so no item of the group may look open.
    items->clearSelection();
    startseiteZeigen();
    AnsichtAnpassen();
}

// The first group without running its item, no item selected.
void TformHauptForm::ersteGruppeWaehlen() {
    // Blocked, so that selecting index 0 does not run gruppeOeffnen.
    const QSignalBlocker blocker(dxNavBar3);
    dxNavBar3->setCurrentIndex(0);
    for (auto& [g, liste] : gruppen)
        liste->clearSelection();
    // The caption is set only when at least one group is shown.
    if (dxNavBar3->count() > 0)
        dpNavigation->setWindowTitle(panelTitel(dxNavBar3->itemText(0)));
}

QIcon NavigationsSymbol(int symbol) {
    // Drawn rather than shipped: a coloured disc per area kind, a green tick for a complete
    // month.
    const QColor farbe = symbol == 28   ? QColor(46, 160, 67)
                         : symbol == 52 ? QColor(230, 140, 30)
                         : symbol == 53 ? QColor(40, 110, 200)
                         : symbol == 55 ? QColor(140, 70, 170)
                                        : QColor(200, 170, 40);
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(Qt::NoPen);
    maler.setBrush(farbe);
    // A 14-pixel disc inset by one pixel in the 16-pixel image.
    maler.drawEllipse(QRectF(1, 1, 14, 14));
    if (symbol == 28) {
        QPainterPath haken;
        // Tick in white, 2 pixels wide, from (4.5, 8.5) down to (7, 11) and up to (11.5, 5).
        haken.moveTo(4.5, 8.5);
        haken.lineTo(7, 11);
        haken.lineTo(11.5, 5);
        maler.strokePath(haken, QPen(Qt::white, 2));
    }
    maler.end();
    return QIcon(bild);
}

void TformHauptForm::erfassenEintragen() {
    const auto& anbieter = seitenregister.erfassen();
    QListWidget* liste = gruppen[Navigationsgruppe::Erfassen];
    // Clearing drops the selection. Callers that must keep the user's row save it first and set it
    // again afterwards, as in the observer below and in acOptionenExecute.
    liste->clear();
    if (anbieter)
        for (const tErfassenEintrag& e : anbieter->BuchungsbereicheLaden(dm))
            new QListWidgetItem(NavigationsSymbol(e.Symbol), e.Text, liste);
}

void TformHauptForm::erfassungsbereichOeffnen(int index) {
    const auto& anbieter = seitenregister.erfassen();
    if (!anbieter || !anbieter->Seite || index < 0)
        return;
    // The bookings page is built once, on the first area opened. Its saved column layouts, its
    // Erfassen ribbon bar with two-line captions, and its observer all come at the same time.
    if (!erfassungsseite) {
        erfassungsseite = anbieter->Seite(dm, cxTabSheet_Erfassungen);
        cxTabSheet_Erfassungen->layout()->addWidget(erfassungsseite);
        GridEinstellungenLaden();
        if (anbieter->Aktionen)
            leistenSetzen(tabErfassen, {leiste(QStringLiteral("Erfassen"),
                                               anbieter->Aktionen(erfassungsseite), true)});
        if (anbieter->BereicheBeobachten)
            anbieter->BereicheBeobachten(erfassungsseite, [this] {
                QListWidget* liste = gruppen[Navigationsgruppe::Erfassen];
                const int zeile = liste->currentRow();
                erfassenEintragen();
                // The saved row is set again only if it still exists after the reload.
                if (zeile < liste->count())
                    liste->setCurrentRow(zeile);
            });
    }
    // The navigation waits while the area opens, and comes back however the opening ends.
    dxNavBar3->setEnabled(false);
    // The deleter only re-enables the toolbox and never deletes it, so the toolbox comes back on
    // every exit, including an exception from the provider.
    const std::unique_ptr<QToolBox, void (*)(QToolBox*)> freigabe(
        dxNavBar3, [](QToolBox* navigation) { navigation->setEnabled(true); });
    // Shown first, so that the opened area puts the cursor into its first input field.
    seiteZeigen(cxTabSheet_Erfassungen);
    const QString titel = anbieter->BereichOeffnen(dm, erfassungsseite, index);
    laUeberschriftKlein->setText(QStringLiteral("Belegerfassung [") + Sitzung().Firma.Firmenname +
                                 u']');
    // The provider's title for the area, cut to fit the heading.
    UeberschriftKuerzen(laUeberschriftGross, titel);
}

void TformHauptForm::eintragAusfuehren(const tSeitenEintrag& eintrag) {
    // An entry can show a page, run a command and open a booking area, each optional and in that
    // order.
    if (eintrag.Seite) {
        // A reference into the map: an entry's first use adds a null slot, which the new page
        // fills.
        QWidget*& s = seiten[eintrag.Aktion];
        if (!s) {
            s = eintrag.Seite(dm, seitenstapel);
            HilfekapitelSetzen(s, eintrag.Hilfekapitel);
            seitenstapel->addWidget(s);
            if (eintrag.StartseiteBeobachten)
                eintrag.StartseiteBeobachten(s, [this] { startseiteAktualisieren(); });
        }
        seitenstapel->setCurrentWidget(s);
        laUeberschriftKlein->setText(QStringLiteral("KIVO-Online [") + Sitzung().Firma.Firmenname +
                                     u']');
        laUeberschriftGross->setText(eintrag.Beschriftung);
        seiteZeigen(cxTabSheet_Sonstiges);
    }
    if (eintrag.Ausfuehren) {
        eintrag.Ausfuehren(dm, this);
        // A command may change what is offered, so visibility is checked again afterwards.
        sichtbarkeitAnwenden();
    }
    if (eintrag.Erfassungsbereich) {
        const int index = eintrag.Erfassungsbereich(dm);
        erfassenEintragen();
        // The row is selected before the area opens, so the list shows the open area.
        gruppen[Navigationsgruppe::Erfassen]->setCurrentRow(index);
        erfassungsbereichOeffnen(index);
    }
}

// Actions and groups shown only in some states; the ribbon and start-page buttons follow them.
void TformHauptForm::sichtbarkeitAnwenden() {
    for (const tSeitenEintrag& e : seitenregister.eintraege()) {
        if (!e.Sichtbar)
            continue;
        QAction* a = aktion(e.Aktion);
        // Only entries with a visibility rule are changed; every other action keeps its state.
        a->setVisible(e.Sichtbar(dm));
        // The ribbon buttons are shown or hidden explicitly to match their actions.
        for (QToolButton* k : dxRibbon1->findChildren<QToolButton*>())
            if (k->defaultAction() == a)
                k->setVisible(a->isVisible());
    }
    std::vector<Navigationsgruppe> soll;
    for (Navigationsgruppe g : alleGruppen)
        if (gruppeSichtbar(g))
            soll.push_back(g);
    // Rebuilds the toolbox only when the visible set changed, so the open group's header survives
    // an ordinary update.
    if (soll != angezeigteGruppen)
        gruppenAnzeigen();
    // A start-page button comes and goes with its action; one that comes shows its counts.
    bool neu = false;
    for (const auto& [name, knopf] : startknoepfe) {
        QAction* a = aktion(name);
        const bool sichtbar = a->isVisible() && a->isEnabled();
        // A button counts as new when its action is now usable but the button is still hidden.
        neu = neu || (sichtbar && knopf->isHidden());
        if (!sichtbar)
            knopf->setVisible(false);
    }
    if (neu)
        startknoepfeAnzeigen();
}

// The start page's buttons with what they count at the moment.
void TformHauptForm::startknoepfeAnzeigen() {
    for (const tSeitenEintrag& e : seitenregister.eintraege()) {
        if (!e.Startseitenknopf)
            continue;
        QAction* a = aktion(e.Aktion);
        QPushButton* knopf = startknoepfe[e.Aktion];
        knopf->setVisible(a->isVisible() && a->isEnabled());
        if (knopf->isHidden())
            continue;
        // The action takes the same text and hint as the button, so its ribbon button and shortcut
        // show the current count too.
        const tStartseitenKnopf k = e.Startseitenknopf(dm);
        a->setText(k.Aktionstext);
        a->setToolTip(k.Hinweis);
        knopf->setText(k.Text);
        knopf->setToolTip(k.Hinweis);
        QFont schrift = knopf->font();
        // Bold only when the entry asks for emphasis; otherwise the bold is switched back off.
        schrift.setBold(k.Hervorheben);
        knopf->setFont(schrift);
    }
}

// After a page changed data the start page or the navigation shows.
void TformHauptForm::startseiteAktualisieren() {
    // The branch data goes first, since it sets the mail actions' visibility, which
    // sichtbarkeitAnwenden then builds on.
    NiederlassungEintragen();
    sichtbarkeitAnwenden();
    startknoepfeAnzeigen();
}

// The Erfassen tab belongs to the bookings page: shown and active there, hidden elsewhere.
void TformHauptForm::seiteZeigen(QWidget* blatt) {
    cxPageControl1->setCurrentWidget(blatt);
    // F1 outside the page (navigation, ribbon) helps on the page shown.
    HilfekapitelSetzen(this, QString());
    HilfekapitelSetzen(
        this, Hilfekapitel(blatt == cxTabSheet_Sonstiges ? seitenstapel->currentWidget() : blatt));
    // Only the bookings page shows the Erfassen tab and makes it the current tab; every other page
    // goes back to Start.
    const bool erfassen = blatt == cxTabSheet_Erfassungen;
    dxRibbon1->setTabVisible(dxRibbon1->indexOf(tabErfassen), erfassen);
    dxRibbon1->setCurrentWidget(erfassen ? tabErfassen : tabStart);
}

void TformHauptForm::startseiteZeigen() {
    seiteZeigen(cxTabSheet_NoSelect);
}

void TformHauptForm::AnsichtAnpassen() {
    const tSitzung& s = Sitzung();
    // The status labels are always refreshed.
    laApotheke->setText(s.MNr + u' ' + s.Firma.Firmenname);
    laBenutzer->setText(QStringLiteral("angemeldet ist: ") + s.BenutzerName);
    // Off the start page, only the Erfassen list is reloaded; the open page keeps its own
    // headings.
    if (cxPageControl1->currentWidget() != cxTabSheet_NoSelect) {
        erfassenEintragen();
        return;
    }
    laUeberschriftKlein->setText(QStringLiteral("KIVO-Online [") + s.Firma.Firmenname + u']');
    laUeberschriftGross->setText(QStringLiteral("Startseite"));
    startknoepfeAnzeigen();
}

void TformHauptForm::NiederlassungEintragen() {
    const tFirma& f = Sitzung().Firma;
    // A line the firm has not filled in would end in a bare colon.
    const auto zeile = [](QLabel* l, const QString& vorsatz, const QString& wert) {
        const QString w = wert.trimmed();
        l->setText(vorsatz + w);
        l->setVisible(!w.isEmpty());
    };
    const QString durchwahl = QStringLiteral("Durchwahl: ");
    zeile(laBerater, QStringLiteral("Ihr persönlicher Berater: "), f.VBBerater);
    zeile(laBeraterTelefon, durchwahl, f.VBBeraterTelefon);
    zeile(laSachbearbeiter, QStringLiteral("Ihr Kelmbrand-Sachbearbeiter: "), f.VBSachbearbeiter);
    zeile(laSachbearbeiterTelefon, durchwahl, f.VBSachbearbeiterTelefon);
    zeile(laLohnSachbearbeiter, QStringLiteral("Ihr Kelmbrand-Lohnsachbearbeiter: "),
          f.VBLohnSachbearbeiter);
    zeile(laLohnSachbearbeiterTelefon, durchwahl, f.VBLohnSachbearbeiterTelefon);
    // If loading fails, the default-constructed branch is used for the three branch lines.
    tNiederlassung n;
    try {
        n = NiederlassungLaden(dm.ADOConnection_Daten, dm.ADOConnection_Stamm);
    } catch (const DatenbankFehler&) {
        // Without the branch the panel shows the advisers alone.
    }
    zeile(laNiederlassungStrasse, QString(), n.Strasse);
    zeile(laNiederlassungOrt, QString(), n.PLZOrt);
    zeile(laNiederlassungTelefon, QString(), n.Telefonnummer);
    const bool online = Sitzung().Optionen.Online;
    // The mail actions show only when not online and when an address is stored. Online, the whole
    // mail bar is hidden too.
    acMailPersBerater->setVisible(!online && !f.VBBeraterEMail.isEmpty());
    acMailSachbearbeiter->setVisible(!online && !f.VBSachbearbeiterEMail.isEmpty());
    acMailLohnSachbearbeiter->setVisible(!online && !f.VBLohnSachbearbeiterEMail.isEmpty());
    if (QWidget* mail =
            tabSonstiges->findChild<QGroupBox*>(QStringLiteral("Mail an KMB-Mitarbeiter")))
        mail->setVisible(!online);
}

void TformHauptForm::mailSenden(const QString& adresse, const QString& fehlt) {
    // Online, the mail actions are hidden, and a shortcut that still reaches one does nothing.
    if (Sitzung().Optionen.Online)
        return;
    if (adresse.isEmpty()) {
        Benutzer().fehler(fehlt);
        return;
    }
    // Hands a mailto: link with the stored address to the system.
    MitSystemOeffnen(QStringLiteral("mailto:") + adresse);
}

void TformHauptForm::OptionenUebernehmen() {
    // The list is reloaded before visibility is checked. The bookings page, once built, gets the
    // new options.
    erfassenEintragen();
    sichtbarkeitAnwenden();
    if (const auto& anbieter = seitenregister.erfassen();
        anbieter && anbieter->OptionenAnwenden && erfassungsseite)
        anbieter->OptionenAnwenden(erfassungsseite);
}

void TformHauptForm::acOptionenExecute() {
    TformOptionen dialog(dm, seitenregister, this);
    const bool gespeichert = dialog.Execute();
    QListWidget* bereiche = gruppen[Navigationsgruppe::Erfassen];
    // Saved before OptionenUebernehmen clears the list.
    const int bereich = bereiche->currentRow();
    OptionenUebernehmen();
    if (gespeichert) {
        // The user stays on her page, unless the new options took it away.
        if (cxPageControl1->currentWidget() == cxTabSheet_Sonstiges)
            for (const auto& [name, s] : seiten)
                if (s == seitenstapel->currentWidget() &&
                    !(aktion(name)->isVisible() && aktion(name)->isEnabled()))
                    startseiteZeigen();
        AnsichtAnpassen();
    }
    // The refilled list keeps the booking area the user works in.
    if (bereich < bereiche->count())
        bereiche->setCurrentRow(bereich);
}

bool TformHauptForm::schliessenErlaubt() {
    // Only pages built in this login are asked, and the first refusal stops the check. The logoff
    // steps run in order only after every page has agreed.
    for (const tSeitenEintrag& e : seitenregister.eintraege())
        if (QWidget* s = seite(e.Aktion); s && e.SchliessenErlaubt && !e.SchliessenErlaubt(s))
            return false;
    for (const tAbmeldeschritt& schritt : seitenregister.abmeldeschritte())
        if (!schritt(dm))
            return false;
    return true;
}

void TformHauptForm::einstellungenSichern() {
    const tSitzung& s = Sitzung();
    // One try block: if the user settings fail to save, the column layouts are not saved either.
    // The error is shown, not passed on.
    try {
        BenutzereinstellungenSpeichern(dm.ADOConnection_Bereich, s.BenutzerID, s.MNr,
                                       BenutzerEinstellungen);
        GridEinstellungenSpeichern();
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
}

void TformHauptForm::GridEinstellungenSpeichern() {
    const auto& anbieter = seitenregister.erfassen();
    // A grid never shown this run keeps the layout stored last time.
    if (!anbieter || !erfassungsseite || !anbieter->Kopfzeilen)
        return;
    QByteArray layout;
    // One saveState per header in a QList, written with QDataStream and stored per user.
    QDataStream aus(&layout, QIODevice::WriteOnly);
    QList<QByteArray> zustaende;
    for (QHeaderView* k : anbieter->Kopfzeilen(erfassungsseite))
        zustaende.append(k->saveState());
    aus << zustaende;
    GridEinstellungenSchreiben(dm.ADOConnection_Bereich, Sitzung().BenutzerID, layout);
}

void TformHauptForm::GridEinstellungenLaden() {
    const auto& anbieter = seitenregister.erfassen();
    if (!anbieter || !erfassungsseite || !anbieter->Kopfzeilen)
        return;
    const std::vector<QHeaderView*> kopfzeilen = anbieter->Kopfzeilen(erfassungsseite);
    QList<QByteArray> standard;
    // The first load captures the headers' built-in layout before any stored one is applied. Later
    // loads, after a user change, reset to it first, so one user's layout does not carry over to
    // the next.
    if (gridStandard.isEmpty()) {
        for (QHeaderView* k : kopfzeilen)
            standard.append(k->saveState());
        QDataStream aus(&gridStandard, QIODevice::WriteOnly);
        aus << standard;
    } else {
        QDataStream ein(gridStandard);
        ein >> standard;
    }
    QList<QByteArray> gespeichert;
    QDataStream ein(GridEinstellungenLesen(dm.ADOConnection_Bereich, Sitzung().BenutzerID));
    ein >> gespeichert;
    // Header i gets standard entry i, then stored entry i. Fewer stored entries than headers leave
    // the remaining headers at the built-in layout, and extra stored entries are ignored.
    for (size_t i = 0; i < kopfzeilen.size(); ++i) {
        if (i < size_t(standard.size()))
            kopfzeilen[i]->restoreState(standard[qsizetype(i)]);
        // A layout that does not fit the grid is ignored by the header view.
        if (i < size_t(gespeichert.size()))
            kopfzeilen[i]->restoreState(gespeichert[qsizetype(i)]);
    }
}

void TformHauptForm::acBenutzerWechselnExecute() {
    // Nothing is changed if a page or logoff step refuses.
    if (!schliessenErlaubt())
        return;
    // The leaving user's settings are saved while the session still belongs to them.
    einstellungenSichern();
    dm.ZwischenzeilenEntfernen(Sitzung().BenutzerID);
    // Nothing of the previous login stays visible behind the login dialog. The pages belong to
    // it (its Bereich and business) and are built anew on use.
    for (auto& [name, s] : seiten)
        delete s;
    seiten.clear();
    startseiteZeigen();
    for (auto& [g, liste] : gruppen)
        if (g == Navigationsgruppe::Erfassen)
            liste->clear();
    for (QLabel* l : {laApotheke, laBenutzer, laUeberschriftKlein, laBerater, laBeraterTelefon,
                      laSachbearbeiter, laSachbearbeiterTelefon, laLohnSachbearbeiter,
                      laLohnSachbearbeiterTelefon, laNiederlassungStrasse, laNiederlassungOrt,
                      laNiederlassungTelefon})
        l->clear();
    // If the login fails, abgemeldet tells closeEvent the checks and the save have already run;
    // only the clock and the databases are closed.
    if (!anmelden(dm)) {
        abgemeldet = true;
        close();
        return;
    }
    tSitzung& s = Sitzung();
    // The same loading as in FormShow, plus the first group, options and column layouts for the
    // new user.
    OptionenLaden(dm, s.Optionen);
    BenutzerEinstellungen =
        BenutzereinstellungenLaden(dm.ADOConnection_Bereich, s.BenutzerID, s.MNr);
    BenutzerEinstellungenUebernehmen();
    NiederlassungEintragen();
    startseiteZeigen();
    ersteGruppeWaehlen();
    OptionenUebernehmen();
    AnsichtAnpassen();
    GridEinstellungenLaden();
}

void TformHauptForm::closeEvent(QCloseEvent* ereignis) {
    if (!abgemeldet) {
        // A page that cannot tell whether it holds unsaved data does not keep the program open.
        bool erlaubt = true;
        Benutzeraktion([&] { erlaubt = schliessenErlaubt(); });
        if (!erlaubt) {
            ereignis->ignore();
            return;
        }
        // Settings are saved only after every page and step has agreed to close.
        einstellungenSichern();
    }
    timerUhrzeit->stop();
    // Runs on every accepted close, including after a failed login.
    Benutzeraktion([this] { dm.DatenbankenSchliessen(Sitzung().BenutzerID); });
    ereignis->accept();
}

int HauptfensterAusfuehren(TDataModule1& dm, const LoginAusfuehren& anmelden) {
    // Declared before the window, so it outlives the window whose actions refer to its entries.
    Seitenregister seitenregister;
    SeitenRegistrieren(seitenregister);
    TformHauptForm fenster(dm, seitenregister, anmelden);
    // The size the window takes when it is no longer maximised.
    fenster.resize(1200, 800);
    fenster.showMaximized();
    // Runs the event loop until the application quits and returns its exit code.
    return QApplication::exec();
}
