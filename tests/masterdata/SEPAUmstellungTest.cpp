/*
 * Tests SEPAUmstellen, which converts stored bank connections and customer payment data across
 * businesses 1000 and 2000 at a fixed clock. The fixture empties SEPAInfo so the conversion is not
 * already recorded, sets the clock to Zeitpunkt, and clears it again in TearDown. Helpers insert
 * bank connections, customers and payment data, and read rows back. Each test runs umstellen() and
 * checks the returned protocol, the changed rows, info as filled by the call, and SEPAInfo as
 * stored. Failure cases cover a non-admin status, a single row rejected by a trigger, and a
 * trigger that makes the final record insert fail.
 */
#include "SEPAUmstellung.h"
#include "Konten.h"
#include "Stammdatenumgebung.h"
#include "Uhr.h"

namespace {

// The tests expect this date for filled-in signature dates and the full value for UmgestelltAm.
const QDateTime Zeitpunkt(QDate(2024, 3, 15), QTime(10, 30));

class SEPAUmstellung : public Stammdatenumgebung {
protected:
    // Filled by SEPAUmstellen and compared with what SEPAInfoLaden reads back.
    TSEPAInfo info;

    void SetUp() override {
        Stammdatenumgebung::SetUp();
        UhrFestsetzen(Zeitpunkt);
        // New installations start converted; the assistant serves data from before.
        archiv().ausfuehren(QStringLiteral("DELETE FROM SEPAInfo"));
    }
    // Clears the fixed time with an empty QDateTime after each test.
    void TearDown() override { UhrFestsetzen({}); }

    // Defaults to the customer number as the reference source and to status 1. NurAlsAdmin passes
    // 2 to be refused.
    std::optional<tSEPAProtokoll> umstellen(int auswahl = MandatsreferenzAuswahl::Kundennummer,
                                            int status = 1) {
        return SEPAUmstellen(archiv(), dm.ADOConnection_Stamm,
                             {.MandatsreferenzAuswahl = auswahl,
                              .BenutzerName = QStringLiteral("Admin"),
                              .UserStatus = status,
                              .Betriebe = {QStringLiteral("1000"), QStringLiteral("2000")}},
                             info);
    }

    // Every row gets ID 0 and business 1000, and each test uses one row per account, so zeile()
    // can read the first match.
    void verbindung(qint64 konto, const char* blz, const char* nummer, const char* iban,
                    const char* bic, bool geprueft) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                           "Bankleitzahl, Kontonummer, IBAN, BIC, Geprueft) "
                                           "VALUES (0, '1000', ?, ?, ?, ?, ?, ?)"),
                            {konto, blz, nummer, iban, bic, geprueft});
    }

    void kunde(qint64 konto, const char* bezeichnung, const char* nachname) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Nachname, "
                                           "Oeffentlich, AngelegtVonMNr) VALUES (?, ?, ?, 1, "
                                           "'1000')"),
                            {konto, bezeichnung, nachname});
    }

    // A nullopt date stands for a missing signature date.
    void zvDaten(const char* mnr, qint64 konto, const char* kundennummer, const char* referenz,
                 std::optional<QDate> datum) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, "
                                           "Mandatsreferenz, MandatsunterschriftDatum, OPOS) "
                                           "VALUES (?, ?, ?, ?, ?, 0)"),
                            {mnr, konto, kundennummer, referenz, datum});
    }

    struct tZeile {
        QString IBAN;
        QString BIC;
        bool Geprueft = false;
    };
    tZeile zeile(qint64 konto) {
        Abfrage a(archiv(),
                  QStringLiteral("SELECT IBAN, BIC, Geprueft FROM KontoBankverbindungen "
                                 "WHERE Konto=?"),
                  {konto});
        // A missing row fails here with the account number, instead of going unnoticed.
        EXPECT_TRUE(a.naechste()) << konto;
        return {a.text(0), a.text(1), a.wahr(2)};
    }

    QString mandat(const char* mnr, qint64 konto) {
        Abfrage a(archiv(),
                  QStringLiteral("SELECT Mandatsreferenz FROM KontoZVDaten WHERE MNr=? "
                                 "AND Konto=?"),
                  {mnr, konto});
        // The marker text keeps a missing row from passing as an empty reference.
        return a.naechste() ? a.text(0) : QStringLiteral("<keine Zeile>");
    }
};

// Account numbers in protocol order, so that lists can be compared.
std::vector<qint64> konten(const std::vector<tSEPABankverbindung>& liste) {
    std::vector<qint64> k;
    for (const tSEPABankverbindung& v : liste)
        k.push_back(v.Konto);
    return k;
}

