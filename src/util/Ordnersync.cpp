/*
 * Flushes a folder's entries with fsync on a descriptor opened for the folder itself; a failure to
 * open or flush is ignored.
 */
#include "Ordnersync.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

void OrdnerSynchronisieren(const QString& ordner) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(ordner);
#endif
}
