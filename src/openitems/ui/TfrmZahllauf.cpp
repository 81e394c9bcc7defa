/*
 * The payment-run page shows the paying banks with their balances, the run's dates and the
 * embedded open-item list, TfrmZahlungsverkehrNeu, in one payment mode. Choosing a bank or
 * toggling the filter checkbox sets the list's filter and reloads it. Once loaded, the list gets a
 * proposal that keeps the user's remembered marks. "markieren", or Enter in a due or discount date
 * field, proposes anew. SummenGeaendert refreshes the total and new-balance columns. banken holds
 * one entry per tree row, in row order. ZahlungStarten gathers the choices, runs ::ZahlungStarten
 * and handles what the result asks for next.
 */
#include "TfrmZahllauf.h"

#include "Bankensammlerbericht.h"
#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Datumsfeld.h"
#include "Direktdruck.h"
#include "Konten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TFormDateiVersand.h"
#include "TformGeldkonto.h"
#include "TformKonto.h"
#include "TformSEPAUmstellung.h"
#include "TfrmZahlungsverkehrNeu.h"
#include "Uhr.h"
#include "Zahllauf.h"
#include "Zahlungsvorschlag.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of lvZahlbanken, in the order of its header labels.
enum BankSpalte { Name, IBAN, BIC, Bankleitzahl, Kontonummer, Kontostand, Zahlbetrag, NeuerStand };

void betragZeigen(QTreeWidgetItem* zeile, int spalte, const QString& text) {
    zeile->setText(spalte, text);
    zeile->setTextAlignment(spalte, Qt::AlignRight | Qt::AlignVCenter);
    // A leading minus shows the amount in red. Any other text, including empty text, gets the
    // default brush.
    zeile->setForeground(spalte, text.startsWith(u'-') ? QBrush(Qt::red) : QBrush());
}

} // namespace

TfrmZahllauf::TfrmZahllauf(TDataModule1& dm, ZVModus modus, QWidget* parent)
    : QWidget(parent), Liste(new TfrmZahlungsverkehrNeu(dm, modus, this)),
      lvZahlbanken(new QTreeWidget(this)), deAusfuehrung(Datumsfeld(this)),
      deFaelligBis(Datumsfeld(this)), deSkontoBis(Datumsfeld(this)),
      btnMarkieren(new QPushButton(QStringLiteral("markieren"), this)),
      chkSammelbuchung(new QCheckBox(QStringLiteral("Sammelbuchung"), this)),
      chkNurZugeordnete(
          new QCheckBox(QStringLiteral("Nur der Bank zugeordnete Rechnungen anzeigen"), this)),
      btnZahlungStarten(new QPushButton(QStringLiteral("Zahlung starten"), this)), dm(dm),
      modus(modus) {
    lvZahlbanken->setHeaderLabels({QStringLiteral("Zahlbank"), QStringLiteral("IBAN"),
                                   QStringLiteral("BIC"), QStringLiteral("Bankleitzahl"),
                                   QStringLiteral("Kontonummer"), QStringLiteral("Kontostand"),
                                   QStringLiteral("Zahlbetrag"),
                                   QStringLiteral("Neuer Kontostand")});
    lvZahlbanken->setRootIsDecorated(false);
    lvZahlbanken->setMaximumHeight(120);
    chkSammelbuchung->setChecked(true);
    chkNurZugeordnete->setChecked(true);
    const tSitzung& s = Sitzung();
    deAusfuehrung->setDate(AusfuehrungVorschlagen(modus, Heute()));
    // Both limits are today plus the option's days; with ZVFaelligkeitstage 5 and today the 10th,
    // items due up to the 15th are covered.
    deFaelligBis->setDate(Heute().addDays(s.Optionen.ZVFaelligkeitstage));
    deSkontoBis->setDate(Heute().addDays(s.Optionen.ZVSkontoTage));

    auto* zeile = new QHBoxLayout;
    const auto beschriftet = [zeile, this](const QString& text, QWidget* feld) {
        auto* l = new QLabel(text, this);
        // The buddy lets the mnemonic in the label text, such as &Fällig, move the focus to its
        // field.
        l->setBuddy(feld);
        zeile->addWidget(l);
        zeile->addWidget(feld);
    };
    beschriftet(QStringLiteral("&Ausführen am:"), deAusfuehrung);
    beschriftet(QStringLiteral("&Fällig bis:"), deFaelligBis);
    beschriftet(QStringLiteral("&Skonto bis:"), deSkontoBis);
    zeile->addWidget(btnMarkieren);
    zeile->addStretch();
    auto* schalter = new QHBoxLayout;
    schalter->addWidget(chkSammelbuchung);
    schalter->addWidget(chkNurZugeordnete);
    schalter->addStretch();
    schalter->addWidget(btnZahlungStarten);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvZahlbanken);
    layout->addLayout(zeile);
    layout->addLayout(schalter);
    layout->addWidget(Liste, 1);

    // The banks are filled before the filter is set, so the filter starts on the preselected bank,
    // or -1 when none is selected.
    ZahlbankenEintragen();
    const tZahlbank* bank = gewaehlteBank();
    Liste->ZahlbankFilterSetzen(bank ? bank->BereichID : -1, chkNurZugeordnete->isChecked());

    Verbinden(lvZahlbanken, &QTreeWidget::itemSelectionChanged, this, &TfrmZahllauf::bankGewaehlt);
    Verbinden(chkNurZugeordnete, &QCheckBox::toggled, this, &TfrmZahllauf::bankGewaehlt);
    Verbinden(lvZahlbanken, &QTreeWidget::itemDoubleClicked, this, [this] {
        const tZahlbank* b = gewaehlteBank();
        if (b && TformGeldkonto(this->dm, this).GeldkontoBearbeiten(b->BereichID))
            ZahlbankenEintragen();
    });
    Verbinden(Liste, &TfrmZahlungsverkehrNeu::ListeGeladen, this,
              [this] { ZahlungenVorschlagen(false); });
    connect(Liste, &TfrmZahlungsverkehrNeu::SummenGeaendert, this, &TfrmZahllauf::summenZeigen);
    connect(Liste, &TfrmZahlungsverkehrNeu::OffenePostenGeaendert, this,
            &TfrmZahllauf::OffenePostenGeaendert);
    Verbinden(btnMarkieren, &QPushButton::clicked, this, [this] { ZahlungenVorschlagen(true); });
    for (QDateEdit* feld : {deAusfuehrung, deFaelligBis, deSkontoBis})
        Verbinden(feld, &QDateEdit::editingFinished, this, [this, feld] { datumBestaetigt(feld); });
    Verbinden(btnZahlungStarten, &QPushButton::clicked, this, &TfrmZahllauf::ZahlungStarten);
}

