/*
 * Tests the Qt form of the question seam: German button labels, "\r" turned into line breaks,
 * Escape giving the most cautious answer, the progress window's width and its place behind a
 * question, and the notice window's checkbox. Each test first registers a handler for the next
 * window of a given type, then makes the blocking call. The handler reads the open window, answers
 * it by key or click and so ends the call, whose result the test then checks.
 */
#include "QtRueckfragen.h"
#include "Fensterhilfen.h"
#include "TformMeldungsFenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(QtRueckfragen, DeutscheKnoepfeUndZeilenumbrueche) {
    QtRueckfragen fragen;
    QString gezeigt;
    QStringList beschriftungen;
    // The handler is set up before frage, because frage only returns once the box is closed;
    // clicking "Nein" closes it and gives the answer checked below.
    sobaldOffen<QMessageBox>([&](QMessageBox* box) {
        gezeigt = box->text();
        for (auto* k : box->buttons())
            beschriftungen << k->text();
        knopf(box, QStringLiteral("Nein"))->click();
    });
    EXPECT_EQ(fragen.frage(Meldungsart::Warnung, QStringLiteral("Zeile 1\r\rZeile 3"),
                           Knoepfe::JaNeinAbbrechen),
              Antwort::Nein);
    // Each "\r" becomes "\n": "Zeile 1\r\rZeile 3" shows as two line breaks, so one empty line
    // lies between the two texts.
    EXPECT_EQ(gezeigt, QStringLiteral("Zeile 1\n\nZeile 3"));
    // The labels are sorted first, so the check does not depend on the order in which the box
    // lists its buttons.
    beschriftungen.sort();
    EXPECT_EQ(beschriftungen, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"),
                                           QStringLiteral("Nein")}));
}

// The progress window of a backup or restore is wide enough for its title beside the window's
// buttons, however short its text.
TEST(QtRueckfragen, FortschrittsfensterMitGanzemTitel) {
    QtRueckfragen fragen;
    fragen.fortschritt(1, 10, QStringLiteral("Start"));
    QProgressDialog* fenster = nullptr;
    // The progress window is no child of any shown widget, so it is looked up among the
    // application's top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w))
            fenster = p;
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(fenster->windowTitle(), QApplication::applicationName());
    QFont titelschrift = fenster->font();
    titelschrift.setBold(true);
    // The title is measured in bold, and the width must also leave at least 150 pixels beside it
    // for the window's buttons.
    EXPECT_GE(fenster->minimumWidth(),
              QFontMetrics(titelschrift).horizontalAdvance(fenster->windowTitle()) + 150);
    // The 0 of 0 call with empty text ends the progress run begun above.
    fragen.fortschritt(0, 0, QString());
}

// A question in the middle of a posting: the progress window, modal for the whole program, must
// not come up over the question after its delay and take the input away from it.
TEST(QtRueckfragen, FrageMittenImFortschrittBekommtDieEingabe) {
    QtRueckfragen fragen;
    // The progress run starts at step 0, and the notice below opens before the progress window's
    // delay has passed.
    fragen.fortschritt(0, 10, QStringLiteral("Verbuchung"));
    bool sichtbar = true;
    sobaldOffen<TformMeldungsFenster>([&](TformMeldungsFenster* f) {
        // Longer than the progress window's delay before it shows itself.
        QTest::qWait(500);
        // The flag is reset here and set again only if a visible progress dialog is found after
        // the wait.
        sichtbar = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                sichtbar = true;
        // The notice, not the progress window, must hold the modal input; otherwise the Return
        // below would not reach it.
        EXPECT_EQ(QApplication::activeModalWidget(), f);
        QTest::keyClick(f, Qt::Key_Return);
    });
    fragen.hinweis(QStringLiteral("Import Kundenrechnungen"), QStringLiteral("Hinweis"), true);
    EXPECT_FALSE(sichtbar);
    // After the notice closes, the run goes on and is then ended, so no progress window is left
    // for later tests.
    fragen.fortschritt(1, 10, QStringLiteral("Verbuchung"));
    fragen.fortschritt(0, 0, QString());
}

TEST(QtRueckfragen, EscapeGibtDieVorsichtigsteAntwort) {
    QtRueckfragen fragen;
    sobaldOffen<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // With only Ja and Nein, Escape gives Nein. Once Abbrechen is offered, Escape gives Abbrechen
    // instead.
    EXPECT_EQ(fragen.frage(Meldungsart::Bestaetigung, QStringLiteral("Wirklich?"), Knoepfe::JaNein),
              Antwort::Nein);
    sobaldOffen<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(fragen.frage(Meldungsart::Bestaetigung, QStringLiteral("Wirklich?"),
                           Knoepfe::JaNeinAbbrechen),
              Antwort::Abbrechen);
}

TEST(TformMeldungsFenster, CheckboxNurAufWunschUndAnfangsLeer) {
    TformMeldungsFenster fenster;
    bool sichtbar = true;
    sobaldOffen<TformMeldungsFenster>([&](TformMeldungsFenster* f) {
        sichtbar = f->cbNichtMehrAnzeigen->isVisible();
        QTest::keyClick(f, Qt::Key_Return);
    });
    // Without the flag the checkbox stays hidden, and the call returns false.
    EXPECT_FALSE(fenster.MeldungZeigen(QStringLiteral("Titel"), QStringLiteral("Text"), false));
    EXPECT_FALSE(sichtbar);

    bool anfangsLeer = false;
    sobaldOffen<TformMeldungsFenster>([&](TformMeldungsFenster* f) {
        // Visibility and the unchecked start state go into one flag, so a failure of either shows
        // as false below.
        anfangsLeer = f->cbNichtMehrAnzeigen->isVisible() && !f->cbNichtMehrAnzeigen->isChecked();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Hinweis"));
        EXPECT_EQ(f->laHinweis->text(), QStringLiteral("a\nb"));
        // The click at (5, 5) lands on the checkbox's indicator and ticks it, so MeldungZeigen
        // returns true.
        QTest::mouseClick(f->cbNichtMehrAnzeigen, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(f, Qt::Key_Return);
    });
    EXPECT_TRUE(fenster.MeldungZeigen(QStringLiteral("Hinweis"), QStringLiteral("a\rb"), true));
    EXPECT_TRUE(anfangsLeer);
}

} // namespace
