#include "OffenePostenSeiten.h"

#include "Benutzerrechte.h"
#include "Seitenregister.h"
#include "TformOPAusgleich.h"
#include "TformSEPAUmstellung.h"
#include "TformZVVerbuchung.h"
#include "TfrmZVAusdrucke.h"
#include "TfrmZahllauf.h"
#include "TfrmZahlungsverkehrNeu.h"

void OffenePostenSeitenRegistrieren(Seitenregister& r) {
    // The booking engine settles cash and bank payments through this dialog.
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        return TformOPAusgleich::Anmelden(dm, fenster);
    });
    // The entry mask posts payment collectives through this dialog.
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        return TformZVVerbuchung::Anmelden(dm, fenster);
    });
    r.eintragen({.Aktion = QStringLiteral("acAuswOPListeLieferanten"),
                 .Beschriftung = QStringLiteral("OP- Liste (Lieferanten)"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Recht = Rechte::Zahlungsverkehr,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmZahlungsverkehrNeu(dm, ZVModus::OPListeLieferanten, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acAuswOPListeKunden"),
                 .Beschriftung = QStringLiteral("OP-Liste (Kunden)"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Recht = Rechte::Zahlungsverkehr,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmZahlungsverkehrNeu(dm, ZVModus::OPListeKunden, eltern);
                 }});
    for (const auto& [aktion, beschriftung, laufart] :
         {std::tuple{"acZahlLieferantenueberweisung", "Lieferantenüberweisung",
                     ZVModus::Lieferantenueberweisungen},
          std::tuple{"acZahlKundenlastschrift", "Kundenlastschrift", ZVModus::Kundenlastschriften},
          std::tuple{"acZahlKundenrueckzahlung", "Kundenrückzahlungen",
                     ZVModus::Kundenrueckzahlungen}})
        r.eintragen({.Aktion = QString::fromUtf8(aktion),
                     .Beschriftung = QString::fromUtf8(beschriftung),
                     .Gruppen = {Navigationsgruppe::Zahlungsverkehr},
                     .Recht = Rechte::Zahlungsverkehr,
                     .Seite = [laufart](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                         return new TfrmZahllauf(dm, laufart, eltern);
                     }});
    r.eintragen({.Aktion = QStringLiteral("acZahlZVUebersicht"),
                 .Beschriftung = QStringLiteral("ZV-Übersicht"),
                 .Gruppen = {Navigationsgruppe::Auswertungen, Navigationsgruppe::Zahlungsverkehr},
                 .Recht = Rechte::Zahlungsverkehr,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmZVAusdrucke(dm, true, eltern);
                 }});
    SEPAUmstellungRegistrieren(r);
}