TEST_F(SEPAUmstellung, BankverbindungenNurOhneIBANUndUnbestaetigt) {
    // geprueft is the state before the conversion, and the -Danach fields are the expected
    // results. grund is the expected rejection reason, or nullptr where the row is converted or
    // left alone.
    const struct {
        qint64 konto;
        const char* blz;
        const char* nummer;
        const char* iban;
        const char* bic;
        bool geprueft;
        const char* ibanDanach;
        const char* bicDanach;
        const char* grund;
    } faelle[] = {
        {90001, "37040044", "532013000", "", "", false, "DE89370400440532013000", "COBADEFFXXX",
         nullptr},
        {90002, "99999999", "123", "", "", false, "", "", "Bankleitzahl unbekannt"},
        // A foreign IBAN typed by the user is kept, whatever bank code the row carries.
        {90003, "37040044", "532013000", "AT611904300234573201", "BKAUATWW", false,
         "AT611904300234573201", "BKAUATWW", nullptr},
        // Confirmed connections are never touched, not even without IBAN.
        {90004, "37040044", "532013000", "", "", true, "", "", nullptr},
        {90005, "37040044", "532 013-000", "", "", false, "", "", "Kontonummer ungültig"},
        {90006, "", "", "", "", false, "", "", "Bankleitzahl fehlt"},
    };
    for (const auto& f : faelle)
        verbindung(f.konto, f.blz, f.nummer, f.iban, f.bic, f.geprueft);
    // A stale entry in the saved list. After the conversion the list must hold only this run's
    // rejections.
    archiv().ausfuehren(QStringLiteral("INSERT INTO SEPAInfoKonten (Konto) VALUES (12345)"));

    const std::optional<tSEPAProtokoll> p = umstellen();
    ASSERT_TRUE(p);
    for (const auto& f : faelle) {
        const tZeile z = zeile(f.konto);
        EXPECT_EQ(z.IBAN, QString::fromLatin1(f.ibanDanach)) << f.konto;
        EXPECT_EQ(z.BIC, QString::fromLatin1(f.bicDanach)) << f.konto;
        EXPECT_EQ(z.Geprueft, f.geprueft) << f.konto;
    }
    // 90004 is confirmed and appears in neither list. 90003 with its foreign IBAN counts as
    // converted.
    EXPECT_EQ(konten(p->Umgewandelt), (std::vector<qint64>{90001, 90003}));
    ASSERT_EQ(konten(p->NichtUmgewandelt), (std::vector<qint64>{90002, 90005, 90006}));
    for (const tSEPABankverbindung& v : p->NichtUmgewandelt) {
        for (const auto& f : faelle) {
            if (f.konto == v.Konto) {
                // Reasons are checked only for rejected rows, so the nullptr entries are never
                // compared.
                EXPECT_EQ(v.Grund, QString::fromUtf8(f.grund)) << v.Konto;
            }
        }
    }
    // The protocol carries the BIC derived for 90001.
    EXPECT_EQ(p->Umgewandelt[0].BIC, QStringLiteral("COBADEFFXXX"));
    EXPECT_TRUE(p->Fehler.isEmpty());
    // The list of the later protocol is this conversion's, not the earlier one's.
    const std::vector<tSEPABankverbindung> gespeichert = SEPAInfoKontenLaden(archiv());
    EXPECT_EQ(konten(gespeichert), (std::vector<qint64>{90002, 90005, 90006}));
    // The saved entries keep the raw bank code and account number that were rejected.
    EXPECT_EQ(gespeichert[0].Bankleitzahl, QStringLiteral("99999999"));
    EXPECT_EQ(gespeichert[0].Kontonummer, QStringLiteral("123"));
}

