/*
 * The payment-collectives view lists the collectives in the Sammler table and the transfer lines
 * of the selected one below. It can print a bank collective into the embedded preview, mail it as
 * a PDF, mail the payment files, or reverse a run. liste holds one entry per table row, in row
 * order, and Ausgewaehlt maps the current row back to it. UeberweisungenEintragen reloads liste,
 * then calls sammlerGewaehlt, which fills the details and enables the buttons. The flag alle
 * decides which collectives are loaded and which buttons are visible. Printing hides the list and
 * the buttons until the preview reports Geschlossen.
 */
#include "TfrmZVAusdrucke.h"

#include "Bankensammlerbericht.h"
#include "Benutzeraktion.h"
#include "BerichtZeichnen.h"
#include "DataModule.h"
#include "Datum.h"
#include "Listenzelle.h"
#include "Rueckfragen.h"
#include "Sichtbarkeit.h"
#include "Sitzung.h"
#include "TFormDateiVersand.h"
#include "TfrmFastReportNavigator.h"
#include "Zahllaufstorno.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a read-only table that selects one whole row at a time and has no row numbers; both
// tables use it.
QTableWidget* tabelle(QWidget* eltern, const QStringList& spalten) {
    auto* t = new QTableWidget(eltern);
    t->setColumnCount(int(spalten.size()));
    t->setHorizontalHeaderLabels(spalten);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->setWordWrap(false);
    return t;
}

} // namespace

TfrmZVAusdrucke::TfrmZVAusdrucke(TDataModule1& dm, bool alleAnzeigen, QWidget* parent)
    : QWidget(parent),
      Sammler(tabelle(this, {QStringLiteral("ID"), QStringLiteral("Zahlart"),
                             QStringLiteral("Erfassungsbereich"), QStringLiteral("IBAN"),
                             QStringLiteral("Kontonummer"), QStringLiteral("Ausgeführt am"),
                             QStringLiteral("Summe"), QStringLiteral("ausgeführt von"),
                             QStringLiteral("Storniert am")})),
      laKeineUeberweisungen(new QLabel(QStringLiteral("Keine Überweisungen vorhanden"), this)),
      laGesperrt(new QLabel(QStringLiteral("Dieser Sammler ist für Sie gesperrt!"), this)),
      Ueberweisungen(tabelle(this, {QStringLiteral("Empfänger"), QStringLiteral("Rechnungsnummer"),
                                    QStringLiteral("Rg.-Datum"), QStringLiteral("Kundennummer"),
                                    QStringLiteral("Betrag"), QStringLiteral("Bankleitzahl"),
                                    QStringLiteral("Kontonummer"), QStringLiteral("Summe"),
                                    QStringLiteral("IBAN")})),
      btnBankensammlerDrucken(new QPushButton(QStringLiteral("Bankensammler drucken"), this)),
      btnBankensammlerZuschicken(new QPushButton(QStringLiteral("Bankensammler zuschicken"), this)),
      btnStornieren(new QPushButton(QStringLiteral("Zahllauf stornieren"), this)),
      btnZuschicken(new QPushButton(QStringLiteral("Zahlungsdatei(en) zuschicken"), this)),
      Vorschau(new TfrmFastReportNavigator(this)), dm(dm), alle(alleAnzeigen),
      teiler(new QSplitter(Qt::Vertical, this)) {
    // Both labels start hidden; UeberweisungenEintragen and sammlerGewaehlt decide which of them
    // appears.
    laKeineUeberweisungen->setAlignment(Qt::AlignCenter);
    laKeineUeberweisungen->hide();
    QFont fett = laGesperrt->font();
    fett.setBold(true);
    laGesperrt->setFont(fett);
    laGesperrt->setAlignment(Qt::AlignCenter);
    laGesperrt->hide();
    auto* details = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(details);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(laGesperrt);
    detailLayout->addWidget(Ueberweisungen, 1);
    auto* oben = new QWidget(this);
    auto* obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(0, 0, 0, 0);
    obenLayout->addWidget(Sammler, 1);
    obenLayout->addWidget(laKeineUeberweisungen);
    teiler->addWidget(oben);
    // The upper pane holds the list or the "none" label. The lower pane holds the transfer lines
    // or the lock notice.
    teiler->addWidget(details);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(teiler, 1);
    layout->addWidget(Vorschau, 1);
    // The preview shares the layout with the splitter and stays hidden until bankensammlerDrucken
    // swaps them.
    Vorschau->hide();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnBankensammlerDrucken);
    knoepfe->addWidget(btnBankensammlerZuschicken);
    knoepfe->addWidget(btnStornieren);
    knoepfe->addWidget(btnZuschicken);
    knoepfe->addStretch();
    layout->addLayout(knoepfe);
    // The posting dialog lists only collectives to post; reversing is the overview's business.
    btnStornieren->setVisible(alleAnzeigen);
    // vorschauGeschlossen repeats these visibility rules and must stay in step with them.
    btnBankensammlerDrucken->setVisible(alleAnzeigen);
    btnBankensammlerZuschicken->setVisible(alleAnzeigen);
    btnStornieren->setToolTip(QStringLiteral(
        "Bucht die Zahlungen eines noch nicht verbuchten Sammlers zurück, öffnet seine Posten "
        "wieder und benennt die Zahlungsdatei um, damit sie nicht mehr gesendet wird."));
    Verbinden(Sammler, &QTableWidget::itemSelectionChanged, this,
              &TfrmZVAusdrucke::sammlerGewaehlt);
    Verbinden(btnStornieren, &QPushButton::clicked, this, &TfrmZVAusdrucke::stornierenKlick);
    btnZuschicken->setVisible(alleAnzeigen && Sitzung().Optionen.Online);
    // The button stays disabled until sammlerGewaehlt finds an unlocked selection.
    btnZuschicken->setEnabled(false);
    Verbinden(btnZuschicken, &QPushButton::clicked, this, &TfrmZVAusdrucke::zuschickenKlick);
    Verbinden(btnBankensammlerZuschicken, &QPushButton::clicked, this,
              &TfrmZVAusdrucke::bankensammlerZuschicken);
    Verbinden(btnBankensammlerDrucken, &QPushButton::clicked, this,
              &TfrmZVAusdrucke::bankensammlerDrucken);
    Verbinden(Vorschau, &TfrmFastReportNavigator::Geschlossen, this,
              &TfrmZVAusdrucke::vorschauGeschlossen);
}

