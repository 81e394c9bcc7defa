/*
 * Runs the admin tool's print command as a separate process and checks its exit code and output.
 * On success it writes the PDF named after --pdf and prints the path, a tab and the page count. A
 * missing right, an unknown collective or account range, or a reversed period ends with 1 and no
 * file; an incomplete call ends with 2. The fixture adds three March cash rows and a second user
 * with a single rights row.
 */
#include "../tools/KivoAdminAufruf.h"
#include "Berichtsumgebung.h"
#include "Einrichtung.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The cash box with three bookings in March, one of them on a revenue account; Clara ("CL",
// password "clara") holds only the right for the bank.
class Druckbefehl : public Berichtsumgebung, protected KivoAdminAufruf {
protected:
    QTemporaryDir ablage;

    void SetUp() override {
        Berichtsumgebung::SetUp();
        zeile(1, true, 1, "2024-03-02", 1600, 8400, 5000, "E", "Tageseinnahme", "K-1");
        zeile(2, true, 1, "2024-03-05", 1600, 90001, 18055, "A", "Zahlung Großhandel", "K-2");
        // The receipt on 4000 is the row the March revenue statistic must list.
        zeile(3, true, 1, "2024-03-08", 1600, 4000, 2500, "E", "Verkauf Handkasse", "K-3");
        const qint64 clara = BenutzerAnlegen(inst.datenverzeichnis(), inst.bereich(),
                                             {"Clara", "CL", "clara", Benutzerart::Benutzer});
        dm.ADOConnection_Bereich.ausfuehren(
            QStringLiteral("INSERT INTO Benutzerrechte VALUES (?, ?, 0, 2)"), {clara, inst.mnr()});
    }
    QString pdf() const { return ablage.filePath(QStringLiteral("bericht.pdf")); }
    // Each call passes the data directory, area, business and user, then the report's own
    // arguments and --pdf. The password goes in on standard input as one line chosen by user name.
    int drucken(const QString& benutzer, const QStringList& bericht) {
        return starten(QStringList{QStringLiteral("druck"), inst.datenverzeichnis(), inst.bereich(),
                                   inst.mnr(), benutzer} +
                           bericht + QStringList{QStringLiteral("--pdf"), pdf()},
                       benutzer == u"Admin" ? QByteArray("geheim\n") : QByteArray("clara\n"));
    }
};

TEST_F(Druckbefehl, SchreibtPdfUndNenntPfadUndSeiten) {
    struct Fall {
        QStringList bericht;
        QString text;
    };
    for (const Fall& f : {
             // Arguments per kind: an area with a month as MM.YYYY, an account with two dates, a
             // side of the OP list, or a statistics range given by number or by name with two
             // dates.
             Fall{{"bereich", "1", "03.2024"}, QStringLiteral("Tageseinnahme")},
             Fall{{"kontoblatt", "1600", "01.03.2024", "31.03.2024"},
                  QStringLiteral("Auswertungsbereich: 1600 - Kasse")},
             Fall{{"opliste", "lieferanten"}, QStringLiteral("OP-Liste (Lieferanten)")},
             Fall{{"statistik", "1", "01.01.2024", "31.03.2024"},
                  QStringLiteral("Kontenbereich: Erlöse")},
             Fall{{"statistik", "erlöse", "01.03.2024", "31.03.2024"},
                  QStringLiteral("Verkauf Handkasse")},
         }) {
        SCOPED_TRACE(f.bericht.join(u' ').toStdString());
        // Removing the file first keeps a PDF from an earlier case from passing this one.
        QFile::remove(pdf());
        ASSERT_EQ(drucken(QStringLiteral("Admin"), f.bericht), 0) << fehler.toStdString();
        // Every report here has one page, so standard output holds only the path, a tab and 1.
        EXPECT_EQ(aus, pdf() + QStringLiteral("\t1\n"));
        EXPECT_TRUE(pdfText(pdf()).contains(f.text));
    }
}

TEST_F(Druckbefehl, RechteUndFalscherAufruf) {
    // The user CL has the right neither for area 1 nor for the OP list. Both calls end with 1, and
    // the message names the missing right for business 1000.
    EXPECT_EQ(drucken(QStringLiteral("Clara"), {"bereich", "1", "03.2024"}), 1);
    EXPECT_EQ(drucken(QStringLiteral("Clara"), {"opliste", "kunden"}), 1);
    EXPECT_TRUE(
        fehler.contains(QStringLiteral("fehlt im Betrieb 1000 das Recht \"Zahlungsverkehr\"")))
        << fehler.toStdString();
    // No refused call may leave a PDF behind.
    EXPECT_FALSE(QFileInfo::exists(pdf()));

    EXPECT_EQ(drucken(QStringLiteral("Admin"), {"bankensammler", "99"}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Den Sammler 99 gibt es nicht.")))
        << fehler.toStdString();
    EXPECT_EQ(drucken(QStringLiteral("Admin"), {"kontoblatt", "1600", "31.03.2024", "01.03.2024"}),
              1);
    EXPECT_TRUE(
        fehler.contains(QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!")));
    // An unknown range is refused with a message listing the ranges the chart does have.
    EXPECT_EQ(drucken(QStringLiteral("Admin"), {"statistik", "99", "01.01.2024", "31.03.2024"}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Den Kontenbereich \"99\" gibt es im Kontenplan "
                                               "nicht. Kontenbereiche: 1 Erlöse, 2 Wareneinsatz")))
        << fehler.toStdString();
    EXPECT_EQ(drucken(QStringLiteral("Admin"), {"statistik", "1", "31.03.2024", "01.03.2024"}), 1);
    EXPECT_TRUE(
        fehler.contains(QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!")));
    // A call without the month is a usage error with code 2.
    EXPECT_EQ(drucken(QStringLiteral("Admin"), {"bereich", "1"}), 2);
    // The same complete call without --pdf and without password input also ends with 2.
    EXPECT_EQ(starten({QStringLiteral("druck"), inst.datenverzeichnis(), inst.bereich(), inst.mnr(),
                       QStringLiteral("Admin"), QStringLiteral("bereich"), QStringLiteral("1"),
                       QStringLiteral("03.2024")}),
              2);
    // Neither usage error may create a file.
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

} // namespace
