#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class Datenbank;

// One row of the transmission log as the window "Online-Versand-Log" shows it.
struct tVersandLogEintrag {
    qint64 ID = 0;
    QString Versandart;
    QDateTime Datum;
    QString Username;
    QString EMailAdresse;
    QString Dateiname;
    QString Status;
};

// The business's rows of the last 365 days before today, latest first.
std::vector<tVersandLogEintrag> VersandLogLaden(Datenbank& log, const QString& mnr,
                                                const QDate& heute);
