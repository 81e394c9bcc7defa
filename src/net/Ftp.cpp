/*
 * Uploads, downloads, lists, deletes files and creates folders on the FTP server described by a
 * tFtpZugang. Each public function first resolves the configuration through zielErmitteln and
 * returns its error text without contacting the network. Otherwise it opens one CurlVorgang and
 * calls setzen before each step, because every neuerSchritt clears the URL, login, TLS, mode and
 * proxy options. An upload changes into the folder and verifies it by PWD, sends the data under a
 * temporary .part name that the server renames afterwards, then compares sizes. A download writes
 * to a hidden temporary file beside the target and replaces the target only after a size check and
 * sync. The verbunden flag on a result marks failures that happened after login.
 */
#include "Curl.h"
#include "Dateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// The server's address for one operation, with the account and the proxy applied.
struct tFtpZiel {
    QString basis;     // scheme://host:port/path/ with the path percent-encoded
    QString basisPfad; // the path of the address, decoded
    // The address without credentials, for messages; from ServerName.
    QString server;
    // With "USER Benutzer@Site" this becomes user@host[:port], the login the proxy expects.
    QByteArray benutzer;
    QByteArray passwort;
    bool tls = false;
    // Non-empty when the configuration cannot be used; the other fields are then incomplete.
    QString fehler;
};

QString ungueltig(const QString& url) {
    return QStringLiteral("Die Serveradresse \"%1\" ist ungültig.").arg(url);
}

// The user and password in the account take precedence over any written into the URL.
tFtpZiel zielErmitteln(const tFtpZugang& z) {
    tFtpZiel ziel;
    QUrl url(z.url.trimmed());
    // An empty setting is checked before validity, so it gets its own message instead of
    // "ungültig".
    if (z.url.trimmed().isEmpty()) {
        ziel.fehler = QStringLiteral("Es ist kein FTP-Server der Kanzlei eingerichtet.");
        return ziel;
    }
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (schema != u"ftp" && schema != u"ftps")) {
        ziel.fehler = ungueltig(z.url);
        return ziel;
    }
    // ftps:// in the configuration asks for explicit TLS on the usual port, which libcurl
    // spells ftp:// with TLS required.
    ziel.tls = schema == u"ftps";
    ziel.server = ServerName(z.url);
    QString host = url.host();
    // The default FTP port is used when the URL names none.
    int port = url.port(21);
    QString benutzer = z.benutzer.isEmpty() ? url.userName() : z.benutzer;
    ziel.passwort = (z.passwort.isEmpty() ? url.password() : z.passwort).toUtf8();

    // A web proxy needs only a host here; setzen tunnels through it. For "USER Benutzer@Site", the
    // connection goes to the proxy and the real site moves into the login. Example: user k, host
    // srv, port 2121, proxy px without a port gives the login "k@srv:2121" on px:21. Any value not
    // listed connects directly.
    switch (FtpProxyModus(z.proxyModus)) {
    case FtpProxyModus::WebProxy:
    case FtpProxyModus::BenutzerAnSite:
        if (z.proxy.host.trimmed().isEmpty()) {
            ziel.fehler = QStringLiteral("Für den FTP-Proxy ist kein Server eingetragen.");
            return ziel;
        }
        if (FtpProxyModus(z.proxyModus) == FtpProxyModus::BenutzerAnSite) {
            benutzer += u'@' + host + (port != 21 ? u':' + QString::number(port) : QString());
            host = z.proxy.host.trimmed();
            port = z.proxy.port > 0 ? z.proxy.port : 21;
        }
        break;
    case FtpProxyModus::Benutzerdefiniert:
    case FtpProxyModus::BorderManager:
    case FtpProxyModus::OpenHost:
    case FtpProxyModus::SiteHost:
    case FtpProxyModus::BenutzerMitFirewallId:
    case FtpProxyModus::BenutzerUndPasswortProxy:
        ziel.fehler = QStringLiteral("Die Anmeldung über den eingestellten FTP-Proxy wird nicht "
                                     "unterstützt. Wählen Sie in den Optionen \"keiner\", einen "
                                     "Web-Proxy oder \"USER Benutzer@Site\".");
        return ziel;
    default:
        break;
    }
    ziel.benutzer = benutzer.toUtf8();
    // The decoded path is kept for comparison with the folder the server reports in
    // inOrdnerWechseln.
    ziel.basisPfad = url.path();
    QString pfad;
    // Each segment is encoded on its own, so only real separators stay as '/', while spaces or '#'
    // inside a name are escaped. Empty segments are dropped, so "/a//b" becomes "a/b/".
    for (const QString& teil : url.path().split(u'/', Qt::SkipEmptyParts))
        pfad += QString::fromLatin1(QUrl::toPercentEncoding(teil)) + u'/';
    QUrl basis;
    // The scheme is always ftp; ftps is carried out by requiring TLS in setzen.
    basis.setScheme(QStringLiteral("ftp"));
    basis.setHost(host);
    basis.setPort(port);
    // The base always ends with '/', so folder and file segments can be appended directly.
    ziel.basis = basis.toString(QUrl::FullyEncoded) + u'/' + pfad;
    return ziel;
}

