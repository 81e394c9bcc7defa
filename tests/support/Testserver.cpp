#include "Testserver.h"

#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The system's interpreter, where the Debian packages of the servers are.
QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

} // namespace

Testserver Testserver::Ftp(const QString& wurzel, const QString& benutzer, const QString& passwort,
                           const QString& fehler, const QString& tlsPem, const QString& protokoll) {
    QStringList a{QStringLiteral("ftp"), wurzel, benutzer, passwort};
    if (!fehler.isEmpty())
        a << QStringLiteral("--fehler") << fehler;
    if (!tlsPem.isEmpty())
        a << QStringLiteral("--tls") << tlsPem;
    if (!protokoll.isEmpty())
        a << QStringLiteral("--protokoll") << protokoll;
    return Testserver(a);
}

Testserver Testserver::Smtp(const QString& ablage, const QString& tlsPem, const QString& benutzer,
                            const QString& passwort) {
    QStringList a{QStringLiteral("smtp"), ablage};
    if (!tlsPem.isEmpty())
        a << QStringLiteral("--tls") << tlsPem;
    if (!benutzer.isEmpty())
        a << QStringLiteral("--benutzer") << benutzer << QStringLiteral("--passwort") << passwort;
    return Testserver(a);
}

Testserver Testserver::Http(const QString& wurzel, const QString& handlerSkript) {
    QStringList a{QStringLiteral("http"), wurzel};
    if (!handlerSkript.isEmpty())
        a << QStringLiteral("--handler") << handlerSkript;
    return Testserver(a);
}

Testserver Testserver::Stumm() {
    return Testserver({QStringLiteral("stumm")});
}

Testserver::Testserver(const QStringList& argumente) : prozess(std::make_unique<QProcess>()) {
    prozess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess->start(python(), QStringList{QStringLiteral(KIVO_TESTSERVER)} + argumente);
    // Bounded: a server that cannot start fails the test instead of hanging it.
    for (int versuch = 0; versuch < 100 && nummer == 0; ++versuch) {
        if (!prozess->canReadLine() && !prozess->waitForReadyRead(200) &&
            prozess->state() == QProcess::NotRunning)
            break;
        while (prozess->canReadLine()) {
            const QByteArray zeile = prozess->readLine().trimmed();
            if (zeile.startsWith("BEREIT "))
                nummer = zeile.mid(7).toInt();
        }
    }
    if (nummer == 0)
        throw std::runtime_error("Testserver startet nicht: " + argumente.join(u' ').toStdString());
}

Testserver::~Testserver() {
    anhalten();
}

QString Testserver::url(const QString& schema) const {
    return QStringLiteral("%1://127.0.0.1:%2/").arg(schema).arg(nummer);
}

void Testserver::anhalten() {
    if (!prozess || prozess->state() == QProcess::NotRunning)
        return;
    prozess->closeWriteChannel();
    if (!prozess->waitForFinished(3000)) {
        prozess->kill();
        prozess->waitForFinished(3000);
    }
}

QString TestzertifikatErzeugen(const QString& verzeichnis) {
    const QString pem = QDir(verzeichnis).filePath(QStringLiteral("testserver.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), pem, QStringLiteral("-out"),
                   pem + QStringLiteral(".crt")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl erzeugt kein Testzertifikat");
    QFile schluessel(pem);
    QFile zertifikat(pem + QStringLiteral(".crt"));
    if (!schluessel.open(QIODevice::Append) || !zertifikat.open(QIODevice::ReadOnly))
        throw std::runtime_error("Testzertifikat nicht lesbar");
    schluessel.write(zertifikat.readAll());
    return pem;
}

int FreierPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    ::bind(s, reinterpret_cast<sockaddr*>(&adresse), laenge);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &laenge);
    ::close(s);
    return ntohs(adresse.sin_port);
}
