/*
 * Wraps one libcurl easy handle for a sequence of steps that share a connection. The constructor
 * runs the process-wide libcurl setup once, creates the handle and applies the common options. For
 * each step, the caller calls neuerSchritt, sets its own options through operator* and liste, then
 * runs ausfuehren. During the step, the header callback collects the server's reply lines and the
 * progress callback reports percentages and checks for cancellation. After a failed step, fehler
 * turns the code into a German message. Lists passed to libcurl are owned here until destruction,
 * because libcurl keeps pointers to them instead of copying.
 */
#include "Curl.h"

#include "Rueckfragen.h"

#include <QUrl>

namespace {

// The static's initializer runs only on the first call, so curl_global_init happens once per
// process however many operations are created. C++ makes that initialization thread-safe.
void einmalInitialisieren() {
    static const bool fertig = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(fertig);
}

// Reports every byte as handled, so libcurl discards a body and carries on; returning less would
// end the step with CURLE_WRITE_ERROR.
size_t verwerfen(char*, size_t groesse, size_t anzahl, void*) {
    return groesse * anzahl;
}

} // namespace

// Only the progress text is kept from fortschritt. The certificate path is stored in local 8-bit
// encoding, the form handed to libcurl as a file path in every step.
CurlVorgang::CurlVorgang(const tZeitgrenzen& zeit, const QString& zertifikate,
                         const tFortschritt& fortschritt)
    : zeit(zeit), zertifikate(zertifikate.toLocal8Bit()), fortschrittText(fortschritt.text) {
    einmalInitialisieren();
    h = curl_easy_init();
    neuerSchritt();
}

// The handle is freed only when curl_easy_init returned one.
CurlVorgang::~CurlVorgang() {
    if (h)
        curl_easy_cleanup(h);
    // Lists are freed only here, because a list set on the handle must stay alive for as long as
    // libcurl may use it, across later steps too.
    for (curl_slist* l : listen)
        curl_slist_free_all(l);
}

// curl_easy_reset clears all options but keeps open connections, so the next step reuses the
// control connection. Clearing the lines and the error buffer makes antworten and fehler describe
// only this step.
void CurlVorgang::neuerSchritt() {
    curl_easy_reset(h);
    zeilen.clear();
    puffer[0] = 0;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, puffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(zeit.verbindungMs));
    // Milliseconds are rounded up to whole seconds, so a limit is never shortened: 1500 ms gives
    // (1500+999)/1000 = 2 s, and 1 ms gives 1 s.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((zeit.antwortMs + 999) / 1000));
    // A greeting that never comes, or a stalled transfer, ends after the answer limit.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((zeit.antwortMs + 999) / 1000));
    // At zero or below, no overall limit is set and the reset leaves libcurl's default of no
    // limit.
    if (zeit.gesamtMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(zeit.gesamtMs));
    // An empty path leaves libcurl's own CA store in use.
    if (!zertifikate.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, zertifikate.constData());
    // Steps without a body of their own would otherwise print what libcurl reports as one.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &verwerfen);
    // For FTP and SMTP, libcurl passes each server reply line to the header callback, which fills
    // zeilen for antworten.
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlVorgang::zeileAufnehmen);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    // The transfer-info callback is called only with NOPROGRESS off. It is needed even without a
    // progress text, because it also carries the cancellation check.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlVorgang::fortschrittMelden);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
}

// Builds a list from the entries; an empty input gives a null list, which is still recorded and is
// harmless to free. The list belongs to this object until destruction.
curl_slist* CurlVorgang::liste(const QStringList& eintraege) {
    curl_slist* l = nullptr;
    for (const QString& e : eintraege)
        l = curl_slist_append(l, e.toUtf8().constData());
    listen.push_back(l);
    return l;
}

// Resetting to -1 makes the first computed percentage count as a change. The closing call with
// zeros follows only when this step reported at least one percentage.
CURLcode CurlVorgang::ausfuehren() {
    letzterProzent = -1;
    const CURLcode code = curl_easy_perform(h);
    if (!fortschrittText.isEmpty() && letzterProzent >= 0)
        Benutzer().fortschritt(0, 0, {});
    return code;
}

// One call per reply line; trimmed drops the CR/LF. Returning the full size keeps the transfer
// going.
size_t CurlVorgang::zeileAufnehmen(char* daten, size_t groesse, size_t anzahl, void* selbst) {
    auto* v = static_cast<CurlVorgang*>(selbst);
    v->zeilen.append(QByteArray(daten, qsizetype(groesse * anzahl)).trimmed());
    return groesse * anzahl;
}

