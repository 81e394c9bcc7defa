/*
 * The booking search page: a grid of criteria fields, a table chooser and two buttons above a
 * TfrmErfassungsliste that shows the hits. kriterienLesen turns the fields into a
 * tErfassungssuche, and SucheStarten hands it to the list, keeps it in letzteSuche and enables the
 * print preview. Changing the table empties the list and forgets letzteSuche. The fields, the
 * chooser and the search button send their key presses through eventFilter, so Enter in any of
 * them starts the search. A double click on a hit opens its open item, and ErfassungssucheFenster
 * runs the same page in a window of its own.
 */
#include "TfrmErfassungssuche.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datum.h"
#include "ErfassungslistenModell.h"
#include "Erfassungssuchebericht.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"
#include "TformOP.h"
#include "TfrmErfassungsliste.h"
#include "Uhr.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Focusing the field and selecting all of its text lets the user type over the wrong entry at
// once.
void fehlerImFeld(QLineEdit* feld, const QString& text) {
    Benutzer().fehler(text);
    feld->setFocus();
    feld->selectAll();
}

} // namespace

TfrmErfassungssuche::TfrmErfassungssuche(TDataModule1& dm_, QWidget* eltern)
    : QWidget(eltern), dm(dm_) {
    auto* layout = new QVBoxLayout(this);
    auto* raster = new QGridLayout;
    layout->addLayout(raster);

    // Installs this page as event filter, so Enter in the widget reaches eventFilter and starts
    // the search; returning the widget lets the call sit inside addWidget. The print preview
    // button and the list are not filtered.
    const auto feld = [this](QWidget* w) {
        w->installEventFilter(this);
        return w;
    };
    edVon = new QLineEdit(this);
    edBis = new QLineEdit(this);
    edTextschluessel = new QLineEdit(this);
    edBetragVon = new QLineEdit(this);
    edBetragBis = new QLineEdit(this);
    edKonto = new QLineEdit(this);
    // Only digits, at most nine, and an empty field is accepted. kriterienLesen turns empty into
    // 0, which KriterienSetzen in turn shows as an empty field.
    edKonto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edKonto));
    edErfassungstext = new QLineEdit(this);
    edBelegnummer = new QLineEdit(this);
    edRechnungsnummer = new QLineEdit(this);
    cbTabelle = new QComboBox(this);
    cbTabelle->addItems({QStringLiteral("Erfassungen"), QStringLiteral("gelöschte Erfassungen")});
    btnSucheStarten = new QPushButton(QStringLiteral("Suche starten"), this);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), this);
    // Stays disabled until SucheStarten succeeds, and goes back to disabled when the table
    // changes.
    btnDruckansicht->setEnabled(false);

    // Reading order, row by row: label and field pairs in three columns.
    const struct {
        const char* text;
        QWidget* w;
        int zeile;
        int spalte;
    } felder[] = {{"von:", edVon, 0, 0},
                  {"bis:", edBis, 0, 1},
                  {"Textschlüssel:", edTextschluessel, 0, 2},
                  {"Betrag:", edBetragVon, 1, 0},
                  {"bis:", edBetragBis, 1, 1},
                  {"Konto:", edKonto, 1, 2},
                  {"Erfassungstext:", edErfassungstext, 2, 0},
                  {"Belegnummer:", edBelegnummer, 2, 1},
                  {"Rech-Nr.:", edRechnungsnummer, 2, 2}};
    // Field column c takes two grid columns: the label goes to 2c and the field to 2c+1. For
    // example, "Konto:" at spalte 2 puts its label in column 4 and its field in column 5. setBuddy
    // lets the label's shortcut focus the field.
    for (const auto& f : felder) {
        auto* l = new QLabel(QString::fromUtf8(f.text), this);
        l->setBuddy(f.w);
        raster->addWidget(l, f.zeile, 2 * f.spalte);
        raster->addWidget(feld(f.w), f.zeile, 2 * f.spalte + 1);
    }
    auto* betragHinweis = new QLabel(
        QStringLiteral("Betrag allein findet diesen und höhere Beträge, mit \"bis\" alle "
                       "Beträge dazwischen, beide Grenzen eingeschlossen."),
        this);
    betragHinweis->setWordWrap(true);
    // Row 3 holds the table chooser in column 1, the buttons in column 3 and the hint across
    // columns 4 to 6. Column 6 takes up all extra width.
    raster->addWidget(betragHinweis, 3, 4, 1, 3);
    raster->addWidget(feld(cbTabelle), 3, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(feld(btnSucheStarten));
    knoepfe->addWidget(btnDruckansicht);
    raster->addLayout(knoepfe, 3, 3);
    raster->setColumnStretch(6, 1);

    Liste = new TfrmErfassungsliste(dm, this);
    layout->addWidget(Liste, 1);

    // Chains each widget to the one before it, so Tab runs through the criteria, the chooser and
    // the search button, then the hit grid, and ends on the print preview.
    QWidget* vorher = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             edVon, edBis, edTextschluessel, edBetragVon, edBetragBis, edKonto, edErfassungstext,
             edBelegnummer, edRechnungsnummer, cbTabelle, btnSucheStarten, Liste->Raster,
             btnDruckansicht}) {
        if (vorher)
            setTabOrder(vorher, w);
        vorher = w;
    }

    // The default range runs from the first of January of the current year to today.
    const QDate heute = Heute();
    edVon->setText(DatumText(QDate(heute.year(), 1, 1)));
    edBis->setText(DatumText(heute));

    // A date typed short ("5.3.") is shown in full once the field is left.
    for (QLineEdit* d : {edVon, edBis})
        Verbinden(d, &QLineEdit::editingFinished, this, [d] {
            // The current month and year fill in the parts a short date leaves out. Text that does
            // not parse stays as typed, so kriterienLesen reports it at the search.
            const QDate h = Heute();
            if (const auto datum = DatumAusText(d->text(), h.month(), h.year()))
                d->setText(DatumText(*datum));
        });
    Verbinden(btnSucheStarten, &QPushButton::clicked, this, &TfrmErfassungssuche::SucheStarten);
    // The hits of one table say nothing about the other.
    Verbinden(cbTabelle, &QComboBox::currentIndexChanged, this, [this] {
        Liste->Leeren();
        letzteSuche.reset();
        btnDruckansicht->setEnabled(false);
    });
    Verbinden(btnDruckansicht, &QPushButton::clicked, this, &TfrmErfassungssuche::Druckansicht);
    Verbinden(Liste, &TfrmErfassungsliste::ErfassungGewaehlt, this,
              &TfrmErfassungssuche::erfassungGewaehlt);
}

