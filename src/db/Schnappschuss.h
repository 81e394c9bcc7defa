#pragma once

#include <QString>

// A consistent copy of a database file that others may be writing: SQLite's backup API reads
// it in one read transaction, committed rows still in the write-ahead log included. The copy is
// a plain file without journal beside it. Throws DatenbankFehler.
void DatenbankSchnappschuss(const QString& quelle, const QString& ziel);

// Whether the file is an SQLite database (by its header), whatever its name.
bool IstDatenbankdatei(const QString& datei);

// Whether the file is a journal beside a database ("-wal", "-shm", "-journal"): it belongs to the
// live file it lies beside and never travels apart from it.
bool IstDatenbankJournal(const QString& datei);
