/*
 * Registers the master-data pages and one service in a Seitenregister. Each entry gives an action
 * name, a caption, a help chapter, the Stammdaten navigation group, a Rang, and a lambda that
 * builds the page widget with eltern as its Qt parent. Some entries also add a right, a close
 * check or a hook that refreshes the start page. The service lambda runs SammelkontoKundenAnlegen
 * and keeps no object. Two pages come from a helper called last, yet their Rang values 80 and 100
 * interleave with the others (10 to 90), so call order and Rang differ.
 */
#include "StammdatenSeiten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Konten.h"
#include "Rueckfragen.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TfrmFirmendaten.h"
#include "TfrmGeldkonten.h"
#include "TfrmKMBDaten.h"
#include "TfrmKooperationen.h"
#include "TfrmPersonenkonten.h"
#include "TfrmSachkonten.h"
#include "TfrmTextschluessel.h"

namespace {

// Adds the text key page and the central settlement page; the latter's widget class is
// TfrmKooperationen.
void textschluesselSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acTextschluessel"),
                 .Beschriftung = QStringLiteral("Textschlüssel"),
                 .Hilfekapitel = QStringLiteral("textschluessel"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 80,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmTextschluessel(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acZentralregulierung"),
                 .Beschriftung = QStringLiteral("Zentralregulierung"),
                 .Hilfekapitel = QStringLiteral("zentralregulierung"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 100,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmKooperationen(dm, eltern);
                 }});
}

} // namespace

void StammdatenSeitenRegistrieren(Seitenregister& r) {
    // Every business has the collective customer account once its window opens.
    r.dienstAnbieten([](TDataModule1& dm, QWidget*) -> std::shared_ptr<void> {
        try {
            SammelkontoKundenAnlegen(dm.ADOConnection_Archiv, Sitzung().MNr);
        } catch (const DatenbankFehler& e) {
            Benutzer().fehlerMitDetails(e.text(), e.details());
        }
        return nullptr;
    });
    // Firmendaten is the only entry here that carries a Recht.
    r.eintragen({.Aktion = QStringLiteral("acFirmendaten"),
                 .Beschriftung = QStringLiteral("Firmendaten"),
                 .Hilfekapitel = QStringLiteral("firmendaten"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 10,
                 .Recht = Rechte::Firmendaten,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmFirmendaten(dm, eltern);
                 },
                 .SchliessenErlaubt =
                     [](QWidget* seite) {
                         // Closing is allowed only when AenderungenKlaeren returns true.
                         // Seitenklasse gives the generic page back as a TfrmFirmendaten.
                         return Seitenklasse<TfrmFirmendaten>(seite)->AenderungenKlaeren();
                     }});
    r.eintragen(
        {.Aktion = QStringLiteral("acKelmbranddaten"),
         .Beschriftung = QStringLiteral("Kelmbranddaten"),
         .Hilfekapitel = QStringLiteral("kelmbranddaten"),
         .Gruppen = {Navigationsgruppe::Stammdaten},
         .Rang = 20,
         .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
             return new TfrmKMBDaten(dm, eltern);
         },
         .SchliessenErlaubt =
             [](QWidget* seite) { return Seitenklasse<TfrmKMBDaten>(seite)->AenderungenKlaeren(); },
         .StartseiteBeobachten =
             [](QWidget* seite, const std::function<void()>& aktualisieren) {
                 // Ties the start page's refresh callback to the page's Gespeichert signal, with
                 // seite as the context object, so every save refreshes the start page.
                 Verbinden(Seitenklasse<TfrmKMBDaten>(seite), &TfrmKMBDaten::Gespeichert, seite,
                           aktualisieren);
             }});
    r.eintragen({.Aktion = QStringLiteral("acErfassungsbereiche"),
                 .Beschriftung = QStringLiteral("Erfassungsbereiche"),
                 .Hilfekapitel = QStringLiteral("erfassungsbereiche"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 40,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     // The Erfassungsbereiche page is built by TfrmGeldkonten.
                     return new TfrmGeldkonten(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acLieferanten"),
                 .Beschriftung = QStringLiteral("Lieferanten"),
                 .Hilfekapitel = QStringLiteral("personenkonten"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 50,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     // Both supplier pages use TfrmLieferanten with its two flags swapped: (true,
                     // false) here and (false, true) for the cost variant. All three
                     // person-account pages share the personenkonten help chapter.
                     return new TfrmLieferanten(dm, true, false, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acLieferantenKosten"),
                 .Beschriftung = QStringLiteral("Lieferanten (Kosten)"),
                 .Hilfekapitel = QStringLiteral("personenkonten"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 60,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmLieferanten(dm, false, true, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acKunden"),
                 .Beschriftung = QStringLiteral("Kunden"),
                 .Hilfekapitel = QStringLiteral("personenkonten"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 70,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmKunden(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acSachkonten"),
                 .Beschriftung = QStringLiteral("Sachkonten"),
                 .Hilfekapitel = QStringLiteral("sachkonten"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 90,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmSachkonten(dm, eltern);
                 }});
    // Adds Textschlüssel (Rang 80) and Zentralregulierung (Rang 100).
    textschluesselSeitenRegistrieren(r);
}
