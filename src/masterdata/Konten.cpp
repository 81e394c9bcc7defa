/*
 * Manages person accounts (customers in Kunden, suppliers in Lieferanten) and general ledger
 * accounts (Sachkonten) in the archive database. The account number alone picks the kind and table
 * through fixed ranges. Each business, identified by its MNr, sees shared rows (Oeffentlich=1) and
 * its own rows, and its own row wins when both exist. Payment data (KontoZVDaten) and bank
 * connections are kept per account and MNr; a missing payment row yields defaults. Saving writes
 * the text key, the account row, the payment row and the bank connections in one transaction.
 * Deleting first checks every business data file of the area for bookings, then asks the user.
 */
#include "Konten.h"

#include "DataModule.h"
#include "Datenbank.h"
#include "Erfassungstabellen.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"
#include "Textschluessel.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>

namespace {

// A name prefix and the first customer number of its block; the block ends one below the next
// entry's first number.
struct Buchstabenblock {
    const char* anfang;
    qint64 erstesKonto;
};

// Ordered as the letters run; matched from the end, so SCH and ST come before S.
constexpr Buchstabenblock Buchstabentabelle[] = {
    {"A", 20100}, {"B", 20200},   {"C", 20300},  {"D", 20400}, {"E", 20500}, {"F", 20600},
    {"G", 20700}, {"H", 20800},   {"I", 20900},  {"J", 21000}, {"K", 21100}, {"L", 21200},
    {"M", 21300}, {"N", 21400},   {"O", 21500},  {"P", 21600}, {"Q", 21700}, {"R", 21800},
    {"S", 21900}, {"SCH", 22000}, {"ST", 22100}, {"T", 22200}, {"U", 22300}, {"V", 22400},
    {"W", 22500}, {"X", 22600},   {"Y", 22700},  {"Z", 22800}};
// One past the last number of Z's block, so Z gets 22800-22899.
constexpr qint64 BuchstabentabelleEnde = 22900;

// Characters a mandate reference may hold: digits, both cases of A-Z and a few punctuation marks,
// but no blank. MandatsreferenzAusName filters by this set and MandatsreferenzGueltig checks
// against it.
const QString Mandatszeichen =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz()+,-./:?");

// Walks the sorted distinct numbers in use from von upward and advances the candidate while each
// row equals it, so the first gap wins. Example: used 20100, 20101, 20103 gives 20102; a first row
// above von returns von at once. When every number up to bis is taken, the candidate ends at bis+1
// and 0 is returned, which callers read as none free.
qint64 ersteFreieNummer(Datenbank& archiv, const QString& tabelle, qint64 von, qint64 bis) {
    Abfrage a(archiv,
              QStringLiteral("SELECT DISTINCT Konto FROM %1 WHERE Konto BETWEEN ? AND ? "
                             "ORDER BY Konto")
                  .arg(tabelle),
              {von, bis});
    qint64 kandidat = von;
    while (a.naechste() && a.ganzzahl(0) == kandidat)
        ++kandidat;
    return kandidat <= bis ? kandidat : 0;
}

// The text is pasted into SQL: "?" for positional binding, ":mnr" for the named parameter used in
// block queries.
QString sichtbarkeitsBedingung(const QString& mnr = QStringLiteral("?")) {
    return QStringLiteral("(Oeffentlich=1 OR AngelegtVonMNr=%1)").arg(mnr);
}

// Fills tBankverbindung by position, so the order here must follow the struct's member order. Text
// columns are trimmed.
tBankverbindung bankverbindungAusZeile(const Abfrage& a) {
    return {a.text("IBAN").trimmed(),
            a.text("BIC").trimmed(),
            a.text("Bankleitzahl").trimmed(),
            a.text("Kontonummer").trimmed(),
            a.text("AbweichenderKontoinhaber").trimmed(),
            a.wahr("Geprueft")};
}

// Appends "Konto Bezeichnung" lines whose name matches the LIKE pattern in any case, leaving out
// merkKonto. The pattern must escape with a backslash, as LikeLiteral output is used. zeilen and
// voll are shared across calls, so the cap of 10 counts all calls together.
void zeilenAnhaengen(Datenbank& archiv, const QString& tabelle, const QString& muster,
                     qint64 merkKonto, QStringList& zeilen, bool& voll) {
    Abfrage a(archiv,
              QStringLiteral("SELECT Konto, Bezeichnung FROM %1 WHERE GROSS(Bezeichnung) LIKE "
                             "GROSS(?) ESCAPE '\\' AND Konto<>? ORDER BY Bezeichnung, Konto")
                  .arg(tabelle),
              {muster, merkKonto});
    // voll is tested before fetching, so a call made after the cap was reached adds nothing.
    while (!voll && a.naechste()) {
        zeilen << QString::number(a.ganzzahl(0)) + QLatin1Char(' ') + a.text(1);
        voll = zeilen.size() >= 10;
    }
}

// Stops at the first work table with the account on either side of a booking; only then are open
// items checked.
bool dateiVerwendetKonto(const QString& datei, qint64 konto) {
    Datenbank db;
    db.oeffnen(datei, false);
    for (const Erfassungstabelle t : Arbeitstabellen)
        if (db.ganzzahlWert(QStringLiteral("SELECT 1 FROM %1 WHERE Konto=? OR GKonto=? LIMIT 1")
                                .arg(Tabellenname(t)),
                            {konto, konto}))
            return true;
    return db
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM OffenePosten WHERE Konto=? LIMIT 1"), {konto})
        .has_value();
}

// UNION ALL adds any company row of the file, so a file whose Firmendaten lack the folder's MNr
// still gives a name. Empty when Firmendaten holds no row.
QString firmennameIn(const QString& datei, const QString& ordner) {
    Datenbank db;
    db.oeffnen(datei, false);
    Abfrage a(db,
              QStringLiteral("SELECT Firmenname FROM Firmendaten WHERE MNr=? "
                             "UNION ALL SELECT Firmenname FROM Firmendaten LIMIT 1"),
              {ordner});
    return a.naechste() ? a.text(0) : QString();
}

// The row of an account this business sees; its own row wins over a shared one. Binds the
// account, then the MNr twice.
QString sichtbareKontozeile(const QString& tabelle) {
    // (AngelegtVonMNr=?) is 1 for the own row and 0 for a shared one, so DESC puts the own row
    // first; ties go to the lowest ID. Callers bind {konto, mnr, mnr}.
    return QStringLiteral("SELECT * FROM %1 WHERE Konto=? AND %2 "
                          "ORDER BY (AngelegtVonMNr=?) DESC, ID LIMIT 1")
        .arg(tabelle, sichtbarkeitsBedingung());
}

// The person accounts' row for each account of a block: t.ID names it.
QString sichtbareKontozeilen(const QString& tabelle) {
    // Uses p, the block of numbers that JeKontenblock supplies. The correlated subquery picks one
    // row per number by the same rule as sichtbareKontozeile. Numbers without a visible row, and
    // the Null places of a short block, match nothing and drop out of the join.
    return QStringLiteral("SELECT t.* FROM p JOIN %1 t ON t.ID=(SELECT ID FROM %1 WHERE "
                          "Konto=p.Konto AND %2 ORDER BY (AngelegtVonMNr=:mnr) DESC, ID LIMIT 1)")
        .arg(tabelle, sichtbarkeitsBedingung(QStringLiteral(":mnr")));
}

// konto comes from the caller, not the row. ZusatztextPopup is read with true as wahr's second
// argument, unlike in KontoDatenLaden.
tPersonenkonto personenkontoAusZeile(const Abfrage& a, qint64 konto) {
    return tPersonenkonto{konto,
                          a.text("Bezeichnung"),
                          a.text("Nachname"),
                          a.text("Strasse"),
                          a.text("PLZ"),
                          a.text("Ort"),
                          a.wahr("ZusatztextPopup", true),
                          a.text("Zusatztext")};
}

} // namespace

