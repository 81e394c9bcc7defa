#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

// A table the user reads and picks whole rows from, with these column heads; the last column
// takes the width that is left.
QTableWidget* Lesetabelle(QWidget* eltern, const QStringList& spalten);
