#include "Monatsdatei.h"

#include "Arbeitsordner.h"
#include "Archiv.h"
#include "Belegmaske.h"
#include "Dateien.h"
#include "Datenbank.h"
#include "Datensicherung.h"
#include "Pfade.h"
#include "Tabellenanweisung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The tables' statements without the program's own collation.
QString ohneSortierung(const QString& sql) {
    static const QRegularExpression sortierung(QStringLiteral("\\s+COLLATE\\s+DEUTSCH"),
                                               QRegularExpression::CaseInsensitiveOption);
    return QString(sql).replace(sortierung, QString());
}

struct tSchemaObjekt {
    QString name;
    QString sql;
};

std::vector<tSchemaObjekt> objekte(Datenbank& db, const QString& schema, const QString& typ) {
    std::vector<tSchemaObjekt> liste;
    Abfrage q(db,
              QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type=? AND sql IS NOT "
                             "NULL AND name NOT LIKE 'sqlite%' ORDER BY rowid")
                  .arg(schema),
              {typ});
    while (q.naechste())
        liste.push_back({q.text(0), q.text(1)});
    return liste;
}

// A table whose rows alone decide its content: no key of its own stored in the collation's order
// (an automatic index or a table without rowid) that would stay sorted the old way.
bool seitenweiseKopierbar(Datenbank& w, const QString& schema, const tSchemaObjekt& tabelle) {
    if (tabelle.sql.contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive))
        return false;
    return w.ganzzahlWert(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE "
                                         "type='index' AND tbl_name=? AND sql IS NULL")
                              .arg(schema),
                          {tabelle.name})
               .value_or(0) == 0;
}

// The statements of the table's indexes whose every key column compares plainly: created before
// the rows, they are copied page by page with them, since the lost collation changes no order.
std::vector<tSchemaObjekt> binaereIndizes(Datenbank& w, const QString& schema,
                                          const QString& tabelle) {
    std::vector<tSchemaObjekt> liste;
    Abfrage q(w,
              QStringLiteral("SELECT i.name, i.sql FROM %1.sqlite_master i WHERE i.type='index' "
                             "AND i.tbl_name=? AND i.sql IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                             "pragma_index_xinfo(i.name, ?) WHERE key=1 AND coll IS NOT 'BINARY')")
                  .arg(schema),
              {tabelle, schema});
    while (q.naechste())
        liste.push_back({q.text(0), q.text(1)});
    return liste;
}

// Copies the tables (all, or the named ones) of the attached schema with their indexes; the
// search index and its shadow tables stay behind. A table with a date column (datumsspalte) keeps
// the rows from von to before bis.
struct tZeitraum {
    std::function<QString(const QString&)> datumsspalte;
    QDate von, bis;
};

void tabellenKopieren(Datenbank& w, const QString& schema, const QStringList& nur,
                      const tZeitraum& zeitraum) {
    QStringList virtuelle;
    for (const tSchemaObjekt& t : objekte(w, schema, QStringLiteral("table")))
        if (t.sql.startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive))
            virtuelle << t.name;
    auto kopieren = [&](const QString& name) {
        if (!nur.isEmpty())
            return nur.contains(name, Qt::CaseInsensitive);
        if (virtuelle.contains(name))
            return false;
        for (const QString& v : virtuelle)
            if (name.startsWith(v + u'_'))
                return false;
        return true;
    };
    QStringList kopiert;
    QStringList vorab;
    // The tables copied with their source's statement lose the collation before their indexes
    // are built, so that these sort by the plain comparison.
    std::vector<std::pair<QString, QString>> ganzKopiert;
    for (const tSchemaObjekt& t : objekte(w, schema, QStringLiteral("table"))) {
        if (!kopieren(t.name))
            continue;
        const QString spalte = zeitraum.datumsspalte ? zeitraum.datumsspalte(t.name) : QString();
        const QString sql = QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1")
                                .arg(SqlBezeichner(t.name), schema);
        if (spalte.isEmpty() && seitenweiseKopierbar(w, schema, t)) {
            // With the source's statement SQLite copies the stored rows as they are instead of
            // taking each apart and building it anew; the collation goes afterwards.
            w.skript(t.sql);
            for (const tSchemaObjekt& i : binaereIndizes(w, schema, t.name)) {
                w.skript(i.sql);
                vorab << i.name;
            }
            w.ausfuehren(sql);
            ganzKopiert.emplace_back(t.name, ohneSortierung(t.sql));
        } else {
            w.skript(ohneSortierung(t.sql));
            if (spalte.isEmpty())
                w.ausfuehren(sql);
            else
                w.ausfuehren(sql + QStringLiteral(" WHERE %1>=? AND %1<?").arg(spalte),
                             {zeitraum.von, zeitraum.bis});
        }
        kopiert << t.name;
    }
    TabellenanweisungenErsetzen(w, ganzKopiert);
    Abfrage q(w, QStringLiteral("SELECT sql, tbl_name, name FROM %1.sqlite_master WHERE "
                                "type='index' AND sql IS NOT NULL")
                     .arg(schema));
    QStringList indizes;
    while (q.naechste())
        if (kopiert.contains(q.text(1)) && !vorab.contains(q.text(2)))
            indizes << ohneSortierung(q.text(0));
    for (const QString& sql : indizes)
        w.skript(sql);
}

