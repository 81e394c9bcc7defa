#pragma once

#include <QString>
#include <vector>

// Replaces a set of program files as one step: every new file is staged beside its target
// first, then all are swapped in while the old ones stay beside them; only when every swap
// succeeded do the old ones go. A failed swap puts the old ones back. A journal in the program
// folder records the step, so a kill at any moment leaves the old version or the new one after
// UnterbrochenenTauschAbschliessen, never a mix.

struct tDateitausch {
    // The new content.
    QString Quelle;
    // The file it replaces or becomes, below the program folder.
    QString Ziel;
};

// Empty when every file was replaced, else the reason; then nothing changed.
QString DateienTauschen(const QString& programmverzeichnis,
                        const std::vector<tDateitausch>& dateien);

// Completes or undoes what a killed swap left in the program folder; first thing at every start.
// Never throws.
void UnterbrochenenTauschAbschliessen(const QString& programmverzeichnis);

// The journal's file name in the program folder; a package must not name it.
QString TauschJournalName();
