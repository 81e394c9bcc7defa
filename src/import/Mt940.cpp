/*
 * Turns the bytes of an MT940 or MT942 file into statements and line-numbered error reports, and
 * picks the purpose, the other party and the SEPA fields out of a transaction once it is read.
 * Mt940Lesen decodes the text and hands it line by line to Leser. Leser gathers each tag's first
 * line and its continuation lines, and interprets the finished field when the next tag, an
 * envelope line or ende() arrives. Each :20: closes the statement in progress and opens a new one,
 * :61: appends a transaction, and :86: fills the transaction just appended. The fields hold views
 * into the decoded text, so that text must outlive every call up to ende().
 */
#include "Mt940.h"

#include "IBAN.h"
#include "Kodierung.h"

#include <QStringList>
#include <algorithm>
#include <array>

bool tEinzelUmsatz::Gutschrift() const {
    // A reversal of a credit (RC) is a debit entry, a reversal of a debit (RD) a credit entry.
    return Buchungsseite == u"C" || Buchungsseite == u"RD";
}

// Example: a "D" entry of 12,50 moves the balance by -12,50, and an "RD" entry of 12,50 moves it
// by +12,50.
Betrag tEinzelUmsatz::Wirkung() const {
    return Gutschrift() ? Betrag : -Betrag;
}

QString tEinzelUmsatz::Seite() const {
    return Gutschrift() ? QStringLiteral("E") : QStringLiteral("A");
}

// Either bank part is enough to choose this form, so an account that has a bank code but no
// account number prints as "37040044 / ".
QString tKontoKennung::Text() const {
    if (!Bankleitzahl.isEmpty() || !Kontonummer.isEmpty())
        return Bankleitzahl + QStringLiteral(" / ") + Kontonummer;
    return IBAN;
}