// The ranges of the three kinds do not overlap, so at most one matches; AlleLieferanten is never
// returned. Example: 85000 gives LieferantKosten; 70000 or 5000 give -1.
int KontoArtErmitteln(qint64 konto) {
    for (const int art : {KontoArt::Lieferant, KontoArt::Kunde, KontoArt::LieferantKosten})
        if (KontoInArt(konto, art))
            return art;
    return -1;
}

// Both supplier kinds share one table. Any other kind, including -1, gives an empty name, which
// callers treat as "no person account".
QString KontoTabelle(int kontoArt) {
    if (kontoArt == KontoArt::Lieferant || kontoArt == KontoArt::LieferantKosten ||
        kontoArt == KontoArt::AlleLieferanten)
        return QStringLiteral("Lieferanten");
    if (kontoArt == KontoArt::Kunde)
        return QStringLiteral("Kunden");
    return {};
}

// Other kinds give a default-built range; KontoInArt treats a range whose KontoBis is not positive
// as empty.
tKontenGrenzen KontoArtGrenzen(int kontoArt) {
    switch (kontoArt) {
    case KontoArt::Lieferant:
        return {90000, 99999};
    case KontoArt::Kunde:
        return {10000, 69999};
    case KontoArt::LieferantKosten:
        return {80000, 89999};
    case KontoArt::AlleLieferanten:
        return {80000, 99999};
    default:
        return {};
    }
}

bool KontoInArt(qint64 konto, int kontoArt) {
    const tKontenGrenzen g = KontoArtGrenzen(kontoArt);
    return g.KontoBis > 0 && konto >= g.KontoVon && konto <= g.KontoBis;
}

bool IstPersonenkonto(qint64 konto) {
    return KontoArtErmitteln(konto) >= 0;
}

// The lower parts of both supplier ranges. NaechsteFreieKontonummer assigns only above them
// (94000-99999, 89000-89999), and KontoLoeschen refuses the same bounds.
bool VorgegebenesLieferantenkonto(qint64 konto) {
    return (konto >= 90000 && konto <= 93999) || (konto >= 80000 && konto <= 88999);
}

// The customer range without its last number, 69999.
bool DebitorennummerDesBetriebs(qint64 konto) {
    return konto >= 10000 && konto <= 69998;
}

