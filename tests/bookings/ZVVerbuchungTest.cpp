/*
 * Checks how a collective from the payment run is posted against the clearing account.
 * SammlerbuchungPruefen judges one proposed posting, and SammlerVergeben decides whether the
 * posting dialog may still offer a collective. The entry mask fills a line from the chosen
 * collective, and the save path refuses a mismatching or repeated posting. SetUp creates three
 * collectives, and the helpers add a posted booking or an import-pool row that refers to one of
 * them; each case builds its state from these before calling the code under test.
 */
#include "ZVVerbuchung.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "Erfassungsmaske.h"

namespace {

// A transfer collective of 150,00 (lines of 100,00 and 50,00), a direct-debit collective of
// -80,00 and one the user took off the posting list; the bank (area 2, account 1800) posts them
// against the clearing account.
class ZVVerbuchung : public Buchungsumgebung {
protected:
    // Account number of the clearing account, taken as the first account of the Geldtransit range
    // in the session's account ranges; every collective booking here goes against it.
    qint64 transit = 0;
    // ID of the ZVBegleitschreiben row of the transfer collective, whose lines sum to 10000 + 5000
    // = 15000 cents, shown as 150,00 on side A.
    qint64 ueberweisungen = 0;
    // ID of the direct-debit collective; its single line of -8000 cents is posted as 80,00 on side
    // E.
    qint64 lastschriften = 0;
    // ID of the collective with BuchungID -1, which the checks report as removed from the list of
    // collectives to post.
    qint64 entfernt = 0;

    void SetUp() override {
        Buchungsumgebung::SetUp();
        transit =
            KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit).KontoVon;
        // Without a configured Geldtransit range the bookings below would have no counter account,
        // so the fixture stops here.
        ASSERT_GT(transit, 0);
        // The clearing account goes into the chart of accounts of the archive database, apart from
        // the data database that holds the collectives and bookings.
        archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, "
                                           "Steuerbereich) VALUES (?, 'Geldtransit', '0', 'kb')"),
                            {transit});
        // BuchungID 0 leaves these collectives open; after a save the test expects it to hold the
        // posting's BuchungsID.
        ueberweisungen = sammler(0, {10000, 5000});
        lastschriften = sammler(0, {-8000});
        entfernt = sammler(-1, {2000});
    }

    // Inserts one collective with the given BuchungID and one ZVUeberweisungen line per amount in
    // cents, each tied to it by the new ID, and returns that ID; the ID is read before any line
    // insert runs.
    qint64 sammler(qint64 buchungId, std::initializer_list<qint64> zeilen) {
        daten().ausfuehren(QStringLiteral("INSERT INTO ZVBegleitschreiben (ErstelltAm, BuchungID) "
                                          "VALUES ('2024-03-19', ?)"),
                           {buchungId});
        const qint64 id = daten().letzteId();
        for (const qint64 cent : zeilen)
            daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Konto, "
                                              "Empfaenger, ZahlBetrag) VALUES (?, 90001, 'L', ?)"),
                               {id, cent});
        return id;
    }
    // Records that booking buchungsId already posts sammlerId: a main booking in area 2 on account
    // 1800 against the clearing account, with amount in cents and side, referring to the
    // collective through ZVAusdruckID.
    void gebucht(qint64 buchungsId, qint64 sammlerId, qint64 cent, const char* seite) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, "
                                          "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                          "Buchungsseite, ZVAusdruckID) VALUES (?, 1, 2, "
                                          "'2024-03-20', 1800, ?, ?, ?, ?)"),
                           {buchungsId, transit, cent, seite, sammlerId});
    }
    // Adds an import-pool row linked to the collective through mt940_ZVID and returns the row's
    // ID, which cases pass as PoolZeilenID or as the caller's own row.
    qint64 poolzeile(qint64 sammlerId, qint64 cent, const char* seite) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (BuchungsBereich, "
                                          "Hauptbuchung, Belegdatum, Konto, GKonto, Betrag, "
                                          "Buchungsseite, mt940_ZVID) VALUES (2, 1, '2024-03-20', "
                                          "1800, ?, ?, ?, ?)"),
                           {transit, cent, seite, sammlerId});
        return daten().letzteId();
    }
};

