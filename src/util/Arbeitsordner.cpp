/*
 * Gives each process a temporary folder under a base folder, guarded by a lock file beside it, and
 * removes the folders of processes that are gone. The current folder lives in a static Eigener;
 * its destruction at the process's normal end removes the folder and then the lock. A mutex guards
 * the base and the Eigener across threads.
 */
#include "Arbeitsordner.h"

#include "Dateien.h"
#include "Dateisperre.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>
#include <mutex>

namespace {

// A process's folder "kivo-arbeit-<name>" and beside it its lock "kivo-arbeit-<name>.sperre", taken
// before the folder is made and removed after it, so a folder without its lock was left by a
// cleanup that did not end.
const QString Praefix = QStringLiteral("kivo-arbeit-");
const QString Sperrendung = QStringLiteral(".sperre");

// Owns the process's folder and its lock; the destructor removes the folder first and the lock
// last, so a folder never outlives its lock by design.
struct Eigener {
    QString ordner;
    Dateisperre sperre;
    ~Eigener() {
        if (!ordner.isEmpty())
            QDir(ordner).removeRecursively();
        const QString datei = sperre.datei();
        sperre.freigeben();
        if (!datei.isEmpty())
            QFile::remove(datei);
    }
};

QString& basisAblage() {
    static QString basis;
    return basis;
}

// A backup packs on a thread of its own while the closing builds its monthly file.
std::mutex& ablageSperre() {
    static std::mutex sperre;
    return sperre;
}

std::unique_ptr<Eigener>& eigenerAblage() {
    static std::unique_ptr<Eigener> eigener;
    return eigener;
}

bool entfernen(const QFileInfo& info) {
    return info.isDir() && !info.isSymLink() ? QDir(info.filePath()).removeRecursively()
                                             : QFile::remove(info.filePath());
}

} // namespace

void ArbeitsordnerBasisSetzen(const QString& basis) {
    const std::lock_guard<std::mutex> gesperrt(ablageSperre());
    basisAblage() = basis;
}

QString Arbeitsordner() {
    const std::lock_guard<std::mutex> gesperrt(ablageSperre());
    std::unique_ptr<Eigener>& eigener = eigenerAblage();
    const QString basis = basisAblage().isEmpty() ? QDir::tempPath() : basisAblage();
    // The existing folder is reused only while it still is a directory; otherwise reset() cleans
    // up the old one and a new name is tried.
    if (eigener && QFileInfo(eigener->ordner).isDir())
        return eigener->ordner;
    eigener.reset();
    if (!VerzeichnisErstellen(basis))
        return {};
    auto neu = std::make_unique<Eigener>();
    // Up to 16 random base-36 names are tried; a name whose folder or lock already exists, or
    // whose lock cannot be taken, is skipped.
    for (int versuch = 0; versuch < 16; ++versuch) {
        const QString name = MitTrenner(basis) + Praefix +
                             QString::number(QRandomGenerator::system()->generate64(), 36);
        if (QFileInfo::exists(name) || QFileInfo::exists(name + Sperrendung) ||
            !neu->sperre.sperren(name + Sperrendung, true))
            continue;
        if (QDir().mkdir(name)) {
            neu->ordner = name;
            eigener = std::move(neu);
            return eigener->ordner;
        }
        // mkdir failed: the lock just taken is released and its file removed so it leaves no stray
        // lock.
        const QString datei = neu->sperre.datei();
        neu->sperre.freigeben();
        QFile::remove(datei);
    }
    return {};
}

void VerwaisteArbeitsordnerEntfernen(const QString& basis, const QStringList& alteReste) {
    const QDir ordner(basis);
    const QString eigener = eigenerAblage() ? eigenerAblage()->ordner : QString();
    for (const QFileInfo& info :
         ordner.entryInfoList({Praefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString pfad = info.filePath();
        // The own folder and lock are skipped.
        if (pfad == eigener || pfad == eigener + Sperrendung)
            continue;
        if (pfad.endsWith(Sperrendung)) {
            Dateisperre sperre;
            // A lock that can be taken belongs to no running process.
            if (!sperre.sperren(pfad, true))
                continue;
            QDir(pfad.chopped(Sperrendung.size())).removeRecursively();
            sperre.freigeben();
            QFile::remove(pfad);
        } else if (info.isDir() && !QFileInfo::exists(pfad + Sperrendung)) {
            QDir(pfad).removeRecursively();
        }
    }
    if (!alteReste.isEmpty())
        for (const QFileInfo& info :
             ordner.entryInfoList(alteReste, QDir::AllEntries | QDir::Hidden | QDir::System))
            entfernen(info);
}