// Nothing when the number lies in no person range or when this business sees no row for it.
std::optional<tPersonenkonto> PersonenkontoLaden(Datenbank& archiv, const QString& mnr,
                                                 qint64 konto) {
    const QString tabelle = KontoTabelle(KontoArtErmitteln(konto));
    if (tabelle.isEmpty())
        return std::nullopt;
    Abfrage a(archiv, sichtbareKontozeile(tabelle), {konto, mnr, mnr});
    if (!a.naechste())
        return std::nullopt;
    return personenkontoAusZeile(a, konto);
}

// Runs the query once per block of up to 100 numbers and hands each result row to zeile. Example:
// 250 numbers give blocks 0-99, 100-199 and 200-249; the last block binds 50 places. An empty list
// runs no query. The query must read the numbers from p(Konto) and may use :mnr.
void JeKontenblock(Datenbank& archiv, const QString& abfrage, const QString& mnr,
                   const std::vector<qint64>& konten, const std::function<void(Abfrage&)>& zeile) {
    // One statement text for every block, so the prepared statement is kept; the places a short
    // block leaves free stay Null and give no row.
    constexpr int Block = 100;
    // Built once, on the first call: 100 "(?)" joined by commas.
    static const QString werte = [] {
        QStringList w;
        for (int i = 0; i < Block; ++i)
            w << QStringLiteral("(?)");
        return w.join(QStringLiteral(", "));
    }();
    const QString sql = QStringLiteral("WITH p(Konto) AS (VALUES %1) %2").arg(werte, abfrage);
    // The block binds places 1 to n in list order, then the named :mnr.
    for (size_t anfang = 0; anfang < konten.size(); anfang += Block) {
        Abfrage q(archiv, sql);
        const size_t ende = std::min(konten.size(), anfang + Block);
        for (size_t i = anfang; i < ende; ++i)
            q.binden(int(i - anfang + 1), konten[i]);
        q.binden(QStringLiteral(":mnr"), mnr);
        while (q.naechste())
            zeile(q);
    }
}

// Numbers are grouped by table, and numbers without a table are dropped. The result has keys only
// for accounts with a visible row. A number listed twice gives two join rows, and emplace keeps
// the first.
std::unordered_map<qint64, tPersonenkonto>
PersonenkontenLaden(Datenbank& archiv, const QString& mnr, const std::vector<qint64>& konten) {
    std::map<QString, std::vector<qint64>> jeTabelle;
    for (const qint64 konto : konten)
        if (const QString tabelle = KontoTabelle(KontoArtErmitteln(konto)); !tabelle.isEmpty())
            jeTabelle[tabelle].push_back(konto);
    std::unordered_map<qint64, tPersonenkonto> gefunden;
    for (const auto& [tabelle, liste] : jeTabelle)
        JeKontenblock(archiv, sichtbareKontozeilen(tabelle), mnr, liste, [&](Abfrage& q) {
            const qint64 konto = q.ganzzahl("Konto");
            gefunden.emplace(konto, personenkontoAusZeile(q, konto));
        });
    return gefunden;
}

// Nothing for text that is not an integer after trimming, or when no row has that number.
std::optional<tSachkonto> SachkontoLaden(Datenbank& archiv, const QString& konto) {
    const QString t = konto.trimmed();
    if (!IstGanzzahl(t))
        return std::nullopt;
    Abfrage a(archiv, QStringLiteral("SELECT * FROM Sachkonten WHERE Konto=?"), {t.toLongLong()});
    if (!a.naechste())
        return std::nullopt;
    tSachkonto s{a.ganzzahl("Konto"), a.text("Bezeichnung"), a.text("Steuer"),
                 a.text("Steuerbereich")};
    // An empty tax area becomes "kb".
    if (s.Steuerbereich.isEmpty())
        s.Steuerbereich = QStringLiteral("kb");
    return s;
}

bool KontoVorhanden(Datenbank& archiv, const QString& mnr, qint64 konto) {
    // Ledger accounts are checked first; the person account counts only when this business sees
    // it.
    return SachkontoLaden(archiv, QString::number(konto)) || PersonenkontoLaden(archiv, mnr, konto);
}

// Can run repeatedly: each insert happens only when the account row is not visible to this
// business or its payment row is missing, so a second call adds nothing. The account row is
// shared, while the payment row (no direct debit, open items on) belongs to this MNr.
void SammelkontoKundenAnlegen(Datenbank& archiv, const QString& mnr) {
    Transaktion t(archiv);
    if (!KontoVorhanden(archiv, mnr, SammelkontoKunden))
        archiv.ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                         "AngelegtVonMNr) VALUES (?, 'Sammelkonto Kunden', 1, ?)"),
                          {SammelkontoKunden, mnr});
    if (!archiv.ganzzahlWert(QStringLiteral("SELECT 1 FROM KontoZVDaten WHERE MNr=? AND Konto=?"),
                             {mnr, SammelkontoKunden}))
        archiv.ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS) "
                                         "VALUES (?, ?, 0, 1)"),
                          {mnr, SammelkontoKunden});
    t.bestaetigen();
}

