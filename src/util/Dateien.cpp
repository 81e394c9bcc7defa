#include "Dateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

QString MitTrenner(const QString& verzeichnis) {
    if (verzeichnis.isEmpty() || verzeichnis.endsWith(u'/'))
        return verzeichnis;
    return verzeichnis + u'/';
}

QString OhneEndung(const QString& dateiname) {
    // Names from Windows files and settings may still carry backslashes.
    const qsizetype trenner = std::max(dateiname.lastIndexOf(u'/'), dateiname.lastIndexOf(u'\\'));
    const qsizetype punkt = dateiname.lastIndexOf(u'.');
    return punkt > trenner + 1 ? dateiname.left(punkt) : dateiname;
}

QDateTime DateiDatum(const QString& datei) {
    const QFileInfo info(datei);
    return info.exists() ? info.lastModified() : QDateTime();
}

qint64 DateiGroesse(const QString& datei) {
    const QFileInfo info(datei);
    return info.isFile() ? info.size() : -1;
}

bool VerzeichnisErstellen(const QString& verzeichnis) {
    return !verzeichnis.isEmpty() && QDir().mkpath(verzeichnis);
}

bool DateiSchreiben(const QString& ziel, const std::function<bool(QIODevice&)>& schreiben) {
    if (!VerzeichnisErstellen(QFileInfo(ziel).absolutePath()))
        return false;
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    if (!schreiben(datei)) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

bool DateiSynchronisieren(const QString& pfad) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    // Windows writes a closed file's data through on its own; folders cannot be flushed.
    Q_UNUSED(pfad);
    return true;
#endif
}

bool VerzeichnisSynchronisieren(const QString& verzeichnis) {
    return DateiSynchronisieren(verzeichnis);
}

namespace {
std::filesystem::path systemPfad(const QString& pfad) {
#ifdef Q_OS_WIN
    return std::filesystem::path(pfad.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(pfad).toStdString());
#endif
}
} // namespace

QString DateiErsetzen(const QString& neu, const QString& alt) {
    std::error_code fehler;
    std::filesystem::rename(systemPfad(neu), systemPfad(alt), fehler);
    return fehler ? QString::fromLocal8Bit(fehler.message()) : QString();
}

bool DateiKopieren(const QString& von, const QString& nach, bool ueberschreiben) {
    const QFileInfo quellInfo(von);
    if (!quellInfo.isFile() || (!ueberschreiben && QFileInfo::exists(nach)))
        return false;
    QFile quelle(von);
    if (!quelle.open(QIODevice::ReadOnly))
        return false;
    const bool kopiert = DateiSchreiben(nach, [&quelle](QIODevice& ziel) {
        constexpr qint64 blockGroesse = 1 << 20;
        while (!quelle.atEnd()) {
            const QByteArray block = quelle.read(blockGroesse);
            if (block.isEmpty() || ziel.write(block) != block.size())
                return false;
        }
        return true;
    });
    if (!kopiert)
        return false;

    // Keeps the file date and rights as a copy in the file manager does.
    QFile kopie(nach);
    kopie.setPermissions(quellInfo.permissions());
    if (kopie.open(QIODevice::ReadWrite))
        kopie.setFileTime(quellInfo.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool InPapierkorb(const QString& pfad) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Without the user's data folder Qt 6.4 finds no trash and moves the file into a "files"
    // folder below the working directory instead of failing.
    VerzeichnisErstellen(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
    return QFile::moveToTrash(pfad);
}

bool MitSystemOeffnen(const QString& dateiOderUrl) {
    if (dateiOderUrl.isEmpty())
        return false;
#if defined(Q_OS_WIN)
    // "start" takes its first quoted argument as the window title, hence the empty one; the
    // target is quoted so cmd does not split an address at "&".
    const QString ziel =
        QFileInfo::exists(dateiOderUrl) ? QDir::toNativeSeparators(dateiOderUrl) : dateiOderUrl;
    QProcess prozess;
    prozess.setProgram(QStringLiteral("cmd"));
    prozess.setNativeArguments(QStringLiteral("/c start \"\" \"%1\"").arg(ziel));
    return prozess.startDetached();
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), {dateiOderUrl});
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {dateiOderUrl});
#endif
}

QString GroesseInKb(qint64 bytes) {
    return QLocale(QLocale::German, QLocale::Germany).toString(double(bytes) / 1024.0, 'f', 2) +
           QStringLiteral(" kb");
}
