/*
 * Tests Verbinden and the main window's handling of database errors. Verbinden connects signals to
 * slots; the tests check that an exception thrown in a slot, in a page factory or while opening a
 * booking area is shown to the user, and that the button or window keeps working afterwards.
 * FakeRueckfragen records messages, texts and details instead of showing dialogs, so the tests
 * read exactly what the user would have seen. The Fehlerseite fixture supplies the data module,
 * page register, login and fake queries that the window tests use.
 */
#include "Benutzeraktion.h"
#include "Datenbank.h"
#include "FakeRueckfragen.h"
#include "Hauptfensterumgebung.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBox>

namespace {

// A database error behind a button reaches the user as German text with the engine's text
// folded into the details, and the next click works again.
TEST(Benutzeraktion, FehlerImSlotWirdGemeldetUndDasProgrammLaeuftWeiter) {
    FakeRueckfragen fragen;
    QPushButton knopf;
    int versuche = 0;
    // Only the first click throws; the counter lets the second click prove that the connection
    // survived the exception.
    Verbinden(&knopf, &QPushButton::clicked, &knopf, [&] {
        if (++versuche == 1)
            throw DatenbankFehler(QStringLiteral("Die Datenbank \"daten.mdb\" ist beschädigt."),
                                  QStringLiteral("database disk image is malformed\nSELECT 1"));
    });
    knopf.click();
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.meldungen[0].art, Meldungsart::Fehler);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Datenbank \"daten.mdb\" ist beschädigt."));
    // The second argument of DatenbankFehler arrives as the details entry, kept apart from the
    // German text shown as the message.
    EXPECT_EQ(fragen.details, QStringList{"database disk image is malformed\nSELECT 1"});
    knopf.click();
    EXPECT_EQ(versuche, 2);
    // The count of messages is still one, so the second click ran without error and reported
    // nothing.
    EXPECT_EQ(fragen.meldungen.size(), 1u);
}

// Slots take the leading arguments of the signal they need, member functions included.
TEST(Benutzeraktion, SlotsBekommenDieArgumenteDieSieNehmen) {
    FakeRueckfragen fragen;
    QLineEdit feld;
    QLabel ziel;
    QString gesehen;
    // Three connections to one signal: a member slot taking the string, a lambda taking it, and a
    // lambda taking no argument, all fed by a single setText.
    Verbinden(&feld, &QLineEdit::textChanged, &ziel, &QLabel::setText);
    Verbinden(&feld, &QLineEdit::textChanged, &feld, [&](const QString& t) { gesehen = t; });
    int ohne = 0;
    Verbinden(&feld, &QLineEdit::textChanged, &feld, [&] { ++ohne; });
    feld.setText(QStringLiteral("Kasse"));
    EXPECT_EQ(ziel.text(), QStringLiteral("Kasse"));
    EXPECT_EQ(gesehen, QStringLiteral("Kasse"));
    EXPECT_EQ(ohne, 1);
    EXPECT_TRUE(fragen.meldungen.empty());
}

// An empty subclass gives these tests their own fixture name while keeping the main-window
// environment with dm, seitenregister, anmelden and fragen.
class Fehlerseite : public Hauptfensterumgebung {};

// A page whose database read fails when it opens leaves the window working.
TEST_F(Fehlerseite, SeiteMitDatenbankfehlerBeendetDasProgrammNicht) {
    seitenregister.eintragen({.Aktion = QStringLiteral("acKaputt"),
                              .Beschriftung = QStringLiteral("Kaputt"),
                              .Gruppen = {Navigationsgruppe::Auswertungen},
                              .Seite = [](TDataModule1& d, QWidget*) -> QWidget* {
                                  // Querying a table that does not exist makes the page factory
                                  // throw before it returns, so no page is ever created.
                                  d.ADOConnection_Daten.ausfuehren(
                                      QStringLiteral("SELECT * FROM GibtEsNicht"));
                                  return nullptr;
                              }});
    ASSERT_TRUE(anmelden(dm));
    TformHauptForm fenster(dm, seitenregister, anmelden);
    fenster.show();
    fenster.aktion(QStringLiteral("acKaputt"))->trigger();
    EXPECT_TRUE(fragen.letzterText().startsWith(QStringLiteral("Beim Zugriff auf die Datenbank")))
        << fragen.letzterText().toStdString();
    ASSERT_FALSE(fragen.details.isEmpty());
    EXPECT_TRUE(fragen.details.back().contains(QStringLiteral("GibtEsNicht")));
    // The failed page is not kept, and a different page still opens normally afterwards.
    EXPECT_EQ(fenster.seite(QStringLiteral("acKaputt")), nullptr);
    fenster.aktion(QStringLiteral("acSachkonten"))->trigger();
    EXPECT_NE(fenster.seite(QStringLiteral("acSachkonten")), nullptr);
    fenster.close();
}

// An area that cannot be opened leaves the navigation usable.
TEST_F(Fehlerseite, BereichMitDatenbankfehlerLaesstDieNavigationFrei) {
    seitenregister.erfassenAnbieten(
        {.BuchungsbereicheLaden =
             [](TDataModule1&) { return std::vector<tErfassenEintrag>{{QStringLiteral("Kasse")}}; },
         .Seite = [](TDataModule1&, QWidget* eltern) { return new QWidget(eltern); },
         .BereichOeffnen = [](TDataModule1&, QWidget*, int) -> QString {
             // Opening the only area throws, so clicking its item reaches the error path.
             throw DatenbankFehler(QStringLiteral("Die Datenbank ist beschädigt."));
         }});
    ASSERT_TRUE(anmelden(dm));
    TformHauptForm fenster(dm, seitenregister, anmelden);
    fenster.show();
    QCoreApplication::processEvents();
    QListWidget* erfassen = fenster.gruppen[Navigationsgruppe::Erfassen];
    ASSERT_EQ(erfassen->count(), 1);
    // Emits itemClicked directly instead of clicking at the item's position on screen.
    Q_EMIT erfassen->itemClicked(erfassen->item(0));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Datenbank ist beschädigt."));
    // After the error is reported, the navigation bar is still enabled.
    EXPECT_TRUE(fenster.dxNavBar3->isEnabled());
    fenster.close();
}

} // namespace
