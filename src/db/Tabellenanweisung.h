#pragma once

#include <QString>
#include <utility>
#include <vector>

class Datenbank;

// Replaces the stored statements of tables (name, statement) that no index refers to yet, as
// when only a column's collation is to go; the schema is read anew. Scratch files only: the rows
// stay as they are, so a change of more than the collation would break the file.
void TabellenanweisungenErsetzen(Datenbank& db,
                                 const std::vector<std::pair<QString, QString>>& tabellen);