TfrmErfassungssuche* TfrmErfassungssuche::ErfassungssucheFenster(TDataModule1& dm,
                                                                 const tErfassungssuche& suche,
                                                                 QWidget* eltern) {
    // The window belongs to the top-level window of eltern, and Qt::Window makes it a window of
    // its own instead of a child widget drawn inside that window.
    QWidget* oben = eltern ? eltern->window() : nullptr;
    auto* f = new TfrmErfassungssuche(dm, oben);
    f->setWindowFlags(Qt::Window);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowTitle(QStringLiteral("Erfassungssuche"));
    QScreen* bildschirm = oben ? oben->screen() : QGuiApplication::primaryScreen();
    const QRect r = bildschirm->geometry();
    // Leaves 100 pixels free on every side of the screen. On a 1920×1080 screen at the origin, the
    // window sits at 100,100 and is 1720×880.
    f->setGeometry(r.x() + 100, r.y() + 100, r.width() - 200, r.height() - 200);
    // With WA_DeleteOnClose, closing by Escape also deletes the window.
    auto* schliessen = new QShortcut(QKeySequence(Qt::Key_Escape), f);
    Verbinden(schliessen, &QShortcut::activated, f, &QWidget::close);
    // The criteria are set first and the window is shown before the search runs, so a message
    // about an invalid field appears over the visible window.
    f->KriterienSetzen(suche);
    f->show();
    f->SucheStarten();
    return f;
}

tErfassungssuche TfrmErfassungssuche::BelegnummerSuche(const QString& belegnummer) {
    // Every criterion apart from the range and the receipt number keeps the default of
    // tErfassungssuche.
    tErfassungssuche s;
    s.Von = Sitzung().Firma.ErfassungsBeginn;
    s.Bis = Heute();
    s.Belegnummer = belegnummer;
    return s;
}

void TfrmErfassungssuche::KriterienSetzen(const tErfassungssuche& s) {
    edVon->setText(DatumText(s.Von));
    edBis->setText(DatumText(s.Bis));
    edTextschluessel->setText(s.TSName);
    // A null bound shows as an empty field, and kriterienLesen skips empty fields, so the bound
    // stays unset on the next search.
    edBetragVon->setText(s.BetragVon.istNull() ? QString() : BetragText(s.BetragVon));
    edBetragBis->setText(s.BetragBis.istNull() ? QString() : BetragText(s.BetragBis));
    edKonto->setText(s.Konto > 0 ? QString::number(s.Konto) : QString());
    edErfassungstext->setText(s.Buchungstext);
    edBelegnummer->setText(s.Belegnummer);
    edRechnungsnummer->setText(s.Rechnungsnummer);
    // Only the archive of deleted bookings selects index 1; every other table shows as index 0.
    cbTabelle->setCurrentIndex(s.Tabelle == Erfassungstabelle::Geloescht ? 1 : 0);
}