namespace {

// Example: " 00 1234 " gives "1234" and "000" gives "0", because the last character is never
// stripped. An empty text gives an empty result, since the loop bound becomes -1.
QString ohneFuehrendeNullen(const QString& text) {
    QString t = text.trimmed();
    t.remove(u' ');
    qsizetype i = 0;
    while (i < t.size() - 1 && t[i] == u'0')
        ++i;
    return t.mid(i);
}

// This checks only the shape: 15 to 34 characters, two letters, two digits, then letters or
// digits. The check digits are not verified. The size test comes first, so the indexing never runs
// past a short text.
bool istIban(const QString& text) {
    return text.size() >= 15 && text.size() <= 34 && text[0].isLetter() && text[1].isLetter() &&
           text[2].isDigit() && text[3].isDigit() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

// Two IBANs that differ do not decide the matter. The comparison then falls through to bank code
// and account number, so a record with an IBAN can still match one that has only a bank code and
// account number.
bool BankverbindungenGleich(const tKontoKennung& a, const tKontoKennung& b) {
    if (!a.IBAN.isEmpty() && !b.IBAN.isEmpty() &&
        ElektronischeForm(a.IBAN) == ElektronischeForm(b.IBAN))
        return true;
    // Example: "0532013000" and "532013000" under the bank codes "37040044" and "037040044" count
    // as equal. Two empty bank codes also agree, so equal account numbers alone are enough then.
    const QString ka = ohneFuehrendeNullen(a.Kontonummer);
    return !ka.isEmpty() && ka == ohneFuehrendeNullen(b.Kontonummer) &&
           ohneFuehrendeNullen(a.Bankleitzahl) == ohneFuehrendeNullen(b.Bankleitzahl);
}

// The first character that is not a digit separates the bank code from the account number. That
// character is dropped whatever it is, "/" or otherwise.
tKontoKennung KontoKennungLesen(const QString& eingabe) {
    tKontoKennung k;
    const QString text = eingabe.trimmed();
    // "BIC/IBAN" or a bare IBAN.
    const QString rechts = text.contains(u'/') ? text.section(u'/', -1) : text;
    const QString iban = ElektronischeForm(rechts);
    if (istIban(iban)) {
        k.IBAN = iban;
        // A German IBAN holds the bank code at characters 4 to 11 and the account number at 12 to
        // 21. Example: DE89370400440532013000 gives 37040044 and 0532013000.
        if (iban.startsWith(u"DE") && iban.size() == 22) {
            k.Bankleitzahl = iban.mid(4, 8);
            k.Kontonummer = iban.mid(12);
        }
        return k;
    }
    qsizetype trenner = 0;
    while (trenner < text.size() && text[trenner].isDigit())
        ++trenner;
    // A text made only of digits, or an empty text, becomes an account number with no bank code.
    if (trenner == text.size()) {
        k.Kontonummer = text;
        return k;
    }
    k.Bankleitzahl = text.left(trenner);
    QString konto = text.mid(trenner + 1).trimmed();
    // Some banks add the currency to the account number ("0001234567EUR").
    qsizetype ende = konto.size();
    while (ende > 0 && konto[ende - 1].isLetter())
        --ende;
    // Only exactly three trailing letters count as a currency. "0001234567EUR" becomes
    // "0001234567", while "1234AB" and an all-letter text stay as they are.
    if (ende > 0 && konto.size() - ende == 3)
        konto.truncate(ende);
    k.Kontonummer = konto;
    return k;
}

namespace {

// Digits with an optional decimal comma and at most two decimals; the length read is stored.
std::optional<Betrag> betragLesen(QStringView text, qsizetype& laenge) {
    qsizetype i = 0;
    qint64 euro = 0;
    int ziffern = 0;
    // The whole-euro part is capped at 15 digits so that euro * 100 + cent stays far below the
    // qint64 limit. A 16th digit then stands where a separator is required, and the amount is
    // refused.
    while (i < text.size() && text[i].isDigit() && ziffern < 15) {
        euro = euro * 10 + text[i].digitValue();
        ++ziffern;
        ++i;
    }
    qint64 cent = 0;
    int dezimalen = 0;
    // A decimal separator is mandatory, as in MT940 amounts. "12" is refused, while "12," reads as
    // 12,00 with a length of 3.
    if (i < text.size() && (text[i] == u',' || text[i] == u'.')) {
        ++i;
        while (i < text.size() && text[i].isDigit()) {
            if (++dezimalen > 2)
                return std::nullopt;
            cent = cent * 10 + text[i].digitValue();
            ++i;
        }
    } else {
        return std::nullopt;
    }
    if (ziffern == 0)
        return std::nullopt;
    // A single decimal means tenths: "12,5" is 1250 cent. This scaling runs after the two-decimal
    // check, so "12,505" has already failed.
    if (dezimalen == 1)
        cent *= 10;
    // The caller adds this length to its position to find the text that follows the amount.
    laenge = i;
    return Betrag::ausCent(euro * 100 + cent);
}

bool ziffern(QStringView text, qsizetype von, qsizetype anzahl) {
    if (von + anzahl > text.size())
        return false;
    for (qsizetype i = von; i < von + anzahl; ++i)
        if (!text[i].isDigit())
            return false;
    return true;
}

int zahl(QStringView text, qsizetype von, qsizetype anzahl) {
    return text.mid(von, anzahl).toInt();
}

// YYMMDD; invalid when the digits form no date.
QDate datumLesen(QStringView text, qsizetype von) {
    if (!ziffern(text, von, 6))
        return {};
    // Two-digit years always land in 2000 to 2099. Example: "240131" is 31 January 2024, while
    // "240231" or non-digits give an invalid QDate.
    return QDate(2000 + zahl(text, von, 2), zahl(text, von + 2, 2), zahl(text, von + 4, 2));
}

// The tag of ":61:" (and ":86:", ":NS:"); empty for lines that continue a field.
QStringView tagLesen(QStringView zeile) {
    // ":NS:" is the only tag with letters in its number. It is checked first because the digit
    // test below would refuse it.
    if (zeile.startsWith(u":NS:"))
        return zeile.mid(1, 2);
    if (zeile.size() < 4 || zeile[0] != u':' || !zeile[1].isDigit() || !zeile[2].isDigit())
        return {};
    if (zeile[3] == u':')
        return zeile.mid(1, 2);
    // A letter suffix makes a three-character tag such as "60F" or "28C". The field's text starts
    // after tag size plus two colons in both forms.
    if (zeile.size() > 4 && zeile[4] == u':' && zeile[3].isLetter())
        return zeile.mid(1, 3);
    return {};
}

bool istTag(QStringView tag, QStringView name) {
    return tag.compare(name, Qt::CaseInsensitive) == 0;
}

// The fields of MT940 and MT942; those the reader does not use are passed over.
bool bekannterTag(QStringView tag) {
    // A line with a well-formed tag that is missing from this list is reported as an unknown
    // field, and its continuation lines then count as unreadable.
    static const std::array<QStringView, 19> tags{
        u"13", u"13D", u"20",  u"21", u"25", u"28", u"28C", u"34F", u"60F", u"60M",
        u"61", u"62F", u"62M", u"64", u"65", u"86", u"90C", u"90D", u"NS"};
    return std::any_of(tags.begin(), tags.end(), [tag](QStringView t) { return istTag(tag, t); });
}

// Only these fields go on in the lines that follow their tag.
bool mehrzeilig(QStringView tag) {
    return istTag(tag, u"61") || istTag(tag, u"86") || istTag(tag, u"NS");
}

// The SWIFT envelope around a message ("{1:...", "-}") and the message end ("-").
bool umschlagzeile(QStringView zeile) {
    return zeile.startsWith(u'{') || zeile == u"-" || zeile.startsWith(u"-}");
}

// The key of a :86: subfield. The usual two digits share one text each, so the tens of
// thousands of subfields of a large file allocate no key of their own.
QString feldschluessel(QStringView s) {
    static const std::array<QString, 100> zahlen = [] {
        std::array<QString, 100> a;
        for (int i = 0; i < 100; ++i)
            a[size_t(i)] = QString::number(i).rightJustified(2, u'0');
        return a;
    }();
    // This is ASCII only, unlike QChar::isDigit, because the index below is computed from the code
    // points and would leave the 0 to 99 range for other digits.
    const auto ziffer = [](QChar c) {
        return c >= u'0' && c <= u'9';
    };
    if (s.size() == 2 && ziffer(s[0]) && ziffer(s[1]))
        return zahlen[size_t((s[0].unicode() - u'0') * 10 + s[1].unicode() - u'0')];
    return s.toString();
}

// Layout: the mark C or D, the YYMMDD date, a three-letter currency at 7 to 9, and the amount from
// 10 with nothing after it but blanks. Example: "D240131EUR1234,56" is -1234,56 in EUR on 31
// January 2024.
std::optional<tAuszugsSaldo> saldoLesen(const QString& text) {
    if (text.isEmpty() || (text[0].toUpper() != u'C' && text[0].toUpper() != u'D'))
        return std::nullopt;
    tAuszugsSaldo s;
    s.Datum = datumLesen(text, 1);
    if (!s.Datum.isValid() || text.size() < 10)
        return std::nullopt;
    s.Waehrung = text.mid(7, 3);
    qsizetype laenge = 0;
    const std::optional<Betrag> b = betragLesen(QStringView(text).mid(10), laenge);
    if (!b || !text.mid(10 + laenge).trimmed().isEmpty())
        return std::nullopt;
    s.Betrag = text[0].toUpper() == u'D' ? -*b : *b;
    return s;
}

// The main line of :61: (value date, entry date, mark, amount, type, references); the reason
// when it cannot be read.
QString umsatzLesen(QStringView t, tEinzelUmsatz& u) {
    u.ValutaDatum = datumLesen(t, 0);
    if (!u.ValutaDatum.isValid())
        return QStringLiteral("Valutadatum ungültig");
    qsizetype pos = 6;
    u.BuchungsDatum = u.ValutaDatum;
    // The entry date is MMDD and takes its year from the value date, except across the year end.
    // Example: value date 31 December 2023 with entry "0102" gives 2 January 2024, and value date
    // 2 January 2024 with "1231" gives 31 December 2023.
    if (ziffern(t, pos, 4)) {
        const int monat = zahl(t, pos, 2);
        int jahr = u.ValutaDatum.year();
        if (u.ValutaDatum.month() == 12 && monat == 1)
            ++jahr;
        else if (u.ValutaDatum.month() == 1 && monat == 12)
            --jahr;
        u.BuchungsDatum = QDate(jahr, monat, zahl(t, pos + 2, 2));
        if (!u.BuchungsDatum.isValid())
            return QStringLiteral("Buchungsdatum ungültig");
        pos += 4;
    }
    const QChar kennung = pos < t.size() ? t[pos].toUpper() : QChar();
    const QChar zweite = pos + 1 < t.size() ? t[pos + 1].toUpper() : QChar();
    // "R" followed by C or D is tested before the plain marks, so "RC" is not read as an "R"
    // followed by an unknown mark.
    if (kennung == u'R' && (zweite == u'C' || zweite == u'D')) {
        u.Buchungsseite = zweite == u'C' ? QStringLiteral("RC") : QStringLiteral("RD");
        pos += 2;
    } else if (kennung == u'C' || kennung == u'D') {
        u.Buchungsseite = kennung == u'C' ? QStringLiteral("C") : QStringLiteral("D");
        ++pos;
    } else {
        return QStringLiteral("Soll/Haben-Kennung fehlt");
    }
    // The optional third letter of the currency code.
    if (pos < t.size() && t[pos].isLetter())
        ++pos;
    qsizetype laenge = 0;
    const std::optional<Betrag> betrag = betragLesen(t.mid(pos), laenge);
    if (!betrag)
        return QStringLiteral("Betrag ungültig");
    if (!BetragImRahmen(*betrag))
        return BetragZuGrossText();
    u.Betrag = *betrag;
    pos += laenge;
    // Traced example: "2401310131D1234,56NTRFNONREF//B1" gives mark D at position 10, the amount
    // 1234,56 of length 7 up to position 18, the type "NTRF", the customer reference "NONREF" and
    // the bank reference "B1".
    const QStringView schluessel = t.mid(pos, 4);
    if (schluessel.size() < 4 || !schluessel[0].isLetter())
        return QStringLiteral("Buchungsschlüssel fehlt");
    u.Buchungsschluessel = schluessel.toString();
    const QStringView referenzen = t.mid(pos + 4);
    // Without "//" the whole rest is the customer reference and the bank reference stays empty.
    const qsizetype bank = referenzen.indexOf(u"//");
    u.Kundenreferenz = (bank < 0 ? referenzen : referenzen.left(bank)).trimmed().toString();
    if (bank >= 0)
        u.Bankreferenz = referenzen.mid(bank + 2).trimmed().toString();
    return {};
}

// :86:: structured when three digits and a separator that is no letter, digit or blank begin
// it; a free text goes whole into the first purpose line.
void umsatztextLesen(const std::vector<QStringView>& zeilen, tEinzelUmsatz& u) {
    // This needs at least one line. Leser always stores the tag's own line first, so front() is
    // never taken on an empty vector.
    const QStringView erste = zeilen.front();
    const bool strukturiert = erste.size() >= 4 && ziffern(erste, 0, 3) &&
                              !erste[3].isLetterOrNumber() && !erste[3].isSpace();
    if (!strukturiert) {
        QString text;
        for (const QStringView z : zeilen) {
            const QStringView t = z.trimmed();
            if (t.isEmpty())
                continue;
            if (!text.isEmpty())
                text += u' ';
            text += t;
        }
        if (!text.isEmpty())
            u.Mehrzweckfelder.push_back({QStringLiteral("20"), text});
        return;
    }
    u.Geschaeftsvorfall = erste.left(3).toString();
    const QChar trenner = erste[3];
    // A field that goes on in the next line is joined first: the separator may stand anywhere.
    QString verbunden;
    QStringView text = erste.mid(4);
    if (zeilen.size() > 1) {
        verbunden = text.toString();
        for (size_t i = 1; i < zeilen.size(); ++i)
            verbunden += zeilen[i].isEmpty() ? QStringView(u" ") : zeilen[i];
        text = verbunden;
    }
    u.Mehrzweckfelder.reserve(size_t(text.count(trenner)) + 1);
    // The bound includes text.size(), so the part after the last separator is read. A trailing
    // separator yields one empty part, which is skipped like the empty part before a leading "?".
    for (qsizetype von = 0; von <= text.size();) {
        qsizetype bis = text.indexOf(trenner, von);
        if (bis < 0)
            bis = text.size();
        const QStringView teil = text.mid(von, bis - von);
        // The first two characters are the key and the rest the text. Example: "?20EREF+1?32NAME"
        // gives ("20", "EREF+1") and ("32", "NAME"). A part shorter than two characters gets a
        // short key and an empty text.
        if (!teil.isEmpty())
            u.Mehrzweckfelder.push_back({feldschluessel(teil.left(2)), teil.mid(2).toString()});
        von = bis + 1;
    }
}

// This is a state machine over lines: one pending field, the statement being filled, and the state
// of the last :61:. Call zeile() for every line in order, then ende() once, and only then read
// ergebnis.
class Leser {
public:
    tMt940Ergebnis ergebnis;

    // z stays valid until ende(): the fields keep views of their lines. A line that belongs to
    // no field the reader knows is reported: it may be what is left of a transaction.
    void zeile(QStringView z, int nummer) {
        const QStringView tag = tagLesen(z);
        if (!tag.isEmpty()) {
            feldAbschliessen();
            if (!bekannterTag(tag)) {
                ergebnis.Fehler.push_back(
                    {nummer, QStringLiteral("unbekanntes Feld :%1:").arg(tag.toString())});
                return;
            }
            feldTag = tag;
            feldZeile = nummer;
            feldZeilen.clear();
            // The pending field is closed before a new tag is checked, so even an unknown tag ends
            // the field before it. Its continuation lines then find no field and are reported.
            feldZeilen.push_back(z.mid(tag.size() + 2));
        } else if (umschlagzeile(z)) {
            feldAbschliessen();
        } else if (z.startsWith(u':')) {
            feldAbschliessen();
            ergebnis.Fehler.push_back({nummer, QStringLiteral("Zeile nicht lesbar")});
        } else if (!feldTag.isEmpty() && mehrzeilig(feldTag)) {
            feldZeilen.push_back(z);
        } else if (!z.trimmed().isEmpty()) {
            ergebnis.Fehler.push_back({nummer, QStringLiteral("Zeile nicht lesbar")});
        }
    }

    void ende() {
        feldAbschliessen();
        if (satz)
            ergebnis.Auszuege.push_back(std::move(*satz));
        satz.reset();
    }

private:
    std::optional<tImportSatz> satz;
    // The current transaction: none, read (its :86: follows) or refused (its :86: is dropped).
    enum class Umsatz { Keiner, Gelesen, Fehlerhaft } umsatz = Umsatz::Keiner;
    QStringView feldTag;
    int feldZeile = 0;
    std::vector<QStringView> feldZeilen;

    // Creates a statement when a field comes before any :20:, dated to the line of that field, so
    // a file without :20: still yields one statement.
    tImportSatz& aktuellerSatz() {
        if (!satz) {
            satz.emplace();
            satz->Zeile = feldZeile;
        }
        return *satz;
    }

    // Errors carry the line of the field's tag, not the continuation line where the problem may
    // lie.
    void fehler(const QString& grund) { ergebnis.Fehler.push_back({feldZeile, grund}); }

    void feldAbschliessen() {
        if (feldTag.isEmpty())
            return;
        const QStringView tag = feldTag;
        // Clearing the tag first makes a second call a no-op until a new tag is stored.
        feldTag = {};
        const QStringView text = feldZeilen.front().trimmed();
        if (istTag(tag, u"20")) {
            if (satz)
                ergebnis.Auszuege.push_back(std::move(*satz));
            satz.reset();
            // The new statement gets the line of its :20:, because satz was reset just before.
            aktuellerSatz().Referenz = text.toString();
            umsatz = Umsatz::Keiner;
        } else if (istTag(tag, u"25")) {
            aktuellerSatz().Konto = KontoKennungLesen(text.toString());
        } else if (istTag(tag, u"28C") || istTag(tag, u"28")) {
            // Example: "00012/003" gives statement "00012" and sheet "003". A text without "/"
            // leaves the sheet number empty.
            const QString nummern = text.toString();
            aktuellerSatz().Auszugsnummer = nummern.section(u'/', 0, 0).trimmed();
            aktuellerSatz().Blattnummer = nummern.section(u'/', 1, 1).trimmed();
        } else if (istTag(tag, u"60F") || istTag(tag, u"60M") || istTag(tag, u"62F") ||
                   istTag(tag, u"62M")) {
            // An unreadable balance is reported and leaves the earlier value in place. A later
            // valid balance line of the same kind replaces it.
            const std::optional<tAuszugsSaldo> s = saldoLesen(text.toString());
            if (!s)
                fehler(QStringLiteral("Saldo ungültig"));
            else if (tag.startsWith(u"60"))
                aktuellerSatz().Anfangssaldo = s;
            else
                aktuellerSatz().Endsaldo = s;
        } else if (istTag(tag, u"61")) {
            tEinzelUmsatz u;
            u.Zeile = feldZeile;
            const QString grund = umsatzLesen(text, u);
            if (!grund.isEmpty()) {
                fehler(grund);
                // Marking the transaction as refused makes the :86: that follows be dropped
                // quietly. Otherwise it would be reported or attached to the previous transaction.
                umsatz = Umsatz::Fehlerhaft;
                return;
            }
            QString zusatz;
            // Lines after the first of :61: are its supplementary details, joined by blanks.
            for (size_t i = 1; i < feldZeilen.size(); ++i) {
                if (i > 1)
                    zusatz += u' ';
                zusatz += feldZeilen[i].trimmed();
            }
            u.Zusatz = zusatz.trimmed();
            aktuellerSatz().EinzelUmsaetze.push_back(std::move(u));
            umsatz = Umsatz::Gelesen;
        } else if (istTag(tag, u"86")) {
            // Only the :86: right after a :61: that was read fills that transaction. A second
            // :86:, or one with no :61: before it, is reported. Known tags not handled here, such
            // as :13:, :64: and :NS:, are dropped without a report.
            if (umsatz == Umsatz::Gelesen)
                umsatztextLesen(feldZeilen, aktuellerSatz().EinzelUmsaetze.back());
            else if (umsatz == Umsatz::Keiner)
                fehler(QStringLiteral("Umsatztext ohne Umsatz"));
            umsatz = Umsatz::Keiner;
        }
    }
};

} // namespace

tMt940Ergebnis Mt940Lesen(const QByteArray& datei) {
    const QString text = ImportTextDekodieren(datei);
    Leser leser;
    int nummer = 0;
    const QStringView rest(text);
    // Lines end in LF, CR LF or a lone CR; the break of the last line opens no empty line.
    for (qsizetype von = 0; von < rest.size();) {
        // Line numbers start at 1 and count every break, so an empty line between two breaks still
        // takes a number.
        qsizetype bis = von;
        while (bis < rest.size() && rest[bis] != u'\n' && rest[bis] != u'\r')
            ++bis;
        leser.zeile(rest.mid(von, bis - von), ++nummer);
        // CR directly followed by LF counts as one break, while a lone CR or LF each end a line.
        // The loop stops at the end of the text, so a final break adds no line.
        if (bis + 1 < rest.size() && rest[bis] == u'\r' && rest[bis + 1] == u'\n')
            ++bis;
        von = bis + 1;
    }
    leser.ende();
    // Moving is fine here because leser is not used after ende().
    return std::move(leser.ergebnis);
}

QString MehrzweckfeldHolen(const tEinzelUmsatz& u, const QString& fs) {
    // Searching from the back returns the last subfield with this key.
    for (auto it = u.Mehrzweckfelder.rbegin(); it != u.Mehrzweckfelder.rend(); ++it)
        if (it->FS == fs)
            return it->sText;
    return {};
}

QString Empfaenger(const tEinzelUmsatz& u) {
    // The two subfields are joined without a blank, because a name may be cut mid-word between
    // them.
    return (MehrzweckfeldHolen(u, QStringLiteral("32")) +
            MehrzweckfeldHolen(u, QStringLiteral("33")))
        .trimmed();
}

std::vector<QString> Verwendungszeilen(const tEinzelUmsatz& u) {
    // The purpose fields ?20-?29 and ?60-?63 in that order; of a field given twice the last.
    std::array<const QString*, 14> felder{};
    // Slots 0 to 9 hold keys "20" to "29" and slots 10 to 13 hold "60" to "63". A later subfield
    // with the same key overwrites the pointer, and keys such as "64" or "32" are skipped. The
    // pointers refer into u and are copied before returning.
    for (const auto& f : u.Mehrzweckfelder) {
        if (f.FS.size() != 2 || f.FS[1] < u'0' || f.FS[1] > u'9')
            continue;
        const int einer = f.FS[1].unicode() - u'0';
        if (f.FS[0] == u'2')
            felder[size_t(einer)] = &f.sText;
        else if (f.FS[0] == u'6' && einer <= 3)
            felder[size_t(10 + einer)] = &f.sText;
    }
    std::vector<QString> zeilen;
    for (const QString* t : felder)
        if (t && !t->isEmpty())
            zeilen.push_back(*t);
    return zeilen;
}

std::vector<std::pair<QString, QString>> SepaFelder(const tEinzelUmsatz& u) {
    QString text;
    for (const QString& z : Verwendungszeilen(u))
        text += z;
    // The keywords of the German banks' SEPA purpose; a field boundary may fall anywhere, so a
    // keyword counts wherever it stands.
    static const QStringList schluessel{
        QStringLiteral("EREF+"), QStringLiteral("KREF+"), QStringLiteral("MREF+"),
        QStringLiteral("CRED+"), QStringLiteral("DEBT+"), QStringLiteral("SVWZ+"),
        QStringLiteral("ABWA+"), QStringLiteral("ABWE+"), QStringLiteral("COAM+"),
        QStringLiteral("OAMT+"), QStringLiteral("PURP+")};
    std::vector<std::pair<QString, QString>> felder;
    std::vector<qsizetype> anfaenge;
    // The '+' test at offset 4 is a cheap filter before the list lookup. The match is
    // case-sensitive, so "svwz+" is not a keyword.
    for (qsizetype i = 0; i + 5 <= text.size(); ++i)
        if (text[i + 4] == u'+' && schluessel.contains(text.mid(i, 5)))
            anfaenge.push_back(i);
    // A purpose that does not begin with a keyword is treated as free text, even when keywords
    // occur later in it.
    if (anfaenge.empty() || anfaenge.front() != 0)
        return {};
    for (size_t n = 0; n < anfaenge.size(); ++n) {
        const qsizetype von = anfaenge[n];
        const qsizetype bis = n + 1 < anfaenge.size() ? anfaenge[n + 1] : text.size();
        // Each value runs to the start of the next keyword and is trimmed, and the key is stored
        // without its '+'. Example: "EREF+123SVWZ+Miete" gives ("EREF", "123") and ("SVWZ",
        // "Miete").
        felder.emplace_back(text.mid(von, 4), text.mid(von + 5, bis - von - 5).trimmed());
    }
    return felder;
}

QString Verwendungszweck(const tEinzelUmsatz& u) {
    // The first SVWZ counts. Without one, the purpose lines are joined by blanks rather than
    // without a gap.
    for (const auto& [schluessel, wert] : SepaFelder(u))
        if (schluessel == u"SVWZ")
            return wert;
    QStringList zeilen;
    for (const QString& z : Verwendungszeilen(u))
        zeilen << z;
    return zeilen.join(u' ');
}
