/*
 * Tests the reversal of a payment run for supplier 90001. Each test books items, starts a run with
 * ZahlungStarten, then calls ZahllaufStornieren or the kivo-admin command. It compares string
 * snapshots of balances, open items, next-run proposals, the collective's row and the files in the
 * output folder. Questions are answered from the queued `fragen.antworten` list, and message texts
 * are read back from `fragen`. The cases covered are a plain reversal, the exact stored counter
 * rows, a refused booked collective, choosing the right file among several, a missing file, and a
 * reversal stopped after each of its steps.
 */
#include "Zahllaufstorno.h"
#include "Erfassungstabellen.h"
#include "Salden.h"
#include "SchrittAbbruch.h"
#include "ZVSammler.h"
#include "Zahllaufumgebung.h"

#include <QDir>
#include <QProcess>

namespace {

// Supplier 90001 with the invoice 4711 of 1.000,00 at 2 % discount and the older item R9 of
// 50,00; one run pays both.
class Zahllaufstorno : public Zahllaufumgebung {
protected:
    // Books the discount invoice and adds R9 at 5000 cents. Every item then gets Bankeinzug=0; the
    // tests repeat this update after each later op() call.
    void SetUp() override {
        Zahllaufumgebung::SetUp();
        skontoRechnungBuchen(false);
        op(90001, QStringLiteral("R9"), 5000, 0, "2024-01-01");
        daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    }

    // The file of run N under the tests' fixed date.
    static QString laufdatei(int sammler, const char* art = "sepa") {
        // Sammler 1 gives "sepa_1000_L_0001_20240320.xml". With art "dtaus" it gives
        // "dtaus_1000_L_0001_20240320", with no extension.
        return QStringLiteral("%1_1000_L_%2_20240320%3")
            .arg(QString::fromLatin1(art))
            .arg(sammler, 4, 10, QLatin1Char('0'))
            .arg(QString::fromLatin1(qstrcmp(art, "sepa") == 0 ? ".xml" : ""));
    }

    qint64 zahllauf() {
        // One yes answers the run's question. On failure the collected texts are printed, and the
        // collective number is returned either way.
        fragen.antworten = {Antwort::Ja};
        const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(), true);
        EXPECT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
        return r.Sammler;
    }

    // What the reversal must bring back: every account's balance, every item's amounts over its
    // standing rows, and the items the next run proposes with amount and discount.
    QString stand() {
        QString s;
        const QDate ende(2099, 12, 31);
        std::vector<qint64> konten;
        {
            // UNION removes duplicates, so each account from both booking sides and from Salden is
            // balanced once.
            Abfrage q(daten(), QStringLiteral("SELECT Konto FROM Erfassungen UNION SELECT GKonto "
                                              "FROM Erfassungen UNION SELECT Konto FROM Salden"));
            while (q.naechste())
                konten.push_back(q.ganzzahl(0));
        }
        // Zero balances are left out, so an account that returns to zero matches a snapshot in
        // which it never appeared.
        for (const qint64 k : konten)
            if (const Betrag b = SaldoBerechnen(daten(), k, ende, ende).Endsaldo(); !b.istNull())
                s += QStringLiteral("%1=%2 ").arg(k).arg(b.cent());
        // A NULL Geloescht counts as not deleted. Each account and invoice number gives one line
        // with its invoice sum, payment sum and row count.
        Abfrage o(daten(), QStringLiteral("SELECT Konto, Rechnungsnummer, sum(RechBetrag), "
                                          "sum(ZahlBetrag), count(*) FROM OffenePosten WHERE "
                                          "coalesce(Geloescht, 0)=0 GROUP BY 1, 2 ORDER BY 1, 2"));
        while (o.naechste())
            s += QStringLiteral("\n%1/%2: %3 %4 (%5)")
                     .arg(o.text(0), o.text(1), o.text(2), o.text(3), o.text(4));
        // The proposals enter the snapshot with tick, amount, discount and original discount in
        // cents. A reversal that reopens an item without its discount therefore fails the
        // comparison.
        for (const tZVListeEintrag& e : auswahl().Posten)
            s += QStringLiteral("\n%1 %2 %3 %4 %5")
                     .arg(e.Rechnungsnummer)
                     .arg(e.Haken)
                     .arg(e.Zahlbetrag.cent())
                     .arg(e.Skonto.cent())
                     .arg(e.origSkonto.cent());
        return s;
    }

