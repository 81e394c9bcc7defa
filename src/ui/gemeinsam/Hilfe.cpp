/*
 * Provides context help: widgets carry a chapter name as a dynamic property, and an
 * application-wide F1 filter resolves the focused widget's chapter through its parents.
 * HilfeZeigen tracks one help window in a guarded pointer, parented to the asking window. The
 * window lists the chapters grouped in a tree, filters them as the search text changes, and shows
 * the chosen chapter's HTML; the tree, search hits and links all go through kapitelZeigen.
 */
#include "Hilfe.h"

#include "Benutzeraktion.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Key of the dynamic property holding a widget's chapter, shared by setter and lookup.
const char* const eigenschaft = "Hilfekapitel";

// The guarded pointer turns null once the window, deleted on close, is destroyed; the next request
// then builds a new one.
QPointer<THilfeFenster> offenesFenster;

class Hilfetaste : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on qApp, it sees every event; only F1 presses aimed at widgets are taken, and
    // returning true keeps the widget from also handling F1.
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(ereignis)->key() != Qt::Key_F1 || !ziel->isWidgetType())
            return false;
        // Inside Benutzeraktion, so an exception becomes a message instead of leaving the filter.
        Benutzeraktion([ziel] { HilfeZeigen(static_cast<QWidget*>(ziel)); });
        return true;
    }
};

} // namespace

void HilfekapitelSetzen(QWidget* w, const QString& kapitel) {
    w->setProperty(eigenschaft, kapitel);
}

QString Hilfekapitel(const QWidget* w) {
    // Walks up the parents; the first non-empty property wins, so a field can override its
    // dialog's chapter, and a missing property counts as unset.
    for (; w; w = w->parentWidget()) {
        const QString k = w->property(eigenschaft).toString();
        if (!k.isEmpty())
            return k;
    }
    return {};
}

THilfeFenster::THilfeFenster(QWidget* eltern)
    : QWidget(eltern, Qt::Window),
      kapitel(HilfekapitelLaden(QCoreApplication::applicationDirPath())) {
    setObjectName(QStringLiteral("THilfeFenster"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("KIVO-Online – Hilfe"));
    resize(900, 600);

    auto* links = new QWidget(this);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    auto* suchzeile = new QLabel(QStringLiteral("&Suchen:"), links);
    Suche = new QLineEdit(links);
    Suche->setObjectName(QStringLiteral("Suche"));
    Suche->setPlaceholderText(QStringLiteral("Suchbegriff eingeben"));
    Suche->setClearButtonEnabled(true);
    suchzeile->setBuddy(Suche);
    Inhalt = new QTreeWidget(links);
    Inhalt->setObjectName(QStringLiteral("Inhalt"));
    Inhalt->setHeaderHidden(true);
    linksLayout->addWidget(suchzeile);
    linksLayout->addWidget(Suche);
    linksLayout->addWidget(Inhalt, 1);

    Text = new QTextBrowser(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setOpenLinks(false);

    auto* teiler = new QSplitter(this);
    teiler->addWidget(links);
    teiler->addWidget(Text);
    teiler->setStretchFactor(1, 1);
    teiler->setSizes({260, 640});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(teiler);

    std::vector<const tHilfekapitel*> alle;
    for (const tHilfekapitel& k : kapitel)
        alle.push_back(&k);
    inhaltFuellen(alle);
    Verbinden(Suche, &QLineEdit::textChanged, this, &THilfeFenster::suchen);
    Verbinden(Inhalt, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, Qt::UserRole).toString().isEmpty())
            kapitelZeigen(item->data(0, Qt::UserRole).toString());
    });
    auto* schliessen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Verbinden(schliessen, &QShortcut::activated, this, &QWidget::close);
    // Links name another chapter ("zahllauf.html"); anything else is no part of the help.
    Verbinden(Text, &QTextBrowser::anchorClicked, this, [this](const QUrl& ziel) {
        // Only the base name counts: "zahllauf.html" and "teil/zahllauf.html#a" both open
        // "zahllauf"; unknown names fall back to the overview.
        kapitelZeigen(QFileInfo(ziel.path()).completeBaseName());
    });
}

