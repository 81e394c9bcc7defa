/*
 * Builds a DTAUS order in memory and turns it into fixed-width bytes. DTAUSKopfSetzen and
 * DTAUSZahlungHinzufuegen check their input, store cleaned values in tDTAUSUeberweisung and add
 * each refusal to DTAUSFehler. Writing goes through datei, which refuses while DTAUSFehler holds
 * anything. It then builds, in a Satz, the A record, one C record per payment and an E record
 * recomputed from the payments, and hands the bytes to the shared bank-file writers. A number too
 * wide for its field counts as a refusal instead of being cut, so one bad value stops the whole
 * file.
 */
#include "Dtaus.h"

#include "Bankdatei.h"
#include "Text.h"
#include "Zeichensatz.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// Every record occupies whole segments of this many characters. Name and purpose fields are
// Textbreite wide.
constexpr int Satzlaenge = 128;
constexpr int Textbreite = 27;
// An extension part is a 2-character type followed by a 27-character text.
constexpr int Erweiterungslaenge = 29;

// Returns the first value that no longer fits in stellen digits; for example, 8 gives 100000000.
qint64 zehnHoch(int stellen) {
    qint64 grenze = 1;
    for (int i = 0; i < stellen; ++i)
        grenze *= 10;
    return grenze;
}

// Negative values never fit, so a negative amount or sum is refused just like one that is too
// large.
bool passt(qint64 wert, int stellen) {
    return wert >= 0 && wert < zehnHoch(stellen);
}

// A whole number above 0 of at most the given digits, blanks around it allowed.
std::optional<qint64> nummer(const QString& text, int stellen) {
    const QString t = text.trimmed();
    // At most 18 digits are accepted, so toLongLong cannot overflow qint64.
    if (!NurZiffern(t) || t.size() > 18)
        return std::nullopt;
    const qint64 wert = t.toLongLong();
    // Zero is refused, so "0000" is never a bank code. For 8 digits, "123456789" fails because it
    // is not below 100000000.
    if (wert <= 0 || !passt(wert, stellen))
        return std::nullopt;
    return wert;
}

// Lines of at most 27 characters, broken between words; a word longer than a line is split.
QStringList zeilenUmbrechen(const QString& text) {
    // A short text is returned whole, blanks included. Only longer texts are split at blanks,
    // which also drops runs of blanks.
    if (text.size() <= Textbreite)
        return text.isEmpty() ? QStringList() : QStringList{text};
    QStringList zeilen;
    QString zeile;
    for (QString wort : text.split(u' ', Qt::SkipEmptyParts)) {
        // Example: a 60-letter word after a pending "ab" emits "ab", then two lines of 27 letters,
        // leaving 6 letters that start the next line.
        while (wort.size() > Textbreite) {
            if (!zeile.isEmpty())
                zeilen << std::exchange(zeile, QString());
            zeilen << wort.left(Textbreite);
            wort.remove(0, Textbreite);
        }
        if (zeile.isEmpty())
            zeile = wort;
        else if (zeile.size() + 1 + wort.size() <= Textbreite)
            zeile += u' ' + wort;
        else
            zeilen << std::exchange(zeile, wort);
    }
    if (!zeile.isEmpty())
        zeilen << zeile;
    return zeilen;
}

// The records built field by field; a number that does not fit its field spoils them.
class Satz {
public:
    Satz(QStringList& fehler, std::size_t zahlungen) : fehler(fehler) {
        // Reserves two segments per payment plus the A and E records. C records with many
        // extensions grow beyond this, so it is only a size hint.
        bytes.reserve((zahlungen + 2) * 2 * Satzlaenge);
    }

    // Cleaned texts hold ASCII only.
    void text(const QString& wert, int breite) {
        // A longer text is cut to the field width; a shorter one is padded on the right with
        // blanks.
        const qsizetype n = std::min<qsizetype>(wert.size(), breite);
        for (qsizetype i = 0; i < n; ++i)
            bytes += char(wert[i].unicode());
        leer(breite - int(n));
    }
    void zahl(qint64 wert, int breite) {
        // On a refusal the field is left out entirely, so later fields shift. The bytes are
        // discarded anyway because gut turns false.
        if (!passt(wert, breite)) {
            fehler << QStringLiteral("Die Zahl %1 ist zu groß für ihr Feld von %2 Stellen in der "
                                     "DTAUS-Datei!")
                          .arg(wert)
                          .arg(breite);
            gut = false;
            return;
        }
        // Zeros are appended first and the digits then overwrite them from the end. For example,
        // 4711 in width 8 gives "00004711", and 0 stays all zeros.
        bytes.append(std::size_t(breite), '0');
        for (auto stelle = bytes.rbegin(); wert > 0; ++stelle, wert /= 10)
            *stelle = char('0' + wert % 10);
    }
    void fest(const char* inhalt) { bytes += inhalt; }
    void leer(int anzahl) { bytes.append(std::size_t(anzahl), ' '); }
    // Only euro writes '1'; DM leaves the field blank.
    void waehrung(tWaehrung w) { bytes += w == tWaehrung::EURO ? '1' : ' '; }
    // Blanks up to the end of the current 128-character segment.
    void segmentAuffuellen() {
        // At a segment boundary nothing is added, so a record that ends exactly at 128 gets no
        // empty segment.
        if (imSegment() != 0)
            leer(Satzlaenge - imSegment());
    }
    int imSegment() const { return int(bytes.size() % Satzlaenge); }

