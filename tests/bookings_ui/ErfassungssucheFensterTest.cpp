/*
 * Drives the booking-entry search window through keyboard and mouse against seven fixed rows
 * written into the Erfassungen table before each test. The fixture builds a fresh
 * TfrmErfassungssuche on the shared data module, shows it and activates it. Its helpers type into
 * fields, collect the booking IDs of the hits by making each list row current in turn, and
 * double-click a hit. A dialog the window opens is checked in a callback registered with
 * sobaldOffen before the click that opens it, and a flag set inside that callback shows it ran.
 * Messages are read back through fragen.
 */
#include "../bookings/Buchungsumgebung.h"
#include "Fensterhilfen.h"
#include "TformBerichtsvorschau.h"
#include "TformOP.h"
#include "TfrmErfassungsliste.h"
#include "TfrmErfassungssuche.h"
#include "TfrmFastReportNavigator.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <algorithm>

namespace {

// One row for eintragen: cent is the amount in cents (1190 is shown as 11,90), and ts fills
// TSName, which the Textschlüssel field searches. The three text fields are UTF-8 so they can hold
// umlauts.
struct Zeile {
    qint64 id;
    const char* datum;
    const char* ts;
    qint64 konto;
    qint64 gkonto;
    qint64 cent;
    const char* text;
    const char* belegnummer;
    const char* rechnungsnummer;
    // Only rows 3, 5 and 7 override the area, and row 5's 99 keeps it out of every expected hit
    // list below.
    int bereich = 1;
};

// Today is 20.03.2024.
const Zeile erfassungen[] = {
    {1, "2024-03-05", "BUERO", 1600, 6310, 1190, "Bürobedarf", "K-001", ""},
    {2, "2024-03-06", "", 1600, 6300, 2500, "Rabatt 10% Kunde", "K-002", "R-7"},
    {3, "2024-03-07", "", 5400, 90001, 11900, "Rabatt 10 Prozent", "W-003", "RE 55", 3},
    {4, "2023-12-15", "", 1600, 6310, 1190, "Bürobedarf alt", "K-999", ""},
    {5, "2024-03-10", "", 1600, 6310, 1190, "Bürobedarf intern", "K-005", "", 99},
    {6, "2024-03-25", "", 1800, 6300, 1190, "Bürobedarf später", "B-006", ""},
    {7, "2024-03-08", "A B", 1800, 6300, 700, "X Y", "1 2", "3 4", 2},
};

class Erfassungssuche : public Buchungsumgebung {
protected:
    // Owned by a unique_ptr so a test can replace the window with a fresh one or drop it. TearDown
    // can also destroy it before the base environment goes away.
    std::unique_ptr<TfrmErfassungssuche> f;

    // Rows are written before the window is built, so it opens on the filled table. Activating the
    // window makes QApplication::focusWidget report its fields, which the tab-order test relies
    // on.
    void SetUp() override {
        Buchungsumgebung::SetUp();
        for (const Zeile& z : erfassungen)
            eintragen(QStringLiteral("Erfassungen"), z);
        f = std::make_unique<TfrmErfassungssuche>(dm);
        f->resize(1200, 700);
        f->show();
        QApplication::setActiveWindow(f.get());
    }
    // The window goes first because it was built on dm from the base environment. NurLesen is
    // reset because the double-click test sets it to true.
    void TearDown() override {
        f.reset();
        Sitzung().NurLesen = false;
        Buchungsumgebung::TearDown();
    }

    // tabelle is one of the test's own literals.
    void eintragen(const QString& tabelle, const Zeile& z) {
        // Only the table name is pasted into the SQL, and every value is bound to a placeholder in
        // order. id fills both ID and BuchungsID, and the side, tax, creation time and user are
        // fixed. The date is plain ASCII in ISO form, hence Latin-1; the rest is UTF-8.
        daten().ausfuehren(
            QStringLiteral("INSERT INTO %1 (ID, BuchungsID, Hauptbuchung, BuchungsBereich, "
                           "Belegdatum, TSName, Konto, GKonto, Buchungstext, Betrag, "
                           "Buchungsseite, Steuer, Belegnummer, Rechnungsnummer, ErstelltAm, "
                           "ErstelltVon, Erfassungskennzeichen) VALUES (?, ?, 1, ?, ?, ?, ?, ?, "
                           "?, ?, 'A', '0', ?, ?, '2024-03-20 09:00:00', 'Admin', 0)")
                .arg(tabelle),
            {z.id, z.id, z.bereich, QString::fromLatin1(z.datum), QString::fromUtf8(z.ts), z.konto,
             z.gkonto, QString::fromUtf8(z.text), z.cent, QString::fromUtf8(z.belegnummer),
             QString::fromUtf8(z.rechnungsnummer)});
    }

