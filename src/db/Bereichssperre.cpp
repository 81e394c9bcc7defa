/*
 * A single program-wide Dateisperre holds the shared lock on the Bereich in use. ExklusiverBereich
 * upgrades that same lock when it already holds the requested file, and otherwise takes a separate
 * lock of its own. On destruction it returns the shared lock to shared, or deletes its own lock.
 */
#include "Bereichssperre.h"

#include "Dateien.h"
#include "Dateisperre.h"
#include "Pfade.h"

#include <QFileInfo>

namespace {

Dateisperre& eigeneSperre() {
    static Dateisperre sperre;
    return sperre;
}

} // namespace

bool BereichBelegen(const QString& d, const QString& bereich) {
    const QString datei = BereichsSperrDateiname(d, bereich);
    // The lock file's folder is created first so the lock can be taken on a fresh data directory.
    VerzeichnisErstellen(QFileInfo(datei).absolutePath());
    return eigeneSperre().sperren(datei, false);
}

void BereichFreigeben() {
    eigeneSperre().freigeben();
}

ExklusiverBereich::ExklusiverBereich(const QString& d, const QString& bereich) {
    const QString datei = BereichsSperrDateiname(d, bereich);
    VerzeichnisErstellen(QFileInfo(datei).absolutePath());
    Dateisperre& eigene_ = eigeneSperre();
    // The own lock is reused only when it is held and on exactly this file.
    eigene = eigene_.gehalten() && eigene_.datei() == datei;
    sperre = eigene ? &eigene_ : new Dateisperre;
    ok = sperre->sperren(datei, true);
}

ExklusiverBereich::~ExklusiverBereich() {
    // Returning to shared, rather than releasing, keeps the program's own hold on its Bereich.
    if (eigene)
        sperre->sperren(sperre->datei(), false);
    else
        delete sperre;
}
