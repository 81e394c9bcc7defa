/*
 * Drives the account dialogs and pages through their widgets against the master-data fixture. A
 * supplier is created in TformKonto with a bank connection, found again through the page's search,
 * and the saved record is read back from the archive. Each modal dialog is handled by a callback
 * armed with sobaldOffen before the click or call that opens it, so the checks run while the
 * dialog is up and the code after the call sees the result. Further tests cover the cash discount
 * field, the mandate reference proposal, the account picker and the save prompts of the company
 * and Kelmbrand pages. Messages land in fragen: meldungen is cleared between steps, and antworten
 * scripts the answers.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "Fensterhilfen.h"
#include "Konten.h"
#include "TformBankverbindung.h"
#include "TformKonto.h"
#include "TformKontoauswahl.h"
#include "TfrmFirmendaten.h"
#include "TfrmKMBDaten.h"
#include "TfrmPersonenkonten.h"
#include "TfrmSachkonten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Adds nothing: dm, archiv(), Sitzung() and fragen all come from Stammdatenumgebung.
class KontenSeiten : public Stammdatenumgebung {};

TEST_F(KontenSeiten, LieferantMitBankverbindungAnlegen) {
    TfrmLieferanten seite(dm, true, false);
    seite.show();
    // This handler runs once btnNeu at the end of this block opens the new-supplier dialog; the
    // row count checked after that click relies on the dialog having closed.
    sobaldOffen<TformKonto>([this](TformKonto* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neuer Lieferant"));
        // A new supplier starts with direct debit checked.
        EXPECT_TRUE(d->cbBankeinzug->isChecked());
        // The name holds a '%', which the check rejects; the quotes and '_' are allowed and reach
        // the stored name checked at the end.
        QTest::keyClicks(d->edBezeichnung, QStringLiteral("Großhandel \"Nord\" 50%_"));
        // Direct debit is switched off, yet the first OK below still asks for a standard bank.
        d->cbBankeinzug->setChecked(false);
        d->btnOK->click();
        // A failed check keeps the dialog open and reports both problems in one pass, in the order
        // listed below.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(fragen.texte(),
                  (QStringList{QStringLiteral("Definieren Sie bitte eine Standardbank!"),
                               QStringLiteral("Folgende Zeichen dürfen in der "
                                              "Kontenbezeichnung nicht verwendet "
                                              "werden:\r\r? * %")}));
        EXPECT_TRUE(d->laFehler->isVisible());
        // All four widgets must carry a non-empty style sheet as their marker, including the
        // customer number and text key fields, which are still empty here.
        for (QWidget* w :
             {static_cast<QWidget*>(d->gbBank), static_cast<QWidget*>(d->edKundennummer),
              static_cast<QWidget*>(d->edTextschluessel), static_cast<QWidget*>(d->edBezeichnung)})
            EXPECT_FALSE(w->styleSheet().isEmpty()) << w->metaObject()->className();
        // Cleared so the check after the second OK sees only messages from that attempt.
        fragen.meldungen.clear();
        // Only the '%' is removed; the quotes and '_' stay.
        d->edBezeichnung->setText(QStringLiteral("Großhandel \"Nord\" 50_"));
        QTest::keyClicks(d->edKundennummer, QStringLiteral("K-77"));
        // Typing into a marked field takes its marker away at once.
        EXPECT_TRUE(d->edKundennummer->styleSheet().isEmpty());
        // The bank box keeps its marker because no connection has been added yet.
        EXPECT_FALSE(d->gbBank->styleSheet().isEmpty());
        QTest::keyClicks(d->edTextschluessel, QStringLiteral("Nord"));
        // Armed for btnBankHinzufuegen below, which opens the bank dialog.
        sobaldOffen<TformBankverbindung>([](TformBankverbindung* b) {
            QTest::keyClicks(b->edBankleitzahl, QStringLiteral("37040044"));
            QTest::keyClicks(b->edKontonummer, QStringLiteral("532013000"));
            b->btnOK->click();
        });
        d->btnBankHinzufuegen->click();
        ASSERT_EQ(d->tvBankverbindungen->rowCount(), 1);
        EXPECT_EQ(d->tvBankverbindungen->item(0, 0)->text(), QStringLiteral("ja"))
            << "the only connection becomes the standard";
        // Column 3 holds a BIC that was never typed; it is filled from the bank code 37040044.
        EXPECT_EQ(d->tvBankverbindungen->item(0, 3)->text(), QStringLiteral("COBADEFFXXX"));
        // Typed as 2; the archive read at the end must hold 2.0.
        d->edSkontoSatz->setText(QStringLiteral("2"));
        d->btnOK->click();
        // The second OK must pass without any message; the streamed text names the last one if it
        // does not.
        EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    });
    seite.btnNeu->click();

    // The page reloads with the one new supplier, which got the number 94000 without one being
    // typed.
    ASSERT_EQ(seite.tvKonten->rowCount(), 1);
    EXPECT_EQ(seite.tvKonten->item(0, 0)->text(), QStringLiteral("94000"));
    // The reload fits the columns to the new name and to every caption.
    const QFontMetrics fm = seite.tvKonten->fontMetrics();
    EXPECT_GE(seite.tvKonten->columnWidth(int(Suchfeld::Name)),
              fm.horizontalAdvance(seite.tvKonten->item(0, int(Suchfeld::Name))->text()));
    EXPECT_GE(seite.tvKonten->columnWidth(int(Suchfeld::Filialuebergreifend)),
              fm.horizontalAdvance(QStringLiteral("Filialübergreifend")));
    // The IBAN is built from the bank code 37040044 and the account number 532013000 padded to ten
    // digits (0532013000), behind DE and the check digits 89.
    EXPECT_EQ(seite.tvKonten->item(0, int(Suchfeld::IBAN))->text(),
              QStringLiteral("DE89370400440532013000"));
    const std::optional<tKontoDaten> k =
        KontoDatenLaden(archiv(), Sitzung().MNr, KontoArt::Lieferant, 94000);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->Bezeichnung, QStringLiteral("Großhandel \"Nord\" 50_"));
    EXPECT_DOUBLE_EQ(k->ZV.SSatz, 2.0) << "a typed 2 is two percent";
    EXPECT_FALSE(k->ZV.Bankeinzug);
    EXPECT_EQ(k->ZV.StandardBank, 0);
    ASSERT_EQ(k->Bankverbindungen.size(), 1u);
    EXPECT_EQ(k->Bankverbindungen[0].BIC, QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(k->Bankverbindungen[0].Bankleitzahl, QStringLiteral("37040044"));

    // The search takes quotes, "%" and "_" literally.
    const struct {
        int feld;
        int art;
        const char* text;
        int treffer;
    } suchen[] = {{1, 0, "\"nord\"", 1}, {1, 0, "50_", 1},  {1, 0, "5%", 0},
                  {1, 1, "groß", 1},     {1, 1, "nord", 0}, {0, 0, "94000", 1},
                  {0, 0, "9400", 0},     {0, 1, "9400", 1}, {int(Suchfeld::IBAN), 0, "DE89", 1}};
    for (const auto& s : suchen) {
        seite.cbSuchfeld->setCurrentIndex(s.feld);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so it is
        // emitted by hand to make the page react as it would to a user.
        Q_EMIT seite.cbSuchfeld->activated(s.feld);
        seite.cbSuchart->setCurrentIndex(s.art);
        seite.edSuche->setText(QString::fromUtf8(s.text));
        seite.btnSucheStarten->click();
        EXPECT_EQ(seite.tvKonten->rowCount(), s.treffer) << s.text;
    }
    // Cancelling the search brings back the full list of one supplier.
    seite.btnSucheAbbrechen->click();
    EXPECT_EQ(seite.tvKonten->rowCount(), 1);

    // A customer number given already is named on leaving the field, without blocking.
    fragen.meldungen.clear();
    // Armed for the NeuesKonto call at the end of the test, which opens a fresh dialog.
    sobaldOffen<TformKonto>([this](TformKonto* d) {
        d->edKundennummer->setText(QStringLiteral("K-77"));
        // setText does not emit editingFinished, so leaving the field is simulated here.
        Q_EMIT d->edKundennummer->editingFinished();
        // The duplicate customer number is only announced. The dialog is then cancelled, which is
        // why NeuesKonto below returns false.
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Folgendes Konto ist mit der Kundennummer \"K-77\" bereits "
                                 "angelegt:\r\r\"Großhandel \"Nord\" 50_\""));
        d->btnAbbrechen->click();
    });
    TformKonto zweiter(dm);
    EXPECT_FALSE(zweiter.NeuesKonto(0, KontoArt::Lieferant, QString()));
}

TEST_F(KontenSeiten, SkontosatzLiestProzent) {
    TformKonto dialog(dm);
    const struct {
        const char* text;
        const char* angezeigt;
        bool rot;
    } faelle[] = {{"2", "2,00", false},     {"2,5", "2,50", false}, {"3.75", "3,75", false},
                  {"1,234", "1,234", true}, {"x", "x", true},       {"", "0,00", false}};
    sobaldOffen<TformKonto>([&](TformKonto* d) {
        for (const auto& f : faelle) {
            d->edSkontoSatz->setFocus();
            d->edSkontoSatz->setText(QString::fromUtf8(f.text));
            Q_EMIT d->edSkontoSatz->editingFinished();
            EXPECT_EQ(d->edSkontoSatz->text(), QString::fromUtf8(f.angezeigt)) << f.text;
            EXPECT_EQ(!d->edSkontoSatz->styleSheet().isEmpty(), f.rot) << f.text;
        }
        d->btnAbbrechen->click();
    });
    // The dialog was cancelled, so no account is created.
    EXPECT_FALSE(dialog.NeuesKonto(0, KontoArt::Kunde, QString()));
}

// Leaving the name proposes a mandate reference only when the SEPA conversion chose the name.
TEST_F(KontenSeiten, MandatsreferenzAusDemNamen) {
    const struct {
        int auswahl;
        const char* vorher;
        const char* danach;
    } faelle[] = {{1, "", "MuellerSoehneGmbH"}, {0, "", ""}, {1, "M-7", "M-7"}};
    for (const auto& f : faelle) {
        Sitzung().Optionen.SEPAInfo.MandatsreferenzAuswahl = f.auswahl;
        TformKonto dialog(dm);
        sobaldOffen<TformKonto>([&](TformKonto* d) {
            d->edMandatsreferenz->setText(QString::fromLatin1(f.vorher));
            d->edBezeichnung->setText(QStringLiteral("Müller & Söhne GmbH"));
            Q_EMIT d->edBezeichnung->editingFinished();
            EXPECT_EQ(d->edMandatsreferenz->text(), QString::fromLatin1(f.danach)) << f.auswahl;
            d->btnAbbrechen->click();
        });
        EXPECT_FALSE(dialog.NeuesKonto(0, KontoArt::Kunde, QString()));
    }
    // Put back to 0 so the option changed in the loop does not carry on past this test.
    Sitzung().Optionen.SEPAInfo.MandatsreferenzAuswahl = 0;
}

TEST_F(KontenSeiten, KontoauswahlUebernimmtDasGewaehlteKonto) {
    // Starts from exactly two ledger accounts, so the counts below are known.
    archiv().ausfuehren(QStringLiteral("DELETE FROM Sachkonten"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer) "
                                       "VALUES (4930, 'Bürobedarf', '9'), (6300, 'Kosten', '')"));
    TformKontoauswahl auswahl(dm);
    sobaldOffen<TformKontoauswahl>([this](TformKontoauswahl* d) {
        // Asked for ledger accounts only, the picker shows a single tab.
        EXPECT_EQ(d->tabs->count(), 1);
        d->btnUebernehmen->click();
        // Taking over with nothing selected only warns and keeps the picker open, so the search
        // below still runs in it.
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sie haben kein Konto ausgewählt!"));
        EXPECT_EQ(d->frmSachkonten->tvSachkonten->rowCount(), 2);
        EXPECT_EQ(d->frmSachkonten->laAnzahl->text(), QStringLiteral("2 Sachkonten"));
        // The lower-case 'büro' finds 'Bürobedarf', so the search ignores case, umlauts included.
        d->frmSachkonten->edSuche->setText(QStringLiteral("büro"));
        d->frmSachkonten->btnSuchen->click();
        EXPECT_EQ(d->frmSachkonten->tvSachkonten->rowCount(), 1);
        d->frmSachkonten->tvSachkonten->selectRow(0);
        d->btnUebernehmen->click();
    });
    qint64 konto = -1;
    // konto starts at -1, so reading 4930 proves that Execute wrote it.
    ASSERT_TRUE(auswahl.Execute(konto, Kontoauswahl::Sachkonten));
    EXPECT_EQ(konto, 4930);
    EXPECT_FALSE(auswahl.KontoAuswahlBereichsart(konto, 9));
    EXPECT_EQ(konto, 0);
}

TEST_F(KontenSeiten, FirmendatenFragenVorDemSchliessen) {
    TfrmFirmendaten seite(dm);
    seite.show();
    // The page opens read-only.
    EXPECT_TRUE(seite.edFirmenname->isReadOnly());
    EXPECT_TRUE(seite.AenderungenKlaeren()) << "nothing to ask without edits";
    const QString alt = Sitzung().Firma.Firmenname;
    seite.btnBearbeiten->click();
    ASSERT_FALSE(seite.edFirmenname->isReadOnly());
    seite.edFirmenname->clear();
    QTest::keyClicks(seite.edFirmenname, QStringLiteral("Apotheke am Markt"));

    // Cancel keeps the typed name and returns false, so the close stops; Yes saves and lets it go
    // on. Both cases run in order on the same page, so Yes still finds the unsaved edit.
    const struct {
        Antwort antwort;
        bool weiter;
        const char* name;
    } faelle[] = {{Antwort::Abbrechen, false, "Apotheke am Markt"},
                  {Antwort::Ja, true, "Apotheke am Markt"}};
    for (const auto& f : faelle) {
        fragen.meldungen.clear();
        fragen.antworten = {f.antwort};
        EXPECT_EQ(seite.AenderungenKlaeren(), f.weiter);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Möchten Sie die Änderungen an den Firmendaten speichern?"));
        EXPECT_EQ(seite.edFirmenname->text(), QString::fromUtf8(f.name));
    }
    // Saving ends edit mode.
    EXPECT_TRUE(seite.edFirmenname->isReadOnly());
    EXPECT_EQ(FirmendatenLaden(daten(), Sitzung().MNr).Firmenname,
              QStringLiteral("Apotheke am Markt"));
    // The session's company data follows the save as well.
    EXPECT_NE(alt, Sitzung().Firma.Firmenname);

    seite.btnBearbeiten->click();
    QTest::keyClicks(seite.edFirmenname, QStringLiteral("!"));
    // No throws away the typed '!' and restores the stored name, yet still lets the close go on.
    fragen.antworten = {Antwort::Nein};
    EXPECT_TRUE(seite.AenderungenKlaeren());
    EXPECT_EQ(seite.edFirmenname->text(), QStringLiteral("Apotheke am Markt"));
}

TEST_F(KontenSeiten, KelmbranddatenVerlangenEineNiederlassung) {
    TfrmKMBDaten seite(dm);
    seite.show();
    seite.btnBearbeiten->click();
    QTest::keyClicks(seite.edBerater, QStringLiteral("Dr. Berg"));
    // Index -1 clears the branch choice, which the save then refuses.
    seite.cbNiederlassung->setCurrentIndex(-1);
    seite.btnSpeichern->click();
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!"));
    // The refused save leaves the page in edit mode.
    EXPECT_TRUE(seite.IsEingabeModus());
    ASSERT_GT(seite.cbNiederlassung->count(), 0);
    seite.cbNiederlassung->setCurrentIndex(0);
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(seite.AenderungenKlaeren());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie die Änderungen an den Kelmbranddaten speichern?"));
    EXPECT_FALSE(seite.IsEingabeModus());
    EXPECT_EQ(FirmendatenLaden(daten(), Sitzung().MNr).VBBerater, QStringLiteral("Dr. Berg"));
    // The stored branch is the item data of the chosen entry, not its index.
    EXPECT_EQ(NiederlassungLaden(daten(), Sitzung().MNr),
              seite.cbNiederlassung->currentData().toInt());
}

} // namespace
