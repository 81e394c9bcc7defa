#include "OPListe.h"
#include "OPUmgebung.h"

namespace {

class OPBelegnummernTest : public OPUmgebung {
protected:
    // A booking with this receipt number behind the item.
    void beleg(qint64 konto, const QString& nummer, const QString& belegnummer) {
        const qint64 b = buchung(5400, konto, QStringLiteral("2024-03-01"));
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Belegnummer=? WHERE ID=?"),
                           {belegnummer, b});
        op(konto, nummer, 10000, 0, "2024-03-01", 0, 0, b);
    }
};

// Each item gets the highest receipt number of its bookings, in the order asked, across the
// blocks of one query; an item without bookings and an unknown item get none.
TEST_F(OPBelegnummernTest, HoechsteBelegnummerJePostenInDerGefragtenReihenfolge) {
    beleg(90001, QStringLiteral("R1"), QStringLiteral("B-1"));
    beleg(90001, QStringLiteral("R1"), QStringLiteral("B-3"));
    beleg(90002, QStringLiteral("R1"), QStringLiteral("B-2"));
    op(90001, QStringLiteral("OHNE"), 5000);
    std::vector<tOPSchluessel> posten;
    std::vector<QString> erwartet;
    for (int i = 0; i < 250; ++i) {
        const std::pair<tOPSchluessel, QString> faelle[] = {
            {{90002, QStringLiteral("R1")}, QStringLiteral("B-2")},
            {{90001, QStringLiteral("R1")}, QStringLiteral("B-3")},
            {{90001, QStringLiteral("OHNE")}, QString()},
            {{90003, QStringLiteral("R1")}, QString()}};
        posten.push_back(faelle[i % 4].first);
        erwartet.push_back(faelle[i % 4].second);
    }
    EXPECT_EQ(OPBelegnummern(daten(), posten), erwartet);
    EXPECT_TRUE(OPBelegnummern(daten(), {}).empty());
}

} // namespace
