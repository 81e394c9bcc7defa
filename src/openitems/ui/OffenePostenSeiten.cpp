/*
 * Registers the open-item pages and dialogs with the page register: the option page, two dialog
 * services, the customer and supplier open-item lists, three payment-run pages, the payment
 * overview and the SEPA switch. Every page entry is tied to the start page through
 * opAenderungenMelden, so the page's OffenePostenGeaendert signal lets the window count again. The
 * supplier-transfer and customer-debit pages also get a start-page button built by startknopf from
 * the due items of their account range, and are shown only while zahlungsverkehrAktiv holds.
 */
#include "OffenePostenSeiten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Konten.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Seitenregister.h"
#include "TformOPAusgleich.h"
#include "TformSEPAUmstellung.h"
#include "TformZVVerbuchung.h"
#include "TframeOptionenOffenePosten.h"
#include "TfrmZVAusdrucke.h"
#include "TfrmZahllauf.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QGuiApplication>

namespace {

// The payment functions are offered to users with the payment right while open items are kept
// or some are still open.
bool zahlungsverkehrAktiv(TDataModule1& dm) {
    // The right is read over the area connection and the items over the data connection. The
    // result is both the condition of the payment group and the visibility of the two run pages
    // with buttons.
    return ZahlungsverkehrAktiv(dm.ADOConnection_Daten,
                                HatRecht(dm.ADOConnection_Bereich, Rechte::Zahlungsverkehr));
}

// The start-page button of a payment run: the open items of its kind and how many are due.
struct tLaufknopf {
    // Picks which items FaelligeOPsZaehlen counts: true for customer direct debits, false for
    // supplier transfers.
    bool Bankeinzug;
    int KontoArt;
    const char* Hinweis;
    const char* Aktionstext;
    const char* Knopftext;
};

constexpr tLaufknopf lieferantenKnopf{false, KontoArt::AlleLieferanten,
                                      "Startet die Lieferantenüberweisung",
                                      "Lieferantenüberweisungen", "Lieferantenüberweisung"};
constexpr tLaufknopf kundenKnopf{true, KontoArt::Kunde, "Startet den Kundenbankeinzug",
                                 "Kundenlastschriften", "Kundenlastschriften"};

// Builds the button from the due count. With Anzahl 5 and Faellig 2 the text reads
// "Lieferantenüberweisung (2 fällig)" and is highlighted, and the tip ends in "5 offene
// Rechnung(en)" and "2 davon heute fällig". With Faellig 0 the text has no suffix and no
// highlight, but the action text still ends in " (0 fällig)".
tStartseitenKnopf startknopf(TDataModule1& dm, const tLaufknopf& l) {
    const tKontenGrenzen g = KontoArtGrenzen(l.KontoArt);
    const tFaelligeOPs f =
        FaelligeOPsZaehlen(dm.ADOConnection_Daten, l.Bankeinzug, g.KontoVon, g.KontoBis);
    const QString faellig = QStringLiteral(" (%1 fällig)").arg(f.Faellig);
    tStartseitenKnopf k;
    k.Text = QString::fromUtf8(l.Knopftext) + (f.Faellig > 0 ? faellig : QString());
    k.Hervorheben = f.Faellig > 0;
    k.Aktionstext = QString::fromUtf8(l.Aktionstext) + faellig;
    k.Hinweis = QString::fromUtf8(l.Hinweis) +
                QStringLiteral("\n---------------------------\n%1 offene Rechnung(en)\n%2 davon "
                               "heute fällig")
                    .arg(f.Anzahl)
                    .arg(f.Faellig);
    // With Shift held while the start page counts, the due items are listed.
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)) {
        QStringList zeilen;
        // The Shift key is read each time the button is built. Each line holds the account, a
        // space and the number, and the lines are joined by carriage returns.
        for (const auto& [konto, nummer] : f.FaelligePosten)
            zeilen << QString::number(konto) + u' ' + nummer;
        Benutzer().information(QStringLiteral("Fällige OPs:\r\r") + zeilen.join(u'\r'));
    }
    return k;
}

// A page that changes open items tells the window, whose start page counts them.
template <typename Seite>
void opAenderungenMelden(QWidget* seite, const std::function<void()>& aktualisieren) {
    // Connects through Verbinden with the page itself as context, so aktualisieren runs on every
    // OffenePostenGeaendert the page sends.
    Verbinden(Seitenklasse<Seite>(seite), &Seite::OffenePostenGeaendert, seite, aktualisieren);
}

} // namespace

