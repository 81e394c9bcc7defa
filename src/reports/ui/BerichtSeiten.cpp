#include "Seitenregister.h"
#include "Sitzung.h"
#include "TformErfassungenExport.h"

void BerichtSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acKasseExportieren"),
                 .Beschriftung = QStringLiteral("Kasse exportieren"),
                 .Karte = Registerkarte::Sonstiges,
                 .Ausfuehren = [](TDataModule1& dm,
                                  QWidget* fenster) { KassenexportAusfuehren(dm, fenster); },
                 // Only administrators export the cash box for an audit.
                 .Sichtbar =
                     [](TDataModule1&) {
                         return Sitzung().UserStatus < 2;
                     }});
}
