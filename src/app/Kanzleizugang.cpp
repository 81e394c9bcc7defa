/*
 * Copies the firm's server address, account and extra certificate file from the configuration into
 * the network layer's access records. For FTP, the passive mode and proxy settings come from the
 * transfer options instead.
 */
#include "Kanzleizugang.h"

#include "Kanzleikonfiguration.h"
#include "Optionen.h"

tFtpZugang KanzleiFtpZugang(const tKanzleikonfiguration& k, const TFTPUebertragung& optionen) {
    tFtpZugang z;
    z.url = k.ftp;
    z.benutzer = k.ftpBenutzer;
    z.passwort = k.ftpPasswort;
    z.passiv = optionen.PassiveModus;
    z.proxyModus = optionen.ProxyModus;
    z.proxy = {optionen.ProxyHost, optionen.ProxyPort, optionen.ProxyUser, optionen.ProxyPasswort};
    z.zertifikate = k.zertifikate;
    return z;
}

tSmtpZugang KanzleiSmtpZugang(const tKanzleikonfiguration& k) {
    tSmtpZugang z;
    z.url = k.smtp;
    z.starttls = k.smtpTls;
    z.benutzer = k.smtpBenutzer;
    z.passwort = k.smtpPasswort;
    z.zertifikate = k.zertifikate;
    return z;
}
