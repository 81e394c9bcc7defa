#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// A real server on 127.0.0.1 at a free port for the length of a test (testserver.py beside this
// file): pyftpdlib, aiosmtpd, Python's http.server, or a listener that never greets. Ready when
// constructed, stopped with the object.
class Testserver {
public:
    // Faults of the FTP server, see testserver.py; protokoll receives every command line.
    static Testserver Ftp(const QString& wurzel, const QString& benutzer, const QString& passwort,
                          const QString& fehler = {}, const QString& tlsPem = {},
                          const QString& protokoll = {});
    // Each message lands in ablage as N.eml with its envelope in N.json.
    static Testserver Smtp(const QString& ablage, const QString& tlsPem = {},
                           const QString& benutzer = {}, const QString& passwort = {});
    // handlerSkript defines class Handler derived from BasisHandler (SimpleHTTPRequestHandler).
    static Testserver Http(const QString& wurzel, const QString& handlerSkript = {});
    static Testserver Stumm();

    explicit Testserver(const QStringList& argumente);
    Testserver(Testserver&&) = default;
    ~Testserver();

    int port() const { return nummer; }
    // "schema://127.0.0.1:port/"
    QString url(const QString& schema) const;
    // Stops the server now, as if it went down.
    void anhalten();

private:
    std::unique_ptr<QProcess> prozess;
    int nummer = 0;
};

// A self-signed certificate for 127.0.0.1 with its key in one PEM file in the folder, which
// serves the test servers and, as the trusted certificate, the client.
QString TestzertifikatErzeugen(const QString& verzeichnis);

// A port on 127.0.0.1 where nothing listens.
int FreierPort();
