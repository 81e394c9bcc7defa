#include "Kontenstatistikbericht.h"
#include "Bereichsdruck.h"
#include "BerichtZeichnen.h"
#include "Berichtsumgebung.h"
#include "Golddatei.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Takings on the revenue accounts in January and March 2024 (one of them split into 7 % and
// 19 %), a refund of takings, postage outside the group and takings after the period.
class Kontenstatistikbericht : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        zeile(1, true, 1, "2024-01-10", 1600, 4000, 10000, "E", "Tageseinnahme Januar", "K-1");
        zeile(2, true, 1, "2024-03-02", 1600, 1490, 5000, "E", "Tageseinnahme März", "K-2");
        zeile(2, false, 1, "2024-03-02", 1490, 4300, 2000, "E", "Einnahme 7 %", "K-2");
        zeile(2, false, 1, "2024-03-02", 1490, 4400, 3000, "E", "Einnahme 19 %", "K-2");
        zeile(3, true, 1, "2024-03-05", 1600, 4000, 1250, "A", "Rückgabe", "K-3");
        zeile(4, true, 1, "2024-03-06", 1600, 6300, 800, "A", "Porto", "K-4");
        zeile(5, true, 1, "2024-04-02", 1600, 4000, 99900, "E", "April", "K-5");
    }

    tKontenstatistikGruppe erloese() {
        const auto gruppen =
            KontenstatistikGruppenLaden(dm.ADOConnection_Stamm, Sitzung().Firma.Kontenplan);
        EXPECT_FALSE(gruppen.empty());
        return gruppen.empty() ? tKontenstatistikGruppe{} : gruppen.front();
    }
    tBericht drucken() {
        const tKontenstatistik s =
            KontenstatistikBerechnen(dm, erloese().Spannen, QDate(2024, 1, 1), QDate(2024, 3, 31),
                                     Erfassungssortierung::Belegdatum);
        return KontenstatistikDrucken(dm, QStringLiteral("Kontenbereich: Erlöse"), s);
    }
};

// One layout whatever the area print showed before: the chart's months (February without
// bookings), the bookings with split rows plain, the totals and the months.
TEST_F(Kontenstatistikbericht, WieErwartetUndUnabhaengigVomBereichsdruck) {
    const QString vorher = BerichtAlsText(drucken());
    EXPECT_TRUE(WieErwartet(vorher.toUtf8(), golddatei(QStringLiteral("kontenstatistik.txt"))));
    for (const int bereich : {3, 1})
        ASSERT_TRUE(BereichDruckVorbereiten(dm, {bereich, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                 Erfassungssortierung::Belegdatum}));
    EXPECT_EQ(BerichtAlsText(drucken()), vorher);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.texte().join(u'|').toStdString();
}

// The PDF carries the title, a booking, the total and the chart's legend and months; the bars
// are painted in the colours of receipts and payments above the column head.
TEST_F(Kontenstatistikbericht, PdfMitDiagramm) {
    const tBericht b = drucken();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("statistik.pdf"));
    ASSERT_EQ(BerichtAlsPdf(b, datei), QString());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QString text = pdfText(datei);
    for (const char* t : {"Kontenstatistik", "Tageseinnahme Januar", "Anzahl Erfassungen: 4",
                          "150,00", "12,50", "Einnahmen", "Ausgaben", "02/2024", "03/2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << " fehlt in\n"
                                                         << text.toStdString();

    // A4 at 50 dpi: about 2 pixels a millimetre.
    QImage seite(413, 585, QImage::Format_RGB32);
    seite.setDotsPerMeterX(1969);
    seite.setDotsPerMeterY(1969);
    seite.fill(Qt::white);
    QPainter p(&seite);
    SeiteZeichnen(b, 0, p);
    p.end();
    const auto zaehlen = [&](const QColor& farbe) {
        int n = 0;
        for (int y = 0; y < seite.height(); ++y)
            for (int x = 0; x < seite.width(); ++x)
                n += seite.pixelColor(x, y) == farbe;
        return n;
    };
    for (const tBalkenreihe& r : b.Diagramm.Reihen)
        EXPECT_GT(zaehlen(r.Farbe), 20) << r.Name.toStdString();
}

} // namespace

// Whatever the number of bookings, the totals never open a page alone and the heading of the
// months never closes one.
TEST(KontenstatistikUmbruch, SummenUndMonatsueberschriftBleibenBeiIhrenZeilen) {
    tKontenstatistik s;
    s.Von = QDate(2024, 1, 1);
    s.Bis = QDate(2024, 12, 31);
    for (int m = 1; m <= 12; ++m)
        s.Monate.push_back({QDate(2024, m, 1), 0, {}, {}});
    for (int anzahl = 1; anzahl <= 130; ++anzahl) {
        std::vector<tErfassungsZeile> zeilen(static_cast<size_t>(anzahl));
        for (tErfassungsZeile& z : zeilen) {
            z.Belegdatum = QDate(2024, 1, 2);
            z.Betrag = Betrag::ausCent(100);
            z.Buchungsseite = QStringLiteral("E");
        }
        const tBericht b = KontenstatistikBericht({}, QStringLiteral("Konto: 4000"), s, zeilen);
        for (const tBerichtsseite& seite : b.Seiten) {
            const tBerichtszeile& erste = b.Zeilen[size_t(seite.ErsteZeile)];
            const tBerichtszeile& letzte = b.Zeilen[size_t(seite.ErsteZeile + seite.Anzahl - 1)];
            EXPECT_FALSE(erste.Zellen[0].Text.startsWith(u"Anzahl Erfassungen")) << anzahl;
            EXPECT_NE(letzte.Zellen[0].Text, QStringLiteral("Monatsübersicht")) << anzahl;
        }
    }
}
