/*
 * Registers the reports area with the page register. It offers one service, the account-statistics
 * window for the booking list. It adds three pages under the Auswertungen group and the
 * cash-export action. Pages are created lazily through factories that parent the new widget to the
 * given window. The export entry runs a function instead and is shown only while
 * KassenexportErlaubt reports no objection.
 */
#include "Kassenexport.h"
#include "Kontostatistikfenster.h"
#include "Seitenregister.h"
#include "TformErfassungenExport.h"
#include "TformKontostatistik.h"
#include "TframeBereichsDruck.h"
#include "TfrmKontenstatistik.h"
#include "TfrmKontoblatt.h"

void BerichtSeitenRegistrieren(Seitenregister& r) {
    // The booking list opens the statistics of a booking's account through this.
    r.dienstAnbieten([](TDataModule1&, QWidget*) -> std::shared_ptr<void> {
        // The service is handed back as a type-erased shared_ptr<void>. It holds a pointer to the
        // static window function, so no dialog exists until the statistics are actually requested.
        return std::make_shared<KontostatistikAnbieter::Anmeldung>(
            &TformKontostatistik::KontostatistikFenster);
    });
    r.eintragen({.Aktion = QStringLiteral("acAuswErfassungsbereiche"),
                 .Beschriftung = QStringLiteral("Erfassungsbereiche"),
                 .Hilfekapitel = QStringLiteral("bereichsdruck"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 10,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     // Each page factory gives the new widget the caller's parent, which owns it
                     // in Qt's parent-child sense.
                     return new TframeBereichsDruck(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acAuswKontoblatt"),
                 .Beschriftung = QStringLiteral("Kontoblatt"),
                 .Hilfekapitel = QStringLiteral("kontoblatt"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 40,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmKontoblatt(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acAuswKontenstatistik"),
                 .Beschriftung = QStringLiteral("Kontenstatistik"),
                 .Hilfekapitel = QStringLiteral("kontenstatistik"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 50,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmKontenstatistik(dm, eltern);
                 }});
    // This entry has an Ausfuehren action instead of a Seite, so choosing it runs the export
    // dialog rather than opening a page, and it appears on the Sonstiges tab.
    r.eintragen({.Aktion = QStringLiteral("acKasseExportieren"),
                 .Beschriftung = QStringLiteral("Kasse exportieren"),
                 .Hilfekapitel = QStringLiteral("kassenexport"),
                 .Karte = Registerkarte::Sonstiges,
                 .Ausfuehren = [](TDataModule1& dm,
                                  QWidget* fenster) { KassenexportAusfuehren(dm, fenster); },
                 // Only administrators export the cash box for an audit.
                 .Sichtbar =
                     [](TDataModule1&) {
                         // KassenexportErlaubt returns an error text. An empty text means the
                         // export is allowed, and only then is the entry visible.
                         return KassenexportErlaubt().isEmpty();
                     }});
}
