/*
 * Wraps the network layer's SMTP send as a mail transport that is bound to one data directory.
 */
#include "Kanzleitransport.h"

#include "Kanzleikonfiguration.h"
#include "Kanzleizugang.h"
#include "Netz.h"

tMailTransport KanzleiMailTransport(const QString& datenverzeichnis) {
    // Only the directory is captured, and the configuration and its access are read anew at every
    // send, so a changed relay applies without a new transport.
    return [datenverzeichnis](const QString& absender, const QStringList& empfaenger,
                              const QByteArray& nachricht) {
        const tNetzErgebnis e =
            SmtpSenden(KanzleiSmtpZugang(KanzleikonfigurationLesen(datenverzeichnis)), absender,
                       empfaenger, nachricht);
        return tSendeErgebnis{e.ok, e.fehler, e.details};
    };
}