// The clearing account nets to 0 after every collective: whatever posts it offsets its sum to
// the cent, against the clearing account, and a collective is posted once.
TEST_F(ZVVerbuchung, SammlerbuchungPruefen) {
    // One case: its name for failure output, a builder that prepares the database and returns the
    // proposed posting, and the expected message, empty when the posting is accepted.
    struct tFall {
        const char* name;
        std::function<tSammlerbuchung()> buchung;
        QString meldung;
    };
    // Builds a posting of the given collective, amount and side against the clearing account;
    // cases that need BuchungsID, PoolZeilenID or GKonto overwrite them by name.
    const auto maske = [this](qint64 sammlerId, qint64 cent, const char* seite) {
        return tSammlerbuchung{
            sammlerId, -1, -1, transit, Betrag::ausCent(cent), QString::fromLatin1(seite)};
    };
    const QString u = QString::number(ueberweisungen);
    const QString passt =
        QStringLiteral("Betrag und Seite der Buchung müssen zum Sammler #%1 passen: ").arg(u);
    const std::vector<tFall> faelle = {
        {"Überweisungen verlassen die Bank", [&] { return maske(ueberweisungen, 15000, "A"); }, {}},
        {"Lastschriften kommen herein", [&] { return maske(lastschriften, 8000, "E"); }, {}},
        {"Betrag geändert", [&] { return maske(ueberweisungen, 14999, "A"); },
         passt + QStringLiteral("150,00 auf der Seite \"A\"!")},
        {"Seite geändert", [&] { return maske(ueberweisungen, 15000, "E"); },
         passt + QStringLiteral("150,00 auf der Seite \"A\"!")},
        {"Gegenkonto geändert",
         [&] {
             tSammlerbuchung b = maske(ueberweisungen, 15000, "A");
             // Only the counter account differs from the accepted transfer posting, so the message
             // names the clearing account and 6300.
             b.GKonto = 6300;
             return b;
         },
         QStringLiteral("Der Sammler #%1 wird gegen das Verrechnungskonto %2 gebucht, nicht gegen "
                        "das Konto 6300!")
             .arg(u)
             .arg(transit)},
        {"schon von einer Buchung verbucht",
         [&] {
             // Booking 77 already posts the full 150,00, so the same posting from the mask would
             // be a second one.
             gebucht(77, ueberweisungen, 15000, "A");
             return maske(ueberweisungen, 15000, "A");
         },
         QStringLiteral("Der Sammler #%1 ist bereits verbucht!").arg(u)},
        {"die eigene Buchung wird wieder gespeichert",
         [&] {
             gebucht(77, ueberweisungen, 15000, "A");
             tSammlerbuchung b = maske(ueberweisungen, 15000, "A");
             // Booking 77 saved again refers to itself, so its own earlier row does not count as
             // another posting.
             b.BuchungsID = 77;
             return b;
         },
         {}},
        {"Zeilen des Import-Pools zugeordnet",
         [&] {
             // A pool row claims the collective, so a posting without PoolZeilenID must not take
             // it.
             poolzeile(ueberweisungen, 15000, "A");
             return maske(ueberweisungen, 15000, "A");
         },
         QStringLiteral("Der Sammler #%1 ist bereits Buchungen des Import-Pools zugeordnet!")
             .arg(u)},
        {"zwei Pool-Zeilen ergeben zusammen den Sammler",
         [&] {
             // The first pool row of 100,00 alone is accepted, since the pool rows 100,00 + 50,00
             // make up the 150,00 together.
             tSammlerbuchung b = maske(ueberweisungen, 10000, "A");
             b.PoolZeilenID = poolzeile(ueberweisungen, 10000, "A");
             poolzeile(ueberweisungen, 5000, "A");
             return b;
         },
         {}},
        {"Pool-Zeile mit geändertem Betrag",
         [&] {
             // The posting claims the pool row of 100,00 but states 90,00, so the message asks for
             // that row's 100,00, not the collective's 150,00.
             tSammlerbuchung b = maske(ueberweisungen, 9000, "A");
             b.PoolZeilenID = poolzeile(ueberweisungen, 10000, "A");
             poolzeile(ueberweisungen, 5000, "A");
             return b;
         },
         passt + QStringLiteral("100,00 auf der Seite \"A\"!")},
        {"letzte Pool-Zeile nach der ersten gespeicherten",
         [&] {
             // Booking 78 has posted the first 100,00; the remaining pool row of 50,00 completes
             // the collective and is accepted.
             gebucht(78, ueberweisungen, 10000, "A");
             tSammlerbuchung b = maske(ueberweisungen, 5000, "A");
             b.PoolZeilenID = poolzeile(ueberweisungen, 5000, "A");
             return b;
         },
         {}},
        {"Pool-Zeile eines schon ganz verbuchten Sammlers",
         [&] {
             // With the whole 150,00 already posted, even a matching pool row is refused.
             gebucht(78, ueberweisungen, 15000, "A");
             tSammlerbuchung b = maske(ueberweisungen, 15000, "A");
             b.PoolZeilenID = poolzeile(ueberweisungen, 15000, "A");
             return b;
         },
         QStringLiteral("Der Sammler #%1 ist bereits verbucht!").arg(u)},
        {"aus der Liste entfernt", [&] { return maske(entfernt, 2000, "A"); },
         QStringLiteral("Der Sammler #%1 wurde aus der Liste der zu verbuchenden Sammler "
                        "entfernt!")
             .arg(entfernt)},
        {"unbekannter Sammler", [&] { return maske(999, 15000, "A"); },
         QStringLiteral("Den Sammler #999 gibt es nicht!")},
    };
    // Each builder runs inside a transaction that is never confirmed; later cases expect none of
    // the earlier rows, such as booking 77 or the pool rows, to remain.
    for (const tFall& f : faelle) {
        Transaktion probe(daten());
        // f.buchung() runs as an argument, so its inserts happen within the transaction before the
        // check reads the database.
        EXPECT_EQ(SammlerbuchungPruefen(daten(), transit, f.buchung()), f.meldung) << f.name;
    }
}