    // Returns "BuchungID|StorniertAm|count", where count is the number of booking IDs tied to the
    // collective's transfers. The tests expect "0||1" for a live run and "-1|2024-03-20|0" once it
    // is reversed. An unknown ID gives an empty string.
    QString sammlerStand(qint64 id) {
        Abfrage q(daten(),
                  QStringLiteral("SELECT BuchungID, coalesce(StorniertAm, ''), (SELECT count(*) "
                                 "FROM ZVUeberweisungBuchungsIDs b JOIN ZVUeberweisungen u ON "
                                 "u.AutoID=b.ZVUeberweisungID WHERE u.ID=s.ID) FROM "
                                 "ZVBegleitschreiben s WHERE ID=?"),
                  {id});
        return q.naechste() ? q.text(0) + u'|' + q.text(1) + u'|' + q.text(2) : QString();
    }
};

TEST_F(Zahllaufstorno, StelltPostenUndSaldenGenauWiederHer) {
    const QString vorher = stand();
    const qint64 sammler = zahllauf();
    // The run must change the snapshot; otherwise the later equality with `vorher` would prove
    // nothing.
    ASSERT_NE(stand(), vorher);
    EXPECT_EQ(dateien(), QStringList{laufdatei(1)});

    // The run wrote into a folder of its own choice: the collective recorded it, so the
    // reversal finds the file without asking.
    fragen.meldungen.clear();
    fragen.antworten = {Antwort::Ja};
    const tZahllaufStorno e = ZahllaufStornieren(dm, sammler, QString(), true);
    ASSERT_TRUE(e.Ok) << fragen.texte().join(u'\n').toStdString();
    // 1.030,00 is 980,00 for 4711 (1.000,00 less 2 % discount, 20,00) plus 50,00 for R9.
    EXPECT_TRUE(fragen.texte().first().startsWith(
        QStringLiteral("Möchten Sie den Zahllauf des Sammlers 1 vom 20.03.2024 über 1.030,00 EUR "
                       "wirklich stornieren?")))
        << fragen.texte().first().toStdString();
    EXPECT_EQ(e.Posten, 2);
    // The reversal renames the run's file by appending ".storniert" and reports the new path.
    EXPECT_EQ(e.Datei, datei(laufdatei(1) + QStringLiteral(".storniert")));
    EXPECT_EQ(dateien(), QStringList{laufdatei(1) + QStringLiteral(".storniert")});
    EXPECT_EQ(stand(), vorher);
    // The booking ID becomes -1, the reversal date is set and no transfer booking IDs remain.
    EXPECT_EQ(sammlerStand(sammler), QStringLiteral("-1|2024-03-20|0"));
    // The run's bookings stand, each with its counter booking: nothing is deleted.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsBereich=99 AND "
                                  "Hauptbuchung=1 AND Buchungstext LIKE 'Storno Sammler 1: %'")),
              2);
    // The flag selects whether reversed collectives are loaded: without it the list is empty, with
    // it the reversed one appears.
    EXPECT_TRUE(ZVSammlerLaden(daten(), false).empty());
    ASSERT_EQ(ZVSammlerLaden(daten(), true).size(), 1u);
    EXPECT_EQ(ZVSammlerLaden(daten(), true).front().StorniertAm, QDate(2024, 3, 20));

    // A second reversal is refused; the next run pays the items again, discount included.
    fragen.antworten = {Antwort::Ja};
    // The refusal shows its message and returns not Ok.
    EXPECT_FALSE(ZahllaufStornieren(dm, sammler, QString(), true).Ok);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Zahllauf des Sammlers 1 wurde bereits am 20.03.2024 storniert."));
    // The new run pays both items again, so both balances are 0, and its collective has the fresh
    // state.
    const qint64 zweiter = zahllauf();
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    EXPECT_EQ(saldo(90001, QStringLiteral("R9")), 0);
    EXPECT_EQ(sammlerStand(zweiter), QStringLiteral("0||1"));
}