// The trailing '/' makes libcurl treat the URL as a folder to change into, not a file to fetch.
QString ordnerUrl(const tFtpZiel& ziel, const QString& ordner) {
    QString url = ziel.basis;
    for (const QString& teil : ordner.split(u'/', Qt::SkipEmptyParts))
        url += QString::fromLatin1(QUrl::toPercentEncoding(teil)) + u'/';
    return url;
}

// The name is encoded as a single segment appended to the folder URL.
QString dateiUrl(const tFtpZiel& ziel, const QString& ordner, const QString& name) {
    return ordnerUrl(ziel, ordner) + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Must run after every neuerSchritt, because the reset clears these options. With USE_SSL_ALL, a
// server that refuses TLS ends the step with CURLE_USE_SSL_FAILED before the login is sent.
// FTPPORT "-" switches to active mode on the default local address; otherwise libcurl stays
// passive.
void setzen(CurlVorgang& v, const tFtpZugang& z, const tFtpZiel& ziel, const QString& url) {
    CURL* h = *v;
    curl_easy_setopt(h, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, ziel.benutzer.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, ziel.passwort.constData());
    if (ziel.tls)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!z.passiv)
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    // The web proxy is reached through an HTTP CONNECT tunnel, by default on port 8080.
    if (FtpProxyModus(z.proxyModus) == FtpProxyModus::WebProxy) {
        const QByteArray proxy = QStringLiteral("http://%1:%2")
                                     .arg(z.proxy.host.trimmed())
                                     .arg(z.proxy.port > 0 ? z.proxy.port : 8080)
                                     .toUtf8();
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
        curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, z.proxy.benutzer.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, z.proxy.passwort.toUtf8().constData());
    } else {
        // An empty proxy string makes libcurl use no proxy, including one from the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
}

tNetzErgebnis fehlgeschlagen(const QString& text, const QString& details = {}) {
    tNetzErgebnis e;
    e.fehler = text;
    e.details = details;
    return e;
}

tNetzErgebnis erfolgreich() {
    tNetzErgebnis e;
    e.ok = true;
    return e;
}

// Turns paths into one form so comparisons ignore doubled and trailing slashes: "a//b/" gives
// "/a/b", and "" gives "/".
QString normalisiert(const QString& pfad) {
    const QStringList teile = pfad.split(u'/', Qt::SkipEmptyParts);
    return u'/' + teile.join(u'/');
}

