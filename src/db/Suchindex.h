#pragma once

#include "Datenbank.h"

#include <QString>
#include <QStringList>

// A text index for searches by parts of words (SQLite FTS5 with the trigram tokenizer) over
// text columns of one table. It holds the columns as GROSS writes them, so a text of three or
// more characters finds exactly the rows whose column contains it in any case, umlauts included:
// the rows of "GROSS(spalte) LIKE '%text%'" with "%" and "_" taken literally. Triggers on the
// table keep it current for every writer, inside the writer's transaction.

// The index of the table: a table of its own named after it.
QString SuchindexName(const QString& tabelle);

// Creates the index with its triggers and fills it from the table's rows, when the file lacks it;
// all in one write transaction. The table needs an INTEGER PRIMARY KEY: the index follows its
// rows by rowid, which compaction keeps only for such keys.
void SuchindexEinrichten(Datenbank& db, const QString& tabelle, const QStringList& spalten);

bool SuchindexVorhanden(Datenbank& db, const QString& tabelle);

// Whether the index can find the text: it needs three characters (after GROSS); shorter texts
// are searched without it.
bool SuchindexTauglich(const QString& text);

// The part of a MATCH expression that finds the rows whose column contains the text; parts are
// joined by " AND ". The text is a quoted string there, never query syntax.
QString SuchindexAusdruck(const QString& spalte, const QString& text);

// The rowids the index finds for the MATCH expression bound to the named parameter.
QString SuchindexTreffer(const QString& tabelle, const QString& parameter);

// Rows a run writes by the thousand reach the index in one step before the run's commit instead
// of one by one through the insert trigger. The collection lives inside the run's transaction
// (std::logic_error without one): the insert trigger is gone for its life, and uebernehmen()
// indexes the rows inserted since its start and makes the trigger anew. A collection ended
// without it does the same as it goes, so no row is committed without its index entry; a
// rollback of the transaction takes rows and dropped trigger back alike. Changes and deletions
// still pass their triggers. The rows inserted meanwhile must take rowids above every rowid the
// table held at the start, as AUTOINCREMENT and tErfassungsschreiber::naechsteId give them.
// Without an index on the table it does nothing.
class SuchindexSammlung {
public:
    SuchindexSammlung(Datenbank& db, const QString& tabelle, const QStringList& spalten);
    ~SuchindexSammlung();
    SuchindexSammlung(const SuchindexSammlung&) = delete;
    SuchindexSammlung& operator=(const SuchindexSammlung&) = delete;

    void uebernehmen();

private:
    Datenbank& db;
    QString tabelle;
    QStringList spalten;
    bool aktiv = false;
    qint64 letzteVorher = 0;
};
