/*
 * Brings a database file up to a definition file by adding only what is missing. bestandLesen
 * reads the file's tables, columns and indexes in one query into a Bestand. schritteBestimmen
 * compares each defined table with it and yields Schritt entries, each a description and one SQL
 * statement. StrukturAktualisieren plans once without a write lock, so an up-to-date file is only
 * read. It then plans again inside the write transaction and runs each step in a nested
 * transaction of its own.
 */
#include "Strukturaktualisierung.h"

#include "Datenbank.h"
#include "Definitionsdatei.h"
#include "Text.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Every key in Bestand and every lookup goes through this, so "Konten" in the definitions and
// "KONTEN" in the file meet as one table.
QString schluessel(const QString& name) {
    return GrossSchreiben(name);
}

// What the file holds, read in one statement so the comparison sees one consistent state.
struct Bestand {
    // A table's columns as the file holds them; a table absent from the file reads as an empty
    // Tabelle through value().
    struct Tabelle {
        QHash<QString, int> spalten; // column -> position in the primary key (0: none)
        // Counts the columns with a key position above 0: a key over (A, B) gives 2.
        int schluesselSpalten = 0;
    };
    QHash<QString, Tabelle> tabellen;
    // The name of every index on every table, SQLite's automatic ones included; missing indexes
    // are found by name only.
    QSet<QString> indexe;
    QSet<QString> eindeutigeSpalten; // "TABELLE\nSPALTE" of unique one-column indexes

    // True when the column is the table's whole primary key (one key column, at position 1), or
    // when a unique index covers exactly this column. One column of a two-column key counts as
    // neither.
    bool hatSchluessel(const QString& tabelle, const QString& spalte) const {
        const Tabelle t = tabellen.value(schluessel(tabelle));
        if (t.schluesselSpalten == 1 && t.spalten.value(schluessel(spalte)) == 1)
            return true;
        return eindeutigeSpalten.contains(schluessel(tabelle) + u'\n' + schluessel(spalte));
    }
};

// The 'S' rows give each table column with its key position. The 'I' rows give each index with its
// unique flag and its column names joined by newlines.
Bestand bestandLesen(Datenbank& db) {
    Abfrage a(db, QStringLiteral(
                      "SELECT 'S', m.name, p.name, p.pk, NULL "
                      "FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
                      "WHERE m.type='table' "
                      "UNION ALL "
                      "SELECT 'I', m.name, l.name, l.\"unique\", "
                      "(SELECT group_concat(i.name, char(10)) FROM pragma_index_info(l.name) AS i) "
                      "FROM sqlite_schema AS m, pragma_index_list(m.name) AS l "
                      "WHERE m.type='table'"));
    Bestand b;
    while (a.naechste()) {
        const QString tabelle = schluessel(a.text(1));
        const QString name = schluessel(a.text(2));
        if (a.text(0) == u"S") {
            Bestand::Tabelle& t = b.tabellen[tabelle];
            const int pk = int(a.ganzzahl(3));
            t.spalten.insert(name, pk);
            if (pk > 0)
                ++t.schluesselSpalten;
        } else {
            b.indexe.insert(name);
            const QString spalten = a.text(4);
            // Only a unique index over one column lands here: an index on (A, B) yields "A\nB" and
            // is left out.
            if (a.ganzzahl(3) != 0 && !spalten.contains(u'\n'))
                b.eindeutigeSpalten.insert(tabelle + u'\n' + schluessel(spalten));
        }
    }
    return b;
}

struct Schritt {
    QString beschreibung;
    QString sql;
};

// The name of the unique index that stands in for a key on an existing table, e.g. pk_Konten_Nr
// for field Nr of Konten. Its presence is checked by this name, so a later run does not plan it
// again.
QString schluesselIndexName(const tMDBTable& t, const tMDBField& f) {
    return QStringLiteral("pk_%1_%2").arg(t.Name, f.Name);
}

// An Autowert key becomes INTEGER PRIMARY KEY AUTOINCREMENT whatever its declared type, so SQLite
// numbers it through the rowid.
QString spalteImNeuenTisch(const tMDBField& f) {
    const QString name = SqlBezeichner(f.Name);
    if (!f.PrimaryKey)
        return name + u' ' + SpaltenTyp(f);
    if (f.Attr & AttributAutowert)
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    return name + u' ' + SpaltenTyp(f) + QStringLiteral(" NOT NULL PRIMARY KEY");
}

