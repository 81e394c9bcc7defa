#include "ZVAusdruck.h"
#include "Benutzerrechte.h"
#include "BerichtZeichnen.h"
#include "Berichtsumgebung.h"
#include "Golddatei.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The bank booking 5 posted collective 7: two lines for one supplier, one for another, paid
// once to an account number and twice to an IBAN. Booking 6 comes from older data and carries 0
// without a collective 0; booking 8 posted nothing.
class ZVAusdruck : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        daten().ausfuehren(QStringLiteral(
            "INSERT INTO ZVBegleitschreiben (ID, BereichsBezeichnung, ErstelltAm, "
            "AusfuehrungsDatum, ErstellerBankleitzahl, ErstellerKontonummer, AusgefuehrtVon, "
            "BuchungID) VALUES (7, 'Stadtbank', '2024-03-15 09:00:00', '2024-03-18', "
            "'10020030', '4711', 'AD', 5)"));
        for (const auto& [konto, empfaenger, rech, blz, kto, cent] :
             {std::tuple{90002, "Labor Süd", "L-1", "", "", 17119},
              std::tuple{90001, "Großhandel Nord", "R-79", "37040044", "532013000", 10486},
              std::tuple{90001, "Großhandel Nord", "R-77", "", "", 100945}})
            daten().ausfuehren(
                QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Konto, Empfaenger, "
                               "Kundennummer, Bankleitzahl, Kontonummer, IBAN, Rechnungsnummer, "
                               "Belegdatum, ZahlBetrag, Summe) VALUES (7, ?, ?, 'K-12', ?, ?, "
                               "'DE02120300000000202051', ?, '2024-03-15', ?, 0)"),
                {konto, empfaenger, blz, kto, rech, cent});
        zeile(5, true, 2, "2024-03-18", 1800, 1460, 128550, "A", "Sammler #7", "B-1");
        zeile(6, true, 2, "2024-03-19", 1800, 90001, 3000, "E", "Gutschrift", "B-2");
        zeile(8, true, 2, "2024-03-20", 1800, 1460, 1000, "A", "Gebühr", "B-3");
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET ZVAusdruckID=CASE BuchungsID "
                                          "WHEN 5 THEN 7 WHEN 6 THEN 0 ELSE -1 END"));
    }
};

// What the printout shows: the collective's head, one row per line ordered by recipient, each
// recipient's total on its last line, and the total of all.
TEST_F(ZVAusdruck, BankensammlerDerBuchungWieErwartet) {
    EXPECT_EQ(ZVAusdruckSammler(daten(), 5), 7);
    const std::optional<tBericht> b = ZVAusdruckDrucken(dm, 5);
    ASSERT_TRUE(b);
    EXPECT_TRUE(WieErwartet(BerichtAlsText(*b).toUtf8(), golddatei("zvausdruck.txt")));
    EXPECT_TRUE(fragen.meldungen.empty());
}

TEST_F(ZVAusdruck, OhneVorhandenenSammlerKeinAusdruck) {
    for (const qint64 buchung : {6, 8, 4711}) {
        EXPECT_EQ(ZVAusdruckSammler(daten(), buchung), -1) << buchung;
        EXPECT_FALSE(ZVAusdruckDrucken(dm, buchung)) << buchung;
    }
    EXPECT_TRUE(fragen.meldungen.empty());
}

// No booking is linked to the collective's lines: a user without the rights for private and
// personnel accounts may not see it, as in the payment overview.
TEST_F(ZVAusdruck, GesperrterSammlerMitMeldung) {
    Sitzung().UserStatus = StatusBenutzer;
    EXPECT_FALSE(ZVAusdruckDrucken(dm, 5));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Dieser Sammler ist für Sie gesperrt!"));
}

TEST_F(ZVAusdruck, AlsPdf) {
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("zv.pdf"));
    const std::optional<tBericht> b = ZVAusdruckDrucken(dm, 5);
    ASSERT_TRUE(b);
    ASSERT_EQ(BerichtAlsPdf(*b, datei), QString());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QString text = pdfText(datei);
    for (const QString& t : {QStringLiteral("Sammler # 7"), QStringLiteral("Labor Süd"),
                             QStringLiteral("1.114,31"), QStringLiteral("1.285,50")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " fehlt in\n" << text.toStdString();
}

} // namespace
