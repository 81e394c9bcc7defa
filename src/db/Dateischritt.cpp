/*
 * Writes a file under a temporary name beside its target, and gives it its final name only once a
 * record in the Dateischritte table of the same database has committed. The order is schreiben
 * (write, flush, sync file and folder), then vermerken (insert the record within the caller's
 * transaction), then abschliessen (rename and forget the record). If abschliessen was not reached,
 * the destructor finishes a committed step and otherwise deletes the temporary file. Steps left
 * recorded by an interrupted run are completed for the same target on construction, and for all
 * targets by OffeneSchritteAbschliessen.
 */
#include "Dateischritt.h"

#include "Dateien.h"
#include "Datenbank.h"
#include "Rueckfragen.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace {

const QString Tabelle = QStringLiteral("Dateischritte");
// The temporary name is the target path with this suffix appended.
const QString Endung = QStringLiteral(".kivo-neu");

void phase(const char* name) {
    // Without an installed observer the phase names are dropped.
    if (const auto& f = SchrittPhase::aktuell())
        f(QString::fromLatin1(name));
}

// Recorded paths are absolute, so the next opening finds them from any working folder.
QString sauber(const QString& pfad) {
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}

QString anzeige(const QString& pfad) {
    return QDir::toNativeSeparators(pfad);
}

void vergessen(Datenbank& db, const QString& temporaer, const QString& ziel) {
    db.ausfuehren(QStringLiteral("DELETE FROM Dateischritte WHERE Temporaer=? AND Ziel=?"),
                  {temporaer, ziel});
}

enum class Ausgang { Umbenannt, SchonFertig, DateiFehlt, Fehler };

// The final name for a committed step; another workstation may have given it already.
Ausgang umbenennen(const QString& temporaer, const QString& ziel, QString& grund) {
    // A missing temporary file beside an existing target means the rename has already happened.
    if (!QFileInfo::exists(temporaer))
        return QFileInfo::exists(ziel) ? Ausgang::SchonFertig : Ausgang::DateiFehlt;
    // DateiErsetzen returns an empty text on success and the reason otherwise.
    grund = DateiErsetzen(temporaer, ziel);
    if (!grund.isEmpty())
        return !QFileInfo::exists(temporaer) && QFileInfo::exists(ziel) ? Ausgang::SchonFertig
                                                                        : Ausgang::Fehler;
    // Syncing the folder makes the new name durable.
    VerzeichnisSynchronisieren(QFileInfo(ziel).absolutePath());
    return Ausgang::Umbenannt;
}

struct tVermerk {
    QString Art;
    QString Temporaer;
    QString Ziel;
};

// Completes one recorded step and tells the user what was found; false when it must stay
// recorded.
bool nachholen(Datenbank& db, const tVermerk& v) {
    QString grund;
    switch (umbenennen(v.Temporaer, v.Ziel, grund)) {
    case Ausgang::Umbenannt:
        Benutzer().information(
            QStringLiteral("Ein unterbrochener Vorgang wurde abgeschlossen:\rDie %1 \"%2\" hat "
                           "ihren endgültigen Namen erhalten.")
                .arg(v.Art, anzeige(v.Ziel)));
        break;
    case Ausgang::SchonFertig:
        break;
    case Ausgang::DateiFehlt:
        Benutzer().warnung(
            QStringLiteral("Die %1 \"%2\" eines unterbrochenen Vorgangs ist nicht mehr vorhanden. "
                           "Die zugehörigen Daten sind gespeichert.")
                .arg(v.Art, anzeige(v.Ziel)));
        break;
    case Ausgang::Fehler:
        Benutzer().fehler(
            QStringLiteral("Die %1 \"%2\" eines unterbrochenen Vorgangs konnte nicht "
                           "fertiggestellt werden:\r%3\rSie liegt noch unter \"%4\"; beim "
                           "nächsten Öffnen wird es erneut versucht.")
                .arg(v.Art, anzeige(v.Ziel), grund, anzeige(v.Temporaer)));
        return false;
    }
    // The record is forgotten in every case but Fehler, so a lost file is reported only once.
    vergessen(db, v.Temporaer, v.Ziel);
    return true;
}

std::vector<tVermerk> vermerke(Datenbank& db, const QString& ziel = {}) {
    std::vector<tVermerk> liste;
    // ?1 is one parameter used twice: a NULL value lists every record, a path only those for that
    // target. The records come in recording order.
    Abfrage q(db,
              QStringLiteral("SELECT Art, Temporaer, Ziel FROM Dateischritte WHERE ?1 IS NULL OR "
                             "Ziel=?1 ORDER BY ID"),
              {ziel.isEmpty() ? Wert() : Wert(ziel)});
    while (q.naechste())
        liste.push_back({q.text(0), q.text(1), q.text(2)});
    return liste;
}

} // namespace

