#include "Fensterhilfen.h"
#include "TformSEPAUmstellung.h"
#include "Uhr.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// "starten" waits for a choice of the mandate reference, and passes it on.
TEST(SEPAUmstellungDialog, StartenNurMitAuswahl) {
    UhrFestsetzen(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    for (int wahl : {0, 1}) {
        TformSEPAUmstellung d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("SEPA-Umstellung"));
        EXPECT_EQ(d.cbMandatsreferenz->currentIndex(), -1);
        EXPECT_EQ(d.cbMandatsreferenz->itemText(1),
                  QStringLiteral("Kundenname (Nachname/Firmenname)"));
        EXPECT_EQ(d.laMandatsdatum->text(),
                  QStringLiteral("Datum Mandatsunterschrift: 15.03.2024"));
        EXPECT_FALSE(d.btnStarten->isEnabled());
        sobaldOffen<TformSEPAUmstellung>([wahl](TformSEPAUmstellung* f) {
            f->btnStarten->click();
            EXPECT_TRUE(f->isVisible());
            f->cbMandatsreferenz->setCurrentIndex(wahl);
            EXPECT_TRUE(f->btnStarten->isEnabled());
            QTest::mouseClick(f->btnStarten, Qt::LeftButton);
        });
        EXPECT_TRUE(d.Execute());
        EXPECT_EQ(d.MandatsreferenzAuswahl, wahl);
    }
    TformSEPAUmstellung d;
    sobaldOffen<TformSEPAUmstellung>([](TformSEPAUmstellung* f) {
        f->cbMandatsreferenz->setCurrentIndex(0);
        f->btnAbbrechen->click();
    });
    EXPECT_FALSE(d.Execute());
    UhrFestsetzen({});
}

} // namespace