// Every row of the run and of its counter booking as stored, values and their types: the
// payment's rows with the other side, dated and made today, under one booking ID.
TEST_F(Zahllaufstorno, GegenbuchungWieGespeichert) {
    const qint64 sammler = zahllauf();
    fragen.meldungen.clear();
    // Two yes answers and the zv folder are queued for whatever questions the reversal asks.
    fragen.antworten = {Antwort::Ja, Antwort::Ja};
    fragen.dateien = {ordner.datei(QStringLiteral("zv"))};
    ASSERT_TRUE(ZahllaufStornieren(dm, sammler, QString(), true).Ok);
    QStringList werte;
    // Each column is wrapped in quote() and joined with '|'. Text then shows in single quotes,
    // numbers bare and NULL as NULL, so the comparison checks types as well as values.
    for (int i = 0; i < ErfassungsspaltenAnzahl; ++i)
        werte << QStringLiteral("quote(%1)").arg(Spaltenname(Erfassungsspalte(i)));
    Abfrage q(daten(),
              QStringLiteral("SELECT %1 FROM Erfassungen WHERE BuchungsBereich=99 ORDER BY ID")
                  .arg(werte.join(QStringLiteral(" || '|' || "))));
    QStringList zeilen;
    while (q.naechste())
        zeilen << q.text(0);
    // Rows 2 to 4 are the run: R9 5000 and 4711 98000 on 1460, plus the 2000 discount on 5200,
    // which carries the second value 3 like its payment. Rows 5 to 7 repeat them with the sides A
    // and E swapped and the text prefixed. 98000 + 2000 = 100000 is the full invoice.
    EXPECT_EQ(zeilen.join(u'\n'),
              QStringLiteral(
                  "2|2|1|99|'2024-03-20'|NULL|1460|90001|'L (RN: "
                  "R9)'|5000|'A'|'0'|NULL|NULL|NULL|'R9'|NULL|NULL|NULL|'2024-03-20 "
                  "10:00:00'|'AD'|NULL|NULL|NULL|NULL|NULL|1|1|-1|2\n"
                  "3|3|1|99|'2024-03-20'|NULL|1460|90001|'L (RN: "
                  "4711)'|98000|'A'|'0'|NULL|NULL|NULL|'4711'|NULL|NULL|NULL|'2024-03-20 "
                  "10:00:00'|'AD'|NULL|NULL|NULL|NULL|NULL|1|1|-1|2\n"
                  "4|3|0|99|'2024-03-20'|NULL|5200|90001|'Skonto Konto: 90001 RechNr.: "
                  "4711'|2000|'E'|'0'|NULL|NULL|NULL|'4711'|NULL|NULL|NULL|'2024-03-20 "
                  "10:00:00'|'AD'|NULL|NULL|NULL|NULL|NULL|1|1|-1|2\n"
                  "5|5|1|99|'2024-03-20'|NULL|1460|90001|'Storno Sammler 1: L (RN: "
                  "R9)'|5000|'E'|'0'|NULL|NULL|NULL|'R9'|NULL|NULL|NULL|'2024-03-20 "
                  "10:00:00'|'AD'|NULL|NULL|NULL|NULL|NULL|1|1|-1|2\n"
                  "6|6|1|99|'2024-03-20'|NULL|1460|90001|'Storno Sammler 1: L (RN: "
                  "4711)'|98000|'E'|'0'|NULL|NULL|NULL|'4711'|NULL|NULL|NULL|'2024-03-20 "
                  "10:00:00'|'AD'|NULL|NULL|NULL|NULL|NULL|1|1|-1|2\n"
                  "7|6|0|99|'2024-03-20'|NULL|5200|90001|'Storno Sammler 1: Skonto Konto: 90001 "
                  "RechNr.: 4711'|2000|'A'|'0'|NULL|NULL|NULL|'4711'|NULL|NULL|NULL|'2024-03-20 "
                  "10:00:00'|'AD'|NULL|NULL|NULL|NULL|NULL|1|1|-1|2"))
        << zeilen.join(u'\n').toStdString();
}

TEST_F(Zahllaufstorno, VerbuchterSammlerWirdNichtStorniert) {
    const qint64 sammler = zahllauf();
    // Any BuchungID other than 0 makes the collective count as booked with the bank statement, so
    // the reversal must refuse it.
    daten().ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=4242"));
    // The snapshot covers every table and the payment data, to prove the refusal changes nothing.
    const QString vorher = tabelleninhalt() + zvInhalt();
    fragen.antworten = {Antwort::Ja};
    EXPECT_FALSE(ZahllaufStornieren(dm, sammler, QString(), true).Ok);
    // The message separates its two sentences with \r.
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Sammler 1 ist bereits mit dem Kontoauszug verbucht und kann "
                             "nicht mehr storniert werden.\rDie Bank hat die Zahlungen "
                             "ausgeführt."));
    EXPECT_EQ(tabelleninhalt() + zvInhalt(), vorher);
    EXPECT_EQ(dateien(), QStringList{laufdatei(1)});
}

