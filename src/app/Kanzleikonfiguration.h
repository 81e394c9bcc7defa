#pragma once

#include <QString>

// The firm's servers, accounts and addresses for this installation, in Kanzlei.ini beside the
// Bereiche. An empty entry means "not configured": whatever needs it says so and sends nothing.
struct tKanzleikonfiguration {
    // "ftp://host:port/pfad/", or "ftps://..." for explicit TLS; without account.
    QString ftp;
    QString ftpBenutzer;
    // In clear text here; the file holds it encrypted with the installation's key.
    QString ftpPasswort;
    // "smtp://host:port" or "smtps://host:port".
    QString smtp;
    // STARTTLS on a plain smtp:// relay, required before the account is sent.
    bool smtpTls = false;
    QString smtpBenutzer;
    QString smtpPasswort;
    QString absender;
    // The firm's address for files and notices.
    QString empfaenger;
    // HTTP(S) address of the update information file.
    QString updateUrl;
    // The firm's Ed25519 public key, base64.
    QString updateSchluessel;
    // Remote folder of the online data packages.
    QString abrufordner = QStringLiteral("/daten/");
    // PEM file with the certificates the firm's servers are checked against besides the
    // system's; for a firm with its own certificate authority.
    QString zertifikate;

    bool operator==(const tKanzleikonfiguration&) const = default;
};

// The configuration of the data directory; a missing file gives the defaults.
tKanzleikonfiguration KanzleikonfigurationLesen(const QString& datenverzeichnis);

// Writes the configuration so that a crash leaves the old file or the new one; the reason when
// it failed, empty on success.
QString KanzleikonfigurationSchreiben(const QString& datenverzeichnis,
                                      const tKanzleikonfiguration& k);
