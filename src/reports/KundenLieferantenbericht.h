#pragma once

#include "Bericht.h"
#include "Konten.h"
#include "Stammdatenlisten.h"

class TDataModule1;

// What the customer and supplier lists print of each account; the values are the positions
// of the display box on the list pages.
namespace AnzeigeArt {
inline constexpr int AdresseUndZVDaten = 0;
inline constexpr int NurAdresse = 1;
inline constexpr int NurZVDaten = 2;
} // namespace AnzeigeArt

// "Adresse u. ZV-Daten", "nur Adresse", "nur ZV-Daten".
const QStringList& AnzeigeArtNamen();

struct tKundenLieferantenAuswahl {
    // Kunde, Lieferant, LieferantKosten or AlleLieferanten: the range the list shows.
    int KontoArt = KontoArt::Kunde;
    tPersonenkontenFilter Filter;
    int Anzeige = AnzeigeArt::AdresseUndZVDaten;
};

// The list page's accounts as printed: per account a head with name and number, then its
// address block and its payment-data block side by side (or the one chosen), each kept on one
// page; the selection in the title lines and the number of accounts at the end.
tBericht KundenLieferantenDrucken(TDataModule1& dm, const tKundenLieferantenAuswahl& auswahl);
