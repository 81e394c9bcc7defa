/*
 * Swaps program files in place, with a journal database in the program folder. DateienTauschen
 * records every target, with its staged ".kivo-neu" and backup ".kivo-alt" names, in Tausch and
 * writes Stand with Bestaetigt=0 before any file is touched. It then stages copies, moves old
 * files aside and new ones in, sets Bestaetigt=1 and deletes the backups. abschliessen settles a
 * journal that a run left behind: when confirmed it deletes the backups, otherwise zuruecknehmen
 * restores the old files. vergessen empties both tables, and journalEntfernen deletes the journal
 * files once Tausch is empty.
 */
#include "Dateitausch.h"

#include "Dateien.h"
#include "Dateischritt.h"
#include "Datenbank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Stage names are reported only while SchrittPhase::aktuell holds a callback; otherwise nothing
// happens.
void phase(const char* name) {
    if (const auto& f = SchrittPhase::aktuell())
        f(QString::fromLatin1(name));
}

QString journalDatei(const QString& prog) {
    return MitTrenner(prog) + TauschJournalName();
}

void journalOeffnen(Datenbank& j, const QString& prog) {
    j.oeffnen(journalDatei(prog));
    j.skript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Tausch (ID INTEGER PRIMARY KEY, Ziel TEXT NOT NULL, Neu TEXT "
        "NOT NULL, Alt TEXT NOT NULL, HatteAlt INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS Stand (Bestaetigt INTEGER NOT NULL);"));
}

// An empty journal is no longer needed; one with entries stays for the next start.
void journalEntfernen(Datenbank& j, const QString& prog) {
    // A row still in Tausch means a swap that the next start must settle, so the journal file is
    // kept.
    if (j.ganzzahlWert(QStringLiteral("SELECT 1 FROM Tausch LIMIT 1")))
        return;
    j.schliessen();
    // The null QString removes the journal file itself; the "-wal" and "-shm" suffixes remove the
    // files beside it.
    for (const QString& endung : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(journalDatei(prog) + endung);
}

struct tEintrag {
    QString Ziel;
    QString Neu;
    QString Alt;
    bool HatteAlt = false;
};

std::vector<tEintrag> eintraege(Datenbank& j) {
    std::vector<tEintrag> liste;
    Abfrage q(j, QStringLiteral("SELECT Ziel, Neu, Alt, HatteAlt FROM Tausch ORDER BY ID"));
    while (q.naechste())
        liste.push_back({q.text(0), q.text(1), q.text(2), q.wahr(3)});
    return liste;
}

void ordnerSynchronisieren(const std::vector<tEintrag>& liste) {
    QStringList ordner;
    for (const tEintrag& e : liste)
        ordner << QFileInfo(e.Ziel).absolutePath();
    // Several targets in one folder sync that folder only once.
    ordner.removeDuplicates();
    for (const QString& o : ordner)
        VerzeichnisSynchronisieren(o);
}

// Folders made for new files go with them; rmdir leaves any that is not empty.
void leereOrdnerEntfernen(const QString& prog, const std::vector<tEintrag>& liste) {
    const QString wurzel = QDir::cleanPath(prog);
    for (const tEintrag& e : liste) {
        if (e.HatteAlt)
            continue;
        QString ordner = QFileInfo(e.Ziel).absolutePath();
        // Walks up from the target's folder, removing each empty folder. It stops at the first
        // folder rmdir refuses, or at the program folder itself, whose path lacks the trailing
        // slash. Example: with prog /p and target /p/a/b/f it tries /p/a/b, then /p/a, but never
        // /p.
        while (ordner.startsWith(wurzel + u'/') && QDir().rmdir(ordner))
            ordner = QFileInfo(ordner).absolutePath();
    }
}

// Every file as it was before the swap: an old one back in its place, a new one without an old
// one removed, staged ones gone. Returns whether everything could be put back.
bool zuruecknehmen(const QString& prog, const std::vector<tEintrag>& liste) {
    bool ok = true;
    // Works through the entries in reverse journal order. A target that had an old file gets it
    // back only while the backup exists. A target without one is removed only when its staged copy
    // is gone, that is when the copy was already moved in.
    for (auto e = liste.rbegin(); e != liste.rend(); ++e) {
        if (e->HatteAlt) {
            if (QFileInfo::exists(e->Alt))
                ok = DateiErsetzen(e->Alt, e->Ziel).isEmpty() && ok;
        } else if (!QFileInfo::exists(e->Neu) && QFileInfo::exists(e->Ziel)) {
            ok = QFile::remove(e->Ziel) && ok;
        }
        // A staged copy that is left over is removed in every case.
        QFile::remove(e->Neu);
    }
    leereOrdnerEntfernen(prog, liste);
    ordnerSynchronisieren(liste);
    return ok;
}

void vergessen(Datenbank& j) {
    Transaktion t(j);
    j.ausfuehren(QStringLiteral("DELETE FROM Tausch"));
    j.ausfuehren(QStringLiteral("DELETE FROM Stand"));
    t.bestaetigen();
}

// What an earlier, interrupted swap left: after its confirmation only the old files remain to
// be removed; before it everything goes back.
void abschliessen(Datenbank& j, const QString& prog) {
    const std::vector<tEintrag> liste = eintraege(j);
    if (liste.empty())
        return;
    // The confirmation is written only after every file was swapped in, so its presence means the
    // new version is complete.
    if (j.ganzzahlWert(QStringLiteral("SELECT 1 FROM Stand WHERE Bestaetigt=1"))) {
        for (const tEintrag& e : liste)
            QFile::remove(e.Alt);
    } else if (!zuruecknehmen(prog, liste)) {
        // When the rollback is incomplete the journal keeps its rows, so the next start tries
        // again.
        return;
    }
    vergessen(j);
}

bool bereitstellen(const tDateitausch& d, const tEintrag& e) {
    if (!VerzeichnisErstellen(QFileInfo(e.Ziel).absolutePath()))
        return false;
    // A staged file from an earlier attempt is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(e.Neu);
    if (!QFile::copy(d.Quelle, e.Neu))
        return false;
    QFile neu(e.Neu);
    // The staged copy takes the source's permissions, so an executable bit carries over.
    neu.setPermissions(QFile(d.Quelle).permissions());
    return DateiSynchronisieren(e.Neu);
}

} // namespace