// Upload figures take precedence when an upload total is known; an unknown total gives 0 %.
// Example: 250 of 1000 bytes gives 25. Reporting happens only on a change, so at most 101 values
// go out per step. A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which
// fehler reports as a cancelled transfer.
int CurlVorgang::fortschrittMelden(void* selbst, curl_off_t gesamtRunter, curl_off_t runter,
                                   curl_off_t gesamtHoch, curl_off_t hoch) {
    auto* v = static_cast<CurlVorgang*>(selbst);
    if (!v->fortschrittText.isEmpty()) {
        const curl_off_t gesamt = gesamtHoch > 0 ? gesamtHoch : gesamtRunter;
        const curl_off_t erledigt = gesamtHoch > 0 ? hoch : runter;
        const int prozent = gesamt > 0 ? int(erledigt * 100 / gesamt) : 0;
        if (prozent != v->letzterProzent) {
            v->letzterProzent = prozent;
            Benutzer().fortschritt(prozent, 100, v->fortschrittText);
        }
    }
    return Benutzer().abgebrochen() ? 1 : 0;
}

// The details are libcurl's own message from this step's error buffer, or the generic text for the
// code when none was written. Server-level failures name server; file-level failures name objekt.
tNetzErgebnis CurlVorgang::fehler(CURLcode code, const QString& server,
                                  const QString& objekt) const {
    tNetzErgebnis e;
    e.details = QString::fromUtf8(puffer[0] ? puffer : curl_easy_strerror(code));
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        e.fehler = QStringLiteral("Die Serveradresse \"%1\" ist ungültig.").arg(server);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        e.fehler = QStringLiteral("Der Server \"%1\" wurde nicht gefunden.").arg(server);
        break;
    case CURLE_COULDNT_CONNECT:
        e.fehler = QStringLiteral("Keine Verbindung zum Server \"%1\" möglich.").arg(server);
        break;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        e.fehler =
            QStringLiteral("Der Server \"%1\" antwortet nicht (Zeitüberschreitung).").arg(server);
        break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
        e.fehler = QStringLiteral("Der Server \"%1\" antwortet nicht wie erwartet.").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        e.fehler =
            QStringLiteral("Die Anmeldung am Server \"%1\" wurde abgelehnt. Prüfen Sie Benutzer "
                           "und Passwort.")
                .arg(server);
        break;
    case CURLE_USE_SSL_FAILED:
        e.fehler = QStringLiteral("Der Server \"%1\" bietet keine verschlüsselte Verbindung an. "
                                  "Die Zugangsdaten wurden nicht gesendet.")
                       .arg(server);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        e.fehler = QStringLiteral("Die verschlüsselte Verbindung zum Server \"%1\" ist nicht "
                                  "zustande gekommen; sein Zertifikat ist nicht vertrauenswürdig.")
                       .arg(server);
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        e.fehler = QStringLiteral("\"%1\" gibt es auf dem Server nicht, oder der Zugriff ist "
                                  "nicht erlaubt.")
                       .arg(objekt);
        break;
    case CURLE_UPLOAD_FAILED:
        e.fehler = QStringLiteral("Der Server hat die Datei \"%1\" nicht angenommen.").arg(objekt);
        break;
    case CURLE_QUOTE_ERROR:
        e.fehler = QStringLiteral("Der Server hat einen Befehl für \"%1\" abgelehnt.").arg(objekt);
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
        e.fehler = QStringLiteral("Die Verbindung zum Server \"%1\" ist während der Übertragung "
                                  "abgebrochen.")
                       .arg(server);
        break;
    // The status is read from the handle, for example 550 gives "Der Server meldet den Fehler 550
    // für …".
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        e.fehler =
            QStringLiteral("Der Server meldet den Fehler %1 für \"%2\".").arg(status).arg(objekt);
        break;
    }
    case CURLE_READ_ERROR:
        e.fehler = QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(objekt);
        break;
    case CURLE_WRITE_ERROR:
        e.fehler = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(objekt);
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        e.fehler = QStringLiteral("Die Übertragung wurde abgebrochen.");
        break;
    // Any code not listed above gets a general failure text naming the server.
    default:
        e.fehler =
            QStringLiteral("Die Übertragung mit dem Server \"%1\" ist fehlgeschlagen.").arg(server);
    }
    return e;
}

QString ServerName(const QString& url) {
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return url;
    return u.port() > 0 ? u.host() + u':' + QString::number(u.port()) : u.host();
}
