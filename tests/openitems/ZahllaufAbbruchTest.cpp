#include "Dateischritt.h"
#include "Schemapruefung.h"
#include "Zahllauf.h"
#include "Zahllaufumgebung.h"

#include <QDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct tAbbruch {
    const char* phase;
    // Whether the run had committed when the process ended.
    bool gebucht;
};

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
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            SchrittPhase::Anmeldung halt([phase](const QString& p) {
                if (p == phase)
                    std::raise(SIGKILL);
            });
            ZahlungStarten(dm, a, false);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "Die Phase wurde nicht erreicht";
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
    if (GetParam().gebucht) {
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
    EXPECT_EQ(r.Ok, !GetParam().gebucht) << fragen.letzterText().toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben")), 1);
    EXPECT_EQ(endgueltige().size(), 1);
    EXPECT_EQ(dateien(), endgueltige());
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
}

INSTANTIATE_TEST_SUITE_P(JedePhase, ZahllaufAbbruch,
                         ::testing::Values(tAbbruch{"Geschrieben", false},
                                           tAbbruch{"Vermerkt", false},
                                           tAbbruch{"Bestaetigt", true},
                                           tAbbruch{"Umbenannt", true}),
                         [](const auto& info) { return std::string(info.param.phase); });

} // namespace