void TfrmZahllauf::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // A page left open overnight would otherwise offer yesterday's day for a debit.
    const QDate vorschlag = AusfuehrungVorschlagen(modus, Heute());
    // The execution date only moves forward. A later date the user chose stays.
    if (deAusfuehrung->date() < vorschlag)
        deAusfuehrung->setDate(vorschlag);
    Benutzeraktion([this] { ZahlbankenEintragen(); });
}

void TfrmZahllauf::ZahlbankenEintragen() {
    // The BereichID is copied before banken is replaced, because the old pointer would dangle.
    const tZahlbank* vorher = gewaehlteBank();
    const int gewaehlt = vorher ? vorher->BereichID : -1;
    banken = ::ZahlbankenLaden(dm, Heute());
    const bool saldo = saldoSichtbar();
    // The blocker keeps bankGewaehlt from reloading the list for every row added and for the
    // reselection.
    const QSignalBlocker sperre(lvZahlbanken);
    lvZahlbanken->clear();
    QTreeWidgetItem* auswahl = nullptr;
    for (const tZahlbank& b : banken) {
        auto* zeile = new QTreeWidgetItem(lvZahlbanken);
        zeile->setText(Name, b.Bezeichnung);
        zeile->setText(IBAN, b.Verbindung.IBAN);
        zeile->setText(BIC, b.Verbindung.BIC);
        zeile->setText(Bankleitzahl, b.Verbindung.Bankleitzahl);
        zeile->setText(Kontonummer, b.Verbindung.Kontonummer);
        betragZeigen(zeile, Kontostand, saldo ? BetragText(b.Saldo) : QString());
        if (b.Standard) {
            QFont f = zeile->font(Name);
            f.setBold(true);
            zeile->setFont(Name, f);
        }
        // The previous bank is kept. Only when none was selected does the default bank, shown in
        // bold, take its place.
        if (b.BereichID == gewaehlt || (gewaehlt < 0 && b.Standard))
            auswahl = zeile;
    }
    // With no match, a single bank is selected anyway; with two or more, nothing is selected.
    if (!auswahl && lvZahlbanken->topLevelItemCount() == 1)
        auswahl = lvZahlbanken->topLevelItem(0);
    if (auswahl)
        lvZahlbanken->setCurrentItem(auswahl);
    for (int i = 0; i < lvZahlbanken->columnCount(); ++i)
        lvZahlbanken->resizeColumnToContents(i);
    summenZeigen();
}

const tZahlbank* TfrmZahllauf::gewaehlteBank() const {
    QTreeWidgetItem* zeile = lvZahlbanken->currentItem();
    const int i = zeile ? lvZahlbanken->indexOfTopLevelItem(zeile) : -1;
    // The tree row index equals the index in banken because rows are added in that order.
    return i >= 0 && i < int(banken.size()) ? &banken[size_t(i)] : nullptr;
}

void TfrmZahllauf::bankGewaehlt() {
    const tZahlbank* b = gewaehlteBank();
    // -1 is passed when no bank is selected.
    Liste->ZahlbankFilterSetzen(b ? b->BereichID : -1, chkNurZugeordnete->isChecked());
    Liste->OffenePostenVorschlagen();
}