    std::string bytes;
    bool gut = true;

private:
    QStringList& fehler;
};

QString datumKurz(const QDate& datum) {
    return datum.toString(QStringLiteral("ddMMyy"));
}

QString datumLang(const QDate& datum) {
    return datum.toString(QStringLiteral("ddMMyyyy"));
}

// The widths add up to 5+2+8+8+27+6+4+10+10+15+8+24+1 = 128, so the A record fills exactly one
// segment.
void aSatz(Satz& s, const tDTAUSZahlungA& a) {
    s.fest("0128A");
    s.text(TransaktionText(a.f03_Transaktion), 2);
    s.zahl(a.f04_Bankleitzahl, 8);
    s.fest("00000000");
    s.text(a.f06_Name, Textbreite);
    s.text(datumKurz(a.f07_Datum), 6);
    s.leer(4);
    s.zahl(a.f09_Kontonummer, 10);
    s.fest("0000000000");
    s.leer(15);
    s.text(datumLang(a.f11b_Ausfuehrungsdatum), 8);
    s.leer(24);
    s.waehrung(a.f12_Waehrung);
}

void cSatz(Satz& s, const tDTAUSZahlungA& a, const tDTAUSZahlungC& c) {
    // The fixed part of a C record is 187 characters. Its length field counts those plus 29 per
    // extension, without padding; for example, 2 extensions give 245.
    const int erweiterungen = int(c.f20_Erweiterungen.size());
    s.zahl(187 + Erweiterungslaenge * erweiterungen, 4);
    s.fest("C");
    s.zahl(a.f04_Bankleitzahl, 8);
    s.zahl(c.f04_BankleitzahlKunde, 8);
    s.zahl(c.f05_KontonummerKunde, 10);
    s.fest("0000000000000");
    s.text(c.f07_Transaktion, 5);
    s.leer(1);
    s.zahl(c.f09_BetragDM.cent(), 11);
    s.zahl(a.f04_Bankleitzahl, 8);
    s.zahl(a.f09_Kontonummer, 10);
    s.zahl(c.f12_BetragEURO.cent(), 11);
    s.leer(3);
    s.text(c.f14a_NameKunde, Textbreite);
    s.leer(8);
    s.text(a.f06_Name, Textbreite);
    s.text(c.f16_Verwendungszweck, Textbreite);
    s.waehrung(c.f17a_Waehrung);
    s.leer(2);
    s.zahl(erweiterungen, 2);
    // The fixed part ends 59 characters into the second segment, so two extensions fit there, up
    // to 117. A third would cross 128, so the segment is padded and the third extension starts the
    // next segment, which holds four.
    for (const tErweiterung& e : c.f20_Erweiterungen) {
        if (s.imSegment() + Erweiterungslaenge > Satzlaenge)
            s.segmentAuffuellen();
        // A one-character type such as "2" becomes "02".
        s.text(AuffuellenLinks(e.f20a_Erweiterungstyp, 2, QLatin1Char('0')), 2);
        s.text(e.f20b_Beschreibung, Textbreite);
    }
    // Pads the last segment so that the next record starts on a boundary.
    s.segmentAuffuellen();
}

void eSatz(Satz& s, const tDTAUSZahlungE& e) {
    // The widths add up to 5+5+7+13+17+17+13+51 = 128, one segment.
    s.fest("0128E");
    s.leer(5);
    s.zahl(e.f04_AnzahlVonZahlungenInC, 7);
    s.zahl(e.f05_KontrollsummeInDM.cent(), 13);
    s.zahl(e.f06_KontrollsummeKontonummern, 17);
    s.zahl(e.f07_KontrollsummeBankleitzahlen, 17);
    s.zahl(e.f08_KontrollsummeInEURO.cent(), 13);
    s.leer(51);
}