QString TauschJournalName() {
    return QStringLiteral("kivo-update.journal");
}

QString DateienTauschen(const QString& programmverzeichnis,
                        const std::vector<tDateitausch>& dateien) {
    Datenbank j;
    std::vector<tEintrag> liste;
    bool bestaetigt = false;
    try {
        journalOeffnen(j, programmverzeichnis);
        // Any earlier interrupted swap is settled before its tables are reused for this one.
        abschliessen(j, programmverzeichnis);
        {
            Transaktion t(j);
            j.ausfuehren(QStringLiteral("DELETE FROM Tausch"));
            j.ausfuehren(QStringLiteral("DELETE FROM Stand"));
            // The journal rows are committed before any file is touched, so a kill from here on
            // finds them and rolls back.
            j.ausfuehren(QStringLiteral("INSERT INTO Stand (Bestaetigt) VALUES (0)"));
            for (const tDateitausch& d : dateien) {
                const QString ziel = QDir::cleanPath(d.Ziel);
                const tEintrag e{ziel, ziel + QStringLiteral(".kivo-neu"),
                                 ziel + QStringLiteral(".kivo-alt"), QFileInfo::exists(ziel)};
                j.ausfuehren(QStringLiteral("INSERT INTO Tausch (Ziel, Neu, Alt, HatteAlt) "
                                            "VALUES (?, ?, ?, ?)"),
                             {e.Ziel, e.Neu, e.Alt, e.HatteAlt});
                liste.push_back(e);
            }
            t.bestaetigen();
        }
        phase("Vermerkt");
        // liste was filled in the same order as dateien, so index i pairs each source with its
        // entry.
        for (size_t i = 0; i < dateien.size(); ++i)
            if (!bereitstellen(dateien[i], liste[i])) {
                zuruecknehmen(programmverzeichnis, liste);
                // No target was replaced yet, so the rollback only removes staged copies and the
                // folders made for them.
                vergessen(j);
                return QStringLiteral("Die Datei \"%1\" konnte nicht bereitgestellt werden.")
                    .arg(QDir::toNativeSeparators(liste[i].Ziel));
            }
        phase("Geschrieben");
        for (const tEintrag& e : liste) {
            QString grund;
            // The old file is moved aside first and the staged one then takes its place. If the
            // first move fails, the second is not tried.
            if (e.HatteAlt)
                grund = DateiErsetzen(e.Ziel, e.Alt);
            if (grund.isEmpty())
                grund = DateiErsetzen(e.Neu, e.Ziel);
            if (!grund.isEmpty()) {
                // The journal is kept when the rollback did not fully succeed, so the next start
                // can finish it.
                if (zuruecknehmen(programmverzeichnis, liste))
                    vergessen(j);
                return QStringLiteral("Die Datei \"%1\" konnte nicht ersetzt werden: %2\rDie "
                                      "bisherige Programmversion ist unverändert.")
                    .arg(QDir::toNativeSeparators(e.Ziel), grund);
            }
            phase("Getauscht");
        }
        // The folders are synced before the confirmation is written, so the renames are on disk
        // when Bestaetigt=1 says the new version stands.
        ordnerSynchronisieren(liste);
        {
            Transaktion t(j);
            j.ausfuehren(QStringLiteral("UPDATE Stand SET Bestaetigt=1"));
            t.bestaetigen();
        }
        bestaetigt = true;
        phase("Bestaetigt");
        for (const tEintrag& e : liste)
            QFile::remove(e.Alt);
        vergessen(j);
        phase("Aufgeraeumt");
        journalEntfernen(j, programmverzeichnis);
        return {};
    } catch (const DatenbankFehler& e) {
        // Once confirmed, the new files are in place. A journal error during cleanup leaves the
        // remaining backups to abschliessen at the next start, so success is still reported.
        if (bestaetigt)
            return {};
        // Before confirmation the changed files are put back, and any journal rows are left for
        // the next start to settle.
        zuruecknehmen(programmverzeichnis, liste);
        return QStringLiteral("Das Update konnte nicht vermerkt werden: %1").arg(e.details());
    }
}

void UnterbrochenenTauschAbschliessen(const QString& programmverzeichnis) {
    // Without a journal file there is nothing to settle, and no database file gets created.
    if (!QFileInfo::exists(journalDatei(programmverzeichnis)))
        return;
    try {
        Datenbank j;
        journalOeffnen(j, programmverzeichnis);
        abschliessen(j, programmverzeichnis);
        journalEntfernen(j, programmverzeichnis);
    } catch (const DatenbankFehler&) {
        // The journal stays for the next start; the program runs as the files are.
    }
}
