/*
 * Shows a table of open items, filtered by account, payment type, due date, sort order and the two
 * switches, with a detail table below that lists the single postings of the selected row.
 * OffenePostenEintragen sets the mode, the account and the payment amount. It then calls
 * OffenePostenVorschlagen, which reloads ZVListeIntern through filter(), carries the user's check
 * marks and amounts over by account and invoice number, rebuilds the model and calls SummenBilden.
 * Edits made in the model come back through hakenSetzen and eingabePruefen, which change
 * ZVListeIntern and form the sums again. Each dialog that changes items ends in nachAenderung,
 * which reloads the list and emits OffenePostenGeaendert.
 */
#include "TfrmZahlungsverkehrNeu.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datum.h"
#include "Konten.h"
#include "Listenzelle.h"
#include "OPListenModell.h"
#include "OPListenbericht.h"
#include "OPSortierung.h"
#include "OPWartung.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"
#include "TformKonto.h"
#include "TformKontoauswahl.h"
#include "TformOP.h"
#include "TformPasswort.h"
#include "Uhr.h"
#include "ZVVorschlagsliste.h"
#include "Zahlungsvorschlag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace {

// The list's currency cells take euros: "25" is 25,00, unlike the booking line, which counts
// digits without a comma in cents.
std::optional<Betrag> euroAusText(const QString& text) {
    // A text without a comma gets ",00" appended, so "25" becomes "25,00", while "12,5" passes
    // unchanged. When BetragAusText yields no value, eingabePruefen reports the input as invalid.
    return BetragAusText(text.contains(u',') ? text : text + QStringLiteral(",00"));
}

} // namespace