namespace {

// Without a row: paid by transfer, debited from suppliers.
tKontoZVDaten zvDatenOhneZeile(qint64 konto) {
    // Gefunden keeps the struct's default; only zvDatenAusZeile sets it, so callers can tell
    // defaults from a stored row.
    tKontoZVDaten z;
    z.Bankeinzug = KontoInArt(konto, KontoArt::AlleLieferanten);
    return z;
}

tKontoZVDaten zvDatenAusZeile(const Abfrage& a) {
    tKontoZVDaten z;
    z.Zahlbank = int(a.ganzzahl("ZVBank"));
    // -1 as the second argument for the standard bank connection, and true for OPOS below.
    z.StandardBank = int(a.ganzzahl("StandardBankVerbindung", -1));
    z.NTage = int(a.ganzzahl("NettoTage"));
    z.STage = int(a.ganzzahl("SkontoTage"));
    z.SSatz = a.zahl("SkontoSatz");
    z.Bankeinzug = a.wahr("Bankeinzug");
    z.Kundennummer = a.text("Kundennummer");
    z.OPOS = a.wahr("OPOS", true);
    z.Gefunden = true;
    z.Mandatsreferenz = a.text("Mandatsreferenz");
    z.MandatsunterschriftDatum = a.datum("MandatsunterschriftDatum");
    z.NettofaelligkeitMonatsende = a.wahr("NettoFaelligkeitMonatsende");
    return z;
}

} // namespace

// Text that is not an integer becomes 0. That number is queried and lies in no supplier range, so
// its defaults have no direct debit. With several rows for account and MNr, the lowest ID wins.
tKontoZVDaten KontoZVDatenLaden(Datenbank& archiv, const QString& mnr, const QString& konto) {
    const QString t = konto.trimmed();
    const qint64 nummer = IstGanzzahl(t) ? t.toLongLong() : 0;
    Abfrage a(archiv,
              QStringLiteral("SELECT * FROM KontoZVDaten WHERE Konto=? AND MNr=? ORDER BY ID "
                             "LIMIT 1"),
              {nummer, mnr});
    return a.naechste() ? zvDatenAusZeile(a) : zvDatenOhneZeile(nummer);
}

// The block query takes the lowest-ID row per number for :mnr. try_emplace then adds defaults for
// every number left without a row, so unlike PersonenkontenLaden each requested number gets an
// entry.
std::unordered_map<qint64, tKontoZVDaten> KontenZVDatenLaden(Datenbank& archiv, const QString& mnr,
                                                             const std::vector<qint64>& konten) {
    std::unordered_map<qint64, tKontoZVDaten> daten;
    JeKontenblock(archiv,
                  QStringLiteral("SELECT t.* FROM p JOIN KontoZVDaten t ON t.ID=(SELECT ID FROM "
                                 "KontoZVDaten WHERE Konto=p.Konto AND MNr=:mnr ORDER BY ID "
                                 "LIMIT 1)"),
                  mnr, konten,
                  [&](Abfrage& q) { daten.emplace(q.ganzzahl("Konto"), zvDatenAusZeile(q)); });
    for (const qint64 konto : konten)
        daten.try_emplace(konto, zvDatenOhneZeile(konto));
    return daten;
}

// Searches the table from the end, so the longer prefixes SCH and ST, listed after S, are tried
// before S. Examples: "Schmidt" gives 22000-22099, "Stein" 22100-22199, "Sommer" 21900-21999. An
// empty name gives the whole customer range; a name starting with a digit, such as "3M", gives
// 29000-69999.
tKontenGrenzen KundenNummernblock(const QString& name) {
    const QString n = GrossSchreiben(name.trimmed());
    if (n.isEmpty())
        return {10000, 69999};
    constexpr int anzahl = int(std::size(Buchstabentabelle));
    for (int i = anzahl - 1; i >= 0; --i) {
        if (n.startsWith(QLatin1String(Buchstabentabelle[i].anfang))) {
            const qint64 ende =
                i + 1 < anzahl ? Buchstabentabelle[i + 1].erstesKonto : BuchstabentabelleEnde;
            return {Buchstabentabelle[i].erstesKonto, ende - 1};
        }
    }
    return {29000, 69999};
}

// Other kinds return 0 without a query. Free numbers are searched in the kind's whole table, so a
// number held by another business's own row is not reused.
qint64 NaechsteFreieKontonummer(Datenbank& archiv, int kontoArt, const QString& name) {
    const QString tabelle = KontoTabelle(kontoArt);
    tKontenGrenzen bereich;
    if (kontoArt == KontoArt::Lieferant)
        bereich = {94000, 99999};
    else if (kontoArt == KontoArt::LieferantKosten)
        bereich = {89000, 89999};
    else if (kontoArt == KontoArt::Kunde)
        bereich = KundenNummernblock(name);
    else
        return 0;
    qint64 nummer = ersteFreieNummer(archiv, tabelle, bereich.KontoVon, bereich.KontoBis);
    // A full letter block falls back to 23000-69999. Example: with 20100-20199 all taken, "Adler"
    // gets the first free number from 23000. 0 still means nothing was free.
    if (nummer == 0 && kontoArt == KontoArt::Kunde)
        nummer = ersteFreieNummer(archiv, tabelle, 23000, 69999);
    return nummer;
}

