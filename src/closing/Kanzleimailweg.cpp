/*
 * Reads the firm's mail relay and sender address from the installation's configuration and returns
 * them with a transport, or shows the German reason and returns nullopt when either is blank.
 */
#include "Kanzleimailweg.h"

#include "Kanzleikonfiguration.h"
#include "Kanzleitransport.h"
#include "Rueckfragen.h"

std::optional<tMailweg> KanzleiMailweg(const QString& datenverzeichnis) {
    const tKanzleikonfiguration k = KanzleikonfigurationLesen(datenverzeichnis);
    if (k.smtp.trimmed().isEmpty() || k.absender.trimmed().isEmpty()) {
        Benutzer().fehler(QStringLiteral(
            "Der E-Mail-Versand ist nicht eingerichtet: Es fehlen der Mailserver oder die "
            "Absenderadresse der Kanzlei. Bitte wenden Sie sich an Ihre Kanzlei."));
        return std::nullopt;
    }
    // Only the sender is trimmed here; the transport reads the configuration again on each send.
    return tMailweg{k.absender.trimmed(), KanzleiMailTransport(datenverzeichnis)};
}