// Builds every widget as a child of the frame, puts the model over ZVListeIntern and wires the
// signals. No list is loaded here: that waits for the first showEvent or a call to
// OffenePostenEintragen.
TfrmZahlungsverkehrNeu::TfrmZahlungsverkehrNeu(TDataModule1& dm, ZVModus modus, QWidget* parent)
    : QWidget(parent), laUeberschrift(new QLabel(this)), cbKonten(new QComboBox(this)),
      edKonto(new QLineEdit(this)),
      btnKontoauswahl(new QPushButton(QStringLiteral("Kontoauswahl"), this)),
      cbZahlungsart(new QComboBox(this)), edRechnungsnummer(new QLineEdit(this)),
      chkFaelligBis(new QCheckBox(QStringLiteral("Fällig bis:"), this)),
      deFaelligBis(new QDateEdit(this)), cbSortierung(new QComboBox(this)),
      chkAusgeglichene(new QCheckBox(QStringLiteral("ausgeglichene OPs anzeigen"), this)),
      chkGeloeschte(new QCheckBox(QStringLiteral("gelöschte OPs anzeigen"), this)),
      btnAnzeigen(new QPushButton(QStringLiteral("anzeigen"), this)),
      btnOPAnfuegen(new QPushButton(QStringLiteral("Offener Posten"), this)),
      btnDruckansicht(new QPushButton(QStringLiteral("Druckansicht"), this)),
      Info(new QWidget(this)), laInfo(new QLabel(Info)),
      btnSkontoeingabe(new QPushButton(QStringLiteral("Skontoeingabe"), Info)),
      btnRestbetragIstSkonto(new QPushButton(QStringLiteral("Restbetrag ist Skonto"), Info)),
      btnTeilzahlung(new QPushButton(QStringLiteral("Teilzahlung"), Info)),
      Raster(new QTableView(this)),
      Modell(new OPListenModell(dm.ADOConnection_Daten, ZVListeIntern, this)),
      Einzelposten(new QTableWidget(this)), laZahlbetragText(new QLabel(this)),
      laZahlbetrag(new QLabel(this)), laRestText(new QLabel(this)), laRest(new QLabel(this)),
      laMarkiert(new QLabel(this)), laAnzahl(new QLabel(this)), dm(dm), merk(ZVModusDaten(modus)),
      modus(modus) {
    QFont fett = laUeberschrift->font();
    fett.setBold(true);
    fett.setPointSize(fett.pointSize() + 2);
    laUeberschrift->setFont(fett);
    cbKonten->addItems(
        {QStringLiteral("Alle Personenkonten"), QStringLiteral("Einzelpersonenkonten")});
    cbZahlungsart->addItems({QStringLiteral("Bankeinzug + Überweisung"),
                             QStringLiteral("Bankeinzug"), QStringLiteral("Überweisung")});
    cbSortierung->addItems({QStringLiteral("Skonto bis/Fälligkeit"), QStringLiteral("Belegdatum"),
                            QStringLiteral("Fälligkeit"),
                            QStringLiteral("Konto + Belegdatum + Rechnungsnummer")});
    // The order of the combo entries must match the ZVSortierung indices, because the index itself
    // is stored per user and handed to filter(). This default holds until OffenePostenEintragen
    // reads the user's stored order.
    cbSortierung->setCurrentIndex(ZVSortierung::KontoBelegdatumRechnung);
    deFaelligBis->setCalendarPopup(true);
    deFaelligBis->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edRechnungsnummer->setPlaceholderText(QStringLiteral("Rechnungsnummer:"));
    edKonto->setMinimumWidth(180);
    edRechnungsnummer->setMinimumWidth(140);
    // The second and third entries take the account, or the account and invoice number, of the
    // current row, and opAnlegen does nothing for them when no row is current.
    auto* menu = new QMenu(btnOPAnfuegen);
    Verbinden(menu->addAction(QStringLiteral("Offener Posten")), &QAction::triggered, this,
              [this] { opAnlegen(false, false); });
    Verbinden(menu->addAction(QStringLiteral("Offener Posten zum Konto")), &QAction::triggered,
              this, [this] { opAnlegen(true, false); });
    Verbinden(menu->addAction(QStringLiteral("Offener Posten zur Rechnung")), &QAction::triggered,
              this, [this] { opAnlegen(true, true); });
    btnOPAnfuegen->setMenu(menu);

    Raster->setModel(Modell);
    Raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    Raster->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells the model allows to edit open on a second click, a double click or the edit key.
    // Outside the editable modes a double click opens the account instead.
    Raster->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    Raster->verticalHeader()->hide();
    Raster->setWordWrap(false);
    Raster->setContextMenuPolicy(Qt::CustomContextMenu);
    // Column widths from the first rows: measuring every row would read every receipt number.
    Raster->horizontalHeader()->setResizeContentsPrecision(100);
    // The ten columns match the ten texts that einzelpostenEintragen writes per posting.
    Einzelposten->setColumnCount(10);
    Einzelposten->setHorizontalHeaderLabels(
        {QStringLiteral("Rechnungsnummer"), QStringLiteral("Belegnummer"),
         QStringLiteral("Belegdatum"), QStringLiteral("Fällig"), QStringLiteral("Rechnung"),
         QStringLiteral("bisher gezahlt"), QStringLiteral("Skonto bis"), QStringLiteral("Skonto %"),
         QStringLiteral("Skonto"), QStringLiteral("Bemerkung")});
    Einzelposten->setSelectionBehavior(QAbstractItemView::SelectRows);
    Einzelposten->setSelectionMode(QAbstractItemView::SingleSelection);
    Einzelposten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Einzelposten->verticalHeader()->hide();
    // Empty as well, the detail list shows its captions whole.
    Einzelposten->resizeColumnsToContents();
    Einzelposten->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* filterzeile = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbKonten, edKonto, btnKontoauswahl, cbZahlungsart,
                                         edRechnungsnummer, chkFaelligBis, deFaelligBis})
        filterzeile->addWidget(w);
    filterzeile->addStretch();
    // The order and the switches on a row of their own: in one row the page grew wider than a
    // screen of 1400 pixels.
    auto* zweite = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbSortierung, btnAnzeigen, chkAusgeglichene, chkGeloeschte,
                                         btnOPAnfuegen, btnDruckansicht})
        zweite->addWidget(w);
    zweite->addStretch();
    auto* infozeile = new QHBoxLayout(Info);
    infozeile->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{laInfo, btnSkontoeingabe,
                                                      btnRestbetragIstSkonto, btnTeilzahlung})
        infozeile->addWidget(w);
    infozeile->addStretch();
    // Stays hidden until infoZeigen shows it for a checked row in the payment run or the
    // settlement.
    Info->hide();
    auto* summenzeile = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{laMarkiert, laAnzahl, laZahlbetragText,
                                                      laZahlbetrag, laRestText, laRest})
        summenzeile->addWidget(w);
    summenzeile->addStretch();
    auto* teiler = new QSplitter(Qt::Vertical, this);
    teiler->addWidget(Raster);
    teiler->addWidget(Einzelposten);
    // The item list gets three parts of the height for each part the detail list gets.
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laUeberschrift);
    layout->addLayout(filterzeile);
    layout->addLayout(zweite);
    layout->addWidget(Info);
    layout->addWidget(teiler, 1);
    layout->addLayout(summenzeile);

    Verbinden(btnAnzeigen, &QPushButton::clicked, this, &TfrmZahlungsverkehrNeu::anzeigenKlick);
    Verbinden(edKonto, &QLineEdit::returnPressed, this, &TfrmZahlungsverkehrNeu::anzeigenKlick);
    // Typing an account means that account.
    Verbinden(edKonto, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An empty or blank text selects "Alle Personenkonten" (index 0), any other text selects
        // "Einzelpersonenkonten" (index 1). textEdited fires only on typing, so setText from code
        // leaves the choice alone.
        cbKonten->setCurrentIndex(text.trimmed().isEmpty() ? 0 : 1);
    });
    Verbinden(edRechnungsnummer, &QLineEdit::returnPressed, this,
              &TfrmZahlungsverkehrNeu::anzeigenKlick);
    Verbinden(btnKontoauswahl, &QPushButton::clicked, this, [this] {
        // Customer lists offer the customer tab; all other lists offer both supplier tabs.
        const unsigned tabs = merk.KontoArt == KontoArt::Kunde
                                  ? Kontoauswahl::Kunden
                                  : Kontoauswahl::Lieferanten | Kontoauswahl::LieferantenKosten;
        // A chosen account is written as "number - name", with the name left empty when the
        // account can't be loaded. The list is then shown at once; anzeigenKlick hands that text
        // to OPKontoDerEingabe.
        if (const auto konto = TformKontoauswahl::KontoWaehlen(this->dm, tabs, this)) {
            const auto p = PersonenkontoLaden(this->dm.ADOConnection_Archiv, Sitzung().MNr, *konto);
            edKonto->setText(QString::number(*konto) + QStringLiteral(" - ") +
                             (p ? p->Bezeichnung : QString()));
            cbKonten->setCurrentIndex(1);
            anzeigenKlick();
        }
    });
    // activated fires only on a choice by the user, so setCurrentIndex in OffenePostenEintragen
    // does not trigger an extra reload.
    Verbinden(cbZahlungsart, &QComboBox::activated, this,
              &TfrmZahlungsverkehrNeu::OffenePostenVorschlagen);
    // The user's choice is his order of every list until he chooses another.
    Verbinden(cbSortierung, &QComboBox::activated, this, [this](int index) {
        ZVSortierungSpeichern(this->dm.ADOConnection_Bereich, Sitzung().BenutzerID, index);
        OffenePostenVorschlagen();
    });
    // toggled also fires on setChecked from code. That is why OffenePostenVorschlagen blocks
    // signals while it unchecks the switches.
    for (QCheckBox* box : {chkAusgeglichene, chkGeloeschte, chkFaelligBis})
        Verbinden(box, &QCheckBox::toggled, this, &TfrmZahlungsverkehrNeu::OffenePostenVorschlagen);
    // The date only counts with the box checked, so a date change, including setDate in
    // OffenePostenEintragen, reloads the list only then.
    Verbinden(deFaelligBis, &QDateEdit::dateChanged, this, [this] {
        if (chkFaelligBis->isChecked())
            OffenePostenVorschlagen();
    });
    Verbinden(btnDruckansicht, &QPushButton::clicked, this, &TfrmZahlungsverkehrNeu::druckansicht);
    // While scrolling, only the rows now on screen get their receipt numbers, with no margin
    // around them.
    Verbinden(Raster->verticalScrollBar(), &QScrollBar::valueChanged, this,
              [this] { belegnummernVorlesen(false); });
    Verbinden(Modell, &OPListenModell::HakenGesetzt, this, &TfrmZahlungsverkehrNeu::hakenSetzen);
    Verbinden(Modell, &OPListenModell::Eingegeben, this, &TfrmZahlungsverkehrNeu::eingabePruefen);
    // A new current row changes the detail list, and through SummenBilden also the info panel.
    Verbinden(Raster->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        einzelpostenEintragen();
        SummenBilden();
    });
    Verbinden(btnRestbetragIstSkonto, &QPushButton::clicked, this, [this] {
        const int z = aktuelleZeile();
        // RestbetragIstSkonto reports whether it changed the entry; only then are the row and the
        // sums redrawn.
        if (z < 0 || !RestbetragIstSkonto(ZVListeIntern[size_t(z)], summen.Restzahlbetrag))
            return;
        Modell->zeileGeaendert(z);
        SummenBilden();
    });
    // Opens the editor on the current row's discount column, and for Teilzahlung on its
    // open-amount column.
    Verbinden(btnSkontoeingabe, &QPushButton::clicked, this, [this] { zelleBearbeiten(Skonto); });
    Verbinden(btnTeilzahlung, &QPushButton::clicked, this, [this] { zelleBearbeiten(Offen); });
    Verbinden(Raster, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The payment run and the settlement have no row menu, and there is none without a current
        // row.
        if (merk.ZV || merk.OPAusgleich || aktuelleZeile() < 0)
            return;
        QMenu m(this);
        Verbinden(m.addAction(QStringLiteral("Konto bearbeiten")), &QAction::triggered, this,
                  &TfrmZahlungsverkehrNeu::kontoBearbeiten);
        Verbinden(m.addAction(QStringLiteral("Offenen Posten ausgleichen")), &QAction::triggered,
                  this, &TfrmZahlungsverkehrNeu::opAusgleichen);
        // Deleting is offered only when the page was opened with Shift held.
        if (wartung)
            Verbinden(m.addAction(QStringLiteral("löschen")), &QAction::triggered, this,
                      &TfrmZahlungsverkehrNeu::PostenLoeschen);
        m.exec(Raster->viewport()->mapToGlobal(pos));
    });
    Verbinden(Raster, &QAbstractItemView::doubleClicked, this, [this] {
        if (!merk.ZV && !merk.OPAusgleich)
            kontoBearbeiten();
    });
    Verbinden(Einzelposten, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int z = Einzelposten->currentRow();
        if (z < 0 || merk.OPAusgleich)
            return;
        QMenu m(this);
        // Column 0 carries the posting's deleted flag in Qt::UserRole, set by
        // einzelpostenEintragen. A deleted posting can be neither edited nor deleted from this
        // menu.
        const bool aktiv = !Einzelposten->item(z, 0)->data(Qt::UserRole).toBool();
        QAction* bearbeiten = m.addAction(QStringLiteral("Offenen Posten bearbeiten"));
        QAction* loeschen = m.addAction(QStringLiteral("Offenen Posten löschen"));
        bearbeiten->setEnabled(aktiv);
        loeschen->setEnabled(aktiv);
        Verbinden(bearbeiten, &QAction::triggered, this,
                  &TfrmZahlungsverkehrNeu::einzelpostenBearbeiten);
        Verbinden(loeschen, &QAction::triggered, this,
                  &TfrmZahlungsverkehrNeu::einzelpostenLoeschen);
        m.exec(Einzelposten->viewport()->mapToGlobal(pos));
    });
    Verbinden(Einzelposten, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!merk.OPAusgleich)
            einzelpostenBearbeiten();
    });
}

