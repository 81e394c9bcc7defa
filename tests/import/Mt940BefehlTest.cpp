#include "../tools/KivoAdminAufruf.h"
#include "Importumgebung.h"

namespace {

class Mt940Befehl : public Importumgebung, public KivoAdminAufruf {
protected:
    int mt940(const QString& bereich, const QString& pfad) {
        return starten({QStringLiteral("mt940"), inst.datenverzeichnis(), inst.bereich(),
                        inst.mnr(), inst.benutzer(), bereich, QStringLiteral("03.2024"), pfad},
                       inst.passwort().toUtf8() + '\n');
    }
};

TEST_F(Mt940Befehl, ImportiertDenMonatUndMeldetDieWiederholung) {
    daten().ausfuehren(
        QStringLiteral("UPDATE Buchungsbereiche SET Bezeichnung='Sparkasse' WHERE BereichID=2"));
    const QString pfad = datei(maerz);
    ASSERT_EQ(mt940(QStringLiteral("Sparkasse"), pfad), 0) << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("2 Umsätze importiert, Summe 149,50\n"));
    EXPECT_EQ(fehler, QString());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE GKonto=0")), 2);
    ASSERT_EQ(mt940(QStringLiteral("2"), pfad), 0) << fehler.toStdString();
    EXPECT_TRUE(fehler.startsWith(
        QStringLiteral("kivo-admin: Die ausgewählte Datei wurde schonmal importiert (ja, am ")))
        << fehler.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 4);
}

TEST_F(Mt940Befehl, FehlerMitMeldungUndStatusEins) {
    const struct {
        const char* bereich;
        QString pfad;
        const char* meldung;
    } faelle[] = {
        {"2",
         datei(":20:X\n:25:37040044/999\n:61:2403010301C1,00NTRFNONREF\n",
               QStringLiteral("andere.sta")),
         "In der Importdatei wurden keine Bankdaten für die hinterlegte Bankverbindung "
         "gefunden."},
        {"2",
         datei(":20:X\n:25:37040044/532013000\n:61:2404010401C1,00NTRFNONREF\n",
               QStringLiteral("april.sta")),
         "In der Importdatei befinden sich keine Umsätze der Bankverbindung für 03.2024."},
        {"2", ablage.datei(QStringLiteral("fehlt.sta")),
         "Die ausgewählte Importdatei konnte nicht gefunden werden!"},
        {"1", datei(maerz), "Der Erfassungsbereich \"1\" ist kein Bankbereich."},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(mt940(QString::fromLatin1(f.bereich), f.pfad), 1);
        EXPECT_EQ(fehler, QStringLiteral("kivo-admin: ") + QString::fromUtf8(f.meldung) + u'\n');
        EXPECT_EQ(aus, QString());
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 0);
}

} // namespace
