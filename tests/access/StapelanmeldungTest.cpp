/*
 * Checks the login without a dialog. StapelAnmelden takes a tStapelzugang of data directory,
 * Bereich, Mandantennummer, user and password, then fills the global session as the login window
 * does and opens the business databases. Every refusal reports one message through the recorded
 * questions, leaves the session without a user and closes all four connections. The fixture adds
 * three users to the installation's Bereich database and fixes the clock. StapelRechtPruefen is
 * then checked against the rights stored there.
 */
#include "Stapelanmeldung.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Einrichtung.h"
#include "FakeRueckfragen.h"
#include "Pfade.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "Uhr.h"

#include <gtest/gtest.h>

namespace {

// The full installation: Admin/geheim, an ordinary user with one right in business 1000, one
// with a right elsewhere only and an inactive one.
class Stapelanmeldung : public ::testing::Test {
protected:
    TestInstallation inst;
    FakeRueckfragen fragen;
    qint64 clara = 0;

    void SetUp() override {
        // The fixed clock is what makes the session's month 5 and year 2024 predictable.
        UhrFestsetzen(QDateTime(QDate(2024, 5, 8), QTime(9, 0)));
        const QString d = inst.datenverzeichnis();
        clara = BenutzerAnlegen(d, inst.bereich(), {"Clara", "CL", "clara", Benutzerart::Benutzer});
        const qint64 fremd =
            BenutzerAnlegen(d, inst.bereich(), {"Fremd", "FR", "fremd", Benutzerart::Benutzer});
        const qint64 weg =
            BenutzerAnlegen(d, inst.bereich(), {"Weg", "WE", "weg", Benutzerart::Administrator});
        Datenbank b;
        b.oeffnen(BereichDateiname(d, inst.bereich()), false);
        // One row each for clara and fremd, bound in that order. Clara gets her right in business
        // 1000 and fremd only in 2000, which is why fremd is refused at 1000.
        b.ausfuehren(QStringLiteral("INSERT INTO Benutzerrechte VALUES (?, '1000', 8, 3), "
                                    "(?, '2000', 8, 3)"),
                     {clara, fremd});
        b.ausfuehren(QStringLiteral("UPDATE Benutzer SET Aktiv=0 WHERE ID=?"), {weg});
    }
    void TearDown() override { UhrFestsetzen(QDateTime()); }

    tStapelzugang zugang(const char* benutzer, const char* passwort) const {
        // The Bereich is given in lower case here, yet the first test expects the session to hold
        // it as the installation lists it.
        return {inst.datenverzeichnis(), QStringLiteral("test"), inst.mnr(),
                QString::fromUtf8(benutzer), QString::fromUtf8(passwort)};
    }
};

TEST_F(Stapelanmeldung, MeldetDenBenutzerWieDasFensterAn) {
    TDataModule1 dm(inst.datenverzeichnis());
    ASSERT_TRUE(StapelAnmelden(dm, zugang("clara", "clara"))) << fragen.letzterText().toStdString();
    const tSitzung& s = Sitzung();
    EXPECT_EQ(s.Datenverzeichnis, inst.datenverzeichnis());
    EXPECT_EQ(s.Bereich, inst.bereich()) << "the Bereich as the login lists it";
    EXPECT_EQ(s.MNr, inst.mnr());
    EXPECT_EQ(s.BenutzerID, clara);
    EXPECT_EQ(s.BenutzerName, QStringLiteral("Clara"));
    EXPECT_EQ(s.Kuerzel, QStringLiteral("CL"));
    EXPECT_EQ(s.UserStatus, 2);
    EXPECT_EQ(s.Firma.Firmenname, QStringLiteral("Test-Apotheke"));
    EXPECT_EQ(s.Monat, 5);
    EXPECT_EQ(s.Jahr, 2024);
    EXPECT_TRUE(dm.ADOConnection_Daten.offen() && dm.ADOConnection_Archiv.offen());
    // A right the user has passes without a message. A missing right returns false and records
    // exactly one message naming user, business and right, as the next check shows.
    EXPECT_TRUE(StapelRechtPruefen(dm, Rechte::Geldkontensalden));
    EXPECT_FALSE(StapelRechtPruefen(dm, Rechte::Zahlungsverkehr));
    EXPECT_EQ(fragen.texte(),
              QStringList{QStringLiteral("Dem Benutzer \"Clara\" fehlt im Betrieb 1000 das Recht "
                                         "\"Zahlungsverkehr\".")});
}

TEST_F(Stapelanmeldung, VerweigerungenSchliessenAlles) {
    // Unknown, right-less and inactive users all get the same text, so the message does not tell
    // them apart. A wrong password, an unknown business, Bereich or data directory each have their
    // own. The password is compared with case: "Geheim" is refused.
    const struct {
        const char* fall;
        tStapelzugang zugang;
        QString meldung;
    } faelle[] = {
        {"falsches Passwort", zugang("Admin", "Geheim"), "Ungültiges Passwort!"},
        {"unbekannter Benutzer", zugang("Niemand", "x"),
         "Der Benutzer \"Niemand\" kann sich am Betrieb 1000 nicht anmelden."},
        {"ohne Recht im Betrieb", zugang("Fremd", "fremd"),
         "Der Benutzer \"Fremd\" kann sich am Betrieb 1000 nicht anmelden."},
        {"inaktiv", zugang("Weg", "weg"),
         "Der Benutzer \"Weg\" kann sich am Betrieb 1000 nicht anmelden."},
        {"unbekannter Betrieb",
         {inst.datenverzeichnis(), inst.bereich(), QStringLiteral("1001"), QStringLiteral("Admin"),
          QStringLiteral("geheim")},
         "Den Betrieb mit der Mandantennummer 1001 gibt es im Bereich \"Test\" nicht."},
        {"unbekannter Bereich",
         {inst.datenverzeichnis(), QStringLiteral("Nord"), inst.mnr(), QStringLiteral("Admin"),
          QStringLiteral("geheim")},
         "Den Bereich \"Nord\" gibt es nicht."},
        {"kein Datenverzeichnis",
         {inst.datenverzeichnis() + QStringLiteral("/fehlt"), inst.bereich(), inst.mnr(),
          QStringLiteral("Admin"), QStringLiteral("geheim")},
         QStringLiteral("Das Datenverzeichnis \"%1/fehlt\" existiert nicht.")
             .arg(inst.datenverzeichnis())},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Messages are cleared and a fresh data module is built for each case, so every case must
        // produce exactly its own single message and close what it opened.
        fragen.meldungen.clear();
        TDataModule1 dm(inst.datenverzeichnis());
        EXPECT_FALSE(StapelAnmelden(dm, f.zugang));
        EXPECT_EQ(fragen.texte(), QStringList{f.meldung});
        EXPECT_EQ(Sitzung().BenutzerID, 0);
        EXPECT_FALSE(dm.ADOConnection_Bereich.offen() || dm.ADOConnection_Daten.offen() ||
                     dm.ADOConnection_Archiv.offen() || dm.ADOConnection_Stamm.offen());
    }
}

} // namespace