Dateischritt::Dateischritt(Datenbank& db, QString art, const QString& ziel,
                           const QStringList& eigene)
    : db(db), art(std::move(art)), endgueltig(sauber(ziel)) {
    temp = endgueltig + Endung;
    // A recorded step for this target uses the same temporary name, so it is completed before the
    // new step can overwrite that file.
    const std::vector<tVermerk> offen = vermerke(db, endgueltig);
    for (const tVermerk& v : offen)
        nachholen(db, v);
    // The caller holds the write lock and every writer records its step before it releases
    // it: a temporary file of this database without a record lost its writer before the commit.
    QSet<QString> vermerkt;
    for (const tVermerk& v : vermerke(db))
        vermerkt.insert(sauber(v.Temporaer));
    const QFileInfo info(temp);
    // The patterns are this temporary name plus each name from eigene with the suffix. Any
    // matching file without a record is deleted.
    QStringList muster{info.fileName()};
    for (const QString& e : eigene)
        muster << e + Endung;
    for (const QFileInfo& t : info.dir().entryInfoList(muster, QDir::Files | QDir::Hidden))
        if (!vermerkt.contains(sauber(t.filePath())))
            QFile::remove(t.filePath());
}

Dateischritt::~Dateischritt() {
    // Once abschliessen has run, the step is finished or stays recorded.
    if (bestaetigt)
        return;
    try {
        // Outside a transaction a recorded step has committed: it is finished, never undone.
        if (sqlite3_get_autocommit(db.handle()) &&
            db.ganzzahlWert(
                QStringLiteral("SELECT 1 FROM Dateischritte WHERE Temporaer=? AND Ziel=?"),
                {temp, endgueltig})) {
            abschliessen();
            return;
        }
    } catch (const DatenbankFehler&) {
        // Unknown whether it committed: the next opening decides by the record.
        return;
    }
    // With no record, or with the transaction still open, the temporary file is removed.
    QFile::remove(temp);
}

QString Dateischritt::schreiben(const QByteArray& bytes) {
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    // Every byte must be written and the flush must succeed; the error text is taken before
    // close().
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    const QString grund = f.errorString();
    f.close();
    if (!ok || f.error() != QFileDevice::NoError) {
        // A failed write leaves no partial temporary file behind.
        QFile::remove(temp);
        return grund;
    }
    return synchronisieren();
}

QString Dateischritt::synchronisieren() {
    // The temporary file must exist as a regular file; the method does not write it.
    if (!QFileInfo(temp).isFile())
        return QStringLiteral("Die Datei %1 fehlt.").arg(anzeige(temp));
    if (!DateiSynchronisieren(temp) ||
        !VerzeichnisSynchronisieren(QFileInfo(temp).absolutePath())) {
        QFile::remove(temp);
        return QStringLiteral("Die Datei %1 konnte nicht auf den Datenträger geschrieben werden.")
            .arg(anzeige(temp));
    }
    phase("Geschrieben");
    return {};
}

void Dateischritt::vermerken() {
    db.ausfuehren(QStringLiteral("INSERT INTO Dateischritte (Art, Temporaer, Ziel, ErstelltAm) "
                                 "VALUES (?, ?, ?, ?)"),
                  {art, temp, endgueltig, Jetzt()});
    phase("Vermerkt");
}

bool Dateischritt::abschliessen(QString* grund) {
    // It is set before renaming, so a failed rename leaves the file to the record and not to the
    // destructor.
    bestaetigt = true;
    phase("Bestaetigt");
    QString text;
    const Ausgang a = umbenennen(temp, endgueltig, text);
    // SchonFertig counts as success, since the target already has its name.
    if (a == Ausgang::Fehler || a == Ausgang::DateiFehlt) {
        if (grund)
            *grund = a == Ausgang::Fehler
                         ? text
                         : QStringLiteral("Die Datei %1 fehlt.").arg(anzeige(temp));
        return false;
    }
    phase("Umbenannt");
    try {
        vergessen(db, temp, endgueltig);
    } catch (const DatenbankFehler&) {
        // The file has its name; the next opening finds that and forgets the record.
    }
    return true;
}

void OffeneSchritteAbschliessen(Datenbank& db) {
    try {
        // A missing or empty table returns before any record is read.
        if (!db.tabelleVorhanden(Tabelle) ||
            !db.ganzzahlWert(QStringLiteral("SELECT 1 FROM Dateischritte LIMIT 1")))
            return;
        for (const tVermerk& v : vermerke(db))
            nachholen(db, v);
    } catch (const DatenbankFehler& e) {
        // Errors are shown with details, and the opening of the connection goes on.
        Benutzer().fehlerMitDetails(
            QStringLiteral("Unterbrochene Vorgänge konnten nicht abgeschlossen werden."),
            e.text() + u' ' + e.details());
    }
}
