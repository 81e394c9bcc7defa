#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Fensterhilfen.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "TformMonatsabschlussFrage.h"
#include "TfrmDatenaustausch.h"
#include "Uhr.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

TEST(DatenaustauschSeite, MonatAbschliessenMitDerAbschlussfrage) {
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    inst.anmelden(dm, 1, 2024);
    UhrFestsetzen(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));

    TfrmDatenaustausch seite(dm);
    seite.show();
    EXPECT_EQ(seite.btnMonatAbschliessen->text(), QStringLiteral("Monat 1/2024 abschließen!"));
    EXPECT_TRUE(seite.btnMonatAbschliessen->isEnabled());
    EXPECT_EQ(seite.lvAbschluesse->topLevelItemCount(), 0);

    sobaldOffen<TformMonatsabschlussFrage>([&](TformMonatsabschlussFrage* f) {
        // The long message is shown whole, not cut by a dialog sized before it was set.
        EXPECT_GE(f->laMeldung->height(), f->laMeldung->heightForWidth(f->laMeldung->width()));
        f->edEMail->clear();
        QTest::keyClicks(f->edEMail, QStringLiteral("info@b"));
        QTest::mouseClick(knopf(f, QStringLiteral("Ja")), Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Geben Sie eine korrekte E-Mail-Adresse ein!"));
        EXPECT_TRUE(f->isVisible());
        QTest::keyClicks(f->edEMail, QStringLiteral(".de"));
        QTest::mouseClick(knopf(f, QStringLiteral("Ja")), Qt::LeftButton);
    });
    QTest::mouseClick(seite.btnMonatAbschliessen, Qt::LeftButton);
    EXPECT_EQ(Sitzung().Firma.eMail, QStringLiteral("info@b.de"));
    EXPECT_EQ(dm.ADOConnection_Daten.ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM Firmendaten WHERE eMail='info@b.de'")),
              1);
    ASSERT_EQ(seite.lvAbschluesse->topLevelItemCount(), 1);
    EXPECT_EQ(seite.lvAbschluesse->topLevelItem(0)->text(1), QStringLiteral("Januar"));
    EXPECT_EQ(seite.btnMonatAbschliessen->text(), QStringLiteral("Monat 2/2024 abschließen!"));
    EXPECT_FALSE(seite.btnMonatAbschliessen->isEnabled());
    UhrFestsetzen(QDateTime());
}

} // namespace
