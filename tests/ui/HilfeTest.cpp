/*
 * Tests the help catalogue and the help window. HilfekapitelLaden builds the chapter list: with an
 * empty path it holds only the built-in chapters, and with a program folder it also reads that
 * folder's hilfe files. HilfekapitelSuchen finds a chapter by name, and HilfeDurchsuchen finds
 * chapters by words. The window tests attach a chapter to a widget with HilfekapitelSetzen, then
 * open THilfeFenster through HilfeZeigen or F1. The two helpers write chapter files in the form
 * the loader reads and read back the contents tree.
 */
#include "Hilfe.h"
#include "Fensterhilfen.h"
#include "TestVerzeichnis.h"

#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// Builds a minimal chapter page: the title element becomes the chapter's Titel and the meta tag
// named gruppe its Gruppe, as the catalogue test reads them back. The arguments are pasted in as
// they are, so they must not hold quotes or markup.
QByteArray kapiteltext(const char* titel, const char* gruppe, const char* text) {
    return QByteArray("<html><head><meta charset=\"utf-8\"><title>") + titel +
           "</title><meta name=\"gruppe\" content=\"" + gruppe + "\"></head><body><p>" + text +
           "</p></body></html>";
}

// Items whose UserRole value is empty are skipped, so only tree entries that carry a chapter name
// end up in the list.
QStringList inhalt(const THilfeFenster& f) {
    QStringList titel;
    for (QTreeWidgetItemIterator it(f.Inhalt); *it; ++it)
        if (!(*it)->data(0, Qt::UserRole).toString().isEmpty())
            titel << (*it)->text(0);
    return titel;
}

} // namespace