// First looks for names starting with the whole name. Only when there is none does it look for
// each word of four or more characters anywhere in a name, leaving out the common words listed.
// Symbol is set only in that second pass: 1 for hits, 2 for none. Example: "Muster Pharma GmbH"
// without prefix hits searches only "%Muster%".
tAehnlicheKonten BezeichnungsPruefung(Datenbank& archiv, int kontoArt, const QString& name,
                                      qint64 merkKonto) {
    const QString n = name.trimmed();
    const QString tabelle = KontoTabelle(kontoArt);
    if (n.isEmpty() || tabelle.isEmpty())
        return {};
    QStringList zeilen;
    bool voll = false;
    zeilenAnhaengen(archiv, tabelle, LikeLiteral(n) + QLatin1Char('%'), merkKonto, zeilen, voll);
    tAehnlicheKonten ergebnis;
    if (zeilen.isEmpty()) {
        static const QStringList ohne = {QStringLiteral("GMBH"), QStringLiteral("PHARMA"),
                                         QStringLiteral("DEUTSCHLAND"),
                                         QStringLiteral("ARZNEIMITTEL")};
        // SkipEmptyParts keeps double blanks from giving empty words.
        for (const QString& wort : n.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (voll)
                break;
            if (wort.size() >= 4 && !ohne.contains(GrossSchreiben(wort)))
                zeilenAnhaengen(archiv, tabelle,
                                QLatin1Char('%') + LikeLiteral(wort) + QLatin1Char('%'), merkKonto,
                                zeilen, voll);
        }
        // One account can match several words.
        zeilen.removeDuplicates();
        ergebnis.Symbol = zeilen.isEmpty() ? 2 : 1;
    }
    if (!zeilen.isEmpty()) {
        // "..." is added whenever the cap of 10 was reached.
        if (voll)
            zeilen << QStringLiteral("...");
        ergebnis.Hinweis = QStringLiteral("Ähnliche Konten:\r") + zeilen.join(QLatin1Char('\r'));
    }
    return ergebnis;
}

// The blank before an empty title is chopped, and the first name is appended untrimmed when it
// holds more than blanks. Example: ("Muster", "", "Eva") gives "Muster, Eva".
QString PersonenName(const QString& nachname, const QString& titel, const QString& vorname) {
    QString name = (nachname + QLatin1Char(' ') + titel);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (!vorname.trimmed().isEmpty())
        name += QStringLiteral(", ") + vorname;
    return name;
}

// Umlauts are replaced first; every character outside Mandatszeichen, blanks included, is dropped,
// and the result is cut to 35. So MandatsreferenzGueltig always accepts it.
QString MandatsreferenzAusName(const QString& name) {
    QString ergebnis;
    for (QChar c : UmlauteErsetzen(name))
        if (Mandatszeichen.contains(c))
            ergebnis += c;
    return ergebnis.left(35);
}

// An empty reference passes.
bool MandatsreferenzGueltig(const QString& referenz) {
    if (referenz.size() > 35)
        return false;
    for (QChar c : referenz)
        if (!Mandatszeichen.contains(c))
            return false;
    return true;
}

// Loads the visible row by the same rule as PersonenkontoLaden, then the payment data for this
// MNr. Bank connections are this business's own, or else those of the lowest MNr that has any for
// the account, in ID order.
std::optional<tKontoDaten> KontoDatenLaden(Datenbank& archiv, const QString& mnr, int kontoArt,
                                           qint64 konto) {
    const QString tabelle = KontoTabelle(kontoArt);
    if (tabelle.isEmpty())
        return std::nullopt;
    Abfrage a(archiv, sichtbareKontozeile(tabelle), {konto, mnr, mnr});
    if (!a.naechste())
        return std::nullopt;
    tKontoDaten k;
    k.ID = a.ganzzahl("ID");
    k.Konto = konto;
    k.KontoArt = kontoArt;
    k.Bezeichnung = a.text("Bezeichnung");
    k.Titel = a.text("Titel");
    k.Nachname = a.text("Nachname");
    k.Vorname = a.text("Vorname");
    k.Bezeichnung2 = a.text("Bezeichnung2");
    k.Bezeichnung3 = a.text("Bezeichnung3");
    k.Strasse = a.text("Strasse");
    k.PLZ = a.text("PLZ");
    k.Ort = a.text("Ort");
    k.Postfach = a.text("Postfach");
    k.Telefonnummer = a.text("Telefonnummer");
    k.Faxnummer = a.text("Faxnummer");
    k.eMailAdresse = a.text("eMailAdresse");
    k.ZusatztextPopup = a.wahr("ZusatztextPopup");
    k.Zusatztext = a.text("Zusatztext");
    k.Oeffentlich = a.wahr("Oeffentlich", true);
    k.AngelegtVonMNr = a.text("AngelegtVonMNr");
    k.ZV = KontoZVDatenLaden(archiv, mnr, QString::number(konto));
    // Own connections come first; the break keeps the other business's set from being mixed in.
    for (bool eigene : {true, false}) {
        Abfrage b(archiv,
                  eigene ? QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE Konto=? "
                                          "AND MNr=? ORDER BY ID")
                         : QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE Konto=? "
                                          "AND MNr=(SELECT MNr FROM KontoBankverbindungen "
                                          "WHERE Konto=? ORDER BY MNr LIMIT 1) ORDER BY ID"),
                  {konto, eigene ? Wert(mnr) : Wert(konto)});
        while (b.naechste())
            k.Bankverbindungen.push_back(bankverbindungAusZeile(b));
        if (!k.Bankverbindungen.empty())
            break;
    }
    return k;
}

