/*
 * Drives the cash-box and bank dialog TformGeldkonto and the list page TfrmGeldkonten through
 * their widgets. The tests cover validation order, the receipt-number mask preview, stored opening
 * balances, bank connections, split accounts, the SEPA format and permissions. A callback
 * registered with sobaldOffen acts on the dialog that a following call opens, and nested
 * registrations reach dialogs that the first one opens. Results are read back from the fixture's
 * database through load functions and SQL. Messages are read through the fragen recorder, which
 * several tests require to stay empty.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "AufteilungskontenListen.h"
#include "Bankverbindungen.h"
#include "Buchungsbereiche.h"
#include "Fensterhilfen.h"
#include "TformAufteilungskontenAuswahl.h"
#include "TformBankverbindung.h"
#include "TformGeldkonto.h"
#include "TfrmAufteilungskontenAuswahl.h"
#include "TfrmGeldkonten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace {

class GeldkontoDialog : public Stammdatenumgebung {
protected:
    void SetUp() override {
        Stammdatenumgebung::SetUp();
        // The start-month check compares against this date: December 2023 fails, while February
        // and March 2024 pass.
        Sitzung().Firma.ErfassungsBeginn = QDate(2024, 1, 1);
    }

    // Focus may sit on a child of the field, such as an editable combo box's line edit, or on a
    // widget whose focus proxy is the field; all three count as being in the field.
    static bool fokusIn(QWidget* dialog, QWidget* feld) {
        QWidget* f = dialog->focusWidget();
        return f == feld || feld->isAncestorOf(f) || f->focusProxy() == feld;
    }
};

// A single dialog walks through the checks. Each step repairs the previous error and introduces
// the next one, so every OK must stop at exactly the following message.
TEST_F(GeldkontoDialog, PruefungenInIhrerReihenfolge) {
    struct Schritt {
        std::function<void(TformGeldkonto*)> eingabe;
        const char* meldung;
        std::function<QWidget*(TformGeldkonto*)> feld;
    };
    // 1700 is rejected as an account, and 1610 is accepted, which moves the error on to the empty
    // name.
    const Schritt schritte[] = {
        {[](TformGeldkonto* d) { d->edKonto->setText(QStringLiteral("1700")); },
         "Das Konto \"1700\" ist ungültig!",
         [](TformGeldkonto* d) {
             return d->edKonto;
         }},
        {[](TformGeldkonto* d) { d->edKonto->setText(QStringLiteral("1610")); },
         "Geben Sie bitte eine Bezeichnung ein!",
         [](TformGeldkonto* d) {
             return d->edBezeichnung;
         }},
        {[](TformGeldkonto* d) {
             d->edBezeichnung->setText(QStringLiteral("Hauptkasse"));
             d->cbAktiv->setChecked(true);
             // With the area active and the year empty, no start date can be formed.
             d->edJahr->clear();
         },
         "Ungültiges Datum!",
         [](TformGeldkonto* d) {
             return d->edJahr;
         }},
        {[](TformGeldkonto* d) {
             // Index 11 with year 2023 is December 2023, before the recording start set in SetUp.
             d->cbMonat->setCurrentIndex(11);
             d->edJahr->setText(QStringLiteral("2023"));
         },
         "Der erste Buchungsmonat dieses Geldkontos kann nicht vor dem\rErfassungsbeginn des "
         "Betriebes liegen!",
         [](TformGeldkonto* d) {
             return d->cbMonat;
         }},
        {[](TformGeldkonto* d) {
             d->cbMonat->setCurrentIndex(2);
             d->edJahr->setText(QStringLiteral("2024"));
             // A negative opening balance is refused for a cash box, as is a non-number in the
             // next step; the bank test below stores a negative one.
             d->edSaldo->setText(QStringLiteral("-5,00"));
         },
         "Ungültiger Saldo!",
         [](TformGeldkonto* d) {
             return d->edSaldo;
         }},
        {[](TformGeldkonto* d) { d->edSaldo->setText(QStringLiteral("12x")); }, "Ungültiger Saldo!",
         [](TformGeldkonto* d) {
             return d->edSaldo;
         }},
        {[](TformGeldkonto* d) {
             d->edSaldo->setText(QStringLiteral("150,25"));
             // A mask ending in a digit is refused; the next step's 'K-' ends in a non-digit and
             // passes.
             d->cbBelegMaske->setEditText(QStringLiteral("ww_mm_1"));
         },
         "Am Ende der Belegnummernmaske darf keine Zahl stehen!",
         [](TformGeldkonto* d) {
             return d->cbBelegMaske;
         }},
        {[](TformGeldkonto* d) {
             d->cbBelegMaske->setEditText(QStringLiteral("K-"));
             // Index -1 clears the selection, so the required-choice message for this combo box
             // and, in the next step, for the restart combo appears.
             d->cbBelegNrVergabe->setCurrentIndex(-1);
         },
         "Wählen Sie bitte eine Art der Belegnummernvergabe aus!",
         [](TformGeldkonto* d) {
             return d->cbBelegNrVergabe;
         }},
        {[](TformGeldkonto* d) {
             d->cbBelegNrVergabe->setCurrentIndex(0);
             d->cbNeuBeginnen->setCurrentIndex(-1);
         },
         "Wählen Sie bitte aus, wann die Belegnummernvergabe neu beginnen soll!",
         [](TformGeldkonto* d) {
             return d->cbNeuBeginnen;
         }},
    };
    TformGeldkonto dialog(dm);
    sobaldOffen<TformGeldkonto>([&](TformGeldkonto* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neue Kasse"));
        EXPECT_EQ(d->btnOK->text(), QStringLiteral("Anfügen"));
        EXPECT_FALSE(d->gbBank->isVisible());
        for (const Schritt& s : schritte) {
            fragen.meldungen.clear();
            s.eingabe(d);
            d->btnOK->click();
            EXPECT_TRUE(d->isVisible()) << s.meldung;
            EXPECT_EQ(fragen.letzterText(), QString::fromUtf8(s.meldung));
            EXPECT_TRUE(fokusIn(d, s.feld(d))) << s.meldung;
        }
        // The failed OKs wrote nothing, so the lookup for 1 yields -1.
        EXPECT_EQ(BereichsartErmitteln(daten(), 1), -1) << "nothing is saved while a check fails";
        fragen.meldungen.clear();
        // Choosing a restart option removes the last error, so OK closes without any message.
        d->cbNeuBeginnen->setCurrentIndex(3);
        d->btnOK->click();
        EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    });
    ASSERT_TRUE(dialog.NeuesGeldkonto(Bereichsart::Kasse));
    // Month index 2 in 2024 becomes 1 March 2024, and '150,25' in German notation becomes 15025
    // cents.
    const tSaldoStart start = SaldoStartLaden(daten(), 1610);
    EXPECT_EQ(start.Datum, QDate(2024, 3, 1));
    EXPECT_EQ(start.Saldo, Betrag::ausCent(15025));
}

// The mask controls the preview and whether the no-hint option and the restart combo apply:
// 'ww_mm_' hides the hint and disables restart, while 'KA-' shows the hint and enables restart.
TEST_F(GeldkontoDialog, MaskeZeigtBeispielUndSchleppendUnterdruecktHinweis) {
    TformGeldkonto dialog(dm);
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        d->cbBelegMaske->setEditText(QStringLiteral("ww_mm_"));
        EXPECT_EQ(d->laBeispiel->text(), QStringLiteral("Beispiel: 24_03_1"));
        EXPECT_FALSE(d->laMaskeHinweis->isVisible());
        EXPECT_FALSE(d->cbNeuBeginnen->isEnabled());
        d->cbBelegMaske->setEditText(QStringLiteral("KA-"));
        EXPECT_TRUE(d->laMaskeHinweis->isVisible());
        EXPECT_TRUE(d->cbNeuBeginnen->isEnabled());
        d->cbKeinHinweis->setChecked(false);
        d->cbBelegNrVergabe->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is raised by hand to run the dialog's handler.
        Q_EMIT d->cbBelegNrVergabe->activated(1);
        // Number assignment index 1 forces the no-hint option on and locks it.
        EXPECT_TRUE(d->cbKeinHinweis->isChecked());
        EXPECT_FALSE(d->cbKeinHinweis->isEnabled());
        d->btnAbbrechen->click();
    });
    EXPECT_FALSE(dialog.NeuesGeldkonto(Bereichsart::Kasse));
}

// Creates a cash box and a bank from the list page, then checks the table rows, the stored
// balances and the bank connection.
TEST_F(GeldkontoDialog, KasseUndBankMitAnfangssaldoVonDerSeite) {
    TfrmGeldkonten seite(dm);
    seite.show();
    ASSERT_EQ(seite.tvGeldkonten->rowCount(), 0);
    // Registered before the button click that opens the dialog; the callback fills the dialog and
    // presses OK.
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        QTest::keyClicks(d->edKonto, QStringLiteral("1610"));
        QTest::keyClicks(d->edBezeichnung, QStringLiteral("Kasse Laden"));
        d->cbAktiv->setChecked(true);
        d->cbMonat->setCurrentIndex(1);
        d->edJahr->setText(QStringLiteral("2024"));
        d->edSaldo->setText(QStringLiteral("250,00"));
        d->btnOK->click();
    });
    seite.btnNeuKasse->click();
    // The bank dialog shows the bank group; the name is left empty so the bank connection can
    // supply it.
    sobaldOffen<TformGeldkonto>([this](TformGeldkonto* d) {
        EXPECT_TRUE(d->gbBank->isVisible());
        QTest::keyClicks(d->edKonto, QStringLiteral("1750"));
        d->cbAktiv->setChecked(true);
        d->cbMonat->setCurrentIndex(2);
        d->edJahr->setText(QStringLiteral("2024"));
        // A negative balance in German thousands notation is accepted for a bank and stored as
        // -123456 cents.
        d->edSaldo->setText(QStringLiteral("-1.234,56"));
        // Nested registration: btnZahlungBearbeiten opens the bank-connection dialog, which this
        // inner callback fills with a known bank code and account.
        sobaldOffen<TformBankverbindung>([](TformBankverbindung* b) {
            QTest::keyClicks(b->edBankleitzahl, QStringLiteral("37040044"));
            QTest::keyClicks(b->edKontonummer, QStringLiteral("532013000"));
            b->btnOK->click();
        });
        d->btnZahlungBearbeiten->click();
        EXPECT_FALSE(d->edBezeichnung->text().isEmpty()) << "the bank's name fills the empty name";
        EXPECT_TRUE(d->laZahlung->text().contains(QStringLiteral("DE89370400440532013000")));
        d->btnOK->click();
        EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    });
    seite.btnNeuBank->click();

    // Both rows appear in creation order. Month indexes 1 and 2 show as 01.02.2024 and 01.03.2024,
    // and each balance text ends in the currency sign and two spaces.
    ASSERT_EQ(seite.tvGeldkonten->rowCount(), 2);
    const struct {
        const char* art;
        const char* konto;
        const char* aktivierung;
        const char* saldo;
    } erwartet[] = {{"Kasse", "1610", "01.02.2024", "250,00 €  "},
                    {"Bank", "1750", "01.03.2024", "-1.234,56 €  "}};
    for (int z = 0; z < 2; ++z) {
        EXPECT_EQ(seite.tvGeldkonten->item(z, 0)->text(), QString::fromUtf8(erwartet[z].art));
        EXPECT_EQ(seite.tvGeldkonten->item(z, 1)->text(), QString::fromUtf8(erwartet[z].konto));
        EXPECT_EQ(seite.tvGeldkonten->item(z, 4)->text(),
                  QString::fromUtf8(erwartet[z].aktivierung));
        EXPECT_EQ(seite.tvGeldkonten->item(z, 5)->text(), QString::fromUtf8(erwartet[z].saldo));
    }
    EXPECT_EQ(SaldoStartLaden(daten(), 1750).Saldo, Betrag::ausCent(-123456));
    tBankverbindung v;
    // The connection is stored under account 1750 and carries the BIC looked up from the bank
    // code.
    ASSERT_TRUE(BankverbindungLaden(archiv(), Sitzung().Kontenbereiche, Sitzung().MNr, 1750, v));
    EXPECT_EQ(v.BIC, QStringLiteral("COBADEFFXXX"));

    // Only a bank offers deletion and the paying-bank switch.
    seite.tvGeldkonten->selectRow(0);
    EXPECT_FALSE(seite.btnLoeschen->isEnabled());
    seite.tvGeldkonten->selectRow(1);
    EXPECT_TRUE(seite.btnLoeschen->isEnabled());
    // With the bank row selected, the switch marks that bank as the default paying bank in column
    // 3.
    seite.btnStandardZahlbank->click();
    EXPECT_EQ(seite.tvGeldkonten->item(1, 3)->text(), QStringLiteral("Standardzahlbank"));
}

// Split accounts can be added from the edit dialog of an existing area and from the list page;
// each addition is stored at once.
TEST_F(GeldkontoDialog, AufteilungskontenAusEditorUndListe) {
    tGeldkonto g;
    g.Bereichsart = Bereichsart::Kasse;
    g.Konto = 1600;
    g.Bezeichnung = QStringLiteral("Kasse Laden");
    g.Aktiv = true;
    g.AnfangsMonat = QDate(2024, 2, 1);
    // After saving, g.BereichID identifies the area in the queries below.
    ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    // Without its default split accounts, so that the ones added here are new to it.
    daten().ausfuehren(QStringLiteral("DELETE FROM AufteilungskontenBereich WHERE BereichID=?"),
                       {g.BereichID});
    // The list as stored after the deletion; each addition below is appended to it.
    std::vector<qint64> erwartet = AufteilungskontenBereichLaden(daten(), g.BereichID);
    // Registers a callback for the next split-account selection dialog, which adds one account and
    // confirms; the dialog title carries the area's name.
    const auto hinzufuegen = [](qint64 konto) {
        sobaldOffen<TformAufteilungskontenAuswahl>([konto](TformAufteilungskontenAuswahl* a) {
            EXPECT_EQ(a->windowTitle(), QStringLiteral("Aufteilungskonten [Kasse Laden]"));
            a->frmAufteilungskonten->KontoHinzufuegen(konto);
            a->btnOK->click();
        });
    };

    // A new area has nothing to attach split accounts to yet.
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        EXPECT_FALSE(d->btnAufteilungskonten->isEnabled());
        d->btnAbbrechen->click();
    });
    // The new-area dialog opened here is cancelled inside the callback, so nothing is created.
    TformGeldkonto(dm).NeuesGeldkonto(Bereichsart::Kasse);

    sobaldOffen<TformGeldkonto>([&](TformGeldkonto* d) {
        ASSERT_TRUE(d->btnAufteilungskonten->isEnabled());
        hinzufuegen(4300);
        // The selection dialog opens from the edit dialog, and its OK stores 4300 even though the
        // edit dialog is then cancelled.
        d->btnAufteilungskonten->click();
        d->btnAbbrechen->click();
    });
    TformGeldkonto(dm).GeldkontoBearbeiten(g.BereichID);
    erwartet.push_back(4300);
    EXPECT_EQ(AufteilungskontenBereichLaden(daten(), g.BereichID), erwartet);

    TfrmGeldkonten seite(dm);
    seite.show();
    // The page's button stays disabled until an area row is selected, so the row is looked up by
    // the area's exact name.
    EXPECT_FALSE(seite.btnAufteilungskonten->isEnabled());
    const auto zeilen =
        seite.tvGeldkonten->findItems(QStringLiteral("Kasse Laden"), Qt::MatchExactly);
    ASSERT_EQ(zeilen.size(), 1);
    seite.tvGeldkonten->selectRow(zeilen.first()->row());
    ASSERT_TRUE(seite.btnAufteilungskonten->isEnabled());
    hinzufuegen(4400);
    seite.btnAufteilungskonten->click();
    erwartet.push_back(4400);
    EXPECT_EQ(AufteilungskontenBereichLaden(daten(), g.BereichID), erwartet);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

} // namespace

namespace {

// The folder for payment files is chosen through the user-question seam; cancelling keeps it.
TEST_F(GeldkontoDialog, ZahlungsverzeichnisUeberDieDateiauswahl) {
    // The dialog is used without being shown; its button asks the recorder for a folder.
    TformGeldkonto d(dm);
    d.edZVVerzeichnis->setText(QStringLiteral("/alt"));
    // Queued answers: a path for the first request and no choice for the second.
    fragen.dateien = {QStringLiteral("/daten/zahlungen"), std::nullopt};
    d.btnZVVerzeichnis->click();
    EXPECT_EQ(d.edZVVerzeichnis->text(), QStringLiteral("/daten/zahlungen"));
    // No choice keeps the previous path.
    d.btnZVVerzeichnis->click();
    EXPECT_EQ(d.edZVVerzeichnis->text(), QStringLiteral("/daten/zahlungen"));
    // Both requests used the same title.
    EXPECT_EQ(fragen.dateiTitel, (QStringList{QStringLiteral("Wähle ein Verzeichnis aus:"),
                                              QStringLiteral("Wähle ein Verzeichnis aus:")}));
}

// "SEPA-Format" of a bank: a new bank takes the current version, a bank from before the setting
// keeps the older version until the user chooses another; a cash box has none.
TEST_F(GeldkontoDialog, SEPAFormatDerBank) {
    // Reads the stored format of the area with the given account, with NULL turned into -1.
    const auto format = [this](const char* konto) {
        return daten().ganzzahlWert(
            QStringLiteral("SELECT coalesce(SEPAFormat, -1) FROM Buchungsbereiche WHERE Konto=?"),
            {QString::fromLatin1(konto)});
    };
    // A new bank opens with the combo preset to the current version and stores GBIC_4 on OK.
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        EXPECT_TRUE(d->cbSEPAFormat->isVisible());
        EXPECT_EQ(d->cbSEPAFormat->currentText(),
                  QStringLiteral("pain.001.001.09 / pain.008.001.08 (aktuelle Version)"));
        QTest::keyClicks(d->edKonto, QStringLiteral("1750"));
        QTest::keyClicks(d->edBezeichnung, QStringLiteral("Volksbank"));
        d->btnOK->click();
    });
    EXPECT_TRUE(TformGeldkonto(dm).NeuesGeldkonto(Bereichsart::Bank));
    EXPECT_EQ(format("1750"), int(SEPAFormat::GBIC_4));

    // An area inserted directly with no SEPAFormat value stands for a bank set up before the
    // setting existed.
    daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                      "Konto, Bezeichnung, Aktiv, Aktiviert) VALUES (7, 2, 1760, "
                                      "'Sparkasse', 1, 1)"));
    // Such a bank opens on the older version, and OK writes DK_002.
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        EXPECT_EQ(d->cbSEPAFormat->currentText(),
                  QStringLiteral("pain.001.002.03 / pain.008.002.02 (ältere Version)"));
        d->btnOK->click();
    });
    EXPECT_TRUE(TformGeldkonto(dm).GeldkontoBearbeiten(7));
    EXPECT_EQ(format("1760"), int(SEPAFormat::DK_002));
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        // Index 0 is the current version; choosing it stores GBIC_4, which GeldkontoLaden also
        // reports.
        d->cbSEPAFormat->setCurrentIndex(0);
        d->btnOK->click();
    });
    EXPECT_TRUE(TformGeldkonto(dm).GeldkontoBearbeiten(7));
    EXPECT_EQ(format("1760"), int(SEPAFormat::GBIC_4));
    EXPECT_EQ(GeldkontoLaden(dm, 7)->SEPAFormat, SEPAFormat::GBIC_4);

    // For a cash box the combo is hidden, and cancelling makes the call return false.
    sobaldOffen<TformGeldkonto>([](TformGeldkonto* d) {
        EXPECT_FALSE(d->cbSEPAFormat->isVisible());
        d->btnAbbrechen->click();
    });
    EXPECT_FALSE(TformGeldkonto(dm).NeuesGeldkonto(Bereichsart::Kasse));
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

// A user with rights by list may work in her areas but sets up no new cash box or bank without
// the right for the company's set-up.
TEST_F(GeldkontoDialog, NeueKasseNurMitDemRechtFuerDieFirmendaten) {
    // With this status, each of the two new buttons shows the permission message once, and no area
    // row is written.
    Sitzung().UserStatus = 2;
    TfrmGeldkonten seite(dm);
    seite.show();
    seite.btnNeuKasse->click();
    seite.btnNeuBank->click();
    EXPECT_EQ(fragen.texte(),
              QStringList(2, QStringLiteral("Sie haben hierfür keine Berechtigung!")));
    EXPECT_EQ(dm.ADOConnection_Daten.ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM Buchungsbereiche")),
              0);
}

} // namespace