bool TfrmZahlungsverkehrNeu::kunde() const {
    return merk.KontoArt == KontoArt::Kunde;
}

// The payment run and the settlement are the editable modes: check marks and amounts change there,
// the filter widgets are hidden, and the mode's own filter values stand.
bool TfrmZahlungsverkehrNeu::bearbeitbar() const {
    return merk.ZV || merk.OPAusgleich;
}

void TfrmZahlungsverkehrNeu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The settlement fills its list when it opens; a page reloads whenever it is shown.
    if (merk.OPAusgleich || event->spontaneous())
        return;
    // Opened with Shift held, the list offers its maintenance entry; each opening asks for the
    // password again.
    wartung = !ZVModusDaten(modus).ZV &&
              QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // Reset on each opening, so PostenLoeschen asks for the password at the first deletion after
    // it.
    passwortChecked = false;
    // Extended selection lets PostenLoeschen take several rows at once.
    Raster->setSelectionMode(wartung ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    Benutzeraktion([this] {
        // The first showing runs the full setup with the mode given to the constructor. Later
        // showings only reload, so the user's checks and amounts carry over.
        if (eingerichtet)
            OffenePostenVorschlagen();
        else
            OffenePostenEintragen(modus);
    });
}

// Replaces the mode data, account and payment amount. Clearing ZVListeIntern before the reload
// leaves OffenePostenVorschlagen nothing to carry over from the previous mode.
void TfrmZahlungsverkehrNeu::OffenePostenEintragen(ZVModus neu, qint64 konto, Betrag betrag) {
    modus = neu;
    eingerichtet = true;
    merk = ZVModusDaten(neu, konto);
    merkKonto = konto;
    merkRestzahlbetrag = betrag;
    ZVListeIntern.clear();
    const tSitzung& s = Sitzung();
    laUeberschrift->setText(merk.Ueberschrift);
    laUeberschrift->setVisible(!merk.Ueberschrift.isEmpty());
    // In the payment run the due-date limit starts at today plus the configured days, otherwise at
    // today; in both cases the box starts unchecked.
    deFaelligBis->setDate(Heute().addDays(merk.ZV ? s.Optionen.ZVFaelligkeitstage : 0));
    chkFaelligBis->setChecked(false);
    // BEJa and BENein together give index 0, BEJa alone gives 1 (Bankeinzug), anything else gives
    // 2 (Überweisung). filter() turns these indices back into the two flags.
    cbZahlungsart->setCurrentIndex(merk.BEJa && merk.BENein ? 0 : merk.BEJa ? 1 : 2);
    cbSortierung->setCurrentIndex(ZVSortierungLesen(dm.ADOConnection_Bereich, s.BenutzerID));
    // The filter and list widgets are shown only outside the editable modes.
    const bool liste = !bearbeitbar();
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbKonten, edKonto, btnKontoauswahl, cbZahlungsart, chkFaelligBis, deFaelligBis,
             chkAusgeglichene, chkGeloeschte, btnAnzeigen, btnOPAnfuegen})
        w->setVisible(liste);
    // The invoice-number filter exists only for a single account.
    edRechnungsnummer->setVisible(liste && konto != 0);
    btnOPAnfuegen->setEnabled(s.Optionen.OPOS);
    laRestText->setVisible(merk.OPAusgleich);
    laRest->setVisible(merk.OPAusgleich);
    cbKonten->setCurrentIndex(konto != 0 ? 1 : 0);
    edKonto->setText(konto != 0 ? QString::number(konto) : QString());
    OffenePostenVorschlagen();
}