// Returns the refusal message, or empty when saving may go on. For any kind, a stored account may
// not stop being shared while another business uses it. Only customers get the checks below: a
// stored customer may not become shared while another row of the number exists. A new own customer
// may not duplicate one this business sees, and a new shared one may not duplicate any row.
QString FilialuebergreifendPruefen(TDataModule1& dm, const tKontoDaten& k) {
    Datenbank& archiv = dm.ADOConnection_Archiv;
    const QString mnr = Sitzung().MNr;
    const QString tabelle = KontoTabelle(k.KontoArt);
    if (k.ID >= 0) {
        // value_or(0) makes a missing row count as not shared.
        const bool warGeteilt =
            archiv
                .ganzzahlWert(QStringLiteral("SELECT Oeffentlich FROM %1 WHERE ID=?").arg(tabelle),
                              {k.ID})
                .value_or(0) != 0;
        // Un-sharing would hide the account from the businesses that book on it.
        if (warGeteilt && !k.Oeffentlich) {
            const QStringList andere = KontoVerwendetInBetrieben(dm, k.Konto, QString());
            for (const QString& zeile : andere)
                if (zeile.section(QLatin1Char(' '), 0, 0) != mnr)
                    return QStringLiteral("Dieses Konto kann nicht auf diesen Betrieb beschränkt "
                                          "werden, da es in anderen Betrieben verwendet wird!");
        }
    }
    if (k.KontoArt != KontoArt::Kunde)
        return {};
    if (k.ID >= 0) {
        if (k.Oeffentlich &&
            archiv.ganzzahlWert(
                QStringLiteral("SELECT 1 FROM Kunden WHERE Konto=? AND ID<>? LIMIT 1"),
                {k.Konto, k.ID}))
            return QStringLiteral("Dieses Konto kann nicht filialübergreifend geschlüsselt "
                                  "werden, da dieses Konto bereits in anderen Filialen vorhanden "
                                  "ist!");
        return {};
    }
    if (!k.Oeffentlich) {
        if (archiv.ganzzahlWert(QStringLiteral("SELECT 1 FROM Kunden WHERE Konto=? AND %1 LIMIT 1")
                                    .arg(sichtbarkeitsBedingung()),
                                {k.Konto, mnr}))
            return QStringLiteral("Dieses Konto kann nicht angelegt werden, da dieses Konto "
                                  "bereits in diesem Betrieb vorhanden ist!");
        return {};
    }
    if (archiv.ganzzahlWert(QStringLiteral("SELECT 1 FROM Kunden WHERE Konto=? LIMIT 1"),
                            {k.Konto}))
        return QStringLiteral("Dieses Konto kann nicht filialübergreifend angelegt werden, da "
                              "dieses Konto bereits filialübergreifend oder in anderen Betrieben "
                              "vorhanden ist!");
    return {};
}