// A later run's file is not the collective's: the reversal renames the first run's file only.
TEST_F(Zahllaufstorno, BenenntNurDieDateiDesSammlersUm) {
    const qint64 erster = zahllauf();
    // R10 is added after the first run, so the second run pays only R10 and writes file 2.
    op(90001, QStringLiteral("R10"), 7000, 0, "2024-01-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    zahllauf();
    const QStringList vorher = dateien();
    ASSERT_EQ(vorher.size(), 2);
    // File 2's content is kept to prove the reversal leaves it byte for byte untouched.
    const QByteArray neu = inhalt(laufdatei(2));

    fragen.antworten = {Antwort::Ja};
    const tZahllaufStorno e =
        ZahllaufStornieren(dm, erster, ordner.datei(QStringLiteral("zv")), true);
    ASSERT_TRUE(e.Ok) << fragen.texte().join(u'\n').toStdString();
    EXPECT_EQ(e.Datei, datei(laufdatei(1) + QStringLiteral(".storniert")));
    EXPECT_EQ(inhalt(laufdatei(2)), neu);
    // R10 stays paid, while R9 from the first run is open again at 5000.
    EXPECT_EQ(saldo(90001, QStringLiteral("R10")), 0);
    EXPECT_EQ(saldo(90001, QStringLiteral("R9")), 5000);
}

// Before the SEPA conversion: the DTAUS file has no collective number; its trailer's count and
// sum tell the first run's file from the second's.
TEST_F(Zahllaufstorno, DTAUSDateiNachIhremAbschlusssatz) {
    // Switches to the DTAUS format and gives account 1800 and supplier 90001 bank codes and
    // account numbers.
    Sitzung().Optionen.SEPAInfo.Umgestellt = false;
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Bankleitzahl='37040044', "
                                       "Kontonummer='532013000' WHERE Konto=1800"));
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Bankleitzahl='12030000', "
                                       "Kontonummer='202051' WHERE Konto=90001"));
    const auto lauf = [&] {
        // A DTAUS run asks three questions; the first is answered no.
        fragen.antworten = {Antwort::Nein, Antwort::Ja, Antwort::Ja};
        const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(), true);
        EXPECT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
        return r.Sammler;
    };
    const qint64 erster = lauf();
    op(90001, QStringLiteral("R10"), 7000, 0, "2024-01-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    lauf();
    const QStringList vorher = dateien();
    ASSERT_EQ(vorher.size(), 2);
    fragen.antworten = {Antwort::Ja};
    const tZahllaufStorno e =
        ZahllaufStornieren(dm, erster, ordner.datei(QStringLiteral("zv")), true);
    ASSERT_TRUE(e.Ok) << fragen.texte().join(u'\n').toStdString();
    // The DTAUS name has no extension, so the renamed file is
    // "dtaus_1000_L_0001_20240320.storniert".
    EXPECT_EQ(e.Datei, datei(laufdatei(1, "dtaus") + QStringLiteral(".storniert")));
    EXPECT_TRUE(QFile::exists(datei(laufdatei(2, "dtaus"))));
    EXPECT_EQ(saldo(90001, QStringLiteral("R9")), 5000);
}

TEST_F(Zahllaufstorno, OhneDateiNurNachRueckfrage) {
    const qint64 sammler = zahllauf();
    // Removes the run's file, so the reversal must report it as not found.
    QFile::remove(datei(laufdatei(1)));
    const QString vorher = tabelleninhalt() + zvInhalt();
    // Cancel and yes on the missing-file question, with no file chosen, both leave the data
    // unchanged and fail.
    for (const Antwort a : {Antwort::Abbrechen, Antwort::Ja}) {
        fragen.antworten = {Antwort::Ja, a};
        fragen.dateien = {std::nullopt};
        EXPECT_FALSE(ZahllaufStornieren(dm, sammler, ordner.datei(QStringLiteral("zv")), true).Ok);
        EXPECT_EQ(tabelleninhalt() + zvInhalt(), vorher);
    }
    EXPECT_TRUE(fragen.texte().last().startsWith(
        QStringLiteral("Die Zahlungsdatei \"%1\" des Sammlers 1 wurde nicht gefunden.")
            .arg(laufdatei(1))));
    // Answering no goes on without the file: the reversal succeeds and names no file.
    fragen.antworten = {Antwort::Ja, Antwort::Nein};
    const tZahllaufStorno e =
        ZahllaufStornieren(dm, sammler, ordner.datei(QStringLiteral("zv")), true);
    EXPECT_TRUE(e.Ok);
    EXPECT_EQ(e.Datei, QString());
}