std::optional<std::string> datei(tDTAUSUeberweisung& auftrag) {
    QStringList& fehler = auftrag.DTAUSFehler;
    // Any refusal since DTAUSInitialisieren blocks writing, even one whose false result the caller
    // ignored.
    if (!fehler.isEmpty())
        return std::nullopt;
    const tDTAUSZahlungA& a = auftrag.DTAUSZahlungA;
    // A bank code or account number of 0 means DTAUSKopfSetzen never succeeded.
    if (a.f04_Bankleitzahl <= 0 || a.f09_Kontonummer <= 0) {
        fehler << QStringLiteral("Der Auftraggeber der DTAUS-Datei fehlt!");
        return std::nullopt;
    }
    if (auftrag.DTAUSZahlungC.empty()) {
        fehler << QStringLiteral("Keine Zahlungen vorhanden!");
        return std::nullopt;
    }
    Satz s(fehler, auftrag.DTAUSZahlungC.size());
    aSatz(s, a);
    for (const tDTAUSZahlungC& c : auftrag.DTAUSZahlungC)
        cSatz(s, a, c);
    // The E record is recomputed from the payments, so a stale DTAUSZahlungE has no effect. A sum
    // too wide for its field fails in zahl and clears gut.
    eSatz(s, DTAUSAbschlussBerechnen(auftrag.DTAUSZahlungC));
    if (!s.gut)
        return std::nullopt;
    return s.bytes;
}

const QString Dateiart = QStringLiteral("DTAUS-Datei");

} // namespace

QString TransaktionText(tTransaktion transaktion) {
    switch (transaktion) {
    case tTransaktion::LastschriftenBank:
        return QStringLiteral("LB");
    case tTransaktion::LastschriftenKunde:
        return QStringLiteral("LK");
    case tTransaktion::GutschriftenBank:
        return QStringLiteral("GB");
    case tTransaktion::GutschriftenKunde:
        return QStringLiteral("GK");
    }
    // Returns an empty text for a value outside the enum.
    return {};
}

void DTAUSInitialisieren(tDTAUSUeberweisung& auftrag) {
    // Only the payments, sums and refusals are reset; the A record stays as it was.
    auftrag.DTAUSZahlungC.clear();
    auftrag.DTAUSZahlungE = {};
    auftrag.DTAUSFehler.clear();
}

bool DTAUSKopfSetzen(tDTAUSUeberweisung& auftrag, tTransaktion transaktion, const QString& name,
                     tWaehrung waehrung, const QDate& ausfuehrungsdatum,
                     const QDate& erstellungsdatum, const QString& kontonummer,
                     const QString& bankleitzahl) {
    const std::optional<qint64> konto = nummer(kontonummer, 10);
    const std::optional<qint64> blz = nummer(bankleitzahl, 8);
    if (!blz)
        auftrag.DTAUSFehler << QStringLiteral("Die Bankleitzahl \"%1\" der Zahlbank ist ungültig!")
                                   .arg(bankleitzahl);
    if (!konto)
        auftrag.DTAUSFehler
            << QStringLiteral("Die Kontonummer \"%1\" der Zahlbank ist ungültig!").arg(kontonummer);
    // Both reasons are reported before returning, and on failure the A record keeps its previous
    // contents.
    if (!blz || !konto)
        return false;
    auftrag.DTAUSZahlungA = {transaktion,      *blz,   DTAUSTextBereinigen(name),
                             erstellungsdatum, *konto, ausfuehrungsdatum,
                             waehrung};
    return true;
}