// The posting dialog offers a collective until a booking posts it; pool rows marked for it keep
// it for themselves.
TEST_F(ZVVerbuchung, SammlerVergeben) {
    const QString u = QString::number(ueberweisungen);
    // With neither pool rows nor bookings the collective is free; the third argument lists the
    // pool rows that belong to the caller.
    EXPECT_EQ(SammlerVergeben(daten(), ueberweisungen, {}), QString());
    const qint64 zeile = poolzeile(ueberweisungen, 15000, "A");
    EXPECT_EQ(SammlerVergeben(daten(), ueberweisungen, {}),
              QStringLiteral("Der Sammler #%1 ist bereits Buchungen des Import-Pools zugeordnet!")
                  .arg(u));
    // The caller's own pool row does not block the collective; any other ID, as zeile + 1, does.
    EXPECT_EQ(SammlerVergeben(daten(), ueberweisungen, {zeile}), QString());
    EXPECT_EQ(SammlerVergeben(daten(), ueberweisungen, {zeile + 1}),
              QStringLiteral("Der Sammler #%1 ist bereits Buchungen des Import-Pools zugeordnet!")
                  .arg(u));
    // Once a booking posts it, the collective is refused even to its own pool row.
    gebucht(77, ueberweisungen, 15000, "A");
    EXPECT_EQ(SammlerVergeben(daten(), ueberweisungen, {zeile}),
              QStringLiteral("Der Sammler #%1 ist bereits verbucht!").arg(u));
}