void OffenePostenSeitenRegistrieren(Seitenregister& r) {
    r.optionsseiteEintragen(OptionsseiteOffenePosten());
    // The booking engine settles cash and bank payments through this dialog.
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        return TformOPAusgleich::Anmelden(dm, fenster);
    });
    // The entry mask posts payment collectives through this dialog.
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        return TformZVVerbuchung::Anmelden(dm, fenster);
    });
    // The two list entries differ only in action, label, rank and the list mode given to
    // TfrmZahlungsverkehrNeu.
    r.eintragen({.Aktion = QStringLiteral("acAuswOPListeLieferanten"),
                 .Beschriftung = QStringLiteral("OP-Liste (Lieferanten)"),
                 .Hilfekapitel = QStringLiteral("opliste"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 20,
                 .Recht = Rechte::Zahlungsverkehr,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmZahlungsverkehrNeu(dm, ZVModus::OPListeLieferanten, eltern);
                 },
                 .StartseiteBeobachten = opAenderungenMelden<TfrmZahlungsverkehrNeu>});
    r.eintragen({.Aktion = QStringLiteral("acAuswOPListeKunden"),
                 .Beschriftung = QStringLiteral("OP-Liste (Kunden)"),
                 .Hilfekapitel = QStringLiteral("opliste"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 30,
                 .Recht = Rechte::Zahlungsverkehr,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmZahlungsverkehrNeu(dm, ZVModus::OPListeKunden, eltern);
                 },
                 .StartseiteBeobachten = opAenderungenMelden<TfrmZahlungsverkehrNeu>});
    r.gruppeBedingen(Navigationsgruppe::Zahlungsverkehr, zahlungsverkehrAktiv);
    // The refund tuple casts its null pointer so that all three tuples have one type, which the
    // braced list needs for deduction. That entry thus gets neither a start button nor a
    // visibility condition.
    for (const auto& [aktion, beschriftung, rang, laufart, knopf] :
         {std::tuple{"acZahlLieferantenueberweisung", "Lieferantenüberweisung", 10,
                     ZVModus::Lieferantenueberweisungen, &lieferantenKnopf},
          std::tuple{"acZahlKundenlastschrift", "Kundenlastschrift", 20,
                     ZVModus::Kundenlastschriften, &kundenKnopf},
          std::tuple{"acZahlKundenrueckzahlung", "Kundenrückzahlungen", 30,
                     ZVModus::Kundenrueckzahlungen, static_cast<const tLaufknopf*>(nullptr)}}) {
        tSeitenEintrag e{.Aktion = QString::fromUtf8(aktion),
                         .Beschriftung = QString::fromUtf8(beschriftung),
                         .Hilfekapitel = QStringLiteral("zahllauf"),
                         .Gruppen = {Navigationsgruppe::Zahlungsverkehr},
                         .Rang = rang,
                         .Recht = Rechte::Zahlungsverkehr,
                         .Seite = [laufart](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                             return new TfrmZahllauf(dm, laufart, eltern);
                         },
                         .StartseiteBeobachten = opAenderungenMelden<TfrmZahllauf>};
        if (knopf) {
            e.Sichtbar = zahlungsverkehrAktiv;
            // The button constant is copied into the lambda by value.
            e.Startseitenknopf = [l = *knopf](TDataModule1& dm) {
                return startknopf(dm, l);
            };
        }
        r.eintragen(std::move(e));
    }
    // The overview is listed under both evaluations and payments.
    r.eintragen({.Aktion = QStringLiteral("acZahlZVUebersicht"),
                 .Beschriftung = QStringLiteral("ZV-Übersicht"),
                 .Hilfekapitel = QStringLiteral("zvuebersicht"),
                 .Gruppen = {Navigationsgruppe::Auswertungen, Navigationsgruppe::Zahlungsverkehr},
                 .Rang = 60,
                 .Recht = Rechte::Zahlungsverkehr,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmZVAusdrucke(dm, true, eltern);
                 },
                 .StartseiteBeobachten = opAenderungenMelden<TfrmZVAusdrucke>});
    SEPAUmstellungRegistrieren(r);
}
