#pragma once

#include "Haken.h"
#include "Netz.h"

#include <QDate>
#include <QString>
#include <functional>

class TDataModule1;
struct tOptionen;

// Uploads to the advisory firm's server: the monthly data file of a closed month and backups,
// each into the business's folder there, with the firm's account from the installation's
// configuration. Every transfer is written to the transmission log.

inline const QString VersandartMonatsdatei = QStringLiteral("Monatsdatei (Online-Übertragung)");
inline const QString VersandartSicherung = QStringLiteral("Datensicherung (Online-Übertragung)");
inline const QString VersandartDatei = QStringLiteral("Datei (Online-Übertragung)");
inline const QString VersandartBenachrichtigung = QStringLiteral("Monatsdatei (Benachrichtigung)");

// The business's folder on the firm's server.
QString BetriebsOrdner(const QString& mnr);

// Uploads a file into the business's folder of the login; nothing is logged or shown.
tNetzErgebnis InBetriebsordnerHochladen(TDataModule1& dm, const QString& datei,
                                        const tFortschritt& fortschritt = {});

// The notice to the firm's clerk after a transferred monthly file. The window installs the
// mail dialog; without one (batch runs) the notice is sent as it is.
struct BenachrichtigungsMarke;
using BenachrichtigungsHaken =
    Haken<bool(const QString& versandart, const QString& eMail, int jahr, int monat),
          BenachrichtigungsMarke>;

// "Daten online übertragen": rebuilds the monthly file of the closed month, uploads it and only
// when the server holds it complete marks the closing as transferred, then notifies the clerk.
// Every outcome is shown and logged. True when the file arrived.
bool MonatsdateiUebertragen(TDataModule1& dm, const QDate& monat);

// Step 9 of the closing: at once in the online installation, otherwise after asking.
void NachAbschlussUebertragen(TDataModule1& dm, const QDate& monat);

// "Online übertragen" of a backup file; shown and logged. True when it arrived.
bool SicherungUebertragen(TDataModule1& dm, const QString& datei);

// The subject and the fixed lines of the notice for the month (its first day).
QString BenachrichtigungBetreff(const QDate& monat);
QStringList BenachrichtigungText();

// The link for the system's mail program that carries the notice.
QString BenachrichtigungMailto(const QString& eMail, const QDate& monat);