TEST_F(SEPAUmstellung, MandatsreferenzUndZahlungsdatenDerKunden) {
    kunde(10001, "Apotheke am Markt", "");
    kunde(10002, "Praxis Berg", "Berg");
    kunde(10003, "Müller & Sohn", "");
    kunde(10004, "Heim Sonnenhof", "");
    kunde(10005, "Klinik Nord", "");
    // 10001's customer number becomes its reference. 10002 keeps its own reference and 2020 date.
    // 10003's number and 10005's long number give no reference, and both are listed. 10004 has no
    // number and gets no reference, but is not listed.
    zvDaten("1000", 10001, "K-100", "", std::nullopt);
    zvDaten("1000", 10002, "K-200", "ALT-1", QDate(2020, 5, 1));
    zvDaten("1000", 10003, "Müller#3", "", QDate(1900, 1, 1));
    zvDaten("1000", 10004, "", "", std::nullopt);
    zvDaten("1000", 10005, "K-500-1234567890-1234567890-12345678", "", std::nullopt);
    // 10001 already has payment data in business 2000. The other customers have none there before
    // the conversion.
    zvDaten("2000", 10001, "K-100", "", std::nullopt);

    const std::optional<tSEPAProtokoll> p = umstellen();
    ASSERT_TRUE(p);
    EXPECT_EQ(mandat("1000", 10001), QStringLiteral("K-100"));
    EXPECT_EQ(mandat("1000", 10002), QStringLiteral("ALT-1"));
    EXPECT_EQ(mandat("1000", 10003), QString());
    EXPECT_EQ(mandat("1000", 10004), QString());
    EXPECT_EQ(mandat("1000", 10005), QString());
    ASSERT_EQ(p->KundenOhneMandatsreferenz.size(), 2u);
    EXPECT_EQ(p->KundenOhneMandatsreferenz[0].Konto, 10003);
    EXPECT_EQ(p->KundenOhneMandatsreferenz[0].Bezeichnung, QStringLiteral("Müller & Sohn"));
    EXPECT_EQ(p->KundenOhneMandatsreferenz[0].Kundennummer, QStringLiteral("Müller#3"));
    EXPECT_EQ(p->KundenOhneMandatsreferenz[1].Konto, 10005);

    // A customer without payment data in the second business gets them with open items on,
    // payment data already there stay as they are.
    const auto opos = [&](const char* mnr, qint64 konto) {
        // COALESCE to -1 tells a NULL OPOS apart from 0.
        return archiv().ganzzahlWert(QStringLiteral("SELECT COALESCE(OPOS, -1) FROM KontoZVDaten "
                                                    "WHERE MNr=? AND Konto=?"),
                                     {mnr, konto});
    };
    EXPECT_EQ(opos("2000", 10004), 1);
    EXPECT_EQ(opos("2000", 10001), 0);
    EXPECT_EQ(opos("1000", 10001), 0);
    // The new row for 10004 in business 2000 is created exactly once.
    EXPECT_EQ(AnzahlDatensaetze(archiv(), QStringLiteral("SELECT * FROM KontoZVDaten WHERE "
                                                         "MNr='2000' AND Konto=10004")),
              1);

    // Missing or implausible signature dates get today's, which the protocol names.
    EXPECT_EQ(p->Mandatsunterschriftdatum, Zeitpunkt.date());
    const auto datum = [&](const char* mnr, qint64 konto) {
        Abfrage a(archiv(),
                  QStringLiteral("SELECT MandatsunterschriftDatum FROM KontoZVDaten "
                                 "WHERE MNr=? AND Konto=?"),
                  {mnr, konto});
        return a.naechste() ? a.datum(0) : QDate();
    };
    EXPECT_EQ(datum("1000", 10002), QDate(2020, 5, 1));
    // The 1900 date counts as implausible and is replaced by today's date. The new row for 10005
    // in business 2000 gets it too.
    EXPECT_EQ(datum("1000", 10003), Zeitpunkt.date());
    EXPECT_EQ(datum("2000", 10005), Zeitpunkt.date());
    // There are ten customer rows: five in 1000, and 10001 plus four new ones in 2000. All get
    // today's date except 10002 in 1000, which kept its 2020 date, hence the count minus 1.
    EXPECT_EQ(p->MandatsdatumEingetragen,
              AnzahlDatensaetze(archiv(), QStringLiteral("SELECT * FROM KontoZVDaten WHERE "
                                                         "Konto BETWEEN 10000 AND 69999")) -
                  1);
}

// The collective account stands for many payers: the conversion neither gives it payment data in
// another business nor a signature date, and the protocol does not count it.
TEST_F(SEPAUmstellung, SammelkontoBleibtAussenVor) {
    // The queries below find the collective account under number 69999.
    SammelkontoKundenAnlegen(archiv(), QStringLiteral("1000"));
    kunde(10001, "Apotheke am Markt", "");
    zvDaten("1000", 10001, "K-100", "", QDate(2020, 5, 1));
    const std::optional<tSEPAProtokoll> p = umstellen();
    ASSERT_TRUE(p);
    // 10001's row in 1000 already has a date, so only its row in 2000 is counted.
    EXPECT_EQ(p->MandatsdatumEingetragen, 1) << "nur Kunde 10001 im Betrieb 2000";
    EXPECT_TRUE(p->KundenOhneMandatsreferenz.empty());
    EXPECT_EQ(AnzahlDatensaetze(archiv(), QStringLiteral("SELECT * FROM KontoZVDaten WHERE "
                                                         "Konto=69999 AND MNr='2000'")),
              0);
    // Checked across every business: the collective account gets neither a reference nor a date.
    EXPECT_EQ(AnzahlDatensaetze(archiv(), QStringLiteral("SELECT * FROM KontoZVDaten WHERE "
                                                         "Konto=69999 AND (Mandatsreferenz<>'' "
                                                         "OR MandatsunterschriftDatum IS NOT "
                                                         "NULL)")),
              0);
}

