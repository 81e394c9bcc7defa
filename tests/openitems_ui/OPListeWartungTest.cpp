#include "../openitems/OPUmgebung.h"
#include "Fensterhilfen.h"
#include "OPListenModell.h"
#include "OPWartung.h"
#include "Textschluessel.h"
#include "TformKonto.h"
#include "TformPasswort.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The suppliers' open-item list with its maintenance entry and the user's sort order.
class OPListeWartung : public OPUmgebung {
protected:
    void SetUp() override {
        OPUmgebung::SetUp();
        op(90001, QStringLiteral("R1"), 10000);
        op(90001, QStringLiteral("R2"), 5000);
        op(90002, QStringLiteral("R3"), 3000);
    }

    // Shows the list as the page area does; with Shift held the way a user opens it for
    // maintenance.
    void zeigen(TfrmZahlungsverkehrNeu& seite, bool mitShift) {
        QWidget tastatur;
        tastatur.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tastatur));
        if (mitShift)
            QTest::keyPress(tastatur.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        seite.show();
        if (mitShift)
            QTest::keyRelease(tastatur.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    }

    // The entries of the row menu; runs the one named ausfuehren when given, answering the
    // password dialog with passwort should it open.
    QStringList zeilenmenue(TfrmZahlungsverkehrNeu& seite, const QString& ausfuehren,
                            const QString& passwort = QString()) {
        QStringList texte;
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(m, nullptr);
            QAction* gewaehlt = nullptr;
            for (QAction* a : m->actions()) {
                texte << a->text();
                if (a->text() == ausfuehren)
                    gewaehlt = a;
            }
            m->close();
            if (!passwort.isEmpty())
                passwortGeben(passwort);
            if (gewaehlt)
                gewaehlt->trigger();
        });
        Q_EMIT seite.Raster->customContextMenuRequested(QPoint(5, 5));
        return texte;
    }

    static void markieren(TfrmZahlungsverkehrNeu& seite, std::initializer_list<int> zeilen) {
        seite.Raster->clearSelection();
        seite.Raster->selectionModel()->setCurrentIndex(seite.Modell->index(*zeilen.begin(), 0),
                                                        QItemSelectionModel::NoUpdate);
        for (int z : zeilen)
            seite.Raster->selectionModel()->select(seite.Raster->model()->index(z, 0),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    }

    // Answers the password dialog when it opens; counts how often it was asked.
    void passwortGeben(const QString& passwort) {
        sobaldOffen<TformPasswort>([this, passwort](TformPasswort* d) {
            ++passwortFragen;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Passwort"));
            QTest::keyClicks(d->edPasswort, passwort);
            d->btnOK->click();
        });
    }

    qint64 geloescht(const char* nummer) {
        return zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE Rechnungsnummer=? "
                                   "AND Geloescht=1 AND GeloeschtVon=? AND GeloeschtAm=?"),
                    {QString::fromLatin1(nummer), Sitzung().Kuerzel, QDate(2024, 3, 20)});
    }

    int passwortFragen = 0;
};

// Without Shift the list keeps a single selection and has no maintenance entry.
TEST_F(OPListeWartung, OhneShiftKeinLoeschen) {
    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
    zeigen(seite, false);
    ASSERT_EQ(seite.Modell->rowCount(), 3);
    EXPECT_EQ(seite.Raster->selectionMode(), QAbstractItemView::SingleSelection);
    seite.Raster->setCurrentIndex(seite.Modell->index(0, 0));
    EXPECT_EQ(zeilenmenue(seite, QString()),
              (QStringList{QStringLiteral("Konto bearbeiten"),
                           QStringLiteral("Offenen Posten ausgleichen")}));
}

