#include "Seitenregister.h"
#include "Sitzung.h"
#include "TformErfassungenExport.h"
#include "TfrmKontenstatistik.h"

void BerichtSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acAuswKontenstatistik"),
                 .Beschriftung = QStringLiteral("Kontenstatistik"),
                 .Hilfekapitel = QStringLiteral("kontenstatistik"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 50,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmKontenstatistik(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acKasseExportieren"),
                 .Beschriftung = QStringLiteral("Kasse exportieren"),
                 .Hilfekapitel = QStringLiteral("kassenexport"),
                 .Karte = Registerkarte::Sonstiges,
                 .Ausfuehren = [](TDataModule1& dm,
                                  QWidget* fenster) { KassenexportAusfuehren(dm, fenster); },
                 // Only administrators export the cash box for an audit.
                 .Sichtbar =
                     [](TDataModule1&) {
                         return Sitzung().UserStatus < 2;
                     }});
}