TEST_F(SEPAUmstellung, MandatsreferenzAusDemNamen) {
    kunde(10001, "Apotheke am Markt", "");
    kunde(10002, "Praxis Berg", "Müller-Lüdenscheidt");
    zvDaten("1000", 10001, "K-100", "", std::nullopt);
    zvDaten("1000", 10002, "K-200", "", std::nullopt);
    // Expected: spaces are removed and umlauts spelled out. A set Nachname is used in place of
    // Bezeichnung, so "Praxis Berg" becomes "Mueller-Luedenscheidt".
    ASSERT_TRUE(umstellen(MandatsreferenzAuswahl::Kundenname));
    EXPECT_EQ(mandat("1000", 10001), QStringLiteral("ApothekeamMarkt"));
    EXPECT_EQ(mandat("1000", 10002), QStringLiteral("Mueller-Luedenscheidt"));
    EXPECT_EQ(info.MandatsreferenzAuswahl, MandatsreferenzAuswahl::Kundenname);
}

TEST_F(SEPAUmstellung, WirdVermerkt) {
    // With no accounts at all, the conversion is still recorded.
    ASSERT_TRUE(umstellen(MandatsreferenzAuswahl::Kundenname));
    const TSEPAInfo erwartet{.Umgestellt = true,
                             .UmgestelltVon = QStringLiteral("Admin"),
                             .UmgestelltAm = Zeitpunkt,
                             .MandatsreferenzAuswahl = MandatsreferenzAuswahl::Kundenname};
    EXPECT_EQ(info, erwartet);
    EXPECT_EQ(SEPAInfoLaden(archiv()), erwartet);
    // The open-items flag for customers is stored in SEPAInfo alongside the record.
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT DiverseKundenOPOSAktiviert FROM "
                                                   "SEPAInfo")),
              1);
    // SetUp emptied SEPAInfo, so exactly one row shows the conversion wrote a single record.
    EXPECT_EQ(AnzahlDatensaetze(archiv(), QStringLiteral("SELECT * FROM SEPAInfo")), 1);
}

TEST_F(SEPAUmstellung, NurAlsAdmin) {
    verbindung(90001, "37040044", "532013000", "", "", false);
    // Status 2 returns no protocol, shows only the admin message and leaves rows and SEPAInfo
    // unchanged.
    EXPECT_FALSE(umstellen(MandatsreferenzAuswahl::Kundennummer, 2));
    EXPECT_EQ(fragen.texte(),
              QStringList{QStringLiteral(
                  "Es ist nur als Admin möglich die SEPA-Umstellung durchzuführen!")});
    EXPECT_EQ(zeile(90001).IBAN, QString());
    EXPECT_FALSE(info.Umgestellt);
    EXPECT_FALSE(SEPAInfoLaden(archiv()).Umgestellt);
}

TEST_F(SEPAUmstellung, AbgelehnteZeileStehtImProtokoll) {
    verbindung(90001, "37040044", "532013000", "", "", false);
    verbindung(90007, "37040044", "532013000", "", "", false);
    // The trigger aborts updates to 90007's row only.
    archiv().skript(QStringLiteral("CREATE TRIGGER kaputt BEFORE UPDATE ON KontoBankverbindungen "
                                   "WHEN NEW.Konto=90007 BEGIN SELECT RAISE(ABORT, 'kaputt'); "
                                   "END"));
    const std::optional<tSEPAProtokoll> p = umstellen();
    ASSERT_TRUE(p);
    // The rejected row becomes one protocol error prefixed with its account and business. 90001 is
    // still converted, and the conversion is still recorded.
    ASSERT_EQ(p->Fehler.size(), 1);
    EXPECT_TRUE(p->Fehler[0].startsWith(QStringLiteral("Konto 90007 (Betrieb 1000): ")))
        << p->Fehler[0].toStdString();
    EXPECT_EQ(zeile(90001).IBAN, QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(zeile(90007).IBAN, QString());
    EXPECT_TRUE(SEPAInfoLaden(archiv()).Umgestellt);
}

TEST_F(SEPAUmstellung, GescheiterteTransaktionAendertNichts) {
    verbindung(90001, "37040044", "532013000", "", "", false);
    // The trigger makes writing the SEPAInfo record fail.
    archiv().skript(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON SEPAInfo BEGIN "
                                   "SELECT RAISE(ABORT, 'kaputt'); END"));
    // The failure returns no protocol and shows one message, and 90001's IBAN update is not kept.
    EXPECT_FALSE(umstellen());
    EXPECT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(zeile(90001).IBAN, QString());
    EXPECT_FALSE(info.Umgestellt);
}

} // namespace
