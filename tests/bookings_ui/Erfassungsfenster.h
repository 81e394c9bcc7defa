/*
 * Fixture for tests that type into the entry mask. SetUp adds clearing account 1490 to the
 * archive's accounts and creates the BUERO text key. It then shows a TframeErfassungsmaske, makes
 * it the active window and opens area 1. tippen and taste send keys to whichever widget holds the
 * focus at each call, so typing follows the focus as the mask moves it. anzahl counts Erfassungen
 * rows matching a raw SQL condition.
 */
#pragma once

#include "../bookings/Buchungsumgebung.h"
#include "TframeErfassungsmaske.h"

#include <QApplication>
#include <QTest>
#include <memory>

// The entry mask as a shown window on the cash box of the booking test business, with the
// clearing account 1490 and the text key BUERO.
class Erfassungsfenster : public Buchungsumgebung {
protected:
    std::unique_ptr<TframeErfassungsmaske> f;

    void SetUp() override {
        Buchungsumgebung::SetUp();
        archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, "
                                           "Steuerbereich) VALUES (1490, 'Verrechnung', '0', "
                                           "'kb')"));
        bueroTextschluesselAnlegen();
        f = std::make_unique<TframeErfassungsmaske>(dm);
        f->resize(1200, 600);
        f->show();
        QApplication::setActiveWindow(f.get());
        f->BereichOeffnen(1);
    }
    void TearDown() override {
        // The window is destroyed before the base teardown, while the environment it was built
        // from still exists.
        f.reset();
        Buchungsumgebung::TearDown();
    }
    QWidget* fokus() const { return QApplication::focusWidget(); }
    void tippen(const char* text) { QTest::keyClicks(fokus(), QString::fromUtf8(text)); }
    void taste(Qt::Key k, int mal = 1) {
        for (int i = 0; i < mal; ++i)
            QTest::keyClick(fokus(), k);
    }
    qint64 anzahl(const char* bedingung) {
        return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE %1")
                        .arg(QString::fromLatin1(bedingung)));
    }
};