TEST(Hilfekatalog, EingebauteKapitelUndNeuereBeimProgramm) {
    // The empty path gives the built-in chapters alone, the baseline that the program folder's
    // chapters are measured against.
    const std::vector<tHilfekapitel> eingebaut = HilfekapitelLaden(QString());
    const tHilfekapitel* start = HilfekapitelSuchen(eingebaut, QStringLiteral("startseite"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Titel, QStringLiteral("Startseite"));
    EXPECT_EQ(start->Gruppe, QStringLiteral("Allgemein"));
    // The overview leads the contents.
    EXPECT_EQ(eingebaut.front().Name, HilfeUebersicht);

    // A newer chapter beside the program wins; a new one joins the contents in its group.
    TestVerzeichnis programm;
    // Files go into the hilfe subfolder. startseite has the name of a built-in chapter and
    // replaces it; berichte has a new name and is added.
    programm.schreiben(QStringLiteral("hilfe/startseite.html"),
                       kapiteltext("Die Startseite", "Allgemein", "neu"));
    programm.schreiben(QStringLiteral("hilfe/berichte.html"),
                       kapiteltext("Berichte", "Auswertungen", "Monatsberichte drucken"));
    const std::vector<tHilfekapitel> mitProgramm = HilfekapitelLaden(programm.pfad());
    EXPECT_EQ(HilfekapitelSuchen(mitProgramm, QStringLiteral("startseite"))->Titel,
              QStringLiteral("Die Startseite"));
    const tHilfekapitel* berichte = HilfekapitelSuchen(mitProgramm, QStringLiteral("berichte"));
    ASSERT_NE(berichte, nullptr);
    EXPECT_EQ(berichte->Gruppe, QStringLiteral("Auswertungen"));
    // The replaced startseite keeps the count and only berichte adds an entry, so the list grows
    // by exactly one.
    EXPECT_EQ(mitProgramm.size(), eingebaut.size() + 1);
}

TEST(Hilfekatalog, SucheVerlangtJedesWort) {
    const std::vector<tHilfekapitel> kapitel = HilfekapitelLaden(QString());
    QStringList treffer;
    // Words are matched regardless of case, including the umlaut in AUSFÜHREN. Every word must
    // occur, so here only zahllauf is left.
    for (const tHilfekapitel* k : HilfeDurchsuchen(kapitel, QStringLiteral("zahlbank AUSFÜHREN")))
        treffer << k->Name;
    EXPECT_EQ(treffer, QStringList{QStringLiteral("zahllauf")});
    // One word that no chapter holds empties the whole result, and a query of only blanks finds
    // nothing.
    EXPECT_TRUE(HilfeDurchsuchen(kapitel, QStringLiteral("zahlbank xyzunbekannt")).empty());
    EXPECT_TRUE(HilfeDurchsuchen(kapitel, QStringLiteral("  ")).empty());
}

// Every link of every chapter leads to a chapter that exists.
TEST(Hilfekatalog, JederVerweisFuehrtZuEinemKapitel) {
    const std::vector<tHilfekapitel> kapitel = HilfekapitelLaden(QString());
    for (const tHilfekapitel& k : kapitel) {
        QTextBrowser text;
        // Quelle is a resource path; prefixed with qrc it becomes a URL that the browser loads
        // from the Qt resources.
        text.setSource(QUrl(QStringLiteral("qrc") + k.Quelle), QTextDocument::HtmlResource);
        // The page's own title element must agree with the title the catalogue read for that
        // chapter.
        EXPECT_EQ(text.documentTitle(), k.Titel) << k.Name.toStdString();
        for (QTextBlock b = text.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                // Links are found by walking every fragment of every block and reading its anchor
                // target.
                const QString ziel = it.fragment().charFormat().anchorHref();
                if (!ziel.isEmpty())
                    EXPECT_NE(HilfekapitelSuchen(kapitel, QFileInfo(ziel).completeBaseName()),
                              nullptr)
                        << k.Name.toStdString() << " -> " << ziel.toStdString();
            }
    }
}

// Every chapter a dialog names in the sources exists; the pages are checked by the main window.
TEST(Hilfekatalog, JedesKapitelEinesDialogsGibtEs) {
    const std::vector<tHilfekapitel> kapitel = HilfekapitelLaden(QString());
    // Captures the literal name in calls of the form HilfekapitelSetzen(widget,
    // QStringLiteral("name")). A name built any other way is not matched and so is not checked.
    static const QRegularExpression setzen(
        QStringLiteral("HilfekapitelSetzen\\([^,]+,\\s*QStringLiteral\\(\"([^\"]+)\"\\)"));
    // KIVO_QUELL_DIR is a compile definition that points at the source tree, so the test scans the
    // real sources rather than installed files.
    const QString wurzel = QStringLiteral(KIVO_QUELL_DIR "/src");
    int gesetzt = 0;
    QDirIterator it(wurzel, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile datei(it.next());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << datei.fileName().toStdString();
        const QString text = QString::fromUtf8(datei.readAll());
        // gesetzt counts every match over all files, found or not.
        for (auto m = setzen.globalMatch(text); m.hasNext(); ++gesetzt) {
            const QString name = m.next().captured(1);
            EXPECT_NE(HilfekapitelSuchen(kapitel, name), nullptr)
                << it.fileName().toStdString() << " -> " << name.toStdString();
        }
    }
    // Requiring more than 15 matches keeps the test from passing silently if the pattern stops
    // matching anything.
    EXPECT_GT(gesetzt, 15);
}

TEST(HilfeFenster, InhaltSucheUndVerweise) {
    QWidget fenster;
    fenster.show();
    HilfekapitelSetzen(&fenster, QStringLiteral("zahllauf"));
    // HilfeZeigen opens the chapter set on the widget, and the window gets that widget as its
    // parent.
    THilfeFenster* hilfe = HilfeZeigen(&fenster);
    ASSERT_NE(hilfe, nullptr);
    EXPECT_EQ(hilfe->parentWidget(), &fenster);
    EXPECT_EQ(hilfe->aktuellesKapitel(), QStringLiteral("zahllauf"));
    EXPECT_EQ(hilfe->Text->documentTitle(), QStringLiteral("Zahllauf"));
    EXPECT_EQ(hilfe->Inhalt->currentItem()->text(0), QStringLiteral("Zahllauf"));

    // The search keeps only the chapters holding every word and shows the first.
    QTest::keyClicks(hilfe->Suche, QStringLiteral("Sammler verbuchen"));
    // Typing filters the contents live; the single hit, ZV-Verbuchung, is also opened at once.
    EXPECT_EQ(inhalt(*hilfe), QStringList{QStringLiteral("ZV-Verbuchung")});
    EXPECT_EQ(hilfe->aktuellesKapitel(), QStringLiteral("zvverbuchung"));
    hilfe->Suche->clear();
    // Clearing the search brings back the full contents, which hold more than 20 chapters.
    EXPECT_GT(inhalt(*hilfe).size(), 20);

    // A link opens its chapter; a click in the contents too.
    Q_EMIT hilfe->Text->anchorClicked(QUrl(QStringLiteral("zvuebersicht.html")));
    EXPECT_EQ(hilfe->aktuellesKapitel(), QStringLiteral("zvuebersicht"));
    // Selecting the tree item is enough to open its chapter; no separate click event is needed.
    for (QTreeWidgetItemIterator it(hilfe->Inhalt); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Startseite"))
            hilfe->Inhalt->setCurrentItem(*it);
    EXPECT_EQ(hilfe->aktuellesKapitel(), QStringLiteral("startseite"));

    // A place without a chapter of its own opens the overview.
    QWidget ohne;
    ohne.show();
    // A widget with no chapter of its own gets the overview chapter.
    EXPECT_EQ(HilfeZeigen(&ohne)->aktuellesKapitel(), HilfeUebersicht);
}

// F1 in a modal dialog opens its chapter in a help window the dialog does not block.
TEST(HilfeFenster, F1ImDialog) {
    // Set up before the dialog exists, so that the F1 pressed inside it reaches the help handling.
    HilfetasteEinrichten();
    QDialog dialog;
    HilfekapitelSetzen(&dialog, QStringLiteral("opausgleich"));
    auto* feld = new QLineEdit(&dialog);
    QString kapitel;
    bool blockiert = true;
    // sobaldOffen runs the lambda once a QDialog is open, so the key press happens inside exec's
    // modal loop.
    sobaldOffen<QDialog>([&](QDialog* d) {
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_F1);
        auto* hilfe = d->findChild<THilfeFenster*>();
        if (hilfe) {
            kapitel = hilfe->aktuellesKapitel();
            // Counts as not blocked only if the dialog is still the modal widget and the help
            // window, its child, is shown. If no help window was found, blockiert stays true.
            blockiert = QApplication::activeModalWidget() != d || hilfe->isHidden();
        }
        // Rejecting ends exec, which lets the checks below run.
        d->reject();
    });
    dialog.exec();
    EXPECT_EQ(kapitel, QStringLiteral("opausgleich"));
    EXPECT_FALSE(blockiert);
}
