#pragma once

#include <QString>
#include <functional>

class Datenbank;

// A consistent copy of a database file that others may be writing: SQLite's backup API reads
// it in one read transaction, committed rows still in the write-ahead log included. The copy is
// a plain file without journal beside it. It is a scratch file that is packed and thrown away:
// written without journal and never synced, so a business of 600 MB goes to disk once and
// not three times. nachbearbeiten may change the copy before it is closed. Throws
// DatenbankFehler.
void DatenbankSchnappschuss(const QString& quelle, const QString& ziel,
                            const std::function<void(Datenbank&)>& nachbearbeiten = {});

// Whether the file is one of the program's databases, told by its name ".mdb". Never by reading
// it: closing a second handle of a file drops every lock the process holds on it, SQLite's
// included, and another workstation could then delete a log that still holds our bookings.
bool IstDatenbankdatei(const QString& datei);

// Whether the file is a journal beside a database ("-wal", "-shm", "-journal"): it belongs to the
// live file it lies beside and never travels apart from it.
bool IstDatenbankJournal(const QString& datei);
