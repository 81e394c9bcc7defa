#pragma once

#include <QString>
#include <QStringList>

// The one way the program talks to servers: plain value requests in, a result with a German
// reason out. Every operation is bounded in time, reports progress and asks for cancelling through
// the user-question seam, and leaves nothing half-written behind, locally or on the server.

// Limits of one operation. A server that accepts the connection and then says nothing (no
// greeting, no answer) fails after antwortMs; a transfer that stalls below one byte a second
// for that long fails too.
struct tZeitgrenzen {
    int verbindungMs = 5000;
    int antwortMs = 30000;
    // The whole operation; 0 leaves it to the stall limit, for large files on slow lines.
    int gesamtMs = 0;
};

struct tProxy {
    QString host;
    int port = 0;
    QString benutzer;
    QString passwort;
};

// How an FTP proxy is passed, as the options' list numbers them. libcurl offers only a direct
// connection, a web proxy that tunnels FTP, and logging in at the proxy as "user@site"; the
// other schemes are refused with a message.
enum class FtpProxyModus {
    Benutzerdefiniert = 1,
    WebProxy = 2,
    Keiner = 3,
    BorderManager = 4,
    OpenHost = 5,
    SiteHost = 6,
    Transparent = 7,
    BenutzerMitFirewallId = 8,
    BenutzerUndPasswortProxy = 9,
    BenutzerAnSite = 10,
};

struct tFtpZugang {
    // "ftp://host:port/pfad/" or "ftps://..." for explicit TLS (AUTH TLS before the login,
    // refused when the server cannot). Paths below are relative to this one.
    QString url;
    QString benutzer;
    QString passwort;
    bool passiv = true;
    int proxyModus = int(FtpProxyModus::Keiner);
    tProxy proxy;
    // PEM file of certificates to trust besides the system's; for a firm's own certificate.
    QString zertifikate;
    tZeitgrenzen zeit;
};

struct tSmtpZugang {
    // "smtp://host:port" or "smtps://host:port" (TLS from the start).
    QString url;
    // STARTTLS on smtp://, required: without it nothing, the account least of all, is sent.
    bool starttls = false;
    QString benutzer;
    QString passwort;
    QString zertifikate;
    tZeitgrenzen zeit{3000, 30000, 0};
};

struct tHttpAnfrage {
    QString url;
    tProxy proxy;
    QString zertifikate;
    tZeitgrenzen zeit;
};

struct tNetzErgebnis {
    bool ok = false;
    // For the user, German; empty on success.
    QString fehler;
    // The library's own words, for the details of the message.
    QString details;
    // A folder's entries (FtpListe).
    QStringList namen;
    // The file written (downloads).
    QString datei;
    // The server took the login: a failure lies in the folder or the transfer, not the line.
    bool verbunden = false;

    explicit operator bool() const { return ok; }
};

// Progress is shown with this text in percent; without text only the cancel request is heard.
struct tFortschritt {
    QString text;
};

// Uploads a local file as ordner/name (name empty: the file's own name), creating missing
// folders. It is stored under a temporary name and renamed when complete, its size checked
// afterwards; before the upload the server must report the wanted folder as its working folder.
// On failure nothing remains under the final name, and a file there before is gone only when
// the new one replaced it completely.
tNetzErgebnis FtpHochladen(const tFtpZugang& zugang, const QString& ordner, const QString& datei,
                           const QString& name = {}, const tFortschritt& fortschritt = {});

// Downloads ordner/name into the local folder under the name's last part only, through a fresh
// temporary file that replaces the target only when complete and of the size the server reports.
tNetzErgebnis FtpHerunterladen(const tFtpZugang& zugang, const QString& ordner, const QString& name,
                               const QString& zielverzeichnis,
                               const tFortschritt& fortschritt = {});

// The names in a folder (without "." and ".."); a missing folder is an error.
tNetzErgebnis FtpListe(const tFtpZugang& zugang, const QString& ordner);

tNetzErgebnis FtpLoeschen(const tFtpZugang& zugang, const QString& ordner, const QString& name);

// Creates the folder and its missing parents; an existing one is fine.
tNetzErgebnis FtpOrdnerAnlegen(const tFtpZugang& zugang, const QString& ordner);

// Sends a finished message (headers and body, CRLF lines) from the envelope sender to every
// recipient; AUTH with the account when one is given.
tNetzErgebnis SmtpSenden(const tSmtpZugang& zugang, const QString& von, const QStringList& an,
                         const QByteArray& nachricht);

// Fetches the address into the file. Answers 4xx and 5xx are errors; the file is replaced only by
// a complete answer.
tNetzErgebnis HttpHerunterladen(const tHttpAnfrage& anfrage, const QString& zieldatei,
                                const tFortschritt& fortschritt = {});
