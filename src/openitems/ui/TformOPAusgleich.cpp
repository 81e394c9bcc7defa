/*
 * Lets the user settle a payment against the open items of one account. Oeffnen loads the
 * account's items into the embedded list, checks the invoice the booking text names, sizes and
 * places the dialog and runs it. ausgleichenKlick collects the checked items and asks for an
 * overpayment's invoice number. It then settles on a copy of the booking, which is written back
 * only on success. Anmelden wraps this in a callback.
 */
#include "TformOPAusgleich.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Hilfe.h"
#include "Konten.h"
#include "OPAusgleich.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformAuswahlRechNr.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace {

// Where the user left the dialog last, for callers that ask to reopen it there.
std::optional<QPoint>& letztePosition() {
    // One position for the whole process, shared by every instance and written after each run,
    // accepted or not.
    static std::optional<QPoint> position;
    return position;
}

} // namespace

TformOPAusgleich::TformOPAusgleich(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), Liste(new TfrmZahlungsverkehrNeu(dm, ZVModus::AusgleichLieferant, this)),
      btnAusgleichen(new QPushButton(QStringLiteral("Ausgleichen"), this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("opausgleich"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnAusgleichen);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Liste, 1);
    layout->addLayout(knoepfe);
    resize(1100, 550);
    Verbinden(btnAusgleichen, &QPushButton::clicked, this, &TformOPAusgleich::ausgleichenKlick);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformOPAusgleich::Oeffnen(tBuchung& b, qint64 k, bool positionMerken, const QDate& d,
                               Betrag betrag) {
    buchung = &b;
    konto = k;
    datum = d;
    // Without a stored account the title stays plain.
    const auto p = PersonenkontoLaden(dm.ADOConnection_Archiv, Sitzung().MNr, k);
    setWindowTitle(p ? QStringLiteral("OP-Ausgleich - ") + p->Bezeichnung
                     : QStringLiteral("OP-Ausgleich"));
    Liste->OffenePostenEintragen(AusgleichsModus(k), k, betrag);
    // The invoice the payment's text names to the cent comes checked.
    if (const auto genannt = b.BuchungsListe.empty()
                                 ? std::nullopt
                                 : GenannterPosten(Liste->Eintraege(),
                                                   b.BuchungsListe.front().Buchungstext, betrag)) {
        // The entries are copied, the named one is checked, and the whole set is applied back to
        // the list.
        std::vector<tZVListeEintrag> eintraege = Liste->Eintraege();
        eintraege[*genannt].Haken = true;
        Liste->EintraegeAnwenden(std::move(eintraege));
    }
    breiteAnpassen();
    // Without a remembered position the dialog is centred on the primary screen and set 100 pixels
    // lower. On a free area of 1920 by 1040, a 1100 by 550 dialog goes to 410, 345.
    if (positionMerken && letztePosition()) {
        move(*letztePosition());
    } else if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        const QRect r = schirm->availableGeometry();
        move(r.center().x() - width() / 2, r.center().y() - height() / 2 + 100);
    }
    const bool ok = exec() == QDialog::Accepted;
    letztePosition() = pos();
    return ok;
}

// As wide as the list's columns, up to "Summe" at the end, as far as the screen allows.
void TformOPAusgleich::breiteAnpassen() {
    const QTableView* raster = Liste->Raster;
    // The list's full column width, both frames and room for a vertical scroll bar.
    int noetig = raster->horizontalHeader()->length() + 2 * raster->frameWidth() +
                 style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, raster);
    // Adds the side margins of every layout from the list's parent up to this dialog.
    for (const QWidget* w = raster->parentWidget(); w; w = w->parentWidget()) {
        if (const QLayout* l = w->layout())
            noetig += l->contentsMargins().left() + l->contentsMargins().right();
        if (w == this)
            break;
    }
    int verfuegbar = noetig;
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        verfuegbar = schirm->availableGeometry().width();
    // Never narrows the dialog, and widens it at most to the screen: a need of 1300 on a 1280-wide
    // screen gives 1280.
    resize(std::max(width(), std::min(noetig, verfuegbar)), height());
}

void TformOPAusgleich::ausgleichenKlick() {
    tOPAusgleich a;
    a.Konto = konto;
    a.Datum = datum;
    a.Betrag = Liste->Zahlungsbetrag();
    QStringList nummern;
    for (const tZVListeEintrag& e : Liste->Eintraege())
        if (e.Haken) {
            a.Posten.push_back(e);
            nummern << e.Rechnungsnummer;
        }
    if (IstUeberzahlung(a)) {
        TformAuswahlRechNr auswahl(this);
        const auto nummer = auswahl.Auswahl(nummern);
        if (!nummer)
            return;
        a.UeberzahlungRechNr = *nummer;
    }
    // Settling works on a copy, so a failed settlement leaves the caller's booking unchanged.
    tBuchung kopie = *buchung;
    const std::optional<QString> fehler = AusgleichenOderAkonto(dm, a, kopie);
    // With no result the click ends and the dialog stays open. An empty message means success; a
    // non-empty one is shown.
    if (!fehler)
        return;
    if (!fehler->isEmpty()) {
        Benutzer().fehler(*fehler);
        return;
    }
    *buchung = std::move(kopie);
    accept();
}

std::unique_ptr<OPAusgleichAbfrage::Anmeldung> TformOPAusgleich::Anmelden(TDataModule1& dm,
                                                                          QWidget* parent) {
    // The QPointer turns null once the window is destroyed, so a later dialog then opens without a
    // parent. dm is captured by reference and must outlive the callback.
    QPointer<QWidget> fenster(parent);
    return std::make_unique<OPAusgleichAbfrage::Anmeldung>(
        [&dm, fenster](tBuchung& b, qint64 konto, const QDate& datum, Betrag betrag) {
            TformOPAusgleich dialog(dm, fenster);
            return dialog.Oeffnen(b, konto, true, datum, betrag);
        });
}