// Starts from the mode's filter. Outside the editable modes the payment type comes from the combo:
// index 0 sets both flags, 1 sets BEJa only, and 2 sets BENein only. The invoice number and due
// date also come from the widgets only outside the editable modes. The two switches count only for
// a single account.
tOPFilter TfrmZahlungsverkehrNeu::filter() const {
    tOPFilter f = ModusFilter(merk);
    if (!bearbeitbar()) {
        f.BEJa = cbZahlungsart->currentIndex() != 2;
        f.BENein = cbZahlungsart->currentIndex() != 1;
    }
    f.Konto = merkKonto;
    if (merkKonto != 0 && !bearbeitbar())
        f.Rechnungsnummer = edRechnungsnummer->text().trimmed();
    if (chkFaelligBis->isChecked() && !bearbeitbar())
        f.FaelligBis = deFaelligBis->date();
    f.Ausgeglichene = merkKonto != 0 && chkAusgeglichene->isChecked();
    f.Geloeschte = merkKonto != 0 && chkGeloeschte->isChecked();
    f.Sortierung = cbSortierung->currentIndex();
    return f;
}

// The user's choices are kept per (account, invoice number) before the list is reloaded; a later
// duplicate key overwrites an earlier one. A row takes back its choices only if its amount to pay
// is unchanged. For example, "R-1" checked at 100,00 and now due at 80,00 gets a fresh discount
// proposal instead, and in the editable modes the warning names "R-1". Only the last such invoice
// is named.
void TfrmZahlungsverkehrNeu::OffenePostenVorschlagen() {
    struct tMerk {
        bool Haken;
        double SkontoProzent;
        Betrag Skonto, Zahlbetrag;
        QDate SkontoBis;
        bool Mehrere;
        Betrag zuzahlen;
    };
    std::map<std::pair<qint64, QString>, tMerk> gemerkt;
    for (const tZVListeEintrag& e : ZVListeIntern)
        gemerkt[{e.Konto, e.Rechnungsnummer}] = {
            e.Haken,     e.SkontoProzent,       e.Skonto,  e.Zahlbetrag,
            e.SkontoBis, e.MehrereSkontosaetze, e.zuzahlen};
    const bool einzeln = merkKonto != 0;
    chkAusgeglichene->setEnabled(einzeln);
    chkGeloeschte->setEnabled(einzeln);
    if (!einzeln) {
        // Blocked so that unchecking does not fire toggled and start a nested reload.
        const QSignalBlocker a(chkAusgeglichene), g(chkGeloeschte);
        chkAusgeglichene->setChecked(false);
        chkGeloeschte->setChecked(false);
    }
    ZVListeIntern.clear();
    laUeberschrift->setText(
        OPListenUeberschrift(dm.ADOConnection_Daten, merk.Ueberschrift, filter().Konto));
    // With only assigned items wanted and no bank set (id < 0), nothing is loaded and the list
    // stays empty.
    if (!(merk.ZV && nurZugeordnete && zahlbankId < 0))
        ZVListeIntern = OffenePostenLaden(dm, filter());
    if (merk.ZV && nurZugeordnete)
        NichtZugeordneteEntfernen(dm, ZVListeIntern, zahlbankId);
    QString geaendert;
    const QDate heute = Heute();
    // One flag per new row, read through Gemerkt(): true where the earlier choices were carried
    // over.
    uebernommen.assign(ZVListeIntern.size(), false);
    for (size_t i = 0; i < ZVListeIntern.size(); ++i) {
        tZVListeEintrag& e = ZVListeIntern[i];
        const auto m = gemerkt.find({e.Konto, e.Rechnungsnummer});
        if (m != gemerkt.end() && m->second.zuzahlen == e.zuzahlen) {
            uebernommen[i] = true;
            e.Haken = m->second.Haken;
            e.SkontoProzent = m->second.SkontoProzent;
            e.Skonto = m->second.Skonto;
            e.Zahlbetrag = m->second.Zahlbetrag;
            e.SkontoBis = m->second.SkontoBis;
            e.MehrereSkontosaetze = m->second.Mehrere;
            continue;
        }
        if (m != gemerkt.end() && bearbeitbar())
            geaendert = e.Rechnungsnummer;
        SkontoVorschlagen(e, Sitzung().Optionen.WannSkontoZiehen, merk.OPAusgleich, heute);
    }
    const bool kontosortierung =
        cbSortierung->currentIndex() == ZVSortierung::KontoBelegdatumRechnung;
    {
        // Keeps selectionChanged from running the detail list and sums during the model rebuild;
        // both are done once below.
        const QSignalBlocker sperre(Raster->selectionModel());
        Modell->neu(bearbeitbar(), kunde(), kontosortierung);
    }
    // The sum column is shown only when the list is sorted by account.
    Raster->setColumnHidden(Summe, !kontosortierung);
    // Reads the receipt numbers of the visible rows and the margin before the columns are resized,
    // so the widths are measured on real values.
    belegnummernVorlesen(true);
    einzelpostenEintragen();
    // Listeners get the new list before the sums are formed below.
    Q_EMIT ListeGeladen();
    SummenBilden();
    // After the sums: the sum column is filled by them.
    Raster->resizeColumnsToContents();
    // Warns only in the editable modes, and only when a row's amount to pay changed since the
    // user's choices.
    if (!geaendert.isEmpty())
        Benutzer().warnung(QStringLiteral("Der offene Posten der Rechnung \"%1\" hat sich "
                                          "geändert!\r\rBitte überprüfen Sie die Skonto- und "
                                          "Zahlbeträge.")
                               .arg(geaendert));
}