    // Typed key by key rather than set, so the field handles the input as it would a user's.
    // Unlike the helper in the OP dialog tests, no Return follows.
    static void eintippen(QLineEdit* feld, const char* text) {
        feld->clear();
        QTest::keyClicks(feld, QString::fromUtf8(text));
    }

    // The booking IDs of the hits, in the list's order.
    static std::vector<qint64> treffer(const TfrmErfassungssuche& seite) {
        // Each row is made current and read back through Liste->AktuelleZeile, so the IDs come
        // from the list's own row lookup. A row it cannot resolve yields -1, a missing model gives
        // an empty vector, and the last row is left current.
        QTreeView* raster = seite.Liste->Raster;
        QAbstractItemModel* m = raster->model();
        std::vector<qint64> ids;
        for (int r = 0; m && r < m->rowCount(); ++r) {
            raster->setCurrentIndex(m->index(r, 0));
            const auto z = seite.Liste->AktuelleZeile();
            ids.push_back(z ? z->BuchungsID : -1);
        }
        return ids;
    }
    std::vector<qint64> treffer() const { return treffer(*f); }
    // Sorted for comparing against expected sets where the list's order does not matter.
    std::vector<qint64> trefferSortiert() const {
        auto ids = treffer();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Finds the row by its booking ID through treffer, whose positions follow the model's rows,
    // and ends the test with a failure if the ID is not listed.
    void doppelklick(qint64 buchungsId) {
        QTreeView* raster = f->Liste->Raster;
        const std::vector<qint64> ids = treffer();
        const auto it = std::find(ids.begin(), ids.end(), buchungsId);
        ASSERT_NE(it, ids.end());
        // A hidden column has no visible rectangle to click, so the first shown one is used.
        int spalte = 0;
        while (raster->isColumnHidden(spalte))
            ++spalte;
        const QModelIndex index = raster->model()->index(int(it - ids.begin()), spalte);
        // Scrolled into view so that visualRect lies inside the viewport.
        raster->scrollTo(index);
        // As the window system sends it: QTest's double click on a widget lacks the first
        // press and release, without which the view takes it for a new press.
        const QPoint p = raster->visualRect(index).center();
        QTest::mouseClick(raster->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(raster->viewport(), Qt::LeftButton, {}, p);
        // Completes the press, release, double-click, release order.
        QTest::mouseRelease(raster->viewport(), Qt::LeftButton, {}, p);
    }
};

// The period defaults to 1 January of the current year up to today, and Tab walks the criteria
// from Von down to the hit list. The class name in the failure message shows which step went
// astray.
TEST_F(Erfassungssuche, VorgabenUndTabReihenfolge) {
    EXPECT_EQ(f->edVon->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(f->edBis->text(), QStringLiteral("20.03.2024"));
    EXPECT_EQ(f->cbTabelle->currentText(), QStringLiteral("Erfassungen"));
    EXPECT_EQ(QApplication::focusWidget(), f->edVon);
    const std::vector<QWidget*> reihenfolge = {
        f->edBis,     f->edTextschluessel, f->edBetragVon,   f->edBetragBis,
        f->edKonto,   f->edErfassungstext, f->edBelegnummer, f->edRechnungsnummer,
        f->cbTabelle, f->btnSucheStarten,  f->Liste->Raster};
    for (QWidget* naechstes : reihenfolge) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), naechstes) << naechstes->metaObject()->className();
    }
    // A short date is completed when the field is left.
    f->edVon->setFocus();
    eintippen(f->edVon, "5.3.");
    QTest::keyClick(f->edVon, Qt::Key_Tab);
    EXPECT_EQ(f->edVon->text(), QStringLiteral("05.03.2024"));
}

TEST_F(Erfassungssuche, EnterSuchtNachDenKriterien) {
    struct Fall {
        const char* beschreibung;
        // Fields are named as pointers to members so the same case list applies to each freshly
        // built window.
        std::vector<std::pair<QLineEdit * TfrmErfassungssuche::*, const char*>> eingaben;
        std::vector<qint64> erwartet;
    };
    using S = TfrmErfassungssuche;
    // Traced on the rows: 11,90 exactly matches rows 1, 4, 5 and 6, but 4 lies before the period,
    // 5 is area 99 and 6 comes after today, leaving 1. From 11,90 without an upper bound takes
    // 11,90, 25,00 and 119,00. An empty Bis drops the upper date limit, so rows 4 and 6 appear.
    // 6300 also finds the contra account of rows 2 and 7. Text fields match parts of a value
    // ignoring case, as re 5 matches RE 55.
    const Fall faelle[] = {
        // Area 99 is never listed, the period ends today.
        {"Vorgaben", {}, {1, 2, 3, 7}},
        {"Betrag", {{&S::edBetragVon, "11,90"}, {&S::edBetragBis, "11,90"}}, {1}},
        {"Betrag bis", {{&S::edBetragVon, "7,00"}, {&S::edBetragBis, "25,00"}}, {1, 2, 7}},
        // Without "bis" that amount and larger ones.
        {"nur Betrag von", {{&S::edBetragVon, "11,90"}}, {1, 2, 3}},
        {"Prozent ist ein Zeichen", {{&S::edErfassungstext, "10%"}}, {2}},
        {"Unterstrich ist ein Zeichen", {{&S::edErfassungstext, "Rabatt_10"}}, {}},
        {"nur von", {{&S::edVon, "01.12.2023"}, {&S::edBis, ""}}, {1, 2, 3, 4, 6, 7}},
        {"Textschlüssel ohne Groß/klein", {{&S::edTextschluessel, "buero"}}, {1}},
        {"Konto als Gegenkonto", {{&S::edKonto, "6300"}}, {2, 7}},
        {"Konto", {{&S::edKonto, "5400"}}, {3}},
        {"Belegnummer", {{&S::edBelegnummer, "K-00"}}, {1, 2}},
        {"Rechnungsnummer", {{&S::edRechnungsnummer, "re 5"}}, {3}},
        {"Erfassungstext mit Umlaut", {{&S::edErfassungstext, "BÜRO"}}, {1}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.beschreibung);
        // A new window per case starts from the defaults, so input from the previous case cannot
        // narrow the next one; the assignment destroys the old window.
        f = std::make_unique<TfrmErfassungssuche>(dm);
        f->show();
        // Cases without input press Return in the Von field.
        QLineEdit* letztes = f->edVon;
        for (const auto& [feld, text] : fall.eingaben) {
            eintippen(f.get()->*feld, text);
            letztes = f.get()->*feld;
        }
        QTest::keyClick(letztes, Qt::Key_Return);
        EXPECT_EQ(trefferSortiert(), fall.erwartet);
        // The count the list reports must agree with the rows it shows.
        EXPECT_EQ(f->Liste->Anzahl(), qint64(fall.erwartet.size()));
    }
    // No case may raise a message, not even the ones without hits.
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

// Each double quote becomes a space in its field before the search runs. The spaced values then
// match row 7, which was stored with them.
TEST_F(Erfassungssuche, AnfuehrungszeichenWerdenLeerzeichen) {
    eintippen(f->edTextschluessel, "A\"B");
    eintippen(f->edErfassungstext, "X\"Y");
    eintippen(f->edBelegnummer, "1\"2");
    eintippen(f->edRechnungsnummer, "3\"4");
    QTest::mouseClick(f->btnSucheStarten, Qt::LeftButton);
    EXPECT_EQ(f->edTextschluessel->text(), QStringLiteral("A B"));
    EXPECT_EQ(f->edErfassungstext->text(), QStringLiteral("X Y"));
    EXPECT_EQ(f->edBelegnummer->text(), QStringLiteral("1 2"));
    EXPECT_EQ(f->edRechnungsnummer->text(), QStringLiteral("3 4"));
    EXPECT_EQ(treffer(), std::vector<qint64>{7});
}

// Searching bedarf finds only row 1 in the normal table. The combo's next entry then switches to
// the deleted bookings.
TEST_F(Erfassungssuche, GeloeschteErfassungen) {
    eintragen(QStringLiteral("Erfassungen_geloescht"),
              {50, "2024-03-04", "", 1600, 6310, 1190, "Bürobedarf gelöscht", "K-050", ""});
    eintippen(f->edErfassungstext, "bedarf");
    QTest::keyClick(f->edErfassungstext, Qt::Key_Return);
    EXPECT_EQ(treffer(), std::vector<qint64>{1});

    f->cbTabelle->setFocus();
    // Moving to the next entry does not search; the switch itself empties the list until Return
    // searches the deleted table, where only row 50 lies.
    QTest::keyClick(f->cbTabelle, Qt::Key_Down);
    EXPECT_EQ(f->cbTabelle->currentText(), QStringLiteral("gelöschte Erfassungen"));
    EXPECT_EQ(f->Liste->Anzahl(), 0);
    EXPECT_TRUE(treffer().empty());
    QTest::keyClick(f->cbTabelle, Qt::Key_Return);
    EXPECT_EQ(treffer(), std::vector<qint64>{50});
    EXPECT_EQ(f->Liste->Tabelle(), Erfassungstabelle::Geloescht);
}

// "Druckansicht" waits for a search and prints its hits under the criteria searched for, not
// those typed since; the deleted bookings print under their own title, struck out.
TEST_F(Erfassungssuche, DruckansichtZeigtDieTreffer) {
    eintragen(QStringLiteral("Erfassungen_geloescht"),
              {50, "2024-03-04", "", 1600, 6310, 1190, "Bürobedarf gelöscht", "K-050", ""});
    // No search has run yet, so there is nothing to print.
    EXPECT_FALSE(f->btnDruckansicht->isEnabled());
    eintippen(f->edErfassungstext, "bedarf");
    QTest::mouseClick(f->btnSucheStarten, Qt::LeftButton);
    ASSERT_TRUE(f->btnDruckansicht->isEnabled());
    // Typed after the search; the report below must still show bedarf.
    eintippen(f->edErfassungstext, "anders");
    bool offen = false;
    sobaldOffen<TformBerichtsvorschau>([&offen](TformBerichtsvorschau* d) {
        offen = true;
        const tBericht* b = d->Navigator->Bericht();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Rahmen.Berichtsname, QStringLiteral("Erfassungssuche"));
        // The extra lines give the searched period and the one criterion that was searched.
        EXPECT_EQ(b->Rahmen.Zusatzzeilen,
                  (QStringList{QStringLiteral("vom 01.01.2024 bis 20.03.2024"),
                               QStringLiteral("Erfassungstext: bedarf")}));
        const QString text = BerichtAlsText(*b);
        EXPECT_TRUE(text.contains(QStringLiteral(
            "05.03.2024 | 1600 | 6310 |  | K-001 | Bürobedarf | 11,90 | -11,90{rot}")))
            << text.toStdString();
        // Rejecting closes the preview, so the click below returns.
        d->reject();
    });
    QTest::mouseClick(f->btnDruckansicht, Qt::LeftButton);
    EXPECT_TRUE(offen);

    // Switching to the deleted table disables printing again until a search of that table has run.
    f->cbTabelle->setCurrentIndex(1);
    EXPECT_FALSE(f->btnDruckansicht->isEnabled());
    eintippen(f->edErfassungstext, "bedarf");
    QTest::mouseClick(f->btnSucheStarten, Qt::LeftButton);
    offen = false;
    sobaldOffen<TformBerichtsvorschau>([&offen](TformBerichtsvorschau* d) {
        offen = true;
        const tBericht* b = d->Navigator->Bericht();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Rahmen.Berichtsname, QStringLiteral("Suche gelöschte Erfassungen"));
        EXPECT_TRUE(BerichtAlsText(*b).contains(QStringLiteral(
            "{durchgestrichen} 04.03.2024 | 1600 | 6310 |  | K-050 | Bürobedarf gelöscht")))
            << BerichtAlsText(*b).toStdString();
        d->reject();
    });
    QTest::mouseClick(f->btnDruckansicht, Qt::LeftButton);
    EXPECT_TRUE(offen);
}

