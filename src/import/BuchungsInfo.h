#pragma once

#include "Betrag.h"

#include <QDate>
#include <QString>
#include <optional>

class Datenbank;

// What the entry mask's booking info shows of a pool row, and the assignment the user chooses
// there: a learning entry, or an account or text key by hand.

struct tBuchungsInfo {
    qint64 ID = -1;
    QDate Belegdatum;
    QString Empfaenger;
    QString Verwendung;
    QString Kontonummer;
    QString BankBuchungstext;
    ::Betrag Betrag;
    qint64 Konto = 0;
    qint64 GKonto = 0;
    QString TSName;
    QString Buchungstext;
    QString Steuer;
    // 2: assigned by hand ("Manuelle Kontierung").
    int BuchungsInfoArt = 0;
};
std::optional<tBuchungsInfo> BuchungsInfoLaden(Datenbank& daten, qint64 id);

// A typed text key (its ID and account) or an account number that exists as ledger or person
// account (ID -1); nullopt otherwise.
struct tTSKonto {
    qint64 TSID = -1;
    qint64 Konto = 0;
};
std::optional<tTSKonto> TSKontoEingabe(Datenbank& archiv, const QString& mnr, const QString& text);

// What a typed account or text key proposes: the key's booking text or the account's name, its
// tax key, and whether a tax may be chosen (not for person accounts nor for a supplier's key).
struct tKontoVorschlag {
    QString Text;
    QString Steuer;
    bool SteuerWaehlbar = true;
};
std::optional<tKontoVorschlag> KontoVorschlag(Datenbank& archiv, const QString& mnr,
                                              const QString& eingabe);

// The row takes the learning entry's text key, account and ID; later assignments may change it.
void BuchungsInfoLernEintragSpeichern(Datenbank& daten, qint64 id, qint64 lernId,
                                      const QString& tsName, qint64 konto);
// The row keeps the account the user gave it: later assignments leave it alone. An empty tax
// keeps the row's.
void BuchungsInfoManuellSpeichern(Datenbank& daten, qint64 id, qint64 konto, const QString& tsName,
                                  const QString& buchungstext, const QString& steuer);