// The rows on screen; after loading also the rows around them the column widths are measured
// on.
void TfrmZahlungsverkehrNeu::belegnummernVorlesen(bool mitMessung) {
    // For example, top row 40, a viewport of 600 pixels and rows 30 pixels high give 20 visible
    // rows. With measuring and a precision of 100, rows -60 to 160 are requested, so the range may
    // start below zero or run past the end. rowAt gives -1 on an empty table, hence the clamp to
    // 0.
    const int oben = std::max(0, Raster->rowAt(0));
    const int sichtbar =
        Raster->viewport()->height() / std::max(1, Raster->verticalHeader()->defaultSectionSize());
    const int rand = mitMessung ? Raster->horizontalHeader()->resizeContentsPrecision() : 0;
    Modell->belegnummernLesen(oben - rand, oben + sichtbar + rand);
}

// Only stores the values; they take effect at the next OffenePostenVorschlagen.
void TfrmZahlungsverkehrNeu::ZahlbankFilterSetzen(int id, bool nur) {
    zahlbankId = id;
    nurZugeordnete = nur;
}

void TfrmZahlungsverkehrNeu::EintraegeAnwenden(std::vector<tZVListeEintrag> eintraege) {
    // Rows are matched by position, so a vector of another length is ignored and the entries must
    // keep the list's order.
    if (eintraege.size() != ZVListeIntern.size())
        return;
    ZVListeIntern = std::move(eintraege);
    Modell->allesGeaendert();
    SummenBilden();
}

