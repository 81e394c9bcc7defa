#pragma once

#include "DatevDatentraeger.h"
#include "DatevStaging.h"
#include "ImportLeser.h"

class TDataModule1;

// The two DATEV interfaces as the import dialog and the batch command run them: the test run
// reads the file and stages its bookings by area and month, the import run moves the chosen
// groups into the pool.

bool IstDatevFormat(const tImportFormat& format);
DatevTabelle DatevTabelleFuer(const tImportFormat& format);

struct tDatevTestlauf {
    // Why the whole file was refused; then nothing was staged.
    QString Abgelehnt;
    tDatevStaging Staging;
    std::vector<tDatevGruppe> Gruppen;
    // The data carrier's control records, for the checks at import.
    std::vector<tVerwaltungssatz> Verwaltungssaetze;
};

// The session's user, business, chart, account ranges and start of bookings.
tDatevKontext DatevKontextDerSitzung();

// Reads the file (the control file for the data carrier) and stages it for the user. Throws
// DatenbankFehler, and then the previous staged rows are kept.
tDatevTestlauf DatevTestlauf(TDataModule1& dm, const tImportFormat& format, const QString& pfad,
                             const tDatevKontext& k);

// The test run's result for the user: rows read, staged, left out, and every faulty row with
// its reason.
QString DatevTestlaufText(const tDatevTestlauf& t);

// The data carrier's checks before its import: a business number other than the business's
// is asked about, a carrier password asked for. False when the user declines or mistypes.
bool DatevDatentraegerFreigeben(const tDatevTestlauf& t, const QString& mnr);
