#include "Schnappschuss.h"

#include "Datenbank.h"

#include <sqlite3.h>

void DatenbankSchnappschuss(const QString& quelle, const QString& ziel,
                            const std::function<void(Datenbank&)>& nachbearbeiten) {
    Datenbank von;
    von.oeffnen(quelle, false);
    Datenbank nach;
    nach.arbeitsdateiAnlegen(ziel);
    // Each page is written once: the copy is a scratch file until it is packed.
    nach.skript(QStringLiteral("PRAGMA journal_mode=OFF"));
    sqlite3_backup* kopie = sqlite3_backup_init(nach.handle(), "main", von.handle(), "main");
    if (!kopie)
        throw DatenbankFehler(
            QStringLiteral("Die Datenbank %1 kann nicht kopiert werden.").arg(quelle),
            QString::fromUtf8(sqlite3_errmsg(nach.handle())));
    // All pages in one step: one read transaction, so the copy is one committed state.
    const int schritt = sqlite3_backup_step(kopie, -1);
    sqlite3_backup_finish(kopie);
    if (schritt != SQLITE_DONE)
        throw DatenbankFehler(
            QStringLiteral("Die Datenbank %1 kann nicht kopiert werden.").arg(quelle),
            QString::fromUtf8(sqlite3_errstr(schritt)));
    // The header still names the source's journal mode; the copy travels without a journal.
    nach.skript(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (nachbearbeiten)
        nachbearbeiten(nach);
}

bool IstDatenbankdatei(const QString& datei) {
    return datei.endsWith(u".mdb", Qt::CaseInsensitive);
}

bool IstDatenbankJournal(const QString& datei) {
    return datei.endsWith(u"-wal") || datei.endsWith(u"-shm") || datei.endsWith(u"-journal");
}
