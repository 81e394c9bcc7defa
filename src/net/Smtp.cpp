/*
 * Sends a finished message over SMTP or SMTPS with libcurl. SmtpSenden checks the server address
 * and the recipients, configures a CurlVorgang handle with the envelope sender, the recipients and
 * an optional login, and lets libcurl read the message through lesen. lesen walks the byte array
 * via a tLesestand. Send and receive errors are reported as the server not accepting the mail.
 */
#include "Curl.h"

#include <QUrl>
#include <cstring>

namespace {

struct tLesestand {
    const QByteArray* daten;
    qsizetype position = 0;
};

size_t lesen(char* puffer, size_t groesse, size_t anzahl, void* stand) {
    auto* s = static_cast<tLesestand*>(stand);
    // Copies what fits into libcurl's buffer from the current position. It returns 0 once
    // everything has been read, which libcurl takes as the end of the upload.
    const size_t n = std::min(groesse * anzahl, size_t(s->daten->size() - s->position));
    std::memcpy(puffer, s->daten->constData() + s->position, n);
    s->position += qsizetype(n);
    return n;
}

// Removes CR and LF so an address can never add a second line to an envelope command.
QString ohneZeilenumbruch(QString adresse) {
    return adresse.remove(u'\r').remove(u'\n').trimmed();
}

tNetzErgebnis fehlgeschlagen(const QString& text) {
    tNetzErgebnis e;
    e.fehler = text;
    return e;
}

} // namespace

tNetzErgebnis SmtpSenden(const tSmtpZugang& z, const QString& von, const QStringList& an,
                         const QByteArray& nachricht) {
    const QString adresse = z.url.trimmed();
    if (adresse.isEmpty())
        return fehlgeschlagen(QStringLiteral("Es ist kein Mailserver der Kanzlei eingerichtet."));
    const QUrl url(adresse);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (schema != u"smtp" && schema != u"smtps"))
        return fehlgeschlagen(
            QStringLiteral("Die Serveradresse \"%1\" ist ungültig.").arg(adresse));
    QStringList empfaenger;
    // Addresses that are empty after stripping are skipped. The others get angle brackets, the
    // form MAIL FROM and RCPT TO take.
    for (const QString& a : an)
        if (const QString e = ohneZeilenumbruch(a); !e.isEmpty())
            empfaenger.append(u'<' + e + u'>');
    if (empfaenger.isEmpty())
        return fehlgeschlagen(QStringLiteral("Die E-Mail hat keinen Empfänger."));

    CurlVorgang v(z.zeit, z.zertifikate, {});
    CURL* h = *v;
    // User info is dropped from the address, so the account goes only through CURLOPT_USERNAME and
    // CURLOPT_PASSWORD.
    const QByteArray urlText = url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, urlText.constData());
    // An empty proxy turns off any proxy, including one set in the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // CURLUSESSL_ALL makes STARTTLS mandatory. The transfer fails instead of continuing
    // unencrypted.
    if (z.starttls)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray benutzer = z.benutzer.toUtf8();
    const QByteArray passwort = z.passwort.toUtf8();
    if (!benutzer.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, benutzer.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, passwort.constData());
    }
    const QByteArray absender = (u'<' + ohneZeilenumbruch(von) + u'>').toUtf8();
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, absender.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, v.liste(empfaenger));
    // stand must live until ausfuehren returns, since lesen reads the message through it.
    tLesestand stand{&nachricht};
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &lesen);
    curl_easy_setopt(h, CURLOPT_READDATA, &stand);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(nachricht.size()));
    if (const CURLcode code = v.ausfuehren(); code != CURLE_OK) {
        tNetzErgebnis e = v.fehler(code, ServerName(adresse), an.join(QStringLiteral(", ")));
        // Only the user text is replaced. The details from v.fehler stay as they are.
        if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR)
            e.fehler = QStringLiteral("Der Mailserver \"%1\" hat die E-Mail nicht angenommen.")
                           .arg(ServerName(adresse));
        return e;
    }
    tNetzErgebnis e;
    e.ok = true;
    return e;
}
