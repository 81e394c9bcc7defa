/*
 * Lets the user pick one account from up to five tabbed lists, all built once in the constructor
 * and reused by every run. Execute rebuilds the visible tabs from a bit mask and runs the dialog
 * modally. A choice made in a list (through its kontoGewaehlt signal) and the Übernehmen button
 * both end in uebernehmen. That method turns away non-positive numbers and otherwise stores the
 * number in gewaehlt and accepts, and Execute then copies it to the caller. The Bereichsart
 * helpers turn an area type into a tab mask, and KontoWaehlen wraps a temporary dialog so the
 * result comes back as an optional.
 */
#include "TformKontoauswahl.h"

#include "Benutzeraktion.h"
#include "Buchungsbereiche.h"
#include "Kontenbereiche.h"
#include "Rueckfragen.h"
#include "TfrmPersonenkonten.h"
#include "TfrmSachkonten.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TformKontoauswahl::TformKontoauswahl(TDataModule1& dm, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kontoauswahl"));
    resize(900, 600);
    tabs = new QTabWidget(this);
    frmSachkonten = new TfrmSachkonten(dm, tabs);
    frmLieferanten = new TfrmLieferanten(dm, true, false, tabs);
    frmKunden = new TfrmKunden(dm, tabs);
    // The two TfrmLieferanten pages differ only in the two boolean arguments, (true, false) here
    // against (false, true) above.
    frmLieferantenKosten = new TfrmLieferanten(dm, false, true, tabs);
    frmKostenkonten = new TfrmSachkonten(dm, tabs);
    frmKostenkonten->SachkontenEintragen(Kontenbereich::Kostenkonten, QString());
    for (TfrmSachkonten* s : {frmSachkonten, frmKostenkonten}) {
        s->AuswahlModus(true);
        Verbinden(s, &TfrmSachkonten::kontoGewaehlt, this, [this](qint64 k) { uebernehmen(k); });
    }
    // The element type is spelled out because the three pointers are of different widget classes;
    // a bare braced list could not deduce one type, while this list converts each pointer to
    // TfrmPersonenkonten*.
    for (TfrmPersonenkonten* p : std::initializer_list<TfrmPersonenkonten*>{
             frmLieferanten, frmKunden, frmLieferantenKosten}) {
        p->AuswahlModus(true);
        Verbinden(p, &TfrmPersonenkonten::kontoGewaehlt, this,
                  [this](qint64 k) { uebernehmen(k); });
    }
    btnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnUebernehmen);
    knoepfe->addWidget(btnAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(tabs);
    haupt->addLayout(knoepfe);
    // The button reads the selection of whichever tab is current; an unrecognised page yields 0,
    // which uebernehmen rejects.
    Verbinden(btnUebernehmen, &QPushButton::clicked, this,
              [this] { uebernehmen(kontoDesBlatts()); });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformKontoauswahl::Execute(qint64& konto, unsigned flags) {
    // QTabWidget::clear removes the pages without deleting them, so the same page widgets can be
    // added again on the next run.
    tabs->clear();
    // The order of this table sets the tab order. For example, flags = Kunden | Lieferanten still
    // gives the tabs Lieferanten, then Kunden.
    const std::pair<unsigned, std::pair<QWidget*, const char16_t*>> blaetter[] = {
        {Kontoauswahl::Sachkonten, {frmSachkonten, u"Sachkonten"}},
        {Kontoauswahl::Lieferanten, {frmLieferanten, u"Lieferanten"}},
        {Kontoauswahl::Kunden, {frmKunden, u"Kunden"}},
        {Kontoauswahl::LieferantenKosten, {frmLieferantenKosten, u"Lieferanten (Kosten)"}},
        {Kontoauswahl::Kostenkonten, {frmKostenkonten, u"Kostenkonten"}}};
    for (const auto& [flag, blatt] : blaetter) {
        blatt.first->setVisible(false);
        if (flags & flag)
            tabs->addTab(blatt.first, QString::fromUtf16(blatt.second));
    }
    // These are reset before any early return, so a cancelled run or a run with no tabs reports 0
    // through konto.
    gewaehlt = 0;
    konto = 0;
    // When no flag matches, for example a mask of 0 from an unhandled area type, the method
    // returns false without showing the dialog.
    if (tabs->count() == 0)
        return false;
    if (exec() != QDialog::Accepted)
        return false;
    konto = gewaehlt;
    return true;
}

namespace {
// For example, Kosten gives only the Sachkonten tab for the account itself, but only
// LieferantenKosten when it is the counter-account.
unsigned blaetterDerArt(int bereichsart, bool gegenkonto) {
    switch (bereichsart) {
    case Bereichsart::Kasse:
    case Bereichsart::Bank:
        return Kontoauswahl::Sachkonten | Kontoauswahl::Lieferanten | Kontoauswahl::Kunden |
               Kontoauswahl::LieferantenKosten;
    case Bereichsart::Wareneingang:
        return Kontoauswahl::Lieferanten;
    case Bereichsart::Rechnungsausgang:
        return Kontoauswahl::Kunden;
    case Bereichsart::Kosten:
        return gegenkonto ? Kontoauswahl::LieferantenKosten : Kontoauswahl::Sachkonten;
    default:
        return 0;
    }
}
} // namespace

bool TformKontoauswahl::KontoAuswahlBereichsart(qint64& konto, int bereichsart) {
    return Execute(konto, blaetterDerArt(bereichsart, false));
}

bool TformKontoauswahl::GegenKontoAuswahlBereichsart(qint64& konto, int bereichsart) {
    return Execute(konto, blaetterDerArt(bereichsart, true));
}

std::optional<qint64> TformKontoauswahl::KontoWaehlen(TDataModule1& dm, unsigned tabs,
                                                      QWidget* parent) {
    TformKontoauswahl auswahl(dm, parent);
    qint64 konto = 0;
    if (!auswahl.Execute(konto, tabs))
        return std::nullopt;
    return konto;
}

qint64 TformKontoauswahl::kontoDesBlatts() const {
    QWidget* blatt = tabs->currentWidget();
    // Sachkonten pages are tried first; pages of neither list class give 0.
    if (auto* s = qobject_cast<TfrmSachkonten*>(blatt))
        return s->GewaehltesKonto();
    if (auto* p = qobject_cast<TfrmPersonenkonten*>(blatt))
        return p->GewaehltesKonto();
    return 0;
}

void TformKontoauswahl::uebernehmen(qint64 konto) {
    // Both 0 (nothing selected) and negative numbers show the error and leave the dialog open for
    // another choice.
    if (konto <= 0) {
        Benutzer().fehler(QStringLiteral("Sie haben kein Konto ausgewählt!"));
        return;
    }
    gewaehlt = konto;
    accept();
}
