/*
 * Builds the paths of the program's files below a data root d: the master, log and option files,
 * database definitions, the area directories with their files and lock files, the business
 * directories inside an area, and the temp and backup folders. BetriebsOrdner lists the business
 * directories that are actually present.
 */
#include "Pfade.h"

#include "Dateien.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString unter(const QString& d, const QString& rest) {
    // Joins rest onto d through MitTrenner, so each path below is d followed by a relative part.
    return MitTrenner(d) + rest;
}
} // namespace

QString StammDateiname(const QString& d) {
    return unter(d, QStringLiteral("kmb_stamm.mdb"));
}

QString LogDateiname(const QString& d) {
    return unter(d, QStringLiteral("kmb_log.mdb"));
}

QString DefinitionsDateiname(const QString& d, const QString& datenbankart) {
    // For example, datenbankart "x" gives d + "mdbdfs/x.mdbdf".
    return unter(d, QStringLiteral("mdbdfs/%1.mdbdf").arg(datenbankart));
}

QString BereichsVerzeichnis(const QString& d, const QString& bereich) {
    return unter(d, QStringLiteral("daten/") + bereich);
}

QString BereichDateiname(const QString& d, const QString& bereich) {
    return BereichsVerzeichnis(d, bereich) + QStringLiteral("/bereich.mdb");
}

QString BereichsSperrDateiname(const QString& d, const QString& bereich) {
    // The lock file lies beside the area directory, e.g. "daten/.A.sperre" for area "A", not
    // inside it.
    return unter(d, QStringLiteral("daten/.") + bereich + QStringLiteral(".sperre"));
}

QString ArchivDateiname(const QString& d, const QString& bereich, int kontenplan) {
    return BereichsVerzeichnis(d, bereich) + QStringLiteral("/archiv_%1.mdb").arg(kontenplan);
}

QString AltArchivDateiname(const QString& d, const QString& bereich) {
    return BereichsVerzeichnis(d, bereich) + QStringLiteral("/archiv.mdb");
}

QString BetriebsVerzeichnis(const QString& d, const QString& bereich, const QString& mnr) {
    return BereichsVerzeichnis(d, bereich) + u'/' + mnr;
}

QString DatenDateiname(const QString& d, const QString& bereich, const QString& mnr) {
    return BetriebsVerzeichnis(d, bereich, mnr) + QStringLiteral("/daten.mdb");
}

QString ImportVerzeichnis(const QString& d, const QString& bereich, const QString& mnr) {
    return BetriebsVerzeichnis(d, bereich, mnr) + QStringLiteral("/import");
}

QString TempDateiname(const QString& d, const QString& name) {
    return unter(d, QStringLiteral("TEMP/") + name);
}

QString SicherungsDateiname(const QString& d, const QString& name) {
    return unter(d, QStringLiteral("Sicherungen/") + name);
}

QString OptionenIniDateiname(const QString& d) {
    return unter(d, QStringLiteral("optionen.ini"));
}

int WirksamerKontenplan(int kontenplan) {
    // 0 is replaced by 77; any other value passes through unchanged.
    return kontenplan == 0 ? 77 : kontenplan;
}

bool VerzeichnisAusgeblendet(const QString& name) {
    // Hides names starting with a dot, and names whose last five characters, after GrossSchreiben,
    // equal "_TEMP".
    return name.startsWith(u'.') || GrossSchreiben(name.right(5)) == QStringLiteral("_TEMP");
}

QStringList BetriebsOrdner(const QString& d, const QString& bereich) {
    QStringList betriebe;
    const QDir dir(BereichsVerzeichnis(d, bereich));
    // The list is sorted by name. A folder counts only if it holds daten.mdb, so empty or partly
    // created folders are left out.
    for (const QString& o : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!VerzeichnisAusgeblendet(o) && QFileInfo::exists(DatenDateiname(d, bereich, o)))
            betriebe << o;
    return betriebe;
}
