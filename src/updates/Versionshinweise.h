#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Datenbank;

// The release notes of the reference database (Updateinfo) for the update page.

// The versions, newest first.
QStringList UpdateinfoVersionen(Datenbank& stamm);
// "alle Änderungen" followed by the kinds of change.
QStringList UpdateinfoAenderungsarten(Datenbank& stamm);

struct tVersionshinweis {
    QString Version{};
    bool Wichtig = false;
    QDate Datum{};
    QString Art{};
    QString Betreff{};
    QString Beschreibung{};
};

// The notes of a version, latest first; of one kind of change unless art is empty.
std::vector<tVersionshinweis> UpdateinfoZeilen(Datenbank& stamm, const QString& version,
                                               const QString& art = {});
