#pragma once

#include "Buchungsbereiche.h"
#include "SEPAFormat.h"

#include <vector>

class TDataModule1;

// A bank that can pay or collect: every active bank area, with the connection of its account
// and its balance today.
struct tZahlbank {
    int BereichID = -1;
    qint64 Konto = 0;
    QString Bezeichnung;
    // Where its payment files go; empty asks for a folder.
    QString ZVVerzeichnis;
    ::SEPAFormat SEPAFormat = ::SEPAFormat::DK_002;
    tBankverbindung Verbindung;
    Betrag Saldo;
    bool Standard = false;
};

std::vector<tZahlbank> ZahlbankenLaden(TDataModule1& dm, const QDate& heute);

// The paying bank by area ID or name; nullopt when no active bank area matches.
std::optional<tZahlbank> ZahlbankSuchen(TDataModule1& dm, const QString& text, const QDate& heute);