// The model sends the row index, which must lie within ZVListeIntern.
void TfrmZahlungsverkehrNeu::hakenSetzen(int z, bool haken) {
    ZVListeIntern[size_t(z)].Haken = haken;
    Modell->zeileGeaendert(z);
    SummenBilden();
}

// A discount rate accepts a comma or a dot ("2,5" becomes 2.5). Amounts go through euroAusText.
// The row is redrawn even on an error, so the cell shows the value the entry kept.
void TfrmZahlungsverkehrNeu::eingabePruefen(int z, int spalte, const QString& eingabe) {
    tZVListeEintrag& e = ZVListeIntern[size_t(z)];
    QString fehler;
    const QString text = eingabe.trimmed();
    if (spalte == SkontoProzent) {
        bool ok = false;
        const double wert = QString(text).replace(u',', u'.').toDouble(&ok);
        fehler = ok ? SkontoProzentEingeben(e, wert) : QStringLiteral("Ungültiger Skontosatz!");
    } else {
        const auto wert = euroAusText(text);
        if (spalte == Skonto)
            fehler = wert ? SkontoEingeben(e, *wert) : QStringLiteral("Ungültiger Skontobetrag!");
        else
            fehler = wert ? ZahlbetragEingeben(e, *wert, kunde())
                          : QStringLiteral("Ungültiger Zahlbetrag!");
    }
    Modell->zeileGeaendert(z);
    if (!fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        // The editor opens again on the cell with the value as it was.
        QTimer::singleShot(0, Raster, [this, z, spalte] {
            if (z < Modell->rowCount())
                Raster->edit(Modell->index(z, spalte));
        });
        return;
    }
    SummenBilden();
}

// In the settlement the labels show the given payment and the rest left from it. Otherwise the
// label text depends on the mode, and the amount is the payment sum in the payment run and the
// total elsewhere.
void TfrmZahlungsverkehrNeu::SummenBilden() {
    summen = ::SummenBilden(ZVListeIntern, !bearbeitbar(), merkRestzahlbetrag);
    Modell->summenGeaendert();
    laMarkiert->setText(QStringLiteral("markierte OP: %1").arg(summen.Markiert));
    laAnzahl->setText(QStringLiteral("Gesamtanzahl OP: %1").arg(summen.Anzahl));
    if (merk.OPAusgleich) {
        laZahlbetragText->setText(kunde() ? QStringLiteral("Überweisungsbetrag:")
                                          : QStringLiteral("Abbuchungsbetrag:"));
        laZahlbetrag->setText(BetragText(merkRestzahlbetrag));
        laRestText->setText(QStringLiteral("Restbetrag:"));
        laRest->setText(BetragText(summen.Restzahlbetrag));
    } else {
        laZahlbetragText->setText(
            modus == ZVModus::Kundenlastschriften    ? QStringLiteral("Einzugsbetrag:")
            : modus == ZVModus::Kundenrueckzahlungen ? QStringLiteral("Überweisungsbetrag:")
                                                     : QStringLiteral("Zahlbetrag:"));
        laZahlbetrag->setText(BetragText(merk.ZV ? summen.Zahlbetrag : summen.Gesamt));
    }
    infoZeigen();
    Q_EMIT SummenGeaendert();
}

