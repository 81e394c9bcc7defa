/*
 * Holds an advisory lock on a file through the system's own call: LockFileEx on the first byte on
 * Windows, flock on the whole file elsewhere, both told not to wait. sperren opens or creates the
 * file, takes the lock and records the name, whether a lock is held and whether it is exclusive.
 * freigeben closes the handle or descriptor, which is what ends the lock.
 */
#include "Dateisperre.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
bool sperreNehmen(void* h, bool exklusiv) {
    OVERLAPPED o{};
    // Every holder locks the same single byte at offset 0, so one byte is enough; without
    // LOCKFILE_EXCLUSIVE_LOCK the lock is shared.
    const DWORD art = LOCKFILE_FAIL_IMMEDIATELY | (exklusiv ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(h, art, 0, 1, 0, &o) != 0;
}
void sperreLoesen(void* h) {
    OVERLAPPED o{};
    UnlockFileEx(h, 0, 1, 0, &o);
}
#else
bool sperreNehmen(int fd, bool exklusiv) {
    return ::flock(fd, (exklusiv ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}
#endif

} // namespace

Dateisperre::~Dateisperre() {
    freigeben();
}

bool Dateisperre::sperren(const QString& datei, bool exklusiv) {
    // A different file ends the lock on the current one before the new file is opened.
    if (offen && datei != name)
        freigeben();
    if (offen) {
        if (alleine == exklusiv)
            return true;
            // Converting may drop the old lock first; it is taken again when the new one fails.
#ifdef Q_OS_WIN
        sperreLoesen(handle);
        if (sperreNehmen(handle, exklusiv)) {
            alleine = exklusiv;
            return true;
        }
        // Retakes the previous kind; if even that fails, offen becomes false.
        offen = sperreNehmen(handle, alleine);
#else
        if (sperreNehmen(fd, exklusiv)) {
            alleine = exklusiv;
            return true;
        }
        offen = sperreNehmen(fd, alleine);
#endif
        return false;
    }
    name = datei;
#ifdef Q_OS_WIN
    handle = CreateFileW(reinterpret_cast<const wchar_t*>(datei.utf16()),
                         GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        handle = nullptr;
        return false;
    }
    offen = sperreNehmen(handle, exklusiv);
#else
    // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
    fd = ::open(QFile::encodeName(datei).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd < 0)
        return false;
    offen = sperreNehmen(fd, exklusiv);
#endif
    alleine = offen && exklusiv;
    // A refused lock closes the file again, so no descriptor or handle stays open.
    if (!offen)
        freigeben();
    return offen;
}

void Dateisperre::freigeben() noexcept {
#ifdef Q_OS_WIN
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
#else
    if (fd >= 0)
        ::close(fd);
    fd = -1;
#endif
    offen = false;
    alleine = false;
}
