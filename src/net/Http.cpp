/*
 * Downloads one HTTP or HTTPS address into a local file with libcurl. HttpHerunterladen checks the
 * address, creates the target's folder and opens a QSaveFile, then sets up a CurlVorgang handle
 * that passes the body through schreiben into that file. The file is committed only after a
 * successful transfer, and every failure after opening cancels it, so the target ends up either as
 * the complete new answer or as it was before.
 */
#include "Curl.h"
#include "Dateien.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

// libcurl write callback. It returns the number of bytes QSaveFile accepted, or 0 when writing
// failed. Any count other than groesse * anzahl makes libcurl stop with CURLE_WRITE_ERROR.
size_t schreiben(char* daten, size_t groesse, size_t anzahl, void* datei) {
    const qint64 n = static_cast<QSaveFile*>(datei)->write(daten, qint64(groesse * anzahl));
    return n < 0 ? 0 : size_t(n);
}

tNetzErgebnis fehlgeschlagen(const QString& text, const QString& details = {}) {
    tNetzErgebnis e;
    e.fehler = text;
    e.details = details;
    return e;
}

} // namespace

tNetzErgebnis HttpHerunterladen(const tHttpAnfrage& a, const QString& zieldatei,
                                const tFortschritt& fortschritt) {
    const QString adresse = a.url.trimmed();
    const QUrl url(adresse);
    const QString schema = url.scheme().toLower();
    if (adresse.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (schema != u"http" && schema != u"https"))
        return fehlgeschlagen(QStringLiteral("Die Adresse \"%1\" ist ungültig.").arg(adresse));
    if (!VerzeichnisErstellen(QFileInfo(zieldatei).absolutePath()))
        return fehlgeschlagen(
            QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.")
                .arg(QDir::toNativeSeparators(QFileInfo(zieldatei).absolutePath())));
    // QSaveFile writes to a temporary file, and the target is replaced only by commit.
    QSaveFile datei(zieldatei);
    if (!datei.open(QIODevice::WriteOnly))
        return fehlgeschlagen(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.")
                                  .arg(QDir::toNativeSeparators(zieldatei)),
                              datei.errorString());

    CurlVorgang v(a.zeit, a.zertifikate, fortschritt);
    CURL* h = *v;
    const QByteArray urlText = url.toString(QUrl::FullyEncoded).toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, urlText.constData());
    // HTTP answers of 400 and above count as failures, so an error page never lands in the file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // The protocol limit holds for the first request and for each of the at most five redirects,
    // so a redirect cannot switch to another scheme.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Only the options' proxy, never one from the environment.
    const QByteArray proxy = a.proxy.host.trimmed().isEmpty()
                                 ? QByteArray()
                                 : QStringLiteral("http://%1:%2")
                                       .arg(a.proxy.host.trimmed())
                                       .arg(a.proxy.port > 0 ? a.proxy.port : 8080)
                                       .toUtf8();
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
    const QByteArray proxyBenutzer = a.proxy.benutzer.toUtf8();
    const QByteArray proxyPasswort = a.proxy.passwort.toUtf8();
    // Proxy credentials are set only together with a proxy. A user without a proxy is ignored, and
    // a password without a user is never sent.
    if (!proxy.isEmpty() && !proxyBenutzer.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyBenutzer.constData());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxyPasswort.constData());
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &schreiben);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &datei);
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK) {
        // Discards the temporary file so the target keeps its old content. A write error names the
        // local file in the message rather than the address.
        datei.cancelWriting();
        return v.fehler(code, ServerName(adresse),
                        code == CURLE_WRITE_ERROR ? QDir::toNativeSeparators(zieldatei) : adresse);
    }
    if (!datei.commit())
        return fehlgeschlagen(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.")
                                  .arg(QDir::toNativeSeparators(zieldatei)),
                              datei.errorString());
    tNetzErgebnis e;
    e.ok = true;
    e.datei = zieldatei;
    return e;
}