// No lock check is needed here, because sammlerGewaehlt enables this button only for an unlocked
// selection.
void TfrmZVAusdrucke::zuschickenKlick() {
    const tZVSammler* s = Ausgewaehlt();
    if (!s)
        return;
    const QStringList dateien = SammlerZahlungsdateien(dm.ADOConnection_Daten, s->ID);
    // If no payment file is found for the collective, the user gets an error and nothing is sent.
    if (dateien.isEmpty()) {
        Benutzer().fehler(QStringLiteral("Die Zahlungsdatei(en) für den ausgewählten "
                                         "ZV-Ausdruck wurde(n) nicht gefunden!"));
        return;
    }
    TFormDateiVersand::Versenden(dm, this, QStringLiteral("Versand der Zahlungsdatei(en)"),
                                 Sitzung().Firma.eMailASPZV, QStringLiteral("Zahlungsdatei"),
                                 dateien);
}

void TfrmZVAusdrucke::bankensammlerDrucken() {
    const tZVSammler* s = Ausgewaehlt();
    // A visible laGesperrt means the selected collective is locked for this user, so nothing is
    // printed.
    if (!s || laGesperrt->isVisible())
        return;
    std::optional<tBericht> bericht = BankensammlerDrucken(dm, s->ID);
    if (!bericht)
        return;
    // The list and every button are hidden so the preview takes their place. vorschauGeschlossen
    // brings them back.
    teiler->hide();
    btnBankensammlerDrucken->hide();
    btnBankensammlerZuschicken->hide();
    btnStornieren->hide();
    btnZuschicken->hide();
    Vorschau->BerichtZeigen(std::move(*bericht));
}

