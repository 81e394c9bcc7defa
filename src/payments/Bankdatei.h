#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QIODevice;

// The last step of every bank file: the finished bytes go to a device, or to a file that only
// a complete write replaces. A failure adds its reason to fehler, with the kind of file
// ("SEPA-Datei", "DTAUS-Datei") in the text.
bool BankdateiAufGeraet(const std::string& bytes, QIODevice& ziel, const QString& art,
                        QStringList& fehler);
bool BankdateiInDatei(const std::string& bytes, const QString& datei, const QString& art,
                      QStringList& fehler);
