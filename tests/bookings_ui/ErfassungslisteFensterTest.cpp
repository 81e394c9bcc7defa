/*
 * Tests the booking list window: paging while scrolling, split bookings as child rows or plain
 * rows, double-click and Enter signals, sorting by header click, column widths and the column
 * manager. The fixture shows a wide TfrmErfassungsliste. zeile inserts main bookings or split rows
 * on account 1600, and maerz reads one March of an area into the list. zelle, punkt and flaeche
 * turn model positions into points for mouse clicks on the tree view's viewport.
 */
#include "../bookings/Buchungsumgebung.h"
#include "ErfassungslistenModell.h"
#include "Fensterhilfen.h"
#include "TformErfassungsSpalten.h"
#include "TfrmErfassungsliste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeView>

namespace {

using M = tErfassungslistenModell;

class Erfassungslistenfenster : public Buchungsumgebung {
protected:
    std::unique_ptr<TfrmErfassungsliste> liste;

    void SetUp() override {
        Buchungsumgebung::SetUp();
        liste = std::make_unique<TfrmErfassungsliste>(dm);
        // Wide enough for every column: clicks land without horizontal scrolling.
        liste->resize(3200, 400);
        liste->show();
        QApplication::setActiveWindow(liste.get());
    }
    void TearDown() override {
        liste.reset();
        Buchungsumgebung::TearDown();
    }

    // Inserts a booking on the given March 2024 day on account 1600. With buchungsId 0 the row is
    // a main booking and becomes its own BuchungsID after the insert. Any other value makes it a
    // split row of that main booking, with Hauptbuchung false. Returns the new row's ID.
    qint64 zeile(int bereich, int tag, qint64 gkonto, qint64 cent, const char* seite,
                 const QString& text, qint64 buchungsId = 0, const QString& belegnummer = {}) {
        daten().ausfuehren(
            QStringLiteral(
                "INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, BuchungsBereich, "
                "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, TSName, "
                "Belegnummer, ErstelltAm, ErstelltVon, AnzahlAenderungen) VALUES (?, ?, "
                "?, ?, 1600, ?, ?, ?, ?, 'TS', ?, '2024-03-10 09:05:00', 'AD', 0)"),
            {buchungsId, buchungsId == 0, bereich, QDate(2024, 3, tag), gkonto, cent,
             QString::fromLatin1(seite), text, belegnummer});
        const qint64 id = daten().letzteId();
        if (buchungsId == 0)
            daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"),
                               {id});
        return id;
    }
    // The option is set before the load, because it decides whether splits are read as child rows
    // or as rows of their own.
    void maerz(int bereich, bool aufteilungenAlsZeilen) {
        Sitzung().Optionen.AufteilungInBuchungsListeAnzeigen = aufteilungenAlsZeilen;
        liste->ErfassungenEintragenBereich(Erfassungstabelle::Erfassungen, bereich,
                                           Erfassungssortierung::Belegdatum, 2024, 3);
    }
    QModelIndex zelle(int zeile, int spalte, const QModelIndex& eltern = {}) const {
        return liste->Modell->index(zeile, spalte, eltern);
    }
    QString text(const QModelIndex& index) const { return index.data().toString(); }
    // Scrolls the cell into view first; otherwise its rectangle could lie outside the viewport and
    // the click would miss.
    QPoint punkt(const QModelIndex& index) const {
        liste->Raster->scrollTo(index);
        return liste->Raster->visualRect(index).center();
    }
    // Mouse events go to the viewport, not to the tree view itself.
    QWidget* flaeche() const { return liste->Raster->viewport(); }
};