bool TfrmErfassungssuche::SucheStarten() {
    // When a field is invalid, the list, letzteSuche and the preview button are all left as they
    // were.
    const std::optional<tErfassungssuche> s = kriterienLesen();
    if (!s)
        return false;
    Liste->ErfassungenEintragenSuche(*s);
    letzteSuche = s;
    btnDruckansicht->setEnabled(true);
    return true;
}

void TfrmErfassungssuche::Druckansicht() {
    if (!letzteSuche)
        return;
    // The print head gets the stored criteria, and the rows come from the query the list model
    // currently holds. The preview runs modally.
    TformBerichtsvorschau(
        ErfassungssucheDrucken(dm.ADOConnection_Daten, *letzteSuche, Liste->Modell->Abfrage()),
        this)
        .exec();
}

std::optional<tErfassungssuche> TfrmErfassungssuche::kriterienLesen() {
    // A double quote never reaches the search, and the fields show what was searched for.
    for (QLineEdit* f : {edTextschluessel, edErfassungstext, edBelegnummer, edRechnungsnummer})
        if (f->text().contains(u'"'))
            f->setText(f->text().replace(u'"', u' '));

    tErfassungssuche s;
    s.Tabelle = cbTabelle->currentIndex() == 1 ? Erfassungstabelle::Geloescht
                                               : Erfassungstabelle::Erfassungen;
    const QDate heute = Heute();
    // Von is checked before Bis, so when both are invalid only Von is reported. An empty field
    // leaves the default of tErfassungssuche in place. A valid date is written back in full form,
    // which turns "5.3." into the complete date.
    for (const auto& [feld, ziel] : {std::pair{edVon, &s.Von}, std::pair{edBis, &s.Bis}}) {
        if (feld->text().trimmed().isEmpty())
            continue;
        const auto datum = DatumAusText(feld->text(), heute.month(), heute.year());
        if (!datum) {
            fehlerImFeld(feld, QStringLiteral("Ungültiges Datum!"));
            return std::nullopt;
        }
        *ziel = *datum;
        feld->setText(DatumText(*datum));
    }
    // The amounts are checked in the same way as the dates, but a valid amount is not written back
    // into its field.
    for (const auto& [feld, ziel] :
         {std::pair{edBetragVon, &s.BetragVon}, std::pair{edBetragBis, &s.BetragBis}}) {
        if (feld->text().trimmed().isEmpty())
            continue;
        const auto betrag = BetragAusText(feld->text());
        if (!betrag) {
            fehlerImFeld(feld, QStringLiteral("Ungültiger Betrag! Geben Sie den Betrag bitte so "
                                              "ein: 1.234,56"));
            return std::nullopt;
        }
        *ziel = *betrag;
    }
    // An empty account field gives 0.
    s.Konto = edKonto->text().toLongLong();
    s.TSName = edTextschluessel->text();
    s.Buchungstext = edErfassungstext->text();
    s.Belegnummer = edBelegnummer->text();
    s.Rechnungsnummer = edRechnungsnummer->text();
    return s;
}

// The open item of the chosen booking; without one an empty dialog would only puzzle. A
// read-only user sees it unchangeable, without being refused first (AenderungErlaubt would).
void TfrmErfassungssuche::erfassungGewaehlt(qint64 buchungsId) {
    // Without an open item the dialog is not opened, and an information message is shown instead.
    if (!OPLaden(dm.ADOConnection_Daten, -1, buchungsId)) {
        Benutzer().information(QStringLiteral("Zu dieser Erfassung gehört kein offener Posten."));
        return;
    }
    TformOP dlg(dm, this);
    // The session's read-only flag goes to the dialog, which then shows the open item without
    // allowing changes.
    dlg.OPBearbeiten(-1, buchungsId, Sitzung().NurLesen);
}

void TfrmErfassungssuche::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Only a show started by the program moves the focus to "von", so coming back to the
    // window keeps the field the user was in.
    if (!ereignis->spontaneous())
        edVon->setFocus();
}

// Enter in any field starts the search.
bool TfrmErfassungssuche::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Return and Enter are consumed here and run SucheStarten through Benutzeraktion. Every other
    // event goes on to the default handling.
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            Benutzeraktion([this] { SucheStarten(); });
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}