// The row menu and a double click open the row's account; the account field takes the name of
// a text key of the shown kind.
TEST_F(OPListeWartung, KontoBearbeitenUndTextschluesselImKontofeld) {
    archiv().ausfuehren(QStringLiteral("UPDATE Lieferanten SET Bezeichnung='Großhandel Süd' WHERE "
                                       "Konto=90002"));
    tTextschluessel ts;
    ts.TSName = QStringLiteral("SUED");
    ts.Konto = 90002;
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false));
    ts = tTextschluessel();
    ts.TSName = QStringLiteral("KUNDE");
    ts.Konto = 10001;
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false));

    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
    zeigen(seite, false);
    seite.cbKonten->setCurrentIndex(1);
    seite.edKonto->setText(QStringLiteral("sued"));
    seite.btnAnzeigen->click();
    ASSERT_EQ(seite.Modell->rowCount(), 1);
    EXPECT_EQ(seite.Eintraege()[0].Rechnungsnummer, QStringLiteral("R3"));
    seite.edKonto->setText(QStringLiteral("KUNDE"));
    seite.btnAnzeigen->click();
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie bitte ein Personenkonto aus!"));

    QStringList namen;
    const auto merken = [&namen] {
        sobaldOffen<TformKonto>([&namen](TformKonto* d) {
            namen << d->edBezeichnung->text();
            d->reject();
        });
    };
    seite.Raster->setCurrentIndex(seite.Modell->index(0, 0));
    // The dialog opens only after the menu closed.
    QTimer::singleShot(0, merken);
    zeilenmenue(seite, QStringLiteral("Konto bearbeiten"));
    merken();
    Q_EMIT seite.Raster->doubleClicked(seite.Modell->index(0, 1));
    EXPECT_EQ(namen,
              (QStringList{QStringLiteral("Großhandel Süd"), QStringLiteral("Großhandel Süd")}));
}

// A wrong password deletes nothing; the right one marks every row of the selected items, and
// the list does not ask again while it stays open.
TEST_F(OPListeWartung, LoeschenNachFrageUndPasswort) {
    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
    zeigen(seite, true);
    ASSERT_EQ(seite.Modell->rowCount(), 3);
    EXPECT_EQ(seite.Raster->selectionMode(), QAbstractItemView::ExtendedSelection);
    const qint64 zeilen = zahl(QStringLiteral("SELECT count(*) FROM OffenePosten"));

    markieren(seite, {0, 2});
    fragen.antworten = {Antwort::Nein};
    zeilenmenue(seite, QStringLiteral("löschen"));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Wollen Sie wirklich alle ausgewählten Posten löschen?"));
    EXPECT_EQ(passwortFragen, 0);

    fragen.antworten = {Antwort::Ja};
    zeilenmenue(seite, QStringLiteral("löschen"), QStringLiteral("1"));
    EXPECT_EQ(passwortFragen, 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE Geloescht=1")), 0);

    fragen.antworten = {Antwort::Ja};
    zeilenmenue(seite, QStringLiteral("löschen"), WartungsPasswort(QDate(2024, 3, 20)));
    EXPECT_EQ(passwortFragen, 2);
    EXPECT_EQ(geloescht("R1"), 1);
    EXPECT_EQ(geloescht("R3"), 1);
    EXPECT_EQ(geloescht("R2"), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten")), zeilen);
    ASSERT_EQ(seite.Modell->rowCount(), 1);

    markieren(seite, {0});
    fragen.antworten = {Antwort::Ja};
    zeilenmenue(seite, QStringLiteral("löschen"));
    EXPECT_EQ(passwortFragen, 2);
    EXPECT_EQ(geloescht("R2"), 1);
    EXPECT_EQ(seite.Modell->rowCount(), 0);
}

// The sort box opens with the user's last choice and stores a new one.
TEST_F(OPListeWartung, SortierungDesBenutzers) {
    dm.ADOConnection_Bereich.ausfuehren(
        QStringLiteral("UPDATE Benutzer SET ZVSortierung=1 WHERE ID=?"), {Sitzung().BenutzerID});
    {
        TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
        zeigen(seite, false);
        EXPECT_EQ(seite.cbSortierung->currentText(), QStringLiteral("Belegdatum"));
        EXPECT_TRUE(seite.Raster->isColumnHidden(TfrmZahlungsverkehrNeu::Summe));
        QTest::keyClick(seite.cbSortierung, Qt::Key_Down);
        EXPECT_EQ(seite.cbSortierung->currentText(), QStringLiteral("Fälligkeit"));
    }
    EXPECT_EQ(
        dm.ADOConnection_Bereich.ganzzahlWert(
            QStringLiteral("SELECT ZVSortierung FROM Benutzer WHERE ID=?"), {Sitzung().BenutzerID}),
        2);
    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeKunden);
    zeigen(seite, false);
    EXPECT_EQ(seite.cbSortierung->currentText(), QStringLiteral("Fälligkeit"));
}

} // namespace