TEST_F(Erfassungslistenfenster, LaedtBeimBlaetternNachUndBehaeltDieAuswahl) {
    {
        // The 450 inserts share one confirmed transaction, and their days cycle through 1 to 28.
        Transaktion t(daten());
        for (int i = 0; i < 450; ++i)
            zeile(1, 1 + i % 28, 6300, 100 + i, "A", QString::number(i));
        t.bestaetigen();
    }
    maerz(1, false);
    EXPECT_EQ(liste->laAnzahl->text(), QStringLiteral("450 Erfassungen"));
    // Only the first page is loaded at first.
    EXPECT_EQ(liste->Modell->rowCount(), M::Seitengroesse);
    QScrollBar* leiste = liste->Raster->verticalScrollBar();
    // Events are processed so the scroll bar's range covers the rows loaded so far before it is
    // moved to the end.
    QCoreApplication::processEvents();
    leiste->setValue(leiste->maximum());
    EXPECT_GE(liste->Modell->rowCount(), 2 * M::Seitengroesse);
    // Each move to the end may load one more page; the loop stops after ten rounds or once nothing
    // is left to fetch.
    for (int i = 0; i < 10 && liste->Modell->canFetchMore({}); ++i) {
        QCoreApplication::processEvents();
        leiste->setValue(leiste->maximum());
    }
    EXPECT_EQ(liste->Modell->rowCount(), 450);
    EXPECT_FALSE(liste->Modell->canFetchMore({}));
    // A booking from the last page stays selected when the list is read again.
    const QModelIndex spaet = zelle(420, M::Belegdatum);
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, punkt(spaet));
    const qint64 gewaehlt = liste->AktuelleZeile()->BuchungsID;
    // Reading again brings back all 450 rows and restores the chosen booking as selection and as
    // current row 420.
    liste->Aktualisieren();
    EXPECT_EQ(liste->Modell->rowCount(), 450);
    ASSERT_EQ(liste->Auswahl().size(), 1u);
    EXPECT_EQ(liste->Auswahl()[0].BuchungsID, gewaehlt);
    EXPECT_EQ(liste->Raster->currentIndex().row(), 420);
}