void TfrmZahllauf::ZahlungenVorschlagen(bool neu) {
    std::vector<tZVListeEintrag> liste = Liste->Eintraege();
    ::ZahlungenVorschlagen(liste, modus, deFaelligBis->date(), deSkontoBis->date(),
                           neu ? std::vector<bool>() : Liste->Gemerkt());
    Liste->EintraegeAnwenden(std::move(liste));
}

void TfrmZahllauf::datumBestaetigt(QDateEdit* feld) {
    // Enter in a date field proposes anew; leaving it does not undo the user's choices.
    if (!feld->hasFocus())
        return;
    feld->selectAll();
    // A new execution date proposes nothing; only the due and discount limits do.
    if (feld != deAusfuehrung)
        ZahlungenVorschlagen(true);
}

// Balances only for users who may see the money accounts' balances.
bool TfrmZahllauf::saldoSichtbar() const {
    // Session status up to 1, or the Geldkontensalden right, shows the balances.
    return Sitzung().UserStatus <= 1 ||
           HatRecht(dm.ADOConnection_Bereich, Rechte::Geldkontensalden);
}

void TfrmZahllauf::summenZeigen() {
    const bool saldo = saldoSichtbar();
    const Betrag summe = Liste->Summen().Zahlbetrag;
    // Every bank row shows the same payment total. The new balance is the bank's balance minus
    // that total; with a balance of 1000 and a total of 250 it shows 750, and with a total of 1200
    // it shows -200 in red.
    for (int i = 0; i < lvZahlbanken->topLevelItemCount() && i < int(banken.size()); ++i) {
        QTreeWidgetItem* zeile = lvZahlbanken->topLevelItem(i);
        betragZeigen(zeile, Zahlbetrag, saldo ? BetragText(summe) : QString());
        betragZeigen(zeile, NeuerStand,
                     saldo ? BetragText(banken[size_t(i)].Saldo - summe) : QString());
    }
}

void TfrmZahllauf::ZahlungStarten() {
    tZahllaufAuswahl a;
    a.Modus = modus;
    if (const tZahlbank* b = gewaehlteBank())
        a.Zahlbank = *b;
    a.Ausfuehrung = deAusfuehrung->date();
    a.Sammelbuchung = chkSammelbuchung->isChecked();
    a.Posten = Liste->Eintraege();
    // The button is re-enabled before any follow-up is handled, so every return path leaves it
    // usable.
    btnZahlungStarten->setEnabled(false);
    const tZahllaufErgebnis e = ::ZahlungStarten(dm, a, true);
    btnZahlungStarten->setEnabled(true);
    // A follow-up result opens the matching editor and ends the run here. Only Keine goes on to
    // the result.
    switch (e.Folge) {
    case ZahllaufFolge::ZahlbankBearbeiten:
        // A bank that was edited and saved refills the bank list.
        if (TformGeldkonto(dm, this).GeldkontoBearbeiten(a.Zahlbank->BereichID))
            ZahlbankenEintragen();
        return;
    case ZahllaufFolge::KontoBearbeiten:
        TformKonto(dm, this).KontoBearbeiten(KontoArtErmitteln(e.FolgeKonto), e.FolgeKonto);
        return;
    case ZahllaufFolge::SEPAUmstellung:
        // Through the window's command, whose button goes once the conversion is done.
        if (QAction* a = window()->findChild<QAction*>(QStringLiteral("acSEPAUmstellung")))
            a->trigger();
        else
            SEPAUmstellungAusfuehren(dm, this);
        return;
    case ZahllaufFolge::Keine:
        break;
    }
    // A list reported as stale is reloaded even when the run failed.
    if (e.ListeVeraltet)
        Liste->OffenePostenVorschlagen();
    if (!e.Ok)
        return;
    // After a successful run, the list, the banks and their balances are reloaded, and the change
    // is signalled.
    Liste->OffenePostenVorschlagen();
    ZahlbankenEintragen();
    Q_EMIT OffenePostenGeaendert();
    // The online installation keeps the file in its data directory and mails it to the bank's
    // contact instead of naming a folder.
    if (Sitzung().Optionen.Online) {
        TFormDateiVersand::Versenden(dm, this, QStringLiteral("Versand der Zahlungsdatei"),
                                     Sitzung().Firma.eMailASPZV, QStringLiteral("Zahlungsdatei"),
                                     {e.Datei});
        return;
    }
    // The message names the folder and the file name separately, with the platform's separators.
    Benutzer().information(QStringLiteral("Die Datenträgeraustauschdatei(en) wurde(n) erfolgreich "
                                          "im Verzeichnis\r\r") +
                           QDir::toNativeSeparators(QFileInfo(e.Datei).absolutePath()) +
                           QStringLiteral("\r\r erstellt!\r\rDatei: ") +
                           QFileInfo(e.Datei).fileName());
    // The collective is printed directly only when the printout option is on and the run reported
    // a collective ID above 0.
    if (Sitzung().Optionen.BankensammlerDrucken && e.Sammler > 0)
        if (std::optional<tBericht> b = BankensammlerDrucken(dm, e.Sammler))
            BerichtDirektDrucken(std::move(*b), this);
}