// The panel appears only in the editable modes, and only for a current row that is checked.
void TfrmZahlungsverkehrNeu::infoZeigen() {
    const int z = aktuelleZeile();
    const bool zeigen = bearbeitbar() && z >= 0 && ZVListeIntern[size_t(z)].Haken;
    Info->setVisible(zeigen);
    if (!zeigen)
        return;
    const tZVListeEintrag& e = ZVListeIntern[size_t(z)];
    laInfo->setText(e.Bezeichnung + QStringLiteral(" (RN: ") + e.Rechnungsnummer + u')');
    // Without anything to pay there is no discount to enter.
    btnSkontoeingabe->setEnabled(!e.zuzahlen.istNull());
    // Only a settlement has a rest the discount could take.
    btnRestbetragIstSkonto->setEnabled(merk.OPAusgleich &&
                                       RestAlsSkontoMoeglich(e, summen.Restzahlbetrag, kunde()));
}

// Making the cell current first lets the editor and later keyboard moves start on that cell.
void TfrmZahlungsverkehrNeu::zelleBearbeiten(int spalte) {
    const int z = aktuelleZeile();
    if (z < 0)
        return;
    const QModelIndex zelle = Modell->index(z, spalte);
    Raster->setCurrentIndex(zelle);
    Raster->edit(zelle);
}

// Gives -1 when no row is current or when the index lies past the list, for example after a reload
// with fewer rows.
int TfrmZahlungsverkehrNeu::aktuelleZeile() const {
    const int z = Raster->currentIndex().row();
    return z >= 0 && z < int(ZVListeIntern.size()) ? z : -1;
}

// Rows of the detail list and EinzelOPIDListe run in parallel: row i belongs to ID i. A deleted
// posting is struck through, greyed, and flagged in Qt::UserRole. The discount date stays empty
// when the rate is 0.
void TfrmZahlungsverkehrNeu::einzelpostenEintragen() {
    Einzelposten->setRowCount(0);
    EinzelOPIDListe.clear();
    const int z = aktuelleZeile();
    if (z < 0) {
        Einzelposten->resizeColumnsToContents();
        return;
    }
    const tZVListeEintrag& e = ZVListeIntern[size_t(z)];
    const auto zeilen = EinzelPostenLaden(dm.ADOConnection_Daten, e.Konto, e.Rechnungsnummer);
    Einzelposten->setRowCount(int(zeilen.size()));
    for (int i = 0; i < int(zeilen.size()); ++i) {
        const tOPEinzelposten& p = zeilen[size_t(i)];
        EinzelOPIDListe.push_back(p.ID);
        const QStringList texte{p.Rechnungsnummer,
                                p.Belegnummer,
                                DatumText(p.Belegdatum),
                                DatumText(p.Faellig),
                                BetragText(p.RechBetrag),
                                BetragText(p.ZahlBetrag),
                                p.SkontoSatz == 0 ? QString() : DatumText(p.Skontodatum),
                                Prozenttext(p.SkontoSatz),
                                BetragText(p.Skonto),
                                p.Bemerkung};
        for (int s = 0; s < texte.size(); ++s) {
            QTableWidgetItem* item = Listenzelle(texte[s], s >= 4 && s <= 8);
            if (p.Geloescht) {
                QFont f = item->font();
                f.setStrikeOut(true);
                item->setFont(f);
                item->setForeground(Qt::gray);
            }
            item->setData(Qt::UserRole, p.Geloescht);
            Einzelposten->setItem(i, s, item);
        }
    }
    Einzelposten->resizeColumnsToContents();
}

// Index 0 shows all accounts (merkKonto 0). Otherwise the account is read from the field; an
// unknown account only brings a hint, and the list stays as it was.
void TfrmZahlungsverkehrNeu::anzeigenKlick() {
    if (cbKonten->currentIndex() == 0) {
        merkKonto = 0;
        edRechnungsnummer->setVisible(false);
        OffenePostenVorschlagen();
        return;
    }
    const std::optional<qint64> konto = OPKontoDerEingabe(dm, edKonto->text(), kunde());
    if (!konto) {
        Benutzer().information(QStringLiteral("Wählen Sie bitte ein Personenkonto aus!"));
        return;
    }
    merkKonto = *konto;
    edRechnungsnummer->setVisible(true);
    OffenePostenVorschlagen();
}

// Reloads only when the account dialog reports a change.
void TfrmZahlungsverkehrNeu::kontoBearbeiten() {
    const int z = aktuelleZeile();
    if (z < 0)
        return;
    const qint64 konto = ZVListeIntern[size_t(z)].Konto;
    if (TformKonto(dm, this).KontoBearbeiten(KontoArtErmitteln(konto), konto))
        OffenePostenVorschlagen();
}

