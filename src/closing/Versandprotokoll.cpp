/*
 * Writes one transmission log row per call, stamped with the business number and user name of the
 * current session.
 */
#include "Versandprotokoll.h"

#include "DataModule.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QDir>

void VersandProtokollieren(TDataModule1& dm, bool erfolg, const QString& versandart,
                           const QString& eMailAdresse, bool passwort, const QString& dateiname) {
    // The log connection is opened on demand, so callers need not connect it first.
    if (!dm.ADOConnection_Log.offen())
        dm.ADOConnection_LogVerbinden();
    // An empty address outranks erfolg, so even a success is logged as "Abbruch".
    const QString status = eMailAdresse.isEmpty() ? QStringLiteral("Abbruch")
                           : erfolg               ? QStringLiteral("OK")
                                                  : QStringLiteral("Fehler");
    const tSitzung& s = Sitzung();
    // Datum is the time of logging, and the file name is stored with the platform's separators.
    dm.ADOConnection_Log.ausfuehren(
        QStringLiteral(
            "INSERT INTO OnlineVersandInfo (Versandart, Datum, MNr, Username, "
            "EMailAdresse, Passwort, Dateiname, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {versandart, Jetzt(), s.MNr, s.BenutzerName, eMailAdresse, passwort,
         QDir::toNativeSeparators(dateiname), status});
}