bool DTAUSZahlungHinzufuegen(tDTAUSUeberweisung& auftrag, const QString& name,
                             const QString& bankleitzahl, const tErweiterungen& erweiterungen,
                             tWaehrung waehrung, const QString& textschluessel,
                             const QString& verwendungszweck, const QString& kontonummer,
                             Betrag euro, Betrag dm) {
    // A payment with neither amount above zero adds no record and no refusal. Euro 0 with dm -5 is
    // skipped, but euro 5 with dm -5 reaches the checks below and is refused.
    if (euro.cent() <= 0 && dm.cent() <= 0)
        return true;
    QStringList& fehler = auftrag.DTAUSFehler;
    // Only the refusals added by this call decide its result.
    const qsizetype vorher = fehler.size();
    const std::optional<qint64> blz = nummer(bankleitzahl, 8);
    const std::optional<qint64> konto = nummer(kontonummer, 10);
    if (!blz)
        fehler << QStringLiteral("Die Bankleitzahl beim Konto \"%1\" ist ungültig!").arg(name);
    if (!konto)
        fehler << QStringLiteral("Die Kontonummer beim Konto \"%1\" ist ungültig!").arg(name);
    for (Betrag b : {euro, dm})
        if (!passt(b.cent(), 11))
            fehler << QStringLiteral("Der Betrag beim Konto \"%1\" ist ungültig!").arg(name);

    tDTAUSZahlungC c;
    // The first wrapped line becomes the purpose field. The remaining lines become "02" extensions
    // placed ahead of the given ones.
    QStringList zeilen = zeilenUmbrechen(DTAUSTextBereinigen(verwendungszweck));
    if (!zeilen.isEmpty())
        c.f16_Verwendungszweck = zeilen.takeFirst();
    for (const QString& z : zeilen)
        c.f20_Erweiterungen.push_back({QStringLiteral("02"), z});
    for (const tErweiterung& e : erweiterungen) {
        const QString typ = AuffuellenLinks(e.f20a_Erweiterungstyp, 2, QLatin1Char('0'));
        const QString text = DTAUSTextBereinigen(e.f20b_Beschreibung);
        if (typ == QLatin1String("02")) {
            for (const QString& z : zeilenUmbrechen(text))
                c.f20_Erweiterungen.push_back({typ, z});
        } else {
            // Extensions of other types are cut to one line, not wrapped.
            c.f20_Erweiterungen.push_back({typ, text.left(Textbreite)});
        }
    }
    const auto verwendungszeilen = std::count_if(
        c.f20_Erweiterungen.begin(), c.f20_Erweiterungen.end(),
        [](const tErweiterung& e) { return e.f20a_Erweiterungstyp == QLatin1String("02"); });
    // The totals include the purpose lines generated above. For example, 12 wrapped purpose lines
    // plus two given "02" lines make 14, which is refused.
    if (c.f20_Erweiterungen.size() > DTAUSMaxErweiterungen ||
        verwendungszeilen > DTAUSMaxVerwendungszeilen)
        fehler << QStringLiteral("Der Verwendungszweck beim Konto \"%1\" ist zu lang für eine "
                                 "DTAUS-Zahlung!")
                      .arg(name);
    if (fehler.size() > vorher)
        return false;

    // Both optionals hold values here, since any refusal above has already returned.
    c.f04_BankleitzahlKunde = *blz;
    c.f05_KontonummerKunde = *konto;
    c.f07_Transaktion =
        AuffuellenRechts(textschluessel, 2, QLatin1Char('0')) + QStringLiteral("000");
    c.f09_BetragDM = dm;
    c.f12_BetragEURO = euro;
    c.f14a_NameKunde = DTAUSTextBereinigen(name);
    c.f17a_Waehrung = waehrung;
    auftrag.DTAUSZahlungC.push_back(std::move(c));
    return true;
}

tDTAUSZahlungE DTAUSAbschlussBerechnen(const std::vector<tDTAUSZahlungC>& zahlungen) {
    tDTAUSZahlungE e;
    // The sums are only accumulated here. Whether they fit their fields is checked by
    // DTAUSAbschlussSetzen, or by zahl when writing.
    e.f04_AnzahlVonZahlungenInC = qint64(zahlungen.size());
    for (const tDTAUSZahlungC& c : zahlungen) {
        e.f05_KontrollsummeInDM += c.f09_BetragDM;
        e.f06_KontrollsummeKontonummern += c.f05_KontonummerKunde;
        e.f07_KontrollsummeBankleitzahlen += c.f04_BankleitzahlKunde;
        e.f08_KontrollsummeInEURO += c.f12_BetragEURO;
    }
    return e;
}

bool DTAUSAbschlussSetzen(tDTAUSUeberweisung& auftrag) {
    // The result is stored before the check, so even a failing result replaces the previous E
    // record.
    const tDTAUSZahlungE& e = auftrag.DTAUSZahlungE =
        DTAUSAbschlussBerechnen(auftrag.DTAUSZahlungC);
    // These widths are the same as in eSatz.
    if (passt(e.f04_AnzahlVonZahlungenInC, 7) && passt(e.f05_KontrollsummeInDM.cent(), 13) &&
        passt(e.f06_KontrollsummeKontonummern, 17) &&
        passt(e.f07_KontrollsummeBankleitzahlen, 17) && passt(e.f08_KontrollsummeInEURO.cent(), 13))
        return true;
    auftrag.DTAUSFehler << QStringLiteral("Die Zahlungen übersteigen die Summen, die eine "
                                          "DTAUS-Datei fassen kann!");
    return false;
}

bool DTAUSSchreiben(tDTAUSUeberweisung& auftrag, QIODevice& ziel) {
    const std::optional<std::string> bytes = datei(auftrag);
    // Through short-circuiting, the device is never touched when the bytes were refused.
    return bytes && BankdateiAufGeraet(*bytes, ziel, Dateiart, auftrag.DTAUSFehler);
}

bool DTAUSDateiSchreiben(tDTAUSUeberweisung& auftrag, const QString& dateiname) {
    const std::optional<std::string> bytes = datei(auftrag);
    return bytes && BankdateiInDatei(*bytes, dateiname, Dateiart, auftrag.DTAUSFehler);
}