void TfrmZVAusdrucke::bankensammlerZuschicken() {
    const tZVSammler* s = Ausgewaehlt();
    if (!s || laGesperrt->isVisible())
        return;
    std::optional<tBericht> bericht = BankensammlerDrucken(dm, s->ID);
    if (!bericht)
        return;
    // The file is named after the collective ID; collective 17 becomes Bankensammler_17.pdf.
    const QString pdf = PdfDateiImArbeitsordner(QStringLiteral("Bankensammler_%1.pdf").arg(s->ID));
    // BerichtAlsPdf returns an error text, which is empty on success; on failure nothing is sent.
    if (const QString fehler = BerichtAlsPdf(*bericht, pdf); !fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        return;
    }
    TFormDateiVersand::Versenden(dm, this, QStringLiteral("Versand des Bankensammlers"),
                                 Sitzung().Firma.eMailASPZV, QStringLiteral("Bankensammler"),
                                 {pdf});
}

// Visibility is rebuilt from alle and the online option rather than from the state before
// printing. Enabled states remain as sammlerGewaehlt set them.
void TfrmZVAusdrucke::vorschauGeschlossen() {
    teiler->show();
    btnBankensammlerDrucken->setVisible(alle);
    btnBankensammlerZuschicken->setVisible(alle);
    btnStornieren->setVisible(alle);
    btnZuschicken->setVisible(alle && Sitzung().Optionen.Online);
}

void TfrmZVAusdrucke::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a window is restored;
    // they do not reload. Only shows caused by the program refill the list.
    if (!event->spontaneous())
        Benutzeraktion([this] { UeberweisungenEintragen(alle); });
}

void TfrmZVAusdrucke::UeberweisungenEintragen(bool alleAnzeigen) {
    alle = alleAnzeigen;
    // The ID is copied before liste is replaced, because the pointer from Ausgewaehlt points into
    // the old vector.
    const tZVSammler* vorher = Ausgewaehlt();
    const qint64 gewaehlt = vorher ? vorher->ID : -1;
    {
        // Blocking the signals keeps itemSelectionChanged from calling sammlerGewaehlt while rows
        // and liste are out of step. It is called once at the end instead.
        const QSignalBlocker stumm(Sammler);
        liste = ZVSammlerLaden(dm.ADOConnection_Daten, alle);
        Sammler->clearContents();
        Sammler->setRowCount(int(liste.size()));
        // The first row is the default choice. The previous collective wins if it is still listed,
        // and -1 leaves nothing selected on an empty list.
        int auswahl = liste.empty() ? -1 : 0;
        for (int z = 0; z < int(liste.size()); ++z) {
            const tZVSammler& s = liste[size_t(z)];
            // The kind shown in the Zahlart column is derived from the collective's sum by
            // IstLastschriftSammler.
            const bool lastschrift = IstLastschriftSammler(s.Summe);
            Sammler->setItem(z, SpalteID, Listenzelle(QString::number(s.ID), true));
            Sammler->setItem(z, SpalteZahlart,
                             Listenzelle(lastschrift ? QStringLiteral("Lastschriften")
                                                     : QStringLiteral("Überweisungen")));
            Sammler->setItem(z, SpalteBereich, Listenzelle(s.BereichsBezeichnung));
            Sammler->setItem(z, SpalteIBAN, Listenzelle(s.ErstellerIBAN));
            Sammler->setItem(z, SpalteKontonummer, Listenzelle(s.ErstellerKontonummer));
            Sammler->setItem(z, SpalteAusgefuehrtAm, Listenzelle(DatumText(s.ErstelltAm)));
            Sammler->setItem(z, SpalteSumme, Listenzelle(BetragText(s.Summe), true));
            Sammler->setItem(z, SpalteAusgefuehrtVon, Listenzelle(s.AusgefuehrtVon));
            Sammler->setItem(
                z, SpalteStorniert,
                Listenzelle(s.StorniertAm.isValid() ? DatumText(s.StorniertAm) : QString()));
            if (s.ID == gewaehlt)
                auswahl = z;
        }
        Sammler->setCurrentCell(auswahl, SpalteID);
        Sammler->resizeColumnsToContents();
    }
    Sammler->setVisible(!liste.empty());
    laKeineUeberweisungen->setVisible(liste.empty());
    sammlerGewaehlt();
}