Schritt indexSchritt(const tMDBTable& t, const tMDBIndex& index) {
    QStringList spalten;
    for (const QString& f : index.Felder)
        spalten << SqlBezeichner(f);
    return {QStringLiteral("Index %1 der Tabelle %2").arg(index.Name, t.Name),
            QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.Eindeutig ? QStringLiteral("UNIQUE ") : QString(),
                     SqlBezeichner(index.Name), SqlBezeichner(t.Name),
                     spalten.join(QStringLiteral(", ")))};
}

// SQLite cannot add a primary key to an existing table, so the key becomes a unique index. Over
// duplicate values it fails and is reported as a failed step.
Schritt schluesselSchritt(const tMDBTable& t, const tMDBField& f) {
    return {QStringLiteral("Schlüssel %1 der Tabelle %2").arg(f.Name, t.Name),
            QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                .arg(SqlBezeichner(schluesselIndexName(t, f)), SqlBezeichner(t.Name),
                     SqlBezeichner(f.Name))};
}

std::vector<Schritt> schritteFuerNeueTabelle(const tMDBTable& t) {
    QStringList spalten;
    for (const tMDBField& f : t.Fields)
        spalten << spalteImNeuenTisch(f);
    std::vector<Schritt> schritte{
        {QStringLiteral("Tabelle %1").arg(t.Name),
         QStringLiteral("CREATE TABLE %1 (%2)")
             .arg(SqlBezeichner(t.Name), spalten.join(QStringLiteral(", ")))}};
    for (const tMDBIndex& index : t.Indexes)
        schritte.push_back(indexSchritt(t, index));
    return schritte;
}

// ADD COLUMN carries only the type, never a key or NOT NULL. Key and index steps are planned
// separately below.
std::vector<Schritt> schritteFuerTabelle(const tMDBTable& t, const Bestand& bestand) {
    const Bestand::Tabelle vorhanden = bestand.tabellen.value(schluessel(t.Name));
    std::vector<Schritt> schritte;
    for (const tMDBField& f : t.Fields) {
        if (!vorhanden.spalten.contains(schluessel(f.Name))) {
            if (f.Attr & AttributAutowert) {
                // Numbering needs the key of CREATE TABLE; adding a plain column instead would
                // leave every new row without its number.
                schritte.push_back(
                    {QStringLiteral("Autowert %1 der Tabelle %2").arg(f.Name, t.Name), QString()});
                continue;
            }
            schritte.push_back(
                {QStringLiteral("Feld %1 der Tabelle %2").arg(f.Name, t.Name),
                 QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                     .arg(SqlBezeichner(t.Name), SqlBezeichner(f.Name), SpaltenTyp(f))});
        }
        // Also reached for a field planned just above, so a key field new to the table gets its
        // column first and then its unique index.
        if (f.PrimaryKey && !bestand.hatSchluessel(t.Name, f.Name) &&
            !bestand.indexe.contains(schluessel(schluesselIndexName(t, f))))
            schritte.push_back(schluesselSchritt(t, f));
    }
    for (const tMDBIndex& index : t.Indexes)
        if (!bestand.indexe.contains(schluessel(index.Name)))
            schritte.push_back(indexSchritt(t, index));
    return schritte;
}

// geplant makes a table named twice in the definitions get CREATE TABLE once. Its second entry is
// planned as an existing table against the file's state.
std::vector<Schritt> schritteBestimmen(const tMDBDefinitions& definitionen,
                                       const Bestand& bestand) {
    std::vector<Schritt> schritte;
    QSet<QString> geplant;
    for (const tMDBTable& t : definitionen.Tables) {
        const bool neu =
            !bestand.tabellen.contains(schluessel(t.Name)) && !geplant.contains(schluessel(t.Name));
        const auto dazu = neu ? schritteFuerNeueTabelle(t) : schritteFuerTabelle(t, bestand);
        schritte.insert(schritte.end(), dazu.begin(), dazu.end());
        geplant.insert(schluessel(t.Name));
    }
    return schritte;
}

} // namespace

