/*
 * Turns the bytes of a column file into typed rows. The decoded text is split into records: one
 * field per line for fixed width, RFC 4180 records otherwise. The records are kept in a tSatzliste
 * as views into that text. SpaltenLesen then resolves the needed columns, either by searching a
 * header record or by position, and trims blank and totals records off the end. It converts each
 * remaining non-blank record through zeileLesen and wertLesen. A failed conversion becomes a
 * reason in the row's Fehler and does not stop the read; only a header search that finds no record
 * with all needed columns aborts, via tSpaltendatei::Fehler.
 */
#include "Spaltenleser.h"

#include "ImportLeser.h"
#include "Kodierung.h"
#include "Text.h"

#include <deque>
#include <map>
#include <span>

namespace {

bool istZeilenende(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Moves past one line end (CR, LF or CR LF) at i.
void zeilenendeUeberspringen(const QString& text, qsizetype& i) {
    // Precondition: text[i] is CR or LF. A CR followed by LF takes both, so in "a\r\nb" i steps
    // from 1 to 3; a lone CR or LF steps by one.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
    ++i;
}

// The records of a text as views into it, so a large file costs no string per field; only a
// field whose quotes must be undone gets a string of its own.
struct tSatzsicht {
    // 1-based line the record begins on; a quoted field holding line breaks makes the next
    // record's Zeile jump by more than one.
    int Zeile = 0;
    // Set when a quoted field of the record runs to the end of the text without its closing quote.
    bool Offen = false;
    // The record's fields are Felder[Erstes] up to, but not including, Felder[Erstes + Anzahl].
    size_t Erstes = 0;
    size_t Anzahl = 0;
};

struct tSatzliste {
    std::vector<tSatzsicht> Saetze;
    // Each view points into the text given to the splitter or into Eigene. A std::deque keeps its
    // elements in place on push_back, so views into them stay valid as more fields are added; all
    // views are only usable while that text lives.
    std::vector<QStringView> Felder;
    // Stable places for the fields that are no plain part of the text.
    std::deque<QString> Eigene;

    // Neither splitter builds a record with Anzahl 0; each record gets at least one field.
    std::span<const QStringView> felder(const tSatzsicht& s) const {
        return {Felder.data() + s.Erstes, s.Anzahl};
    }
    // Copies the views into owned strings for code that needs a QStringList or must outlive the
    // list.
    QStringList liste(const tSatzsicht& s) const {
        QStringList l;
        for (const QStringView f : felder(s))
            l << f.toString();
        return l;
    }
};

tSatzliste zeilenTrennen(const QString& text) {
    tSatzliste l;
    qsizetype i = 0;
    int zeile = 1;
    while (i < text.size()) {
        const qsizetype anfang = i;
        while (i < text.size() && !istZeilenende(text[i]))
            ++i;
        l.Saetze.push_back({zeile++, false, l.Felder.size(), 1});
        l.Felder.push_back(QStringView(text).mid(anfang, i - anfang));
        if (i < text.size())
            zeilenendeUeberspringen(text, i);
    }
    return l;
}

// Spaces before an opening quote are skipped, but an unquoted field keeps its leading spaces;
// trimming is left to rohwert. A separator before a line end yields a trailing empty field, so
// "a,\n" is two fields.
tSatzliste saetzeTrennen(const QString& text, QChar trenner) {
    tSatzliste l;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int zeile = 1;
    while (i < n) {
        // Zeile is taken before the fields are read, so it stays the record's first line even when
        // a quoted field spans more lines.
        tSatzsicht satz{zeile, false, l.Felder.size(), 0};
        for (;;) {
            qsizetype j = i;
            while (j < n && text[j] == u' ')
                ++j;
            QStringView feld;
            if (j < n && text[j] == u'"') {
                i = j + 1;
                bool geschlossen = false;
                // lauf marks the start of the quoted text not yet copied; each doubled quote
                // flushes that run plus one quote into eigen.
                qsizetype lauf = i;
                // Only filled once a doubled quote is undone.
                QString eigen;
                bool mitEigen = false;
                while (i < n) {
                    const QChar c = text[i];
                    if (c == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            eigen += QStringView(text).mid(lauf, i - lauf);
                            eigen += u'"';
                            mitEigen = true;
                            i += 2;
                            lauf = i;
                            continue;
                        }
                        ++i;
                        geschlossen = true;
                        break;
                    }
                    // Each line break inside the quote counts once: LF always, CR only when no LF
                    // follows, so CR LF adds one line.
                    if (c == u'\n' || (c == u'\r' && (i + 1 >= n || text[i + 1] != u'\n')))
                        ++zeile;
                    ++i;
                }
                // When closed, i is one past the closing quote, so the content ends at i-1; when
                // unclosed, the field runs to the end of the text.
                const qsizetype ende = geschlossen ? i - 1 : i;
                satz.Offen = satz.Offen || !geschlossen;
                // Text after the closing quote, up to the next separator or line end, is kept:
                // "ab"cd, reads as abcd.
                const qsizetype rest = i;
                while (i < n && text[i] != trenner && !istZeilenende(text[i]))
                    ++i;
                // Only a field with neither a doubled quote nor trailing text is a plain slice of
                // the text; any other gets a built string in Eigene.
                if (!mitEigen && rest == i) {
                    feld = QStringView(text).mid(lauf, ende - lauf);
                } else {
                    eigen += QStringView(text).mid(lauf, ende - lauf);
                    eigen += QStringView(text).mid(rest, i - rest);
                    l.Eigene.push_back(std::move(eigen));
                    // Views the string now owned by the deque, not the moved-from eigen.
                    feld = l.Eigene.back();
                }
            } else {
                // An unquoted field runs to the separator or line end, and quotes inside it stay
                // as they are.
                const qsizetype anfang = i;
                while (i < n && text[i] != trenner && !istZeilenende(text[i]))
                    ++i;
                feld = QStringView(text).mid(anfang, i - anfang);
            }
            l.Felder.push_back(feld);
            ++satz.Anzahl;
            // A separator always opens one more field, so a record ends only at a line end or at
            // the end of the text.
            if (i < n && text[i] == trenner) {
                ++i;
                continue;
            }
            if (i < n)
                zeilenendeUeberspringen(text, i);
            ++zeile;
            break;
        }
        l.Saetze.push_back(satz);
    }
    return l;
}

// Blank when every field trims to empty, so a record of only separators such as ",,," counts as
// blank.
bool leer(std::span<const QStringView> felder) {
    for (const QStringView f : felder)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// Name used in row errors: the staging column's display name, else the file's column name, else
// the staging column itself.
QString spaltenname(const tSpalte& s) {
    if (!s.ImportSpaltenName.isEmpty())
        return s.ImportSpaltenName;
    return s.DateiSpalte.isEmpty() ? s.ImportSpalte : s.DateiSpalte;
}

using tAlternativen = std::map<int, std::vector<const tSchnittstellenSpalte*>>;

// position is the 1-based field, or for fixed width the start character; Groesse becomes Laenge,
// and the value type follows ImportSpalte.
tSpalte aufgeloest(const tSchnittstellenSpalte& a, int position, const QString& dateiSpalte) {
    return {dateiSpalte, a.ImportSpalte, a.ImportSpaltenName,        a.Nummer,
            position,    a.Groesse,      WerttypFuer(a.ImportSpalte)};
}

// The needed columns found in the header, in the order of their numbers; the names of those
// that are not.
std::vector<tSpalte> imKopfSuchen(const QStringList& kopf, const tAlternativen& benoetigt,
                                  QStringList& fehlend) {
    std::vector<tSpalte> spalten;
    // std::map iterates by ascending Nummer, which fixes the order of the returned columns and so
    // of tSpaltenzeile::Werte.
    for (const auto& [nummer, alternativen] : benoetigt) {
        bool gefunden = false;
        for (const tSchnittstellenSpalte* a : alternativen) {
            // An alternative without a file name takes the header field at its own Nummer and
            // always counts as found; a header too short yields an empty name through value().
            if (a->DateiSpalte.trimmed().isEmpty()) {
                spalten.push_back(aufgeloest(*a, nummer, kopf.value(nummer - 1).trimmed()));
                gefunden = true;
                break;
            }
            // A named alternative takes the first header field that TexteGleich matches after both
            // sides are trimmed; later equal fields are ignored.
            for (int p = 0; p < kopf.size() && !gefunden; ++p)
                if (TexteGleich(kopf[p].trimmed(), a->DateiSpalte.trimmed())) {
                    spalten.push_back(aufgeloest(*a, p + 1, kopf[p].trimmed()));
                    gefunden = true;
                }
            if (gefunden)
                break;
        }
        // The first alternative names the missing column, in quotes, even when later alternatives
        // were tried too.
        if (!gefunden)
            fehlend << u'"' + alternativen.front()->DateiSpalte + u'"';
    }
    return spalten;
}

// Only the first alternative of each Nummer is used. Fixed-width columns lie side by side in
// Nummer order, so widths 8, 10 and 12 start at characters 1, 9 and 19.
std::vector<tSpalte> nachPosition(const tAlternativen& benoetigt, bool festeBreite) {
    std::vector<tSpalte> spalten;
    int start = 1;
    for (const auto& [nummer, alternativen] : benoetigt) {
        const tSchnittstellenSpalte& a = *alternativen.front();
        spalten.push_back(aufgeloest(a, festeBreite ? start : nummer, a.DateiSpalte));
        start += a.Groesse;
    }
    return spalten;
}

// In fixed width, takes Laenge characters of the single line from the start character; a shorter
// line gives a shorter or empty slice. In separated files, a record with fewer fields gives an
// empty view.
QStringView rohwert(std::span<const QStringView> felder, const tSpalte& s, bool festeBreite) {
    if (festeBreite)
        return felder.front().mid(s.SpalteInImportDatei - 1, s.Laenge).trimmed();
    const int p = s.SpalteInImportDatei - 1;
    return p >= 0 && p < int(felder.size()) ? felder[size_t(p)].trimmed() : QStringView();
}

bool hatZiffer(QStringView text) {
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

// A line after the bookings that gives totals or the balance: it lacks fields the bookings
// have, or its date column holds words instead of a date ("Kontostand", "Summe").
bool summenzeile(const tSatzsicht& satz, std::span<const QStringView> felder,
                 const std::vector<tSpalte>& spalten, bool festeBreite) {
    // An unclosed quote can swallow the rest of the file into one record; it must show as a faulty
    // row rather than vanish as a totals line.
    if (satz.Offen)
        return false;
    for (const tSpalte& s : spalten) {
        // A record shorter than the needed columns, such as a two-field balance line when the
        // amount is field 5, counts as a totals line.
        if (!festeBreite && s.SpalteInImportDatei > qsizetype(felder.size()))
            return true;
        if (festeBreite && s.SpalteInImportDatei > felder.front().size())
            return true;
        // Words, not a missing date: a booking without its date is a faulty row.
        const QStringView datum =
            s.Typ == Werttyp::Datum ? rohwert(felder, s, festeBreite) : QStringView();
        if (!datum.isEmpty() && !hatZiffer(datum))
            return true;
    }
    return false;
}

// An empty cell reads as 0 with no error; other text must parse fully with QString::toLongLong.
bool ganzzahlLesen(const QString& text, qint64& zahl) {
    if (text.isEmpty()) {
        zahl = 0;
        return true;
    }
    bool ok = false;
    zahl = text.toLongLong(&ok);
    return ok;
}

bool wahrheitLesen(const QString& text, bool& wahr) {
    const QString t = GrossSchreiben(text);
    static const QStringList ja{QStringLiteral("-1"),  QStringLiteral("1"), QStringLiteral("J"),
                                QStringLiteral("JA"),  QStringLiteral("X"), QStringLiteral("WAHR"),
                                QStringLiteral("TRUE")};
    static const QStringList nein{QString(),
                                  QStringLiteral("0"),
                                  QStringLiteral("N"),
                                  QStringLiteral("NEIN"),
                                  QStringLiteral("FALSCH"),
                                  QStringLiteral("FALSE")};
    // wahr is set for every input; a word in neither list returns false with wahr false.
    wahr = ja.contains(t);
    return wahr || nein.contains(t);
}

// Text and Leer are always set, so a failed cell keeps its raw text; at most one reason is added,
// prefixed with the column's name.
void wertLesen(QStringView rohwert, const tSpalte& s, int jahr, tSpaltenwert& w,
               QStringList& fehler) {
    w.Text = rohwert.toString();
    const QString& roh = w.Text;
    w.Leer = roh.isEmpty();
    QString grund;
    switch (s.Typ) {
    case Werttyp::Ganzzahl:
        if (!ganzzahlLesen(roh, w.Zahl))
            grund = QStringLiteral("\"%1\" ist keine ganze Zahl.").arg(roh);
        break;
    case Werttyp::Dezimal:
        // An empty amount is no error and leaves Geld default-constructed, while an empty date is
        // reported.
        if (!roh.isEmpty())
            BetragLesen(roh, w.Geld, grund);
        break;
    case Werttyp::Datum:
        if (roh.isEmpty())
            grund = QStringLiteral("Das Datum fehlt.");
        else
            DatumLesen(roh, jahr, w.Datum, grund);
        break;
    case Werttyp::Wahrheitswert:
        if (!wahrheitLesen(roh, w.Wahr))
            grund = QStringLiteral("\"%1\" ist weder ja noch nein.").arg(roh);
        break;
    case Werttyp::Text:
        break;
    }
    if (!grund.isEmpty())
        fehler << spaltenname(s) + QStringLiteral(": ") + grund;
}

// Every column is converted even after an error, so one row can collect several reasons and still
// keep its line number.
tSpaltenzeile zeileLesen(const tSatzsicht& satz, std::span<const QStringView> felder,
                         const std::vector<tSpalte>& spalten, bool festeBreite, int jahr) {
    tSpaltenzeile z;
    z.Zeile = satz.Zeile;
    z.Werte.resize(spalten.size());
    if (satz.Offen)
        z.Fehler << QStringLiteral("Ein Anführungszeichen wird nicht geschlossen.");
    // gebraucht is the highest position any column reads; in fixed width that is a start
    // character, so the field-count check applies only to separated files.
    int gebraucht = 0;
    for (const tSpalte& s : spalten)
        gebraucht = std::max(gebraucht, s.SpalteInImportDatei);
    if (!festeBreite && qsizetype(felder.size()) < gebraucht)
        z.Fehler << QStringLiteral("Die Zeile hat %1 Felder, gebraucht werden %2.")
                        .arg(felder.size())
                        .arg(gebraucht);
    for (size_t c = 0; c < spalten.size(); ++c)
        wertLesen(rohwert(felder, spalten[c], festeBreite), spalten[c], jahr, z.Werte[c], z.Fehler);
    return z;
}

// The two characters backslash-t or the word TAB mean a tab; otherwise only the first character
// counts. Only called with a non-empty separator.
QChar trennzeichen(const QString& spaltenTrenner) {
    if (spaltenTrenner == QLatin1String("\\t") ||
        TexteGleich(spaltenTrenner, QStringLiteral("TAB")))
        return u'\t';
    return spaltenTrenner.front();
}

} // namespace

Werttyp WerttypFuer(const QString& importSpalte) {
    const QString s = GrossSchreiben(importSpalte);
    if (s == u"BETRAG" || s == u"MT940_SALDO" || s == u"BETRAGSOLL" || s == u"BETRAGHABEN")
        return Werttyp::Dezimal;
    if (s == u"BELEGDATUM")
        return Werttyp::Datum;
    if (s == u"KONTO" || s == u"GKONTO" || s == u"BELEGZAEHLER")
        return Werttyp::Ganzzahl;
    if (s == u"BANKEINZUG")
        return Werttyp::Wahrheitswert;
    return Werttyp::Text;
}

// The views are copied into QStringLists because Eigene is destroyed along with l when this
// returns.
std::vector<tSatz> SaetzeTrennen(const QString& text, QChar trenner) {
    const tSatzliste l = saetzeTrennen(text, trenner);
    std::vector<tSatz> saetze;
    saetze.reserve(l.Saetze.size());
    for (const tSatzsicht& s : l.Saetze)
        saetze.push_back({s.Zeile, l.liste(s), s.Offen});
    return saetze;
}

// "1.2." splits into three parts with an empty last one and takes the supplied year; "1.2.24"
// gives 1 February 2024. Without dots, "105" gets a leading zero and reads as day 01, month 05.
bool DatumLesen(const QString& text, int jahrErgaenzung, QDate& datum, QString& grund) {
    const QString t = text.trimmed();
    int tag = 0;
    int monat = 0;
    int jahr = jahrErgaenzung;
    bool ok = true;
    if (t.contains(u'.')) {
        const QStringList teile = t.split(u'.');
        ok = (teile.size() == 2 || teile.size() == 3) && NurZiffern(teile[0]) &&
             NurZiffern(teile[1]) && teile[0].size() <= 2 && teile[1].size() <= 2;
        if (ok && teile.size() == 3 && !teile[2].isEmpty()) {
            ok = NurZiffern(teile[2]) && (teile[2].size() == 2 || teile[2].size() == 4);
            jahr = teile[2].toInt();
        }
        tag = teile[0].toInt();
        monat = teile.value(1).toInt();
    } else {
        QString z = t;
        if (z.size() == 3)
            z.prepend(u'0');
        ok = NurZiffern(z) && (z.size() == 4 || z.size() == 6 || z.size() == 8);
        tag = z.left(2).toInt();
        monat = z.mid(2, 2).toInt();
        // Eight digits give a four-digit year and six a two-digit one; four keep jahrErgaenzung.
        if (z.size() > 4)
            jahr = z.mid(4).toInt();
    }
    if (!ok) {
        grund = QStringLiteral("\"%1\" ist kein Datum.").arg(t);
        return false;
    }
    // This also applies to the supplied year, so a jahrErgaenzung of 24 becomes 2024.
    if (jahr < 100)
        jahr += 2000;
    // QDate rejects impossible days, so "31.02.24" passes the form check but fails here with its
    // own reason.
    datum = QDate(jahr, monat, tag);
    if (!datum.isValid()) {
        grund = QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(t);
        return false;
    }
    return true;
}

// Works in whole cents without floating point. "1.234,5-" loses its trailing minus and reads 1234
// euro and 50 cent, giving -123450 cents.
bool BetragLesen(const QString& text, Betrag& betrag, QString& grund) {
    QStringView t = QStringView(text).trimmed();
    const auto falsch = [&] {
        grund = QStringLiteral("\"%1\" ist kein Betrag.").arg(text.trimmed());
        return false;
    };
    if (t.endsWith(u"EUR"))
        t = t.chopped(3).trimmed();
    else if (t.endsWith(u'€'))
        t = t.chopped(1).trimmed();
    bool minus = false;
    bool vorzeichen = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        minus = t.front() == u'-';
        vorzeichen = true;
        t = t.sliced(1).trimmed();
    }
    // A trailing minus after a leading sign fails, so "+5-" and "-5-" are refused.
    if (!t.isEmpty() && t.back() == u'-') {
        if (vorzeichen)
            return falsch();
        minus = true;
        t = t.chopped(1).trimmed();
    }
    const qsizetype komma = t.indexOf(u',');
    const QStringView euro = komma < 0 ? t : t.first(komma);
    const QStringView cent = komma < 0 ? QStringView() : t.sliced(komma + 1);
    // Without a comma the whole text is euros; with one, one or two cent digits must follow, so
    // "12," and "12,345" fail.
    if (euro.isEmpty() || (komma >= 0 && (cent.isEmpty() || cent.size() > 2)))
        return falsch();
    qint64 wert = 0;
    int ziffern = 0;
    int gruppe = 0;
    bool gruppiert = false;
    for (const QChar c : euro) {
        if (c == u'.') {
            // Thousands marks: a first group of one to three digits, then groups of three.
            if (gruppe == 0 || gruppe > 3 || (gruppiert && gruppe != 3))
                return falsch();
            gruppiert = true;
            gruppe = 0;
            continue;
        }
        // Only ASCII 0 to 9 pass, because isDigit alone also accepts other scripts' digits. At
        // most 13 digits keeps wert * 100 well inside qint64.
        if (!c.isDigit() || c.unicode() > u'9' || ++ziffern > 13)
            return falsch();
        wert = wert * 10 + (c.unicode() - u'0');
        ++gruppe;
    }
    // "1.234" and "12.345.678" pass; "1.23" fails on its last group and "12." on its trailing dot.
    if (gruppe == 0 || (gruppiert && gruppe != 3))
        return falsch();
    qint64 hundertstel = 0;
    for (int k = 0; k < 2; ++k) {
        // A single cent digit is padded with 0, so ",5" is 50 cents.
        const QChar c = k < cent.size() ? cent[k] : QChar(u'0');
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return falsch();
        hundertstel = hundertstel * 10 + (c.unicode() - u'0');
    }
    const qint64 summe = wert * 100 + hundertstel;
    betrag = Betrag::ausCent(minus ? -summe : summe);
    return true;
}

tSpaltendatei SpaltenLesen(const tImportFormat& format,
                           const std::vector<tSchnittstellenSpalte>& spalten,
                           const QByteArray& bytes, int jahrErgaenzung) {
    tSpaltendatei d;
    // Groups alternatives by Nummer as pointers into spalten, which must stay unchanged during the
    // call.
    tAlternativen benoetigt;
    for (const tSchnittstellenSpalte& s : spalten)
        benoetigt[s.Nummer].push_back(&s);
    // An empty separator means fixed width: each line is one field, and the header search is
    // skipped even when UeberschriftZeile is set.
    const bool festeBreite = format.SpaltenTrenner.isEmpty();
    const QString text = ImportTextDekodieren(bytes);
    const tSatzliste liste = festeBreite ? zeilenTrennen(text)
                                         : saetzeTrennen(text, trennzeichen(format.SpaltenTrenner));
    const std::vector<tSatzsicht>& saetze = liste.Saetze;
    // ErsteZeile counts records from 1, and values of 0 or below mean the first record; a header
    // found below replaces this start.
    int erste = std::max(format.ErsteZeile, 1) - 1;
    if (format.UeberschriftZeile > 0 && !festeBreite) {
        // The header is the first record from its line on that holds every needed column;
        // what is missing is told from the record that comes closest.
        QStringList fehltAmWenigsten;
        int kopf = -1;
        const int ab = format.UeberschriftZeile - 1;
        // Tries at most 50 records from UeberschriftZeile on. fehltAmWenigsten starts from the
        // first record tried and is replaced only when a record misses strictly fewer columns.
        for (int k = ab; k < int(saetze.size()) && k < ab + 50 && kopf < 0; ++k) {
            QStringList fehlend;
            std::vector<tSpalte> gefunden =
                imKopfSuchen(liste.liste(saetze[size_t(k)]), benoetigt, fehlend);
            if (fehlend.isEmpty()) {
                kopf = k;
                d.Spalten = std::move(gefunden);
            } else if (k == ab || fehlend.size() < fehltAmWenigsten.size()) {
                fehltAmWenigsten = fehlend;
            }
        }
        if (kopf < 0) {
            d.Fehler = QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!");
            if (!fehltAmWenigsten.isEmpty())
                d.Fehler += QStringLiteral("\nEs fehlen die Spalten %1.")
                                .arg(fehltAmWenigsten.join(QStringLiteral(", ")));
            return d;
        }
        for (const QStringView f : liste.felder(saetze[size_t(kopf)]))
            d.Kopf << f.trimmed().toString();
        // Vorspann holds every record before the header, including those before UeberschriftZeile.
        for (int k = 0; k < kopf; ++k)
            d.Vorspann.push_back(liste.liste(saetze[size_t(k)]));
        // Keeps the configured gap, at least one record: with UeberschriftZeile 3, ErsteZeile 4
        // and the header at index 5, data starts at index 6.
        erste = kopf + std::max(1, format.ErsteZeile - format.UeberschriftZeile);
    } else {
        d.Spalten = nachPosition(benoetigt, festeBreite);
    }
    int letzte = int(saetze.size()) - 1;
    const auto felder = [&](int k) {
        return liste.felder(saetze[size_t(k)]);
    };
    // Trims from the end only and stops at the first record that is neither blank nor a totals
    // line; a totals-like record between bookings is still read as a row.
    while (letzte >= erste &&
           (leer(felder(letzte)) ||
            summenzeile(saetze[size_t(letzte)], felder(letzte), d.Spalten, festeBreite))) {
        if (!leer(felder(letzte)))
            ++d.Summenzeilen;
        --letzte;
    }
    d.Zeilen.reserve(size_t(std::max(0, letzte - erste + 1)));
    // Blank records inside the data produce neither a row nor an error; every other record becomes
    // a row, faulty or not.
    for (int k = erste; k <= letzte; ++k)
        if (!leer(felder(k)))
            d.Zeilen.push_back(
                zeileLesen(saetze[size_t(k)], felder(k), d.Spalten, festeBreite, jahrErgaenzung));
    return d;
}