const tZVSammler* TfrmZVAusdrucke::Ausgewaehlt() const {
    const int z = Sammler->currentRow();
    // The returned pointer points into liste and stays valid only until the next reload.
    return z >= 0 && z < int(liste.size()) ? &liste[size_t(z)] : nullptr;
}

void TfrmZVAusdrucke::sammlerGewaehlt() {
    // The details are cleared first, so a locked selection or no selection shows no lines.
    Ueberweisungen->clearContents();
    Ueberweisungen->setRowCount(0);
    const tZVSammler* s = Ausgewaehlt();
    // The lock is checked against freshly loaded visibility each time the selection changes.
    const bool gesperrt = s && !SammlerSichtbar(dm.ADOConnection_Daten,
                                                SichtbarkeitLaden(dm.ADOConnection_Bereich), s->ID);
    laGesperrt->setVisible(gesperrt);
    Ueberweisungen->setVisible(!gesperrt);
    // Reversing requires a collective that is neither posted nor reversed already. For example,
    // BuchungID 0 with no StorniertAm enables the button, while BuchungID 12 disables it.
    btnStornieren->setEnabled(s && !gesperrt && s->BuchungID <= 0 && !s->StorniertAm.isValid());
    btnZuschicken->setEnabled(s && !gesperrt);
    btnBankensammlerZuschicken->setEnabled(s && !gesperrt);
    if (!s || gesperrt)
        return;
    const std::vector<tZVUeberweisung> zeilen = ZVSummenBilden(dm.ADOConnection_Daten, s->ID);
    Ueberweisungen->setRowCount(int(zeilen.size()));
    for (int z = 0; z < int(zeilen.size()); ++z) {
        const tZVUeberweisung& u = zeilen[size_t(z)];
        Ueberweisungen->setItem(z, UEmpfaenger, Listenzelle(u.Empfaenger));
        Ueberweisungen->setItem(z, URechnungsnummer, Listenzelle(u.Rechnungsnummer));
        Ueberweisungen->setItem(
            z, URgDatum,
            Listenzelle(u.RechnungsDatum.isValid() ? DatumText(u.RechnungsDatum) : QString()));
        Ueberweisungen->setItem(z, UKundennummer, Listenzelle(u.Kundennummer));
        Ueberweisungen->setItem(z, UBetrag, Listenzelle(BetragText(u.ZahlBetrag), true));
        Ueberweisungen->setItem(z, UBankleitzahl, Listenzelle(u.Bankleitzahl));
        Ueberweisungen->setItem(z, UKontonummer, Listenzelle(u.Kontonummer));
        // The group's total stands once, on its last line.
        Ueberweisungen->setItem(
            z, USumme, Listenzelle(u.LetzteDerGruppe ? BetragText(u.Summe) : QString(), true));
        Ueberweisungen->setItem(z, UIBAN, Listenzelle(u.IBAN));
    }
    Ueberweisungen->resizeColumnsToContents();
}

void TfrmZVAusdrucke::stornierenKlick() {
    const tZVSammler* s = Ausgewaehlt();
    if (!s)
        return;
    // The ID is copied because UeberweisungenEintragen below replaces liste, which would leave s
    // dangling.
    const qint64 id = s->ID;
    const tZahllaufStorno e = ZahllaufStornieren(dm, id, QString(), true);
    if (!e.Ok)
        return;
    // The list is reloaded before the signal is emitted, so the reversal date and button states
    // are already current.
    UeberweisungenEintragen(alle);
    Q_EMIT OffenePostenGeaendert();
    QString text = QStringLiteral("Der Zahllauf des Sammlers %1 ist storniert, %2 Posten %3 "
                                  "wieder offen.")
                       .arg(id)
                       .arg(e.Posten)
                       .arg(e.Posten == 1 ? QStringLiteral("ist") : QStringLiteral("sind"));
    // A renamed payment file, when reported, is appended with the platform's path separators.
    if (!e.Datei.isEmpty())
        text += QStringLiteral("\r\rDie Zahlungsdatei heißt jetzt\r%1")
                    .arg(QDir::toNativeSeparators(e.Datei));
    Benutzer().information(text);
}
