#pragma once

#include <QString>
#include <QStringList>

class Datenbank;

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
