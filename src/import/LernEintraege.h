#pragma once

#include "Betrag.h"

#include <QDateTime>
#include <QString>
#include <unordered_map>
#include <vector>

class Datenbank;
class TDataModule1;

// Learning entries: "when the other party's name, the purpose, the account number, the bank's
// posting text or the amount contains or equals this, book it like that". Matched in memory,
// case-insensitively as GrossSchreiben sees it (a-z and ä, ö, ü), so no bank text ever becomes
// part of a statement.

// The search fields, in the order of the dialog's boxes.
namespace Suchart {
inline constexpr int Ueberall = 0;
inline constexpr int Empfaenger = 1;
inline constexpr int Verwendung = 2;
inline constexpr int Kontonummer = 3;
inline constexpr int Buchungstext = 4;
inline constexpr int Betrag = 5;
} // namespace Suchart

// One stored entry (table LernEintraege) with its text key's account and name.
struct tLernRegel {
    // -1 for an entry not stored yet.
    qint64 ID = -1;
    QDateTime ErstelltAm;
    QString ErstelltVon;
    // -1 for every area.
    int BereichID = -1;
    int Suchart = Suchart::Ueberall;
    QString Suchtext;
    ::Betrag Suchbetrag;
    // The first text is a whole-value pattern (it contains "*").
    bool SuchtextVollSuche = false;
    int Suchart2 = Suchart::Ueberall;
    // Empty: no second condition.
    QString Suchtext2;
    ::Betrag Suchbetrag2;
    qint64 TSID = -1;
    qint64 TSKonto = 0;
    QString TSName;
    qint64 Konto = 0;
    QString Buchungstext;
    QString Steuer;

    // The contra account to book: the text key's when there is one.
    qint64 wirksamesKonto() const { return TSID >= 0 ? TSKonto : Konto; }
};

// What a pool row offers to the search.
struct tLernMerkmale {
    int BereichID = -1;
    QString Empfaenger;
    QString Verwendung;
    QString Kontonummer;
    QString Buchungstext;
    ::Betrag Betrag;
};

// Texts contain the search text, in which "%" and "*" stand for any run of characters and "_"
// and "?" for one; a whole-value text must match the field entirely. Amounts compare in cents.
// A first condition "überall" tests all four texts, and the amount when it has one.
class tLernAbgleich {
public:
    explicit tLernAbgleich(std::vector<tLernRegel> regeln);

    // The matching entries in the order they were given.
    std::vector<const tLernRegel*> treffer(const tLernMerkmale& zeile) const;
    const std::vector<tLernRegel>& regeln() const { return alle; }

private:
    struct tVorbereitet {
        QString text1;
        bool muster1 = false;
        QString text2;
        bool muster2 = false;
    };
    std::vector<tLernRegel> alle;
    std::vector<tVorbereitet> vorbereitet;
    // Entries found through three characters their search text contains, through their
    // amount, and those tested on every row.
    std::unordered_map<quint64, std::vector<int>> nachTeil;
    std::unordered_map<qint64, std::vector<int>> nachBetrag;
    std::vector<int> immer;

    bool bedingung(int art, const QString& text, bool muster, bool ganz, ::Betrag betrag,
                   const QString* felder, const tLernMerkmale& zeile) const;
};

// The entries the business sees: its own and the public ones.
std::vector<tLernRegel> LernRegelnLaden(Datenbank& archiv, const QString& mnr);

// Whether the business sees an entry for this area with the same first search text (compared
// without case) or, for the amount field, the same amount, of the same field or "überall".
bool LernEintragVorhanden(Datenbank& archiv, const QString& mnr, int bereichId,
                          const QString& suchtext, int suchart, ::Betrag suchbetrag);

// Stores the entry (a new one when its ID is -1, then its ID is set) for the current business
// and user; an amount search stores the amount as its text ("49,90"). A new entry whose search
// already exists is refused, with "Ein Lerneintrag für den Suchtext ist bereits vorhanden!"
// when meldungZeigen.
bool LernEintragSchreiben(Datenbank& archiv, tLernRegel& r, bool oeffentlich, bool meldungZeigen);

// The match list of the entry mask and the pool for one row.
struct tLernEintrag {
    qint64 ID = 0;
    QDateTime ErstelltAm;
    QString ErstelltVon;
    QString Suchtext;
    QString TSName;
    ::Betrag Suchbetrag;
    qint64 Konto = 0;
    QString Buchungstext;
    QString Steuer;
    bool aktiv = false;
};
using tLernEintraege = std::vector<tLernEintrag>;

// The matches for the pool row with this ID, as the entry mask lists them.
tLernEintraege LernEintraegeSuchen(TDataModule1& dm, qint64 poolId);

// Assigns the rows of the area and month from the learning entries, in one transaction:
// a row keeps the entry that assigned it while that still matches, takes a single match, and
// falls back to its bank text when several match or its entry no longer does. Returns the
// number of rows changed.
int ImportBuchungenKontieren(TDataModule1& dm, int bereichId, int monat, int jahr);