// Runs in one transaction and updates k: a new account gets its number, ID and AngelegtVonMNr. A
// new row is inserted with only Konto and MNr, and the single UPDATE then writes all fields, for
// new and stored accounts alike. Returns false on no free number or a taken text key, without
// confirming the transaction.
bool KontoSpeichern(TDataModule1& dm, tKontoDaten& k, const QString& textschluessel) {
    Datenbank& archiv = dm.ADOConnection_Archiv;
    const QString mnr = Sitzung().MNr;
    const QString tabelle = KontoTabelle(k.KontoArt);
    Transaktion t(archiv);
    const bool neu = k.ID < 0;
    // Kept so a refused text key can hand the caller's number back unchanged.
    const qint64 vorgabe = k.Konto;
    if (neu && k.Konto == 0) {
        k.Konto = NaechsteFreieKontonummer(archiv, k.KontoArt, k.Bezeichnung);
        if (k.Konto == 0) {
            Benutzer().fehler(QStringLiteral(
                "Es ist keine Anlage von Konten mehr möglich! Maximalanzahl erreicht!"));
            return false;
        }
    }
    if (neu) {
        tTextschluessel ts;
        ts.TSName = textschluessel;
        ts.Buchungstext = k.Bezeichnung;
        // E for customers, A for both supplier kinds; the tax field is "9" only for cost
        // suppliers.
        ts.Buchungsseite =
            k.KontoArt == KontoArt::Kunde ? QStringLiteral("E") : QStringLiteral("A");
        ts.Steuer = k.KontoArt == KontoArt::LieferantKosten ? QStringLiteral("9") : QString();
        ts.Konto = k.Konto;
        ts.Oeffentlich = k.Oeffentlich;
        // The text key is saved before the account row, so a taken name stops the save before the
        // account table is touched.
        if (!TextschluesselSpeichern(archiv, mnr, ts, false)) {
            Benutzer().fehler(QStringLiteral("Der Textschlüsselname \"%1\" ist bereits vergeben!")
                                  .arg(textschluessel));
            k.Konto = vorgabe;
            return false;
        }
        archiv.ausfuehren(
            QStringLiteral("INSERT INTO %1 (Konto, AngelegtVonMNr) VALUES (?, ?)").arg(tabelle),
            {k.Konto, mnr});
        k.ID = archiv.letzteId();
        k.AngelegtVonMNr = mnr;
    }
    // Without a last name, title, last name and first name are stored empty.
    const bool person = !k.Nachname.isEmpty();
    Abfrage u(archiv,
              QStringLiteral("UPDATE %1 SET Konto=?, Bezeichnung=?, Titel=?, Nachname=?, "
                             "Vorname=?, Bezeichnung2=?, Bezeichnung3=?, Strasse=?, PLZ=?, Ort=?, "
                             "Postfach=?, Telefonnummer=?, Faxnummer=?, eMailAdresse=?, "
                             "ZusatztextPopup=?, Zusatztext=?, Oeffentlich=? WHERE ID=?")
                  .arg(tabelle),
              {k.Konto, k.Bezeichnung, person ? k.Titel : QString(),
               person ? k.Nachname : QString(), person ? k.Vorname : QString(), k.Bezeichnung2,
               k.Bezeichnung3, k.Strasse, k.PLZ, k.Ort, k.Postfach, k.Telefonnummer, k.Faxnummer,
               k.eMailAdresse, k.ZusatztextPopup, k.Zusatztext, k.Oeffentlich, k.ID});
    u.ausfuehren();
    const bool kunde = k.KontoArt == KontoArt::Kunde;
    // The same values for the update and, when this business has no row yet, the insert.
    const std::initializer_list<Wert> zvWerte = {k.ZV.Kundennummer,
                                                 k.ZV.SSatz,
                                                 k.ZV.STage,
                                                 k.ZV.NTage,
                                                 k.ZV.Bankeinzug,
                                                 k.ZV.Zahlbank,
                                                 k.ZV.StandardBank,
                                                 k.ZV.OPOS,
                                                 kunde ? k.ZV.Mandatsreferenz : QString(),
                                                 kunde && k.ZV.MandatsunterschriftDatum.isValid()
                                                     ? Wert(k.ZV.MandatsunterschriftDatum)
                                                     : Wert(),
                                                 k.ZV.NettofaelligkeitMonatsende,
                                                 k.Konto,
                                                 mnr};
    // The values end with Konto and MNr, matching both the WHERE of the update and the last two
    // columns of the insert. When the update touches no row, the insert follows. Mandate fields
    // are kept only for customers, and an invalid date is stored as Null.
    if (archiv.ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Kundennummer=?, SkontoSatz=?, "
                                         "SkontoTage=?, NettoTage=?, Bankeinzug=?, ZVBank=?, "
                                         "StandardBankVerbindung=?, OPOS=?, Mandatsreferenz=?, "
                                         "MandatsunterschriftDatum=?, "
                                         "NettoFaelligkeitMonatsende=? WHERE Konto=? AND MNr=?"),
                          zvWerte) == 0)
        archiv.ausfuehren(
            QStringLiteral("INSERT INTO KontoZVDaten (Kundennummer, SkontoSatz, SkontoTage, "
                           "NettoTage, Bankeinzug, ZVBank, StandardBankVerbindung, OPOS, "
                           "Mandatsreferenz, MandatsunterschriftDatum, "
                           "NettoFaelligkeitMonatsende, Konto, MNr) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            zvWerte);
    // Only this business's connections are replaced; other businesses' stay. The ID column takes
    // the list position 0, 1, 2..., so ORDER BY ID in KontoDatenLaden gives back the list order.
    archiv.ausfuehren(QStringLiteral("DELETE FROM KontoBankverbindungen WHERE Konto=? AND MNr=?"),
                      {k.Konto, mnr});
    int position = 0;
    for (const tBankverbindung& b : k.Bankverbindungen)
        archiv.ausfuehren(
            QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, "
                           "Bankleitzahl, Kontonummer, AbweichenderKontoinhaber, Geprueft) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {position++, mnr, k.Konto, b.IBAN, b.BIC, b.Bankleitzahl, b.Kontonummer,
             b.AbweichenderKontoinhaber, b.Geprueft});
    t.bestaetigen();
    return true;
}