TEST_F(Erfassungslistenfenster, AufteilungenAlsKinderNurHauptzeilenWaehlbar) {
    // Main booking a of 30,00 with counter account 0 and its splits of 10,00 and 20,00; b is an
    // income of 1.234,56 in area 1 on the next day.
    const qint64 a = zeile(1, 5, 0, 3000, "A", QStringLiteral("Einkauf"));
    zeile(1, 5, 6300, 1000, "A", QStringLiteral("Teil 1"), a);
    zeile(1, 5, 6310, 2000, "A", QStringLiteral("Teil 2"), a);
    const qint64 b = zeile(1, 6, 4400, 123456, "E", QStringLiteral("Einnahme"));
    // Area 2 is empty at first; after one booking the label uses the singular.
    maerz(2, false);
    EXPECT_EQ(liste->laAnzahl->text(), QStringLiteral("0 Erfassungen"));
    zeile(2, 7, 4400, 100, "E", QStringLiteral("Bank"));
    maerz(2, false);
    EXPECT_EQ(liste->laAnzahl->text(), QStringLiteral("1 Erfassung"));
    maerz(1, false);
    // Splits hang under their main booking: two top-level rows, the first with two children.
    ASSERT_EQ(liste->Modell->rowCount(), 2);
    const QModelIndex haupt = zelle(0, 0);
    ASSERT_EQ(liste->Modell->rowCount(haupt), 2);
    EXPECT_EQ(text(zelle(1, M::Einnahme)), QStringLiteral("1.234,56"));
    EXPECT_EQ(text(zelle(1, M::Ausgabe)), QString());
    const QModelIndex teil = zelle(1, M::Belegdatum, haupt);
    EXPECT_EQ(text(zelle(1, M::Erfassungstext, haupt)), QStringLiteral("Teil 2"));
    // Split rows leave date and TS empty and are drawn gray.
    EXPECT_EQ(text(teil), QString());
    EXPECT_EQ(text(zelle(1, M::TS, haupt)), QString());
    EXPECT_EQ(text(zelle(0, M::Belegdatum)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(teil.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    // ErstelltAm shows day, month and time without the year.
    EXPECT_EQ(text(zelle(0, M::ErstelltAm)), QStringLiteral("10.03. 09:05"));

    EXPECT_FALSE(liste->Raster->isExpanded(haupt));
    liste->AufteilungsErfassungenAnzeigen(true);
    EXPECT_TRUE(liste->Raster->isExpanded(haupt));
    // Clicking a split row selects nothing, and selectAll yields only the main rows a and b, in
    // list order.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, punkt(teil));
    EXPECT_TRUE(liste->Auswahl().empty());
    liste->Raster->selectAll();
    std::vector<qint64> gewaehlt;
    for (const auto& z : liste->Auswahl())
        gewaehlt.push_back(z.BuchungsID);
    EXPECT_EQ(gewaehlt, std::vector<qint64>({a, b}));
    liste->AufteilungsErfassungenAnzeigen(false);
    EXPECT_FALSE(liste->Raster->isExpanded(haupt));

    // With split rows listed as rows, they are rows of their own and have no children.
    maerz(1, true);
    EXPECT_EQ(liste->Modell->rowCount(), 4);
    // The count is of bookings, not of rows.
    EXPECT_EQ(liste->laAnzahl->text(), QStringLiteral("2 Erfassungen"));
    EXPECT_EQ(liste->Modell->rowCount(zelle(0, 0)), 0);
    EXPECT_EQ(text(zelle(1, M::Erfassungstext)), QStringLiteral("Teil 1"));
    // A split row listed as a row of its own still cannot be selected.
    EXPECT_FALSE(liste->Modell->flags(zelle(1, 0)).testFlag(Qt::ItemIsSelectable));
}

TEST_F(Erfassungslistenfenster, DoppelklickUndEnter) {
    const qint64 a = zeile(1, 5, 0, 3000, "A", QStringLiteral("Einkauf"));
    zeile(1, 5, 6300, 3000, "A", QStringLiteral("Teil"), a);
    maerz(1, false);
    liste->AufteilungsErfassungenAnzeigen(true);
    QSignalSpy gewaehlt(liste.get(), &TfrmErfassungsliste::ErfassungGewaehlt);
    QSignalSpy verlauf(liste.get(), &TfrmErfassungsliste::VerlaufGewuenscht);
    // The change-count column is made visible so it can be double-clicked.
    liste->Raster->header()->setSectionHidden(M::AnzahlAenderungen, false);

    QTest::mouseDClick(flaeche(), Qt::LeftButton, {}, punkt(zelle(0, M::Erfassungstext)));
    ASSERT_EQ(gewaehlt.count(), 1);
    EXPECT_EQ(gewaehlt.takeFirst().at(0).toLongLong(), a);
    // A double-click on the change count asks for the history of a instead, without the open
    // signal.
    QTest::mouseDClick(flaeche(), Qt::LeftButton, {}, punkt(zelle(0, M::AnzahlAenderungen)));
    ASSERT_EQ(verlauf.count(), 1);
    EXPECT_EQ(verlauf.takeFirst().at(0).toLongLong(), a);
    EXPECT_EQ(gewaehlt.count(), 0);
    // A double-click on a split row emits neither signal.
    QTest::mouseDClick(flaeche(), Qt::LeftButton, {},
                       punkt(zelle(0, M::Erfassungstext, zelle(0, 0))));
    EXPECT_EQ(gewaehlt.count() + verlauf.count(), 0);

    liste->Raster->setCurrentIndex(zelle(0, M::Belegdatum));
    // Return on the current main row emits the same signal as a double-click.
    QTest::keyClick(liste->Raster, Qt::Key_Return);
    ASSERT_EQ(gewaehlt.count(), 1);
    EXPECT_EQ(gewaehlt.takeFirst().at(0).toLongLong(), a);
}

TEST_F(Erfassungslistenfenster, SortierenPerKopfklickBehaeltAuswahl) {
    // Document numbers ending in 10, 9 and 11: plain text order would give 24_03_10, 24_03_11,
    // 24_03_9, but the test expects 9, 10, 11, so the number is compared by value.
    zeile(1, 3, 6300, 100, "A", QStringLiteral("zehn"), 0, QStringLiteral("24_03_10"));
    zeile(1, 4, 6300, 100, "A", QStringLiteral("neun"), 0, QStringLiteral("24_03_9"));
    zeile(1, 5, 6300, 100, "A", QStringLiteral("elf"), 0, QStringLiteral("24_03_11"));
    maerz(1, false);
    const auto reihenfolge = [&] {
        QStringList t;
        for (int i = 0; i < liste->Modell->rowCount(); ++i)
            t << text(zelle(i, M::Erfassungstext));
        return t;
    };
    EXPECT_EQ(reihenfolge(), QStringList({"zehn", "neun", "elf"}));
    liste->Raster->setCurrentIndex(zelle(0, 0));
    QHeaderView* kopf = liste->Raster->header();
    // Clicks 5 pixels inside the section's left edge, at half the header's height.
    const auto klicken = [&](int spalte) {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(spalte) + 5, kopf->height() / 2));
    };
    klicken(M::Belegnummer);
    EXPECT_EQ(reihenfolge(), QStringList({"neun", "zehn", "elf"}));
    // The current row moves with its booking: zehn was row 0 and stays current at row 1.
    EXPECT_EQ(liste->AktuelleZeile()->Buchungstext, QStringLiteral("zehn"));
    klicken(M::Belegnummer);
    EXPECT_EQ(reihenfolge(), QStringList({"elf", "zehn", "neun"}));
    // The order survives reading the month again; a column without order leaves it alone.
    maerz(1, false);
    EXPECT_EQ(reihenfolge(), QStringList({"elf", "zehn", "neun"}));
    kopf->setSectionHidden(M::Steuerbezeichnung, false);
    klicken(M::Steuerbezeichnung);
    EXPECT_EQ(kopf->sortIndicatorSection(), int(M::Belegnummer));
    EXPECT_EQ(reihenfolge(), QStringList({"elf", "zehn", "neun"}));
    // A restored header brings its order along.
    const QByteArray stand = kopf->saveState();
    // A new, unshown list gets the saved header, and the sort it carries applies when the month is
    // read.
    liste = std::make_unique<TfrmErfassungsliste>(dm);
    ASSERT_TRUE(liste->Raster->header()->restoreState(stand));
    maerz(1, false);
    EXPECT_EQ(reihenfolge(), QStringList({"elf", "zehn", "neun"}));
}

// Beside the mask at 1366x768 the cash book's list is about 800 pixels wide: every column is
// as wide as its caption and values, the amounts stand within the view, and the booking text
// takes what the others leave; a wider list has no horizontal scroll bar.
TEST_F(Erfassungslistenfenster, SpaltenNachInhaltTextNimmtDenRest) {
    zeile(1, 5, 4400, 123456, "E", QStringLiteral("Tageslosung mit einem langen Erfassungstext"));
    zeile(1, 6, 6800, 470, "A", QStringLiteral("Porto"));
    for (const int breite : {800, 1300}) {
        liste->resize(breite, 400);
        maerz(1, false);
        QCoreApplication::processEvents();
        QHeaderView* kopf = liste->Raster->header();
        const int sicht = flaeche()->width();
        for (int spalte = 0; spalte < M::SpaltenAnzahl; ++spalte) {
            if (kopf->isSectionHidden(spalte) || spalte == M::Erfassungstext)
                continue;
            // Each visible column except the stretched text must fit both its caption with the
            // header margin on each side and its widest value. sizeHintForColumn is reached
            // through QAbstractItemView, where it is public, because QTreeView declares its
            // override protected. The call still dispatches to the tree view.
            EXPECT_GE(
                kopf->sectionSize(spalte),
                std::max(kopf->fontMetrics().horizontalAdvance(
                             liste->Modell->headerData(spalte, Qt::Horizontal).toString()) +
                             2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin),
                         static_cast<QAbstractItemView*>(liste->Raster)->sizeHintForColumn(spalte)))
                << breite << " " << spalte;
        }
        // The right edge of each amount column lies within the viewport, so both amounts are seen
        // without scrolling.
        for (const int betrag : {M::Einnahme, M::Ausgabe})
            EXPECT_LE(kopf->sectionViewportPosition(betrag) + kopf->sectionSize(betrag), sicht)
                << breite << " " << betrag;
        EXPECT_EQ(kopf->sectionResizeMode(M::Erfassungstext), QHeaderView::Stretch);
        // At 1300 pixels all columns fit and the horizontal scroll bar has no range.
        if (breite >= 1300)
            EXPECT_EQ(liste->Raster->horizontalScrollBar()->maximum(), 0);
    }
    // Who made a booking comes on demand.
    EXPECT_TRUE(liste->Raster->header()->isSectionHidden(M::ErstelltVon));
}