TEST_F(Erfassungssuche, UngueltigeEingabeSuchtNicht) {
    QTest::keyClick(f->edVon, Qt::Key_Return);
    // Return in Von with the defaults sets the list that every case must leave unchanged.
    ASSERT_EQ(trefferSortiert(), (std::vector<qint64>{1, 2, 3, 7}));
    struct Fall {
        QLineEdit* TfrmErfassungssuche::*feld;
        const char* text;
        const char* meldung;
    };
    // The same message covers a stray letter and 1.500, which lacks the comma and cents of the
    // shown format.
    const char* betragFalsch = "Ungültiger Betrag! Geben Sie den Betrag bitte so ein: 1.234,56";
    const Fall faelle[] = {
        {&TfrmErfassungssuche::edBetragVon, "11,9x", betragFalsch},
        {&TfrmErfassungssuche::edBetragBis, "1.500", betragFalsch},
        {&TfrmErfassungssuche::edVon, "32.01.2024", "Ungültiges Datum!"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        QLineEdit* feld = f.get()->*fall.feld;
        const QString vorher = feld->text();
        eintippen(feld, fall.text);
        // Rabatt alone would narrow the list to rows 2 and 3, so an unchanged list shows that no
        // search ran.
        eintippen(f->edErfassungstext, "Rabatt");
        QTest::keyClick(f->edErfassungstext, Qt::Key_Return);
        EXPECT_EQ(fragen.letzterText(), QString::fromUtf8(fall.meldung));
        // The focus goes back to the faulty field.
        EXPECT_EQ(QApplication::focusWidget(), feld);
        EXPECT_EQ(trefferSortiert(), (std::vector<qint64>{1, 2, 3, 7})) << "list unchanged";
        // The old value is restored so that the next case fails only on its own field.
        feld->setText(vorher);
        f->edErfassungstext->clear();
    }
}

TEST_F(Erfassungssuche, DoppelklickZeigtDenOffenenPosten) {
    // Only booking 3 gets an open item, with the same account and invoice number as its row.
    daten().ausfuehren(QStringLiteral(
        "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Bankeinzug, Belegdatum, "
        "RechBetrag, ZahlBetrag, NettoTage, ValutaTage, SkontoTage, SkontoSatz, Skonto) VALUES "
        "(3, 90001, 'RE 55', 0, '2024-03-07', -11900, 0, 30, 0, 0, 0, 0)"));
    QTest::keyClick(f->edVon, Qt::Key_Return);

    struct Fall {
        bool nurLesen;
        const char* titel;
    };
    // The same row opens for editing, or only for display in a read-only session; the title tells
    // the two apart.
    for (const Fall fall :
         {Fall{false, "Offenen Posten bearbeiten"}, Fall{true, "Offenen Posten anzeigen"}}) {
        SCOPED_TRACE(fall.titel);
        Sitzung().NurLesen = fall.nurLesen;
        bool offen = false;
        sobaldOffen<TformOP>([&offen, &fall](TformOP* d) {
            offen = true;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(fall.titel));
            EXPECT_EQ(d->edRechnungsnummer->text(), QStringLiteral("RE 55"));
            EXPECT_EQ(d->edKonto->text(), QStringLiteral("90001"));
            d->reject();
        });
        doppelklick(3);
        EXPECT_TRUE(offen);
        EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    }

    // Without an open item the user is told instead of getting an empty dialog.
    doppelklick(1);
    // Exactly this one message is shown, and no modal dialog is left open.
    EXPECT_EQ(fragen.texte(),
              QStringList{QStringLiteral("Zu dieser Erfassung gehört kein offener Posten.")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Erfassungssuche, SucheNachBelegnummerImEigenenFenster) {
    // Dropped so that the hit helper and Escape reach only the new window.
    f.reset();
    Sitzung().Firma.ErfassungsBeginn = QDate(2024, 3, 6);
    // The document-number search is built as a value first. Von starts at the firm's
    // ErfassungsBeginn, 06.03.2024 here, instead of 1 January; Bis is today, and the normal table
    // is searched.
    const tErfassungssuche suche = TfrmErfassungssuche::BelegnummerSuche(QStringLiteral("K-002"));
    EXPECT_EQ(suche.Von, QDate(2024, 3, 6));
    EXPECT_EQ(suche.Bis, QDate(2024, 3, 20));
    EXPECT_EQ(suche.Tabelle, Erfassungstabelle::Erfassungen);

    QWidget hauptfenster;
    hauptfenster.show();
    // Given a parent, yet shown as a window of its own.
    QPointer<TfrmErfassungssuche> fenster =
        TfrmErfassungssuche::ErfassungssucheFenster(dm, suche, &hauptfenster);
    ASSERT_TRUE(fenster);
    EXPECT_TRUE(fenster->isWindow());
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Erfassungssuche"));
    const QSize bildschirm = hauptfenster.screen()->geometry().size();
    // The test screen is small: the window does not shrink below what its fields need.
    EXPECT_EQ(fenster->size(),
              (bildschirm - QSize(200, 200)).expandedTo(fenster->minimumSizeHint()));
    // The 100-pixel offset is half of the 200 taken off each side of the size.
    EXPECT_EQ(fenster->geometry().topLeft(),
              hauptfenster.screen()->geometry().topLeft() + QPoint(100, 100));
    EXPECT_EQ(fenster->edVon->text(), QStringLiteral("06.03.2024"));
    EXPECT_EQ(fenster->edBis->text(), QStringLiteral("20.03.2024"));
    EXPECT_EQ(fenster->edBelegnummer->text(), QStringLiteral("K-002"));
    // Only K-002 matches, and the window has already searched when it opens.
    EXPECT_EQ(treffer(*fenster), std::vector<qint64>{2});
    // Esc closes the window, which goes away with it.
    QApplication::setActiveWindow(fenster);
    QTest::keyClick(fenster->edBelegnummer, Qt::Key_Escape);
    // The closed window is deleted later, and delivering the pending deletions lets the QPointer
    // see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenster.isNull());
}

} // namespace