void THilfeFenster::inhaltFuellen(const std::vector<const tHilfekapitel*>& auswahl) {
    // Blocks currentItemChanged while rebuilding, so clearing and reselecting items does not
    // reload a chapter; kapitelZeigen does the same.
    const QSignalBlocker still(Inhalt);
    Inhalt->clear();
    QTreeWidgetItem* gruppe = nullptr;
    for (const tHilfekapitel* k : auswahl) {
        // A heading starts whenever the group changes, so chapters must arrive sorted by group or
        // a group shows twice.
        if (!gruppe || gruppe->text(0) != k->Gruppe) {
            gruppe = new QTreeWidgetItem(Inhalt, {k->Gruppe});
            gruppe->setFlags(Qt::ItemIsEnabled);
            gruppe->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(gruppe, {k->Titel});
        item->setData(0, Qt::UserRole, k->Name);
        if (k->Name == aktuell)
            Inhalt->setCurrentItem(item);
    }
}

void THilfeFenster::suchen(const QString& text) {
    std::vector<const tHilfekapitel*> auswahl;
    if (text.trimmed().isEmpty())
        for (const tHilfekapitel& k : kapitel)
            auswahl.push_back(&k);
    else
        auswahl = HilfeDurchsuchen(kapitel, text);
    inhaltFuellen(auswahl);
    // The first hit is shown at once; with none, the previous chapter stays on display.
    if (!text.trimmed().isEmpty() && !auswahl.empty())
        kapitelZeigen(auswahl.front()->Name);
    if (!text.trimmed().isEmpty())
        Text->find(text.simplified().section(u' ', 0, 0));
}

void THilfeFenster::kapitelZeigen(const QString& name) {
    const tHilfekapitel* k = HilfekapitelSuchen(kapitel, name);
    // If the overview is missing as well, a notice is shown and no chapter counts as current.
    if (!k)
        k = HilfekapitelSuchen(kapitel, HilfeUebersicht);
    if (!k) {
        Text->setPlainText(QStringLiteral("Zu dieser Stelle gibt es keine Hilfe."));
        aktuell.clear();
        return;
    }
    aktuell = k->Name;
    // A resource path ":/hilfe/x.html" becomes "qrc:/hilfe/x.html"; any other path is a local
    // file.
    Text->setSource(k->Quelle.startsWith(u':') ? QUrl(QStringLiteral("qrc") + k->Quelle)
                                               : QUrl::fromLocalFile(k->Quelle),
                    QTextDocument::HtmlResource);
    setWindowTitle(QStringLiteral("KIVO-Online – Hilfe – ") + k->Titel);
    const QSignalBlocker still(Inhalt);
    for (QTreeWidgetItemIterator it(Inhalt); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == aktuell)
            Inhalt->setCurrentItem(*it);
}

THilfeFenster* HilfeZeigen(QWidget* w) {
    // The focused widget decides the chapter only if it lies in w's window; otherwise w itself
    // does.
    QWidget* fokus = QApplication::focusWidget();
    if (!fokus || fokus->window() != w->window())
        fokus = w;
    QString kapitel = Hilfekapitel(fokus);
    // F1 inside the help window keeps its chapter.
    if (offenesFenster && fokus->window() == offenesFenster)
        kapitel = offenesFenster->aktuellesKapitel();
    // From inside the help window the owner stays its parent; otherwise it is the asking window,
    // so the help stays usable beside a modal dialog.
    QWidget* besitzer =
        fokus->window() == offenesFenster ? offenesFenster->parentWidget() : fokus->window();
    // A help window owned by another window is destroyed and rebuilt under the new owner.
    if (offenesFenster && offenesFenster->parentWidget() != besitzer)
        delete offenesFenster;
    if (!offenesFenster)
        offenesFenster = new THilfeFenster(besitzer);
    offenesFenster->kapitelZeigen(kapitel);
    offenesFenster->show();
    offenesFenster->raise();
    offenesFenster->activateWindow();
    return offenesFenster;
}

void HilfetasteEinrichten() {
    // The static guard installs the filter only once; qApp owns it.
    static Hilfetaste* taste = nullptr;
    if (taste)
        return;
    taste = new Hilfetaste(qApp);
    qApp->installEventFilter(taste);
}
