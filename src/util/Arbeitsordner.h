#pragma once

#include <QString>
#include <QStringList>

// Each process keeps its temporary files (snapshots of a backup, deflated members, an extracted
// restore) in a folder of its own, held by a lock for the life of the process. What a killed
// process leaves is found by the next start through the lock it no longer holds.

// Where the folders of the processes lie: the start sets the data directory's TEMP; until then,
// and for programs without a data directory, the system's temporary folder.
void ArbeitsordnerBasisSetzen(const QString& basis);

// The process's own folder, created on first use; empty when it cannot be created. It goes with
// the process's normal end.
QString Arbeitsordner();

// Removes below basis the folders of processes that no longer run, and the entries matching
// alteReste (what older versions of the program left there without a folder of their own).
// Folders of running processes stay.
void VerwaisteArbeitsordnerEntfernen(const QString& basis, const QStringList& alteReste = {});
