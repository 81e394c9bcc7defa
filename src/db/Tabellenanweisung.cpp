/*
 * Overwrites the stored CREATE statements of the named tables directly in sqlite_master. RESET
 * then switches schema writing off again and makes SQLite read the schema anew. An empty list does
 * nothing.
 */
#include "Tabellenanweisung.h"

#include "Datenbank.h"

void TabellenanweisungenErsetzen(Datenbank& db,
                                 const std::vector<std::pair<QString, QString>>& tabellen) {
    if (tabellen.empty())
        return;
    db.skript(QStringLiteral("PRAGMA writable_schema=ON"));
    for (const auto& [name, sql] : tabellen)
        db.ausfuehren(QStringLiteral("UPDATE main.sqlite_master SET sql=? WHERE type='table' AND "
                                     "name=?"),
                      {sql, name});
    db.skript(QStringLiteral("PRAGMA writable_schema=RESET"));
}