TEST_F(Erfassungslistenfenster, SpaltenverwaltungSperrtBetraegeUndStelltStandardHer) {
    // Area 3 shows one signed Rechnung column instead of Einnahme and Ausgabe; 50,00 on side E
    // appears there as -50,00 in red.
    zeile(3, 5, 90001, 5000, "E", QStringLiteral("Gutschrift"));
    liste->ErfassungenEintragenBereich(Erfassungstabelle::Erfassungen, 3,
                                       Erfassungssortierung::Belegdatum, 2024, 3);
    QHeaderView* kopf = liste->Raster->header();
    EXPECT_FALSE(kopf->isSectionHidden(M::Rechnung));
    EXPECT_TRUE(kopf->isSectionHidden(M::Einnahme));
    EXPECT_EQ(text(zelle(0, M::Rechnung)), QStringLiteral("-50,00"));
    EXPECT_EQ(zelle(0, M::Rechnung).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    // Bemerkung is moved to the front so the dialog's list order can be checked against the
    // header's visual order.
    kopf->moveSection(kopf->visualIndex(M::Bemerkung), 0);

    sobaldOffen<TformErfassungsSpalten>([&](TformErfassungsSpalten* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Spalten verwalten"));
        QStringList namen;
        // Indexed by logical column from each item's UserRole; columns the dialog leaves out stay
        // null, and only columns that have an item are read.
        QListWidgetItem* eintrag[M::SpaltenAnzahl] = {};
        for (int i = 0; i < f->lbSpalten->count(); ++i) {
            QListWidgetItem* e = f->lbSpalten->item(i);
            namen << e->text();
            eintrag[e->data(Qt::UserRole).toInt()] = e;
        }
        EXPECT_EQ(namen.first(), QStringLiteral("Bemerkung"));
        for (const char* fehlt :
             {"ID", "Erfassungsbereich", "Erfassungs-ID", "Haupterfassung", "Löschdatum"})
            EXPECT_FALSE(namen.contains(QString::fromUtf8(fehlt))) << fehlt;
        // The amount columns cannot be shown or hidden by the user.
        for (int gesperrt : {M::Rechnung, M::Einnahme, M::Ausgabe})
            EXPECT_FALSE(eintrag[gesperrt]->flags() & Qt::ItemIsUserCheckable) << gesperrt;
        EXPECT_EQ(eintrag[M::Buchungsseite]->checkState(), Qt::Unchecked);
        // Checking and unchecking changes the header at once, while the dialog is still open.
        eintrag[M::Erfassungstext]->setCheckState(Qt::Unchecked);
        eintrag[M::Buchungsseite]->setCheckState(Qt::Checked);
        EXPECT_TRUE(kopf->isSectionHidden(M::Erfassungstext));
        EXPECT_FALSE(kopf->isSectionHidden(M::Buchungsseite));
        // Standard restores the default visibility and the logical order, so Bemerkung returns to
        // its own index and lfd. Nr. heads the list.
        QTest::mouseClick(f->btnStandard, Qt::LeftButton);
        EXPECT_FALSE(kopf->isSectionHidden(M::Erfassungstext));
        EXPECT_TRUE(kopf->isSectionHidden(M::Buchungsseite));
        EXPECT_FALSE(kopf->isSectionHidden(M::Rechnung));
        EXPECT_TRUE(kopf->isSectionHidden(M::Ausgabe));
        EXPECT_EQ(kopf->visualIndex(M::Bemerkung), int(M::Bemerkung));
        EXPECT_EQ(f->lbSpalten->item(0)->text(), QStringLiteral("lfd. Nr."));
        QTest::mouseClick(f->btnSchliessen, Qt::LeftButton);
    });
    TformErfassungsSpalten::SpaltenVerwalten(*liste, liste.get());

    // The header's state is what the main window keeps per user.
    kopf->moveSection(kopf->visualIndex(M::Konto), 1);
    kopf->setSectionHidden(M::Steuer, true);
    const QByteArray stand = kopf->saveState();
    TfrmErfassungsliste zweite(dm);
    ASSERT_TRUE(zweite.Raster->header()->restoreState(stand));
    EXPECT_EQ(zweite.Raster->header()->visualIndex(M::Konto), 1);
    EXPECT_TRUE(zweite.Raster->header()->isSectionHidden(M::Steuer));
}

} // namespace
