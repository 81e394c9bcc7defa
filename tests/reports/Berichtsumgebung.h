#pragma once

#include "../bookings/Buchungsumgebung.h"

#include "BerichtZeichnen.h"

#include <QFile>
#include <QProcess>

// The booking fixture with the accounts the reports name: receipts 8400, the goods accounts
// 5300 and 5400, the customer 69500 (at the top of the customer range) and the goods supplier
// 90001. Bookings are written as rows, so each case shows exactly what it prints.
class Berichtsumgebung : public Buchungsumgebung {
protected:
    void SetUp() override {
        Buchungsumgebung::SetUp();
        for (const auto& [konto, steuer] :
             {std::pair{8400, "3"}, std::pair{5300, "8"}, std::pair{4000, "3"}})
            archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, "
                                               "Steuer, Steuerbereich) VALUES (?, 'S', ?, 'kb')"),
                                {konto, steuer});
        archiv().ausfuehren(QStringLiteral("UPDATE Sachkonten SET Bezeichnung='Kasse' WHERE "
                                           "Konto=1600"));
        archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                           "AngelegtVonMNr) VALUES (69500, 'Kundin Ost', 1, ?)"),
                            {inst.mnr()});
        archiv().ausfuehren(QStringLiteral("UPDATE Lieferanten SET Bezeichnung='Großhandel "
                                           "Nord' WHERE Konto=90001"));
        Sitzung().Firma.Firmenname = QStringLiteral("Löwen-Apotheke");
        Sitzung().Firma.Inhaber = QStringLiteral("Dr. Erika Muster");
        daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET Bezeichnung=CASE BereichID "
                                          "WHEN 1 THEN 'Kasse' WHEN 2 THEN 'Bank' ELSE "
                                          "'Wareneingang' END"));
    }

    // One row of Erfassungen; rows of one booking share buchungsId, the first is the main row.
    void zeile(qint64 buchungsId, bool haupt, int bereich, const QString& datum, qint64 konto,
               qint64 gkonto, qint64 cent, const QString& seite, const QString& text,
               const QString& beleg = {}, const QString& rechnung = {}) {
        ++zeilen;
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, Hauptbuchung, "
                           "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, Buchungsseite, "
                           "Buchungstext, Steuer, Belegnummer, Rechnungsnummer, ErstelltAm, "
                           "ErstelltVon, Festgeschrieben, Systembuchung, BuchungKlaeren) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?, 'AD', 0, 0, 0)"),
            {zeilen, buchungsId, haupt ? 1 : 0, bereich, datum, konto, gkonto, cent, seite, text,
             beleg, rechnung,
             datum + QStringLiteral(" 10:%1:00").arg(zeilen, 2, 10, QLatin1Char('0'))});
    }

    qint64 zeilen = 0;

    // The text pdftotext reads from the file.
    static QString pdfText(const QString& datei) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), datei, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Writes the report as a PDF and checks that it is one and that pdftotext finds each text.
    static void alsPdfPruefen(const tBericht& bericht, const QString& datei,
                              const QStringList& texte) {
        ASSERT_EQ(BerichtAlsPdf(bericht, datei), QString());
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
        const QString text = pdfText(datei);
        for (const QString& t : texte)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " fehlt in\n" << text.toStdString();
    }
    static QString golddatei(const QString& name) {
        return QStringLiteral(KIVO_QUELL_DIR "/tests/reports/daten/") + name;
    }
};