// Returns one line per business folder whose data file books on the account or has open items, or
// whose MNr created learn entries for it. Each line is the folder name, followed by the company
// name when found. A file that cannot be read is listed with a note, so it blocks deleting as a
// use would. With nurBetrieb set, only that folder is checked.
QStringList KontoVerwendetInBetrieben(TDataModule1& dm, qint64 konto, const QString& nurBetrieb) {
    const tSitzung& s = Sitzung();
    QStringList zeilen;
    QStringList lernende;
    {
        Abfrage a(dm.ADOConnection_Archiv,
                  QStringLiteral("SELECT DISTINCT AngelegtVonMNr FROM LernEintraege WHERE Konto=?"),
                  {konto});
        while (a.naechste())
            lernende << a.text(0);
    }
    const QDir bereich(BereichsVerzeichnis(s.Datenverzeichnis, s.Bereich));
    const QStringList ordner = bereich.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& o : ordner) {
        // NoDotAndDotDot drops only "." and ".."; this also skips every other name starting with a
        // dot.
        if (o.startsWith(QLatin1Char('.')) || (!nurBetrieb.isEmpty() && o != nurBetrieb))
            continue;
        const QString datei = DatenDateiname(s.Datenverzeichnis, s.Bereich, o);
        if (!QFileInfo::exists(datei))
            continue;
        try {
            if (dateiVerwendetKonto(datei, konto) || lernende.contains(o)) {
                const QString name = firmennameIn(datei, o);
                zeilen << (name.isEmpty() ? o : o + QLatin1Char(' ') + name);
            }
        } catch (const DatenbankFehler&) {
            zeilen << o + QStringLiteral(" (Datei kann nicht gelesen werden)");
        }
    }
    return zeilen;
}

// Steps: load the visible row, refuse preset supplier numbers, refuse any use, ask, then delete.
// An own account is checked only in this business's file, a shared one in all. Deleting an own
// account removes this business's payment data and bank connections and the text keys and learn
// entries it created. Deleting a shared one spares the data of businesses holding an own row of
// the number.
bool KontoLoeschen(TDataModule1& dm, int kontoArt, qint64 konto) {
    Datenbank& archiv = dm.ADOConnection_Archiv;
    const QString mnr = Sitzung().MNr;
    const std::optional<tKontoDaten> k = KontoDatenLaden(archiv, mnr, kontoArt, konto);
    if (!k) {
        Benutzer().fehler(QStringLiteral("Das Konto konnte nicht gefunden werden!"));
        return false;
    }
    // Same bounds as VorgegebenesLieferantenkonto; customers are never refused here.
    if (kontoArt != KontoArt::Kunde &&
        ((konto >= 90000 && konto <= 93999) || (konto >= 80000 && konto <= 88999))) {
        Benutzer().fehler(QStringLiteral("Das Konto \"%1\" kann nicht gelöscht werden, da es von "
                                         "der Kelmbrand Nortal GmbH vorgegeben wurde!")
                              .arg(k->Bezeichnung));
        return false;
    }
    const bool eigenes = !k->Oeffentlich;
    const QStringList verwendet = KontoVerwendetInBetrieben(dm, konto, eigenes ? mnr : QString());
    if (!verwendet.isEmpty()) {
        Benutzer().fehler(QStringLiteral("Das Konto \"%1\" kann nicht gelöscht werden, da bereits "
                                         "Erfassungen bzw. offene Posten in folgenden Betrieben"
                                         "\r\r%2\r\rvorhanden sind!")
                              .arg(k->Bezeichnung, verwendet.join(QLatin1Char('\r'))));
        return false;
    }
    // Only Ja goes on; any other answer returns without changes.
    if (Benutzer().frage(
            Meldungsart::Warnung,
            QStringLiteral("Möchten Sie das Konto \"%1\" wirklich löschen!").arg(konto),
            Knoepfe::JaNein) != Antwort::Ja)
        return false;
    const QString tabelle = KontoTabelle(kontoArt);
    // Both transactions are open before the first delete; the data transaction is confirmed before
    // the archive one.
    Transaktion ta(archiv);
    Transaktion td(dm.ADOConnection_Daten);
    archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(tabelle), {k->ID});
    if (eigenes) {
        for (const char* t : {"KontoZVDaten", "KontoBankverbindungen"})
            archiv.ausfuehren(
                QStringLiteral("DELETE FROM %1 WHERE Konto=? AND MNr=?").arg(QLatin1String(t)),
                {konto, mnr});
        for (const char* t : {"Textschluessel", "LernEintraege"})
            archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND AngelegtVonMNr=?")
                                  .arg(QLatin1String(t)),
                              {konto, mnr});
    } else {
        // Businesses with their own account of this number keep everything of it.
        const QString andere =
            QStringLiteral("(SELECT AngelegtVonMNr FROM %1 WHERE Konto=? AND Oeffentlich=0)")
                .arg(tabelle);
        // konto is bound twice: for the outer Konto=? and for the subquery.
        for (const char* t : {"KontoZVDaten", "KontoBankverbindungen"})
            archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND MNr NOT IN %2")
                                  .arg(QLatin1String(t), andere),
                              {konto, konto});
        // Shared text keys and learn entries always go; own ones only when their business holds no
        // own row of this number.
        for (const char* t : {"Textschluessel", "LernEintraege"})
            archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND (Oeffentlich=1 OR "
                                             "AngelegtVonMNr NOT IN %2)")
                                  .arg(QLatin1String(t), andere),
                              {konto, konto});
    }
    // For own and shared accounts alike, central settlement links naming the account as main or
    // partner are removed from the data database.
    dm.ADOConnection_Daten.ausfuehren(
        QStringLiteral("DELETE FROM Zentralregulierer WHERE KHaupt=? OR KPartner=?"),
        {konto, konto});
    td.bestaetigen();
    ta.bestaetigen();
    return true;
}
