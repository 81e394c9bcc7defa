#pragma once

#include "OPListe.h"

#include <QStringList>

class Datenbank;

// Rewrites the user's print buffer with the listed items (every row in the list mode, the
// checked ones in the payment modes), in one transaction. The amount to pay is kept in cents.
void ZVVorschlagslisteSchreiben(Datenbank& daten, qint64 benutzerId,
                                const std::vector<tZVListeEintrag>& liste, bool nurMarkierte);

// The buffer as the list report prints it: column titles and one text row per item.
struct tZVDruckliste {
    QStringList Spalten;
    std::vector<QStringList> Zeilen;
};
tZVDruckliste ZVVorschlagslisteLesen(Datenbank& daten, qint64 benutzerId);