// The mask fills the line from the chosen collective only while it is free.
TEST_F(ZVVerbuchung, MaskeNimmtKeinenVergebenenSammler) {
    // While this object lives, the mask's collective choice answers with the transfer collective
    // and 150,00, whatever amount it is asked with.
    const ZVVerbuchungAbfrage::Anmeldung dialog([this](std::optional<Betrag>) {
        return std::optional(tSammlerWahl{ueberweisungen, Betrag::ausCent(15000)});
    });
    // Opens area 2, enters the clearing account as counter account and moves via amount 0,00 to
    // the side column; each move must succeed, else the mask's error text is printed.
    const auto waehlen = [this](tErfassungsmaske& m) {
        m.BereichOeffnen(2);
        m.Cursor = Spalte::GKonto;
        m.Z.Spalten[Spalte::GKonto] = QString::number(transit);
        EXPECT_TRUE(m.Wechseln(Spalte::Betrag)) << m.Fehler.toStdString();
        m.Z.Spalten[Spalte::Betrag] = QStringLiteral("0,00");
        EXPECT_TRUE(m.Wechseln(Spalte::Seite)) << m.Fehler.toStdString();
    };
    // A pool row takes the collective, so this mask must leave its line as it was.
    poolzeile(ueberweisungen, 15000, "A");
    tErfassungsmaske vergeben(dm);
    waehlen(vergeben);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Sammler #%1 ist bereits Buchungen des Import-Pools zugeordnet!")
                  .arg(ueberweisungen));
    // ZVAusdruckID stays -1 and the amount keeps 0,00: no collective was attached.
    EXPECT_EQ(vergeben.Z.ZVAusdruckID, -1);
    EXPECT_EQ(vergeben.Z.Spalten[Spalte::Betrag], QStringLiteral("0,00"));

    // With the pool emptied the collective is free, and a fresh mask takes its amount and side.
    daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import"));
    tErfassungsmaske frei(dm);
    waehlen(frei);
    EXPECT_EQ(frei.Z.ZVAusdruckID, ueberweisungen);
    EXPECT_EQ(frei.Z.Spalten[Spalte::Betrag], QStringLiteral("150,00"));
    EXPECT_EQ(frei.Z.Spalten[Spalte::Seite], QStringLiteral("A"));
}

// The save refuses a collective booking whose amount was changed in the mask and stores nothing;
// the right amount posts the collective, which no second booking can post again.
TEST_F(ZVVerbuchung, SpeichernPrueftDenSammler) {
    // Builds a line in area 2 on account 1800 against the clearing account, side A, tied to the
    // transfer collective; && skips the save when the check fails.
    const auto speichern = [this](const QString& betrag) {
        tMaskenZustand m =
            maske(2, QStringLiteral("20"), 1800, transit, betrag, QStringLiteral("A"));
        m.ZVAusdruckID = ueberweisungen;
        tBuchung b;
        return BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m);
    };
    // Snapshot of the tables, to show that a refused save writes nothing.
    const QString vorher = tabelleninhalt();
    EXPECT_FALSE(speichern(QStringLiteral("149,00")));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Betrag und Seite der Buchung müssen zum Sammler #%1 passen: 150,00 "
                             "auf der Seite \"A\"!")
                  .arg(ueberweisungen));
    EXPECT_EQ(tabelleninhalt(), vorher);
    // The collective stays unposted: BuchungID is still the 0 it was created with.
    EXPECT_EQ(zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=?"),
                   {ueberweisungen}),
              0);

    ASSERT_TRUE(speichern(QStringLiteral("150,00"))) << fragen.letzterText().toStdString();
    // After the save the collective holds the BuchungsID of the single booking that refers to it.
    EXPECT_EQ(zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=?"),
                   {ueberweisungen}),
              zahl(QStringLiteral("SELECT BuchungsID FROM Erfassungen WHERE ZVAusdruckID=?"),
                   {ueberweisungen}));
    // The same line again is first told as a duplicate; saved anyway, the collective refuses.
    fragen.antworten = {Antwort::Ja};
    // The duplicate question is answered Ja, so the save reaches the collective check, which
    // refuses.
    EXPECT_FALSE(speichern(QStringLiteral("150,00")));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Sammler #%1 ist bereits verbucht!").arg(ueberweisungen));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE ZVAusdruckID=?"),
                   {ueberweisungen}),
              1);
}

} // namespace