// The folder of the last "257" reply ("PWD"), quotes doubled inside as the protocol wants.
QString ordnerAusAntwort(const QList<QByteArray>& zeilen) {
    // Searching from the end takes the reply of the PWD sent after the folder change, not an
    // earlier 257. Example: 257 "/a ""b""" yields /a "b". A 257 line without a quote yields an
    // empty folder.
    for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it) {
        if (!it->startsWith("257"))
            continue;
        const QString zeile = QString::fromUtf8(*it);
        const qsizetype anfang = zeile.indexOf(u'"');
        if (anfang < 0)
            return {};
        QString ordner;
        for (qsizetype i = anfang + 1; i < zeile.size(); ++i) {
            if (zeile[i] == u'"') {
                if (i + 1 < zeile.size() && zeile[i + 1] == u'"') {
                    ordner += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            ordner += zeile[i];
        }
        return ordner;
    }
    return {};
}

// Whether the server accepted the login ("230").
bool angemeldet(const QList<QByteArray>& zeilen) {
    for (const QByteArray& zeile : zeilen)
        if (zeile.startsWith("230"))
            return true;
    return false;
}

// Changes into the folder, creating what is missing, and checks that the server then reports
// it as its working folder: a server that quietly stays elsewhere would get the file in the
// wrong place.
tNetzErgebnis inOrdnerWechseln(CurlVorgang& v, const tFtpZugang& z, const tFtpZiel& ziel,
                               const QString& ordner) {
    v.neuerSchritt();
    setzen(v, z, ziel, ordnerUrl(ziel, ordner));
    // NOBODY keeps the step to the folder change and the quoted command, with no file transfer.
    curl_easy_setopt(*v, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(*v, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(*v, CURLOPT_POSTQUOTE, v.liste({QStringLiteral("PWD")}));
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK) {
        tNetzErgebnis e = v.fehler(code, ziel.server, ordner);
        e.verbunden = angemeldet(v.antworten());
        return e;
    }
    const char* einstieg = nullptr;
    curl_easy_getinfo(*v, CURLINFO_FTP_ENTRY_PATH, &einstieg);
    const QString erwartet = normalisiert(QString::fromUtf8(einstieg ? einstieg : "") + u'/' +
                                          ziel.basisPfad + u'/' + ordner);
    const QString gemeldet = ordnerAusAntwort(v.antworten());
    if (normalisiert(gemeldet) != erwartet) {
        tNetzErgebnis e = fehlgeschlagen(
            QStringLiteral("Der Server hat nicht in den Ordner \"%1\" gewechselt (aktueller "
                           "Ordner: \"%2\").")
                .arg(erwartet, gemeldet));
        // The mismatch was detected after a successful login, so the result counts as connected.
        e.verbunden = true;
        return e;
    }
    return erfolgreich();
}

// Removes a file and ignores that it may not be there.
void entfernen(CurlVorgang& v, const tFtpZugang& z, const tFtpZiel& ziel, const QString& ordner,
               const QString& name) {
    // The '*' prefix tells libcurl to ignore a failure of that quoted command; the step's code is
    // discarded as well.
    v.neuerSchritt();
    setzen(v, z, ziel, ordnerUrl(ziel, ordner));
    curl_easy_setopt(*v, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(*v, CURLOPT_POSTQUOTE, v.liste({QStringLiteral("*DELE ") + name}));
    v.ausfuehren();
}

// The size the server reports for the file; -1 when it reports none.
curl_off_t entfernteGroesse(CurlVorgang& v, const tFtpZugang& z, const tFtpZiel& ziel,
                            const QString& ordner, const QString& name, CURLcode& code) {
    // With NOBODY on a file URL, libcurl asks for the size without downloading; the length stays
    // -1 when the server gives none. The code is passed out so a failed request can be told apart
    // from an unknown size.
    v.neuerSchritt();
    setzen(v, z, ziel, dateiUrl(ziel, ordner, name));
    curl_easy_setopt(*v, CURLOPT_NOBODY, 1L);
    code = v.ausfuehren();
    curl_off_t groesse = -1;
    if (code == CURLE_OK)
        curl_easy_getinfo(*v, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &groesse);
    return groesse;
}

// Returning 0 at end of file finishes the upload; a read error ends it with CURL_READFUNC_ABORT.
size_t lesen(char* puffer, size_t groesse, size_t anzahl, void* datei) {
    const qint64 n = static_cast<QFile*>(datei)->read(puffer, qint64(groesse * anzahl));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Any count below what libcurl offered, including 0 on failure, stops the download with
// CURLE_WRITE_ERROR.
size_t schreiben(char* daten, size_t groesse, size_t anzahl, void* datei) {
    const qint64 n = static_cast<QIODevice*>(datei)->write(daten, qint64(groesse * anzahl));
    return n < 0 ? 0 : size_t(n);
}

// Appends each chunk of the listing to the QByteArray.
size_t sammeln(char* daten, size_t groesse, size_t anzahl, void* puffer) {
    static_cast<QByteArray*>(puffer)->append(daten, qsizetype(groesse * anzahl));
    return groesse * anzahl;
}

// A random 32-bit value in hexadecimal, so two uploads of the same name get different temporary
// names except by rare chance.
QString zufallsendung() {
    return QString::number(QRandomGenerator::global()->generate(), 16);
}

} // namespace

// An empty name uploads under the local file name. The size is read before any network step, for
// INFILESIZE and for the final comparison.
tNetzErgebnis FtpHochladen(const tFtpZugang& z, const QString& ordner, const QString& datei,
                           const QString& name, const tFortschritt& fortschritt) {
    const tFtpZiel ziel = zielErmitteln(z);
    if (!ziel.fehler.isEmpty())
        return fehlgeschlagen(ziel.fehler);
    const QString endname = name.isEmpty() ? QFileInfo(datei).fileName() : name;
    QFile quelle(datei);
    if (!quelle.open(QIODevice::ReadOnly))
        return fehlgeschlagen(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.")
                                  .arg(QDir::toNativeSeparators(datei)),
                              quelle.errorString());
    const qint64 groesse = quelle.size();

    // One handle serves the folder change, upload, size check and cleanup, so they share one login
    // and one connection.
    CurlVorgang v(z.zeit, z.zertifikate, fortschritt);
    if (tNetzErgebnis e = inOrdnerWechseln(v, z, ziel, ordner); !e)
        return e;
    const auto verbunden = [](tNetzErgebnis e) {
        e.verbunden = true;
        return e;
    };

    // The file is complete under its final name or not there at all: the rename comes only
    // after the server confirmed every byte.
    const QString zwischenname = endname + u'.' + zufallsendung() + QStringLiteral(".part");
    v.neuerSchritt();
    setzen(v, z, ziel, dateiUrl(ziel, ordner, zwischenname));
    curl_easy_setopt(*v, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(*v, CURLOPT_READFUNCTION, &lesen);
    curl_easy_setopt(*v, CURLOPT_READDATA, &quelle);
    curl_easy_setopt(*v, CURLOPT_INFILESIZE_LARGE, curl_off_t(groesse));
    // The rename runs as post-quote commands on the same connection, only after the upload itself
    // succeeded.
    curl_easy_setopt(
        *v, CURLOPT_POSTQUOTE,
        v.liste({QStringLiteral("RNFR ") + zwischenname, QStringLiteral("RNTO ") + endname}));
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK) {
        tNetzErgebnis e = v.fehler(code, ziel.server, endname);
        // A quote error here means the data arrived but the rename was refused, so the message
        // names that step.
        if (code == CURLE_QUOTE_ERROR)
            e.fehler = QStringLiteral("Der Server hat die übertragene Datei nicht unter dem Namen "
                                      "\"%1\" abgelegt.")
                           .arg(endname);
        // Removes the temporary file in either case and ignores whether it exists.
        entfernen(v, z, ziel, ordner, zwischenname);
        return verbunden(e);
    }

    CURLcode code = CURLE_OK;
    // The size is asked for under the final name. An unknown size counts as a failure too, and the
    // final file is then removed, so a transfer that is not confirmed leaves nothing behind.
    const curl_off_t angekommen = entfernteGroesse(v, z, ziel, ordner, endname, code);
    if (angekommen != groesse) {
        tNetzErgebnis e =
            code != CURLE_OK
                ? v.fehler(code, ziel.server, endname)
                : fehlgeschlagen(
                      angekommen < 0
                          ? QStringLiteral("Der Server nennt die Größe der Datei \"%1\" nicht; "
                                           "die Übertragung ist nicht bestätigt.")
                                .arg(endname)
                          : QStringLiteral("Die Datei \"%1\" ist auf dem Server nicht vollständig "
                                           "angekommen (%2 von %3 Bytes).")
                                .arg(endname)
                                .arg(angekommen)
                                .arg(groesse));
        entfernen(v, z, ziel, ordner, endname);
        return verbunden(e);
    }
    return verbunden(erfolgreich());
}

tNetzErgebnis FtpHerunterladen(const tFtpZugang& z, const QString& ordner, const QString& name,
                               const QString& zielverzeichnis, const tFortschritt& fortschritt) {
    // Unlike an upload, a download needs no neuerSchritt, because the constructor already applied
    // the common options.
    const tFtpZiel ziel = zielErmitteln(z);
    if (!ziel.fehler.isEmpty())
        return fehlgeschlagen(ziel.fehler);
    // The server names the file; only its last part decides where it lands here.
    const QString lokalname = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
    if (lokalname.isEmpty() || lokalname == u"." || lokalname == u"..")
        return fehlgeschlagen(QStringLiteral("\"%1\" ist kein gültiger Dateiname.").arg(name));
    if (!VerzeichnisErstellen(zielverzeichnis))
        return fehlgeschlagen(QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.")
                                  .arg(QDir::toNativeSeparators(zielverzeichnis)));
    const QString zieldatei = QDir(zielverzeichnis).filePath(lokalname);
    // The temporary file lies in the target folder with a leading dot; QTemporaryFile replaces
    // XXXXXX with random characters.
    QTemporaryFile temp(QDir(zielverzeichnis).filePath(QStringLiteral(".XXXXXX.laden")));
    if (!temp.open())
        return fehlgeschlagen(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.")
                                  .arg(QDir::toNativeSeparators(zieldatei)),
                              temp.errorString());

    CurlVorgang v(z.zeit, z.zertifikate, fortschritt);
    setzen(v, z, ziel, dateiUrl(ziel, ordner, name));
    curl_easy_setopt(*v, CURLOPT_WRITEFUNCTION, &schreiben);
    // The cast matches the QIODevice* that schreiben casts back.
    curl_easy_setopt(*v, CURLOPT_WRITEDATA, static_cast<QIODevice*>(&temp));
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK)
        return v.fehler(code, ziel.server,
                        code == CURLE_WRITE_ERROR ? QDir::toNativeSeparators(zieldatei) : name);
    curl_off_t erwartet = -1;
    curl_easy_getinfo(*v, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &erwartet);
    // Flushing first makes the size include buffered bytes. An unknown size of -1 never matches,
    // so an unconfirmed download fails as well.
    if (!temp.flush() || erwartet != temp.size())
        return fehlgeschlagen(
            erwartet < 0 ? QStringLiteral("Der Server nennt die Größe der Datei \"%1\" nicht; "
                                          "die Übertragung ist nicht bestätigt.")
                               .arg(name)
                         : QStringLiteral("Die Datei \"%1\" ist nicht vollständig angekommen (%2 "
                                          "von %3 Bytes).")
                               .arg(name)
                               .arg(temp.size())
                               .arg(erwartet));
    // The data is synced to disk before the target is replaced.
    if (!DateiSynchronisieren(temp.fileName()))
        return fehlgeschlagen(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.")
                                  .arg(QDir::toNativeSeparators(zieldatei)));
    temp.close();
    if (const QString fehler = DateiErsetzen(temp.fileName(), zieldatei); !fehler.isEmpty())
        return fehlgeschlagen(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.")
                                  .arg(QDir::toNativeSeparators(zieldatei)),
                              fehler);
    // Only after a successful replace is the temporary file kept from deletion; on every earlier
    // return, QTemporaryFile removes it.
    temp.setAutoRemove(false);
    tNetzErgebnis e = erfolgreich();
    e.datei = zieldatei;
    return e;
}

tNetzErgebnis FtpListe(const tFtpZugang& z, const QString& ordner) {
    const tFtpZiel ziel = zielErmitteln(z);
    if (!ziel.fehler.isEmpty())
        return fehlgeschlagen(ziel.fehler);
    CurlVorgang v(z.zeit, z.zertifikate, {});
    QByteArray liste;
    setzen(v, z, ziel, ordnerUrl(ziel, ordner));
    // DIRLISTONLY asks for names only. Each line is trimmed, which also drops a CR, and cut to its
    // last path part: "sub/a.txt\r" gives "a.txt". Empty lines, "." and ".." are skipped.
    curl_easy_setopt(*v, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(*v, CURLOPT_WRITEFUNCTION, &sammeln);
    curl_easy_setopt(*v, CURLOPT_WRITEDATA, &liste);
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK)
        return v.fehler(code, ziel.server, ordner);
    tNetzErgebnis e = erfolgreich();
    for (const QByteArray& zeile : liste.split('\n')) {
        const QString eintrag = QFileInfo(QString::fromUtf8(zeile.trimmed())).fileName();
        if (!eintrag.isEmpty() && eintrag != u"." && eintrag != u"..")
            e.namen.append(eintrag);
    }
    return e;
}

tNetzErgebnis FtpLoeschen(const tFtpZugang& z, const QString& ordner, const QString& name) {
    const tFtpZiel ziel = zielErmitteln(z);
    if (!ziel.fehler.isEmpty())
        return fehlgeschlagen(ziel.fehler);
    CurlVorgang v(z.zeit, z.zertifikate, {});
    setzen(v, z, ziel, ordnerUrl(ziel, ordner));
    curl_easy_setopt(*v, CURLOPT_NOBODY, 1L);
    // Without the '*' prefix, a refused DELE fails the step with CURLE_QUOTE_ERROR, which fehler
    // reports for this name.
    curl_easy_setopt(*v, CURLOPT_POSTQUOTE, v.liste({QStringLiteral("DELE ") + name}));
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK)
        return v.fehler(code, ziel.server, name);
    return erfolgreich();
}

tNetzErgebnis FtpOrdnerAnlegen(const tFtpZugang& z, const QString& ordner) {
    const tFtpZiel ziel = zielErmitteln(z);
    if (!ziel.fehler.isEmpty())
        return fehlgeschlagen(ziel.fehler);
    CurlVorgang v(z.zeit, z.zertifikate, {});
    setzen(v, z, ziel, ordnerUrl(ziel, ordner));
    curl_easy_setopt(*v, CURLOPT_NOBODY, 1L);
    // Changing into the folder with CREATE_DIR_RETRY creates each missing level; success means the
    // whole path exists.
    curl_easy_setopt(*v, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK)
        return v.fehler(code, ziel.server, ordner);
    return erfolgreich();
}
