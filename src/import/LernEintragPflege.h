#pragma once

#include "LernEintraege.h"

// The learning entries as their dialog lists and changes them.

struct tLernEintragEintrag {
    tLernRegel Regel;
    // "filialübergreifend": every business of the archive sees it.
    bool Oeffentlich = false;
};

// The entries the business sees (its own and the public ones), ordered by search text and
// amount.
std::vector<tLernEintragEintrag> LernEintraegeAuflisten(Datenbank& archiv, const QString& mnr);

void LernEintragLoeschen(Datenbank& archiv, qint64 id);
