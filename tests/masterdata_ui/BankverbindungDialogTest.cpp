/*
 * Drives the bank-connection dialog through Qt key clicks and button presses. The tests check how
 * it derives BIC, IBAN, bank code and account number from each other, when it shows hints, and in
 * which order its OK checks report errors. Each test builds the dialog on the fixture's data
 * module and registers a callback with sobaldOffen that acts inside the open dialog. It then makes
 * the call that opens the dialog and inspects the returned tBankverbindung. Questions and messages
 * go to the fixture's fragen recorder: its queued answers steer yes/no prompts, and the tests
 * compare its recorded texts.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "Fensterhilfen.h"
#include "IBAN.h"
#include "TformBankverbindung.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class BankverbindungDialog : public Stammdatenumgebung {
protected:
    // The connection of the Commerzbank example, as the dialog returns it without a question.
    void commerzbankErwarten(const tBankverbindung& v) {
        EXPECT_EQ(v.IBAN, QStringLiteral("DE89370400440532013000"));
        EXPECT_EQ(v.BIC, QStringLiteral("COBADEFFXXX"));
        EXPECT_EQ(v.Bankleitzahl, QStringLiteral("37040044"));
        EXPECT_EQ(v.Kontonummer, QStringLiteral("532013000"));
        EXPECT_TRUE(v.AbweichenderKontoinhaber.isEmpty());
        EXPECT_TRUE(fragen.meldungen.empty());
    }
};

// Typing a bank code looks up its BIC, and typing the account number then rebuilds a valid IBAN on
// every keystroke, because IBAN_AutoErmittlung stays true while the IBAN is never typed.
TEST_F(BankverbindungDialog, VorschlagBICUndUebernahme) {
    TformBankverbindung dialog(dm);
    tBankverbindung v;
    sobaldOffen<TformBankverbindung>([](TformBankverbindung* d) {
        // The field drops the 'x', so the eight digits 37040044 remain and match a known bank.
        QTest::keyClicks(d->edBankleitzahl, QStringLiteral("3704004x4"));
        EXPECT_EQ(d->edBankleitzahl->text(), QStringLiteral("37040044")) << "letter swallowed";
        EXPECT_EQ(d->edBIC->text(), QStringLiteral("COBADEFFXXX"));
        EXPECT_FALSE(d->laBLZNichtGefunden->isVisible());
        QTest::keyClicks(d->edKontonummer, QStringLiteral("53201300"));
        // With account 53201300 the IBAN tail is the bank code followed by the account left-padded
        // to ten digits: 37040044 + 0053201300.
        EXPECT_TRUE(d->edIBAN->text().endsWith(QStringLiteral("370400440053201300")));
        EXPECT_EQ(IBANPruefen(d->edIBAN->text()), IBANBefund::Gueltig);
        // Appending '0' makes the account 532013000, padded 0532013000, and the whole IBAN is
        // rebuilt to the DE89 value.
        QTest::keyClicks(d->edKontonummer, QStringLiteral("0"));
        EXPECT_EQ(d->edIBAN->text(), QStringLiteral("DE89370400440532013000"))
            << "the proposal follows the account number";
        EXPECT_TRUE(d->IBAN_AutoErmittlung);
        EXPECT_FALSE(d->laIBANHinweis->isVisible()) << "a valid IBAN needs no hint";
        d->btnOK->click();
    });
    // The call returns true with the filled connection only because the callback pressed OK.
    ASSERT_TRUE(dialog.NeueBankverbindung(v, false, true));
    commerzbankErwarten(v);
}

// A typed German IBAN fills bank code, account number and BIC; only a wrong one gets the hint.
TEST_F(BankverbindungDialog, GueltigeIBANErgibtBankleitzahlUndBIC) {
    TformBankverbindung dialog(dm);
    tBankverbindung v;
    sobaldOffen<TformBankverbindung>([](TformBankverbindung* d) {
        // Without blanks the input has 21 characters, one short of a German IBAN, so the hint
        // shows and nothing is derived yet.
        QTest::keyClicks(d->edIBAN, QStringLiteral("DE89 3704 0044 0532 0130 0"));
        EXPECT_TRUE(d->laIBANHinweis->isVisible());
        EXPECT_TRUE(d->edBankleitzahl->text().isEmpty());
        // The last digit completes the 22 characters; commerzbankErwarten then shows the derived
        // fields and that the stored IBAN has lost its blanks.
        QTest::keyClicks(d->edIBAN, QStringLiteral("0"));
        EXPECT_FALSE(d->laIBANHinweis->isVisible());
        d->btnOK->click();
    });
    ASSERT_TRUE(dialog.NeueBankverbindung(v, false, true));
    commerzbankErwarten(v);
}

// A typed IBAN turns automatic derivation off, later bank code and account input leave it
// untouched, and OK keeps rejecting it until it is valid.
TEST_F(BankverbindungDialog, GetippteIBANBleibtUndWirdGeprueft) {
    TformBankverbindung dialog(dm);
    tBankverbindung v;
    // A preset differing holder makes the dialog open with the holder checkbox ticked, and the
    // holder must survive the edit.
    v.AbweichenderKontoinhaber = QStringLiteral("Max Muster");
    sobaldOffen<TformBankverbindung>([this](TformBankverbindung* d) {
        EXPECT_TRUE(d->cbKontoinhaber->isChecked());
        // DE88 instead of DE89 gives wrong check digits; the field shows the letters in upper case
        // but keeps the blanks.
        QTest::keyClicks(d->edIBAN, QStringLiteral("de88 3704 0044 0532 0130 00"));
        EXPECT_FALSE(d->IBAN_AutoErmittlung);
        QTest::keyClicks(d->edBankleitzahl, QStringLiteral("37040044"));
        QTest::keyClicks(d->edKontonummer, QStringLiteral("532013000"));
        EXPECT_EQ(d->edIBAN->text(), QStringLiteral("DE88 3704 0044 0532 0130 00"))
            << "typed IBAN is never replaced";
        d->btnOK->click();
        // A failed check keeps the dialog open and moves focus to the offending field.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Prüfziffern der IBAN stimmen nicht!\r"
                                                       "Bitte überprüfen Sie die Eingabe der "
                                                       "IBAN."));
        EXPECT_EQ(d->focusWidget(), static_cast<QWidget*>(d->edIBAN));
        // These 20 characters fail on length rather than on check digits.
        d->edIBAN->setText(QStringLiteral("DE89 3704 0044 0532 0130"));
        d->btnOK->click();
        EXPECT_TRUE(
            fragen.letzterText().startsWith(QStringLiteral("Die IBAN hat eine falsche Länge!")));
        // Lower case and blanks are accepted; the stored IBAN is upper case without blanks.
        d->edIBAN->setText(QStringLiteral("de89 3704 0044 0532 0130 00"));
        d->btnOK->click();
    });
    ASSERT_TRUE(dialog.BankverbindungBearbeiten(v, false, true));
    EXPECT_EQ(v.IBAN, QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(v.AbweichenderKontoinhaber, QStringLiteral("Max Muster"));
}

// Each case fills the three fields directly, presses OK, and expects exactly one message with
// focus on the named field; a fresh dialog per case keeps earlier input out.
TEST_F(BankverbindungDialog, PruefungenInIhrerReihenfolge) {
    struct Fall {
        const char* iban;
        const char* blz;
        const char* konto;
        const char* meldung;
        const char* feld;
    };
    // An empty IBAN is reported first. For both account number and bank code, length is checked
    // before characters. The last case shows that a foreign IBAN still gets the account-length
    // check.
    const Fall faelle[] = {
        {"", "", "", "Geben Sie bitte eine IBAN ein!", "iban"},
        {"DE89370400440532013000", "", "12345678901",
         "Eine Kontonummer darf maximal 10 Stellen lang sein!", "konto"},
        {"DE89370400440532013000", "", "12A", "Geben Sie bitte eine korrekte Kontonummer ein!",
         "konto"},
        {"DE89370400440532013000", "370400441", "",
         "Eine Bankleitzahl darf maximal 8 Stellen lang sein!", "blz"},
        {"DE89370400440532013000", "3704A", "", "Geben Sie bitte eine korrekte Bankleitzahl ein!",
         "blz"},
        {"GB82WEST12345698765432", "", "12345678901",
         "Eine Kontonummer darf maximal 10 Stellen lang sein!", "konto"},
    };
    for (const Fall& f : faelle) {
        // The fixture's recorder persists across loop passes, so it is emptied to let letterText
        // see only this case's message.
        fragen.meldungen.clear();
        TformBankverbindung dialog(dm);
        tBankverbindung v;
        sobaldOffen<TformBankverbindung>([&](TformBankverbindung* d) {
            d->edIBAN->setText(QString::fromLatin1(f.iban));
            d->edBankleitzahl->setText(QString::fromLatin1(f.blz));
            d->edKontonummer->setText(QString::fromLatin1(f.konto));
            d->btnOK->click();
            EXPECT_TRUE(d->isVisible()) << f.meldung;
            EXPECT_EQ(fragen.letzterText(), QString::fromUtf8(f.meldung));
            // Any field name other than iban or konto means the bank-code field.
            QWidget* feld = QByteArray(f.feld) == "iban"    ? d->edIBAN
                            : QByteArray(f.feld) == "konto" ? d->edKontonummer
                                                            : d->edBankleitzahl;
            EXPECT_EQ(d->focusWidget(), feld) << f.meldung;
            d->btnAbbrechen->click();
        });
        // Cancelling after the failed OK makes the edit call return false.
        EXPECT_FALSE(dialog.BankverbindungBearbeiten(v, true, false)) << f.meldung;
    }
}

// An unknown bank code is flagged while typing and questioned on OK; the queued answers refuse the
// first time and accept the second.
TEST_F(BankverbindungDialog, UnbekannteBankleitzahlFragtNach) {
    TformBankverbindung dialog(dm);
    tBankverbindung v;
    // Successive questions consume the answers in order: Nein for the first OK, Ja for the second.
    fragen.antworten = {Antwort::Nein, Antwort::Ja};
    sobaldOffen<TformBankverbindung>([this](TformBankverbindung* d) {
        QTest::keyClicks(d->edBankleitzahl, QStringLiteral("99999999"));
        EXPECT_TRUE(d->laBLZNichtGefunden->isVisible());
        EXPECT_TRUE(d->edBIC->text().isEmpty());
        QTest::keyClicks(d->edKontonummer, QStringLiteral("1"));
        d->btnOK->click();
        // After Nein the dialog stays open, with focus back on the bank code.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die von Ihnen eingegebene Bankleitzahl "
                                                       "ist nicht im Stamm vorhanden!\r\r"
                                                       "Trotzdem übernehmen?"));
        EXPECT_EQ(d->focusWidget(), static_cast<QWidget*>(d->edBankleitzahl));
        d->btnOK->click();
    });
    // The second OK receives Ja, so the unknown code is stored as typed.
    EXPECT_TRUE(dialog.NeueBankverbindung(v, false, false));
    EXPECT_EQ(v.Bankleitzahl, QStringLiteral("99999999"));
}

} // namespace
