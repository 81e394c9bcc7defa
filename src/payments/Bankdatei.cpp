/*
 * Writes the finished bytes of a bank file either to an open device or, through DateiSchreiben, to
 * a named file. Both paths report a failure by returning false and adding a German message to
 * fehler.
 */
#include "Bankdatei.h"

#include "Dateien.h"

#include <QIODevice>

bool BankdateiAufGeraet(const std::string& bytes, QIODevice& ziel, const QString& art,
                        QStringList& fehler) {
    if (ziel.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()))
        return true;
    fehler << QStringLiteral("Die %1 konnte nicht vollständig geschrieben werden: %2")
                  .arg(art, ziel.errorString());
    return false;
}

bool BankdateiInDatei(const std::string& bytes, const QString& datei, const QString& art,
                      QStringList& fehler) {
    // vorher holds the number of reasons already present. A failure that added no reason of its
    // own, such as a file that could not be created, still gets one below.
    const qsizetype vorher = fehler.size();
    if (DateiSchreiben(
            datei, [&](QIODevice& ziel) { return BankdateiAufGeraet(bytes, ziel, art, fehler); }))
        return true;
    if (fehler.size() == vorher)
        fehler << QStringLiteral("Die %1 \"%2\" konnte nicht angelegt werden!").arg(art, datei);
    return false;
}