// Writes the current list, with the user's checks and amounts, under the user's ID, and the report
// then reads it from there. A payment run titles its report as a collection list for customer
// direct debits and as a proposal list otherwise; other modes use the heading.
void TfrmZahlungsverkehrNeu::druckansicht() {
    const qint64 benutzer = Sitzung().BenutzerID;
    ZVVorschlagslisteSchreiben(dm.ADOConnection_Daten, benutzer, ZVListeIntern, bearbeitbar());
    const QString titel = merk.ZV ? (kunde() && merk.BEJa ? QStringLiteral("ZV-Einzugsliste")
                                                          : QStringLiteral("ZV-Vorschlagsliste"))
                                  : laUeberschrift->text();
    const tBerichtsrahmen rahmen = BerichtsrahmenDerSitzung(
        titel, {chkGeloeschte->isChecked() ? QStringLiteral("gelöschte OPs sind durchgestrichen")
                                           : QString()});
    // A single account prints its items row by row.
    TformBerichtsvorschau fenster(
        merkKonto != 0 ? OPListeEinzelnDrucken(dm.ADOConnection_Daten, benutzer, rahmen)
                       : OPListeDrucken(dm.ADOConnection_Daten, benutzer, rahmen),
        this);
    fenster.exec();
}

// Every change made from this page reloads the list first, then tells listeners.
void TfrmZahlungsverkehrNeu::nachAenderung() {
    OffenePostenVorschlagen();
    Q_EMIT OffenePostenGeaendert();
}

// The plain entry works without a current row and then uses merkKonto, which is 0 when all
// accounts are listed.
void TfrmZahlungsverkehrNeu::opAnlegen(bool mitKonto, bool mitRechnung) {
    const int z = aktuelleZeile();
    if ((mitKonto || mitRechnung) && z < 0)
        return;
    const tZVListeEintrag* e = z >= 0 ? &ZVListeIntern[size_t(z)] : nullptr;
    const qint64 konto = mitKonto ? e->Konto : merkKonto;
    TformOP dialog(dm, this);
    if (dialog.Execute(merk.KontoArt, OPArt::Rechnung, 0, kunde(), Betrag(),
                       mitRechnung ? e->Rechnungsnummer : QString(), konto))
        nachAenderung();
}

// The payment is offered as the absolute amount to pay, so -150,00 becomes 150,00. The row's
// original discount rate and its direct-debit flag go with it.
void TfrmZahlungsverkehrNeu::opAusgleichen() {
    const int z = aktuelleZeile();
    if (z < 0)
        return;
    const tZVListeEintrag& e = ZVListeIntern[size_t(z)];
    TformOP dialog(dm, this);
    if (dialog.Execute(merk.KontoArt, OPArt::Bezahlung, e.origSkontoProzent, e.Bankeinzug,
                       Betrag::ausCent(qAbs(e.zuzahlen.cent())), e.Rechnungsnummer, e.Konto))
        nachAenderung();
}

// Rows already marked deleted are skipped, and nothing selected leaves silently. Then come, in
// order, the read-only check, the question, and the password once per opening.
void TfrmZahlungsverkehrNeu::PostenLoeschen() {
    std::vector<tOPSchluessel> posten;
    for (const QModelIndex& i : Raster->selectionModel()->selectedRows()) {
        const tZVListeEintrag& e = ZVListeIntern[size_t(i.row())];
        // An item deleted before keeps who deleted it and when.
        if (!(e.MinGeloescht && e.MaxGeloescht))
            posten.push_back({e.Konto, e.Rechnungsnummer});
    }
    if (posten.empty())
        return;
    if (Sitzung().NurLesen) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return;
    }
    if (Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Wollen Sie wirklich alle ausgewählten Posten löschen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    if (!passwortChecked) {
        if (!TformPasswort(this).Pruefen(WartungsPasswort(Heute())))
            return;
        passwortChecked = true;
    }
    OPPostenMehrfachLoeschen(dm.ADOConnection_Daten, posten);
    nachAenderung();
}

// Deleted postings, flagged in column 0, cannot be opened for editing.
void TfrmZahlungsverkehrNeu::einzelpostenBearbeiten() {
    const int z = Einzelposten->currentRow();
    if (z < 0 || z >= int(EinzelOPIDListe.size()) ||
        Einzelposten->item(z, 0)->data(Qt::UserRole).toBool())
        return;
    TformOP dialog(dm, this);
    if (dialog.OPBearbeiten(EinzelOPIDListe[size_t(z)], -1, Sitzung().NurLesen))
        nachAenderung();
}

// Reloads only when OPZeileLoeschen reports success.
void TfrmZahlungsverkehrNeu::einzelpostenLoeschen() {
    const int z = Einzelposten->currentRow();
    if (z < 0 || z >= int(EinzelOPIDListe.size()))
        return;
    if (OPZeileLoeschen(dm.ADOConnection_Daten, EinzelOPIDListe[size_t(z)]))
        nachAenderung();
}
