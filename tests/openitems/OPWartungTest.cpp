/*
 * Tests of open-item maintenance: the maintenance password derived from a date, marking several
 * items as deleted at once, and storing and reading a user's ZV sort setting. The marking test
 * builds rows with the fixture's op helper, then reads every row back in ID order and checks the
 * deletion fields.
 */
#include "OPWartung.h"
#include "OPSortierung.h"
#include "OPUmgebung.h"

namespace {

class OPWartung : public OPUmgebung {};

TEST(WartungsPasswort, ZahlAusDemTag) {
    EXPECT_EQ(WartungsPasswort(QDate(2024, 3, 5)), QStringLiteral("30360"));
    // The second date yields six digits, so the password has no fixed length.
    EXPECT_EQ(WartungsPasswort(QDate(2026, 12, 31)), QStringLiteral("753672"));
}

// Every row of the chosen items is marked, payments included; nothing is removed and other
// items stay as they were.
TEST_F(OPWartung, MehrfachLoeschenMarkiertNur) {
    op(90001, QStringLiteral("R1"), 10000);
    op(90001, QStringLiteral("R1"), 0, 4000);
    op(90001, QStringLiteral("R2"), 5000);
    op(90002, QStringLiteral("R1"), 3000);
    // A number with both quote characters checks that it is matched exactly.
    op(10001, QStringLiteral("K\"1'"), -2000);
    // A row deleted before keeps when and by whom.
    op(90001, QStringLiteral("R1"), 500, 0, "2024-03-01", 0, 0, -1, true);
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET GeloeschtAm='2024-01-02', "
                                      "GeloeschtVon='XY' WHERE Geloescht=1"));
    // Items are chosen by account and number: R1 of 90001 matches the first two rows, while R1 of
    // 90002 stays untouched.
    OPPostenMehrfachLoeschen(daten(),
                             {{90001, QStringLiteral("R1")}, {10001, QStringLiteral("K\"1'")}});
    // All six rows remain: the items are only marked, not deleted.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten")), 6);
    Abfrage q(daten(), QStringLiteral("SELECT Konto, Rechnungsnummer, Geloescht, GeloeschtAm, "
                                      "GeloeschtVon FROM OffenePosten ORDER BY ID"));
    // One flag per row in ID order: both R1 rows of 90001 and the 10001 row are marked, while R2
    // and R1 of 90002 are not. Marked rows get 2024-03-20 and the session's Kuerzel.
    const bool erwartet[] = {true, true, false, false, true};
    for (bool e : erwartet) {
        ASSERT_TRUE(q.naechste());
        SCOPED_TRACE(q.text(1).toStdString());
        EXPECT_EQ(q.wahr(2), e);
        EXPECT_EQ(q.datum(3), e ? QDate(2024, 3, 20) : QDate());
        EXPECT_EQ(q.text(4), e ? Sitzung().Kuerzel : QString());
    }
    // The row deleted earlier keeps its old date and user instead of being stamped again.
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(std::pair(q.datum(3), q.text(4)), std::pair(QDate(2024, 1, 2), QStringLiteral("XY")));
}

TEST_F(OPWartung, SortierungDesBenutzers) {
    Datenbank& bereich = dm.ADOConnection_Bereich;
    const qint64 id = Sitzung().BenutzerID;
    const struct {
        std::optional<int> gespeichert;
        int gelesen;
    } faelle[] = {{std::nullopt, 3}, {0, 0}, {2, 2}, {7, 3}, {-1, 3}};
    for (const auto& f : faelle) {
        if (f.gespeichert)
            ZVSortierungSpeichern(bereich, id, *f.gespeichert);
        else
            bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET ZVSortierung=NULL WHERE ID=?"),
                               {id});
        // On failure the stored value is printed, with -99 standing for NULL.
        EXPECT_EQ(ZVSortierungLesen(bereich, id), f.gelesen) << f.gespeichert.value_or(-99);
    }
}

} // namespace
