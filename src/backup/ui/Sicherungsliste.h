#pragma once

class QTreeWidget;
class QString;
class TDataModule1;

// The recorded backups of the Bereich in a list with the columns file and date, newest first;
// with the option Online the file name only. Each row keeps the full path.
void SicherungslisteFuellen(QTreeWidget* liste, TDataModule1& dm);

// The full path of the selected row, or empty.
QString GewaehlteSicherung(const QTreeWidget* liste);
