#include "Dateischritt.h"
#include "Schemapruefung.h"
#include "SchrittAbbruch.h"
#include "Zahllauf.h"
#include "Zahllaufumgebung.h"

#include <QDir>

namespace {

// A payment run whose process is killed at one phase of its file step; the next opening of the
// business finds file and bookings in agreement.
class ZahllaufAbbruch : public Zahllaufumgebung, public ::testing::WithParamInterface<tAbbruch> {
protected:
    QStringList endgueltige() {
        QStringList namen;
        for (const QString& n : dateien())
            if (!n.endsWith(QStringLiteral(".kivo-neu")))
                namen << n;
        return namen;
    }

    // Runs the payment in a child process that ends itself at the phase.
    void imKindAbbrechen(const QString& phase) {
        const tZahllaufAuswahl a = auswahl();
        ImKindAmSchrittAbbrechen(phase, [&] { ZahlungStarten(dm, a, false); });
    }

    void wiederOeffnen() {
        const QString datei = daten().datei();
        dm.ADOConnection_DatenVerbinden(datei, false);
    }
};

TEST_P(ZahllaufAbbruch, DateiUndBuchungenStimmenNachDemNaechstenOeffnenUeberein) {
    skontoRechnungBuchen(false);
    const QString vorher = zvInhalt();
    imKindAbbrechen(QString::fromLatin1(GetParam().phase));

    wiederOeffnen();
    const qint64 laeufe = zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben"));
    const QStringList fertig = endgueltige();
    if (GetParam().bestaetigt) {
        EXPECT_EQ(laeufe, 1);
        ASSERT_EQ(fertig.size(), 1);
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben WHERE "
                                      "SEPADateiname2=?"),
                       {fertig[0]}),
                  1);
        EXPECT_EQ(
            SchemaFehler(inhalt(fertig[0]), SchemaDatei(SEPAFormat::DK_002, SEPAArt::Ueberweisung)),
            QStringList());
        EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Dateischritte")), 0);
    } else {
        EXPECT_EQ(laeufe, 0);
        EXPECT_EQ(fertig, QStringList());
        EXPECT_EQ(zvInhalt(), vorher);
        EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    }

    // The next run pays what is open, once, and leaves no temporary file behind.
    const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(), false);
    EXPECT_EQ(r.Ok, !GetParam().bestaetigt) << fragen.letzterText().toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben")), 1);
    EXPECT_EQ(endgueltige().size(), 1);
    EXPECT_EQ(dateien(), endgueltige());
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
}

INSTANTIATE_TEST_SUITE_P(JedePhase, ZahllaufAbbruch, JedeSchrittphase(), SchrittphaseName);

} // namespace