// The reversal killed after each step: the next call finds the run as it was or
// reversed, never reopened items beside a file that could still be sent; after the rename the
// next call completes the reversal.
TEST_F(Zahllaufstorno, AbgeschossenNachJedemSchritt) {
    const QString vorLauf = stand();
    zahllauf();
    const QString nachLauf = stand();
    // Runs a WAL checkpoint so the log's contents are in the database file before the child
    // processes start.
    dm.ADOConnection_Daten.ausfuehren(QStringLiteral("PRAGMA wal_checkpoint"));
    // The reversal as the command runs it, in a child process that ends at the step.
    const auto stornoBis = [&](const QString& halt) {
        // Runs the reversal of collective 1 in a child that ends at the named step, so only the
        // work before that step persists.
        ImKindAmSchrittAbbrechen(
            halt, [&] { ZahllaufStornieren(dm, 1, ordner.datei(QStringLiteral("zv")), false); });
    };
    const auto storno = [&] {
        QProcess p;
        // The command takes its data location, user and collective on the command line and reads
        // the password as one line from stdin.
        p.start(QStringLiteral(KIVO_BUILD_DIR "/kivo-admin"),
                {QStringLiteral("zahllauf-storno"), inst.datenverzeichnis(), inst.bereich(),
                 inst.mnr(), inst.benutzer(), QStringLiteral("1"), QStringLiteral("--verzeichnis"),
                 ordner.datei(QStringLiteral("zv"))});
        p.write(inst.passwort().toUtf8() + '\n');
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(-1));
        return p.exitCode();
    };
    const QStringList gesendet{laufdatei(1)};
    const QStringList storniert{laufdatei(1) + QStringLiteral(".storniert")};

    // Stopped after booking, nothing is visible: balances, items, file and collective are as after
    // the run.
    stornoBis(QStringLiteral("storno-gebucht"));
    EXPECT_EQ(stand(), nachLauf);
    EXPECT_EQ(dateien(), gesendet);
    EXPECT_EQ(sammlerStand(1), QStringLiteral("0||1"));

    // The file can no longer be sent while the bookings still stand.
    stornoBis(QStringLiteral("storno-umbenannt"));
    // Stopped after the rename, the file is renamed while the bookings and collective are still
    // those of the run.
    EXPECT_EQ(stand(), nachLauf);
    EXPECT_EQ(dateien(), storniert);
    EXPECT_EQ(sammlerStand(1), QStringLiteral("0||1"));

    // Stopped after confirmation, everything is back to before the run and the booking ID is -1.
    stornoBis(QStringLiteral("storno-bestaetigt"));
    EXPECT_EQ(stand(), vorLauf);
    EXPECT_EQ(dateien(), storniert);
    EXPECT_TRUE(sammlerStand(1).startsWith(QStringLiteral("-1|")));

    // For the already reversed collective, the command ends with exit code 1.
    EXPECT_EQ(storno(), 1);
}

// Without the kill the command completes the interrupted reversal and names the file.
TEST_F(Zahllaufstorno, BefehlVollendetDenUnterbrochenenStorno) {
    const QString vorLauf = stand();
    zahllauf();
    // Renaming the file by hand reproduces the state of a reversal stopped after the rename, which
    // the command must then finish.
    QFile::rename(datei(laufdatei(1)), datei(laufdatei(1) + QStringLiteral(".storniert")));
    QProcess p;
    p.start(QStringLiteral(KIVO_BUILD_DIR "/kivo-admin"),
            {QStringLiteral("zahllauf-storno"), inst.datenverzeichnis(), inst.bereich(), inst.mnr(),
             inst.benutzer(), QStringLiteral("1"), QStringLiteral("--verzeichnis"),
             ordner.datei(QStringLiteral("zv"))});
    p.write(inst.passwort().toUtf8() + '\n');
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The command prints the item count and the reopened total, then the renamed file's path, each
    // on its own line.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("Sammler 1 storniert, 2 Posten wieder offen über 1.030,00 EUR\n") +
                  datei(laufdatei(1) + QStringLiteral(".storniert")) + u'\n');
    EXPECT_EQ(stand(), vorLauf);
}

} // namespace