// Reads the attached files as of one moment without their write locks: the closing holds the
// business's while its file is built.
class Lesetransaktion {
public:
    explicit Lesetransaktion(Datenbank& db) : db(db) {
        db.skript(QStringLiteral("BEGIN DEFERRED"));
    }
    ~Lesetransaktion() {
        if (fertig)
            return;
        try {
            db.skript(QStringLiteral("ROLLBACK"));
        } catch (const DatenbankFehler&) {
            // The connection closes right after; nothing of it is kept.
        }
    }
    Lesetransaktion(const Lesetransaktion&) = delete;
    Lesetransaktion& operator=(const Lesetransaktion&) = delete;
    void bestaetigen() {
        db.skript(QStringLiteral("COMMIT"));
        fertig = true;
    }

private:
    Datenbank& db;
    bool fertig = false;
};

void aufbauen(const QString& w, const QString& datenDatei, const QString& archivDatei,
              const QDate& von, const QDate& bisAusschliesslich,
              const std::function<void(Datenbank&)>& nachtrag) {
    Datenbank db;
    // A scratch file that is packed and thrown away; its journal in memory still lets a failure
    // roll back.
    db.arbeitsdateiAnlegen(w);
    db.anhaengen(datenDatei, QStringLiteral("quelle"));
    db.anhaengen(archivDatei, QStringLiteral("konten"));
    {
        Lesetransaktion t(db);
        const auto datumsspalte = [](const QString& tabelle) {
            if (tabelle.compare(u"Erfassungen", Qt::CaseInsensitive) == 0)
                return QStringLiteral("Belegdatum");
            if (tabelle.compare(u"Salden", Qt::CaseInsensitive) == 0)
                return QStringLiteral("Datum");
            return QString();
        };
        tabellenKopieren(db, QStringLiteral("quelle"), {}, {datumsspalte, von, bisAusschliesslich});
        tabellenKopieren(
            db, QStringLiteral("konten"),
            {QStringLiteral("Sachkonten"), QStringLiteral("Lieferanten"), QStringLiteral("Kunden")},
            {});
        GeheimnisseLeeren(db);
        if (nachtrag)
            nachtrag(db);
        t.bestaetigen();
    }
    db.abhaengen(QStringLiteral("quelle"));
    db.abhaengen(QStringLiteral("konten"));
    db.skript(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

} // namespace

QDate WirtschaftsjahrBeginn(const QDate& datum, int wirtschaftsBeginn) {
    const int beginn = wirtschaftsBeginn >= 1 && wirtschaftsBeginn <= 12 ? wirtschaftsBeginn : 1;
    return QDate(Wirtschaftsjahr(datum.month(), datum.year(), beginn), beginn, 1);
}

QString MonatsdateiName(const QString& d, const QString& bereich, const QString& mnr, int monat,
                        int jahr, int wirtschaftsBeginn) {
    return BetriebsVerzeichnis(d, bereich, mnr) + QStringLiteral("/Abschluss/") + mnr + u'_' +
           QString::number(Wirtschaftsjahr(monat, jahr, wirtschaftsBeginn)) +
           QStringLiteral(".mdaten");
}

bool MonatsdateiErstellen(const QString& datenDatei, const QString& archivDatei,
                          const QString& Dateiname, const QDate& BisDatum, const QDate& VonDatum,
                          int wirtschaftsBeginn, QString* fehler,
                          const std::function<void(Datenbank&)>& nachtrag) {
    auto scheitern = [&](const QString& grund) {
        QFile::remove(Dateiname);
        if (fehler)
            *fehler = grund;
        return false;
    };
    // Attaching a missing file would create it empty.
    for (const QString& quelle : {datenDatei, archivDatei})
        if (!QFileInfo(quelle).isFile())
            return scheitern(
                QStringLiteral("Die Datenbank %1 fehlt.").arg(QDir::toNativeSeparators(quelle)));
    const QString ordner = QFileInfo(Dateiname).absolutePath();
    if (!VerzeichnisErstellen(ordner))
        return scheitern(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.")
                             .arg(QDir::toNativeSeparators(ordner)));
    // In the process's own folder, not beside the file: what a killed export leaves goes at the
    // next start and never travels in a backup of the business.
    const QString eigener = Arbeitsordner();
    QTemporaryDir arbeit(QDir(eigener).filePath(QStringLiteral("monatsdatei-XXXXXX")));
    if (eigener.isEmpty() || !arbeit.isValid())
        return scheitern(QStringLiteral("Das Arbeitsverzeichnis kann nicht angelegt werden."));
    const QString w = arbeit.filePath(QString::fromUtf16(MonatsdateiMitglied));
    try {
        aufbauen(w, datenDatei, archivDatei, WirtschaftsjahrBeginn(VonDatum, wirtschaftsBeginn),
                 BisDatum.addDays(1), nachtrag);
    } catch (const DatenbankFehler& e) {
        return scheitern(e.text() + u' ' + e.details());
    }
    const tArchivErgebnis ergebnis =
        ArchivErstellen(Dateiname, {{QString::fromUtf16(MonatsdateiMitglied), w}}, QString());
    if (!ergebnis.ok())
        return scheitern(ergebnis.Text);
    return true;
}
