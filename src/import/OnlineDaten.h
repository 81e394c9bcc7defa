#pragma once

#include "Archiv.h"
#include "Netz.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

// The packages the firm leaves for the business on its server: fetched, unpacked into the
// business's import folder and only then deleted on the server.

// The business's folder on the server below the configured one: "<abrufordner>/<MNr>/import".
QString OnlineAbrufordner(const QString& abrufordner, const QString& mnr);

// Whether a name from the server's listing may become a local file name: a plain last part
// without separators, drive, control characters or a leading point.
bool OnlineNameZulaessig(const QString& name);

struct tAbrufErgebnis {
    // False when the server could not be reached; nothing was fetched then.
    bool Verbunden = false;
    // Every name the folder listed, packages or not.
    int Gelistet = 0;
    int Abgeholt = 0;
    int Fehlgeschlagen = 0;
    // Why a package could not be fetched or unpacked, or the server did not take it away; and
    // the reason when the server or its folder could not be reached.
    QStringList Meldungen;
};

// Fetches every package ("*.import", any case) of the folder: downloaded through a fresh
// temporary file of the size the server reports, unpacked with the archive layer's checks into
// a fresh folder beside the import folder, its files then moved into the import folder, and
// deleted on the server only after all that succeeded. A package that fails stays on the server
// for the next fetch and leaves nothing in the import folder.
tAbrufErgebnis OnlineDatenHolen(const tFtpZugang& zugang, const QString& ordner,
                                const QString& importverzeichnis,
                                const tEntpackGrenzen& grenzen = {});

// The text for the user after a fetch; empty when everything came.
QString OnlineAbrufText(const tAbrufErgebnis& e);

// The files of the import folder to choose from: every file not beginning with "." whose
// extension is not "import", by name.
struct tImportdatei {
    QString Name;
    QDateTime Datum;
    qint64 Groesse = 0;
    QString Pfad;
};
std::vector<tImportdatei> ImportdateienLaden(const QString& importverzeichnis);