QString SpaltenTyp(const tMDBField& feld) {
    switch (feld.fType) {
    case Feldtyp::Boolean:
    case Feldtyp::Byte:
    case Feldtyp::Integer:
    case Feldtyp::Long:
    case Feldtyp::GrosseGanzzahl:
    case Feldtyp::Currency:
        return QStringLiteral("INTEGER");
    case Feldtyp::Single:
    case Feldtyp::Double:
        return QStringLiteral("REAL");
    case Feldtyp::Dezimal:
        return QStringLiteral("NUMERIC");
    case Feldtyp::Datum:
    case Feldtyp::Guid:
        return QStringLiteral("TEXT");
    case Feldtyp::Text:
    case Feldtyp::Memo:
        return QStringLiteral("TEXT COLLATE DEUTSCH");
    case Feldtyp::Binaer:
    case Feldtyp::LangBinaer:
        return QStringLiteral("BLOB");
    // An unlisted type code gives an empty string, which StrukturAktualisieren refuses before the
    // file is opened.
    default:
        return {};
    }
}

bool StrukturAktualisieren(const QString& definitionsdatei, const QString& datenbankdatei) {
    if (!QFileInfo::exists(definitionsdatei))
        return false;
    tMDBDefinitions definitionen;
    DefinitionsdateiLesen(definitionsdatei, definitionen);
    // All fields are checked before the database is opened, so an unknown type leaves the file
    // untouched.
    for (const tMDBTable& t : definitionen.Tables)
        for (const tMDBField& f : t.Fields)
            if (SpaltenTyp(f).isEmpty())
                throw DatenbankFehler(
                    QStringLiteral("Die Definitionsdatei \"%1\" nennt für %2.%3 den unbekannten "
                                   "Feldtyp %4.")
                        .arg(definitionsdatei, t.Name, f.Name)
                        .arg(f.fType));

    Datenbank db;
    db.oeffnen(datenbankdatei, true);
    // A file never stamped reads 0, which counts as older and is raised once the structure is
    // complete.
    const qint64 stand = db.ganzzahlWert(QStringLiteral("PRAGMA user_version")).value_or(0);
    if (stand > DatenbankStand)
        throw DatenbankUnbrauchbar(
            QStringLiteral("Die Datenbank \"%1\" stammt von einer neueren Programmversion "
                           "(Stand %2, dieses Programm kennt Stand %3). Bitte installieren Sie "
                           "die aktuelle Programmversion.")
                .arg(datenbankdatei)
                .arg(stand)
                .arg(DatenbankStand));
    // Raises user_version only, never lowers it. It runs only when every step succeeded, so a file
    // with failed steps keeps its old level.
    const auto standVermerken = [&] {
        if (stand < DatenbankStand)
            db.skript(QStringLiteral("PRAGMA user_version=%1").arg(DatenbankStand));
    };
    // A file that needs nothing costs this one read and at most the version stamp, with no write
    // transaction.
    if (schritteBestimmen(definitionen, bestandLesen(db)).empty()) {
        standVermerken();
        return true;
    }

    Transaktion transaktion(db);
    // Planned again under the write lock: another workstation may have done part of it.
    const std::vector<Schritt> schritte = schritteBestimmen(definitionen, bestandLesen(db));
    QStringList fehlgeschlagen;
    for (const Schritt& s : schritte) {
        // An empty statement marks a missing Autowert field, which cannot be added to a table that
        // exists. It is reported without being run.
        if (s.sql.isEmpty()) {
            fehlgeschlagen << s.beschreibung +
                                  QStringLiteral(": kann einer bestehenden Tabelle nicht "
                                                 "hinzugefügt werden");
            continue;
        }
        try {
            // A statement that fails is undone alone, and the steps before and after it stay in
            // the outer transaction.
            Transaktion schritt(db);
            db.skript(s.sql);
            schritt.bestaetigen();
        } catch (const DatenbankFehler& e) {
            fehlgeschlagen << s.beschreibung + QStringLiteral(": ") + e.text();
        }
    }
    // Committed even after failures, so the steps that worked are kept. With the version
    // unchanged, the next run plans the failed steps again.
    transaktion.bestaetigen();
    if (fehlgeschlagen.isEmpty())
        standVermerken();
    if (!fehlgeschlagen.isEmpty())
        throw DatenbankFehler(
            QStringLiteral("Die Struktur von \"%1\" konnte nicht vollständig angepasst werden:\n%2")
                .arg(datenbankdatei, fehlgeschlagen.join(u'\n')));
    return true;
}
