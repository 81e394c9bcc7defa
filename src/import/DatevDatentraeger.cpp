/*
 * Reads a data carrier made of an EV01 administration file and the data files it lists, and turns
 * their booking records into tDatevSatz values plus a reason for each rejected one.
 * DatentraegerLesen drives it: Ev01Lesen cuts the administration file into a 128-byte header and
 * admin records, DatendateiKopfPruefen compares each valid record with the head of its data file,
 * and any fault found so far rejects the whole carrier. Only then does DatendateiLesen cut each
 * data file into records, which segmentBereinigen, segmentZerlegen and satzBilden clean, split by
 * field mark and check. Texts are decoded from code page 850.
 */
#include "DatevDatentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <iconv.h>

namespace {

// The EV01 header and every admin record have this length once line breaks are removed.
constexpr int Satzlaenge = 128;

// The field marks in their order; a record's values are kept by this index.
constexpr std::array<char, 15> Marken{'+',        '-', 'l',        'a',        char(0xBD),
                                      char(0xBE), 'd', 'e',        char(0xBB), char(0xBC),
                                      'k',        'h', char(0x1E), 'j',        char(0xB3)};
// Each enumerator is the index of its mark in Marken, so both lists must keep the same order and
// length.
enum Feld {
    Plus,
    Minus,
    Schluessel,
    Gegenkonto,
    Rechnungsnummer,
    Faelligkeit,
    Datum,
    Konto,
    Kost1,
    Kost2,
    Menge,
    Skonto,
    Text,
    Satz,
    Waehrung
};
// The parts of a record are split at this byte; a text field runs to the end of its part.
constexpr char Trenner = char(0x1C);

// -1 for a byte that is no mark.
int markenIndex(char c) {
    for (int i = 0; i < int(Marken.size()); ++i)
        if (Marken[size_t(i)] == c)
            return i;
    return -1;
}

// Fields of digits: they end at the first character that is no digit.
bool istZahlenfeld(int feld) {
    // Plus, Minus, Schluessel, Gegenkonto, Datum, Konto, Menge, Skonto and Satz count as digit
    // fields; Text never reaches this test, since segmentZerlegen ends it at the part's end.
    return feld != Rechnungsnummer && feld != Faelligkeit && feld != Kost1 && feld != Kost2 &&
           feld != Text && feld != Waehrung;
}

// Where a field of digits that starts at von ends: at the first byte that is neither a digit nor
// a blank.
int ziffernEnde(const QByteArray& b, int von) {
    // Blanks belong to the field, so "1 250" reads as one field; feldZahl and feldDatum drop them
    // later.
    int i = von;
    while (i < b.size() && (std::isdigit(uchar(b[i])) || b[i] == ' '))
        ++i;
    return i;
}

// Where a text field that starts at von ends. Its own separator ends it, and so does a mark
// byte no text holds; a mark letter only when digits follow it up to the next mark or the end,
// so an invoice number "RE-dez" stays whole.
int textEnde(const QByteArray& b, int von) {
    // Sign marks and bytes that are no mark never end a text, and a mark that is no letter ends it
    // at once. A letter mark ends it only when at least one digit or blank follows, running to the
    // end or to a mark other than a sign: "RE12e4711" ends before "e", while in "RE-dez" no digit
    // follows "d" or "e".
    for (int i = von; i < b.size(); ++i) {
        const int m = markenIndex(b[i]);
        if (m < 0 || m == Plus || m == Minus)
            continue;
        if (!std::isalpha(uchar(b[i])))
            return i;
        const int ende = ziffernEnde(b, i + 1);
        if (ende > i + 1 && (ende == b.size() || markenIndex(b[ende]) > Minus))
            return i;
    }
    return int(b.size());
}

// Empty input gives an empty string without opening a converter; when iconv offers no such
// conversion the bytes are read as Latin-1.
QString oem(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    iconv_t cd = iconv_open("UTF-8", "CP850");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray ein = bytes;
    // Four output bytes per input byte leave room for the longest UTF-8 form of any code page 850
    // character.
    QByteArray aus(bytes.size() * 4, Qt::Uninitialized);
    char* e = ein.data();
    char* a = aus.data();
    size_t eRest = size_t(ein.size());
    size_t aRest = size_t(aus.size());
    // Only the output written counts: the buffer is cut to the bytes iconv filled.
    iconv(cd, &e, &eRest, &a, &aRest);
    iconv_close(cd);
    aus.truncate(aus.size() - int(aRest));
    return QString::fromUtf8(aus);
}

// DDMMYY; nullopt when the year is no number, an invalid date when the day does not exist.
std::optional<QDate> ddmmyy(const QByteArray& t) {
    // The year is 2000 plus its two digits: "311224" gives 31 December 2024, and "310224" an
    // invalid date, February having no 31st.
    bool ok = false;
    const int jahr = t.mid(4, 2).toInt(&ok);
    if (!ok || t.size() < 6)
        return std::nullopt;
    return QDate(2000 + jahr, t.mid(2, 2).toInt(), t.left(2).toInt());
}

// Positions are 1-based and inclusive: ausschnitt(b, 7, 13) takes the seven bytes from index 6.
QByteArray ausschnitt(const QByteArray& b, int von, int bis) {
    return b.mid(von - 1, bis - von + 1);
}

// Blanks go first. Three digits get a leading zero, so "105" is day 01, month 05; fewer than four
// give an invalid date, six or more read as DDMMYY. Four or five take the year of the admin
// record's start and, when that lands before the start, the year of its end: with a period from
// 01.12.2023 to 31.01.2024, "1501" gives 15.01.2024.
QDate feldDatum(QByteArray t, const tVerwaltungssatz& satz) {
    t.replace(' ', "");
    if (t.size() == 3)
        t.prepend('0');
    if (t.size() < 4)
        return {};
    const int tag = t.left(2).toInt();
    const int monat = t.mid(2, 2).toInt();
    if (t.size() >= 6)
        return QDate(2000 + t.mid(4, 2).toInt(), monat, tag);
    const QDate d(satz.DatumVon.year(), monat, tag);
    if (d.isValid() && d < satz.DatumVon)
        return QDate(satz.DatumBis.year(), monat, tag);
    return d;
}

// An empty or all-blank field is no number and gives nullopt.
std::optional<qint64> feldZahl(QByteArray t) {
    t.replace(' ', "");
    bool ok = false;
    const qint64 z = t.toLongLong(&ok);
    return ok ? std::optional(z) : std::nullopt;
}

// Kost1, Kost2 and any unknown index share "Kostenstelle".
const char* feldName(int feld) {
    switch (feld) {
    case Plus:
    case Minus:
        return "Betrag";
    case Schluessel:
        return "Buchungsschlüssel";
    case Gegenkonto:
        return "Gegenkonto";
    case Rechnungsnummer:
        return "Rechnungsnummer";
    case Faelligkeit:
        return "Fälligkeitsdatum";
    case Datum:
        return "Belegdatum";
    case Konto:
        return "Konto";
    case Menge:
        return "Menge";
    case Skonto:
        return "Skonto";
    case Text:
        return "Buchungstext";
    case Satz:
        return "Steuersatz";
    case Waehrung:
        return "Währung";
    default:
        return "Kostenstelle";
    }
}

// The fields of one record by mark; a reason for each fault.
struct tRohsatz {
    // Indexed by Feld: an unset entry means the mark did not occur, an empty array that it
    // occurred without a value.
    std::array<std::optional<QByteArray>, Marken.size()> Werte;
    QStringList Gruende;
};

// Blank parts are skipped. Within a part each field starts at its mark, and its value excludes the
// mark. A byte that is no mark adds a reason quoting the rest of the part and abandons that part.
// A repeated mark adds a reason, and its later value overwrites the earlier one.
tRohsatz segmentZerlegen(const QByteArray& segment) {
    tRohsatz r;
    for (const QByteArray& teil : segment.split(Trenner)) {
        if (teil.trimmed().isEmpty())
            continue;
        int i = 0;
        while (i < teil.size()) {
            const int feld = markenIndex(teil[i]);
            if (feld < 0) {
                r.Gruende << QStringLiteral("unlesbare Zeichen \"%1\"").arg(oem(teil.mid(i)));
                break;
            }
            // Text takes everything up to the part's end; digit fields end at the first byte that
            // is neither digit nor blank; other text fields end where textEnde says.
            const int ende = feld == Text          ? int(teil.size())
                             : istZahlenfeld(feld) ? ziffernEnde(teil, i + 1)
                                                   : textEnde(teil, i + 1);
            if (r.Werte[size_t(feld)])
                r.Gruende << QStringLiteral("Feld %1 mehrfach").arg(QLatin1String(feldName(feld)));
            r.Werte[size_t(feld)] = teil.mid(i + 1, ende - i - 1);
            i = ende;
        }
    }
    return r;
}

// The record's start: a sign, maybe behind what is left of the record before.
QByteArray segmentBereinigen(QByteArray s) {
    // A record normally begins with its amount's sign. Otherwise the first separator followed by
    // "y" is searched, and what follows that pair is taken; failing that, a "y" directly before a
    // sign, taking from the sign. With neither, the segment stays as it is.
    if (s.startsWith('+') || s.startsWith('-'))
        return s;
    const int paar = s.indexOf(QByteArray(1, Trenner) + 'y');
    if (paar >= 0)
        return s.mid(paar + 2);
    for (int i = 0; i + 1 < s.size(); ++i)
        if (s[i] == 'y' && (s[i + 1] == '+' || s[i + 1] == '-'))
            return s.mid(i + 1);
    return s;
}

// gruende starts with the splitting's reasons and gains one for each missing or invalid field; any
// reason gives nullopt.
std::optional<tDatevSatz> satzBilden(const tRohsatz& r, const tVerwaltungssatz& vs,
                                     QStringList& gruende) {
    gruende = r.Gruende;
    tDatevSatz s;
    const auto wert = [&](int feld) {
        return r.Werte[size_t(feld)];
    };
    // Adds a reason when a present value is no number, and gives nullopt both then and for an
    // absent field.
    const auto zahl = [&](int feld) -> std::optional<qint64> {
        if (!wert(feld))
            return std::nullopt;
        const std::optional<qint64> z = feldZahl(*wert(feld));
        if (!z)
            gruende << QStringLiteral("%1 \"%2\" ungültig")
                           .arg(QLatin1String(feldName(feld)), oem(*wert(feld)));
        return z;
    };
    const std::optional<qint64> plus = zahl(Plus);
    const std::optional<qint64> minus = zahl(Minus);
    if (!wert(Plus) && !wert(Minus))
        gruende << QStringLiteral("Betrag fehlt");
    // Amounts are in cents, and a nonzero Minus wins over Plus: a Minus of "1250" gives -12.50, a
    // Plus of "1250" gives 12.50, neither gives 0 with a reason.
    s.Betrag = Betrag::ausCent(minus.value_or(0) != 0 ? -*minus : plus.value_or(0));
    // Both accounts are required and must lie from 1 to 99999; one that is no number was already
    // reported by zahl and leaves its target at 0.
    for (const auto& [feld, ziel] :
         {std::pair{int(Konto), &s.Konto}, {int(Gegenkonto), &s.GKonto}}) {
        const std::optional<qint64> k = zahl(feld);
        if (!wert(feld))
            gruende << QStringLiteral("%1 fehlt").arg(QLatin1String(feldName(feld)));
        else if (k && (*k > 99999 || *k <= 0))
            gruende
                << QStringLiteral("%1 \"%2\" ungültig").arg(QLatin1String(feldName(feld))).arg(*k);
        else
            *ziel = k.value_or(0);
    }
    // A date without a year takes it from the admin record's period.
    if (!wert(Datum))
        gruende << QStringLiteral("Belegdatum fehlt");
    else if (s.Belegdatum = feldDatum(*wert(Datum), vs); !s.Belegdatum.isValid())
        gruende << QStringLiteral("Belegdatum \"%1\" ungültig").arg(oem(*wert(Datum)));
    // A blank due date counts as none.
    if (wert(Faelligkeit) && !wert(Faelligkeit)->trimmed().isEmpty()) {
        s.Faelligkeitsdatum = feldDatum(*wert(Faelligkeit), vs);
        if (!s.Faelligkeitsdatum.isValid())
            gruende
                << QStringLiteral("Fälligkeitsdatum \"%1\" ungültig").arg(oem(*wert(Faelligkeit)));
    }
    if (wert(Skonto))
        s.Skonto = Betrag::ausCent(zahl(Skonto).value_or(0));
    // Quantity and tax rate are only checked to be numbers; their values are not kept.
    zahl(Menge);
    zahl(Satz);
    // Text fields are decoded and trimmed; a missing one gives an empty string.
    s.Buchungsschluessel = oem(wert(Schluessel).value_or(QByteArray())).trimmed();
    s.Rechnungsnummer = oem(wert(Rechnungsnummer).value_or(QByteArray())).trimmed();
    s.Buchungstext = oem(wert(Text).value_or(QByteArray())).trimmed();
    if (!gruende.isEmpty())
        return std::nullopt;
    return s;
}

} // namespace

// Line breaks are removed first, so the file reads as one run of 128-byte blocks however it was
// wrapped. The header holds Beraternummer at 7–13, Beratername at 14–22 and AnzahlDatendateien at
// 24–28, which must be at least 1.
tDatevSelfEV01 Ev01Lesen(const QByteArray& bytes) {
    tDatevSelfEV01 ev;
    QByteArray text = bytes;
    text.replace('\r', "").replace('\n', "");
    const QByteArray kopf = text.left(Satzlaenge);
    if (kopf.size() != Satzlaenge)
        ev.sFehler << QStringLiteral("Datei-Header: Ungültige Satzlänge in Header der "
                                     "Verwaltungsdatei");
    ev.Beraternummer = QString::fromLatin1(ausschnitt(kopf, 7, 13)).trimmed();
    ev.Beratername = oem(ausschnitt(kopf, 14, 22));
    ev.AnzahlDatendateien = ausschnitt(kopf, 24, 28).trimmed().toInt();
    if (ev.AnzahlDatendateien < 1)
        ev.sFehler << QStringLiteral("Datei-Header: Ungültige Anzahl von Datendateien");
    int c = 0;
    // Admin records are counted from 1 for messages. A block starting with "*" is skipped silently
    // and one not starting with "V" is skipped with a fault; both count in
    // UeberleseneVerwaltungssaetze. The last block may be shorter than 128 bytes.
    for (int pos = Satzlaenge; pos < text.size(); pos += Satzlaenge) {
        ++c;
        const QByteArray block = text.mid(pos, Satzlaenge);
        const QString nr = QStringLiteral("Verwaltungssatz #%1: ").arg(c);
        if (block.startsWith('*')) {
            ++ev.UeberleseneVerwaltungssaetze;
            continue;
        }
        if (!block.startsWith('V')) {
            ev.sFehler << nr + QStringLiteral("Verwaltungssatz ungültig");
            ++ev.UeberleseneVerwaltungssaetze;
            continue;
        }
        tVerwaltungssatz v;
        v.sVerwaltungssatz = block;
        v.DateiNr = ausschnitt(block, 2, 6).trimmed().toInt();
        if (v.DateiNr < 1)
            ev.sFehler << nr + QStringLiteral("Ungültige Dateinummer");
        v.Anwendungsnummer = ausschnitt(block, 7, 8).trimmed().toInt();
        v.Beraternummer = QString::fromLatin1(ausschnitt(block, 11, 17));
        bool ok = false;
        v.Mandantennummer = ausschnitt(block, 18, 22).trimmed().toLongLong(&ok);
        if (!ok)
            ev.sFehler << nr + QStringLiteral("Ungültige Mandantennummer");
        // Records with Anwendungsnummer 13 carry no period and keep invalid dates; every other
        // record needs a valid DDMMYY start and end at 33–38 and 39–44.
        if (v.Anwendungsnummer != 13) {
            const std::optional<QDate> von = ddmmyy(ausschnitt(block, 33, 38));
            const std::optional<QDate> bis = ddmmyy(ausschnitt(block, 39, 44));
            if (!von || !von->isValid())
                ev.sFehler << nr + QStringLiteral("Ungültiges Datum (von)");
            if (!bis || !bis->isValid())
                ev.sFehler << nr + QStringLiteral("Ungültiges Datum (bis)");
            v.DatumVon = von.value_or(QDate());
            v.DatumBis = bis.value_or(QDate());
        }
        v.Passwort = QString::fromLatin1(ausschnitt(block, 48, 51)).trimmed();
        // Only Anwendungsnummer 11 marks a record usable; the others are kept but skipped by
        // DatentraegerLesen.
        v.ungueltig = v.Anwendungsnummer != 11;
        ev.Verwaltungssaetze.push_back(v);
    }
    return ev;
}

// Joins the data file's first lines, each cut to 100 bytes and stripped of CR, until at least 81
// bytes are collected, then compares Beraternummer, Mandantennummer, both dates and Passwort with
// the admin record, one message per mismatch. An unreadable date compares as an invalid QDate, so
// it matches a record that has no period.
QStringList DatendateiKopfPruefen(const tVerwaltungssatz& satz, const QByteArray& datei) {
    QByteArray kopf;
    for (const QByteArray& zeile : datei.split('\n')) {
        if (kopf.size() >= 81)
            break;
        QByteArray z = zeile.left(100);
        z.replace('\r', "");
        kopf += z;
    }
    QStringList fehler;
    const QString nr = QStringLiteral("Verwaltungsdatei #%1").arg(satz.DateiNr);
    if (QString::fromLatin1(ausschnitt(kopf, 11, 17)) != satz.Beraternummer)
        fehler << nr + QStringLiteral(": Beraternummer unstimmig");
    bool ok = false;
    if (ausschnitt(kopf, 18, 22).trimmed().toLongLong(&ok) != satz.Mandantennummer || !ok)
        fehler << nr + QStringLiteral(": Mandantennummer unstimmig");
    if (ddmmyy(ausschnitt(kopf, 29, 34)).value_or(QDate()) != satz.DatumVon)
        fehler << nr + QStringLiteral(": Datum (von) unstimmig");
    if (ddmmyy(ausschnitt(kopf, 35, 40)).value_or(QDate()) != satz.DatumBis)
        fehler << nr + QStringLiteral(": Datum (Bis) unstimmig");
    if (QString::fromLatin1(ausschnitt(kopf, 44, 47)).trimmed() != satz.Passwort)
        fehler << nr + QStringLiteral(": Passwort unstimmig");
    return fehler;
}

tDatevInhalt DatendateiLesen(const QByteArray& datei, const tVerwaltungssatz& satz) {
    tDatevInhalt inhalt;
    QByteArray text = datei;
    // NUL bytes and line breaks are dropped before scanning, so a record may span lines.
    text.replace('\0', "").replace('\n', "").replace('\r', "");
    // The data file's header and the second record end at the first two "y"; a booking
    // record ends at the first "y" after its currency mark.
    int zustand = 1;
    int start = 0;
    bool waehrung = false;
    int nummer = 0;
    // Records are numbered from 1 within each data file, rejected ones included, and a kept record
    // carries its number in Zeile.
    const auto satzLesen = [&](const QByteArray& segment) {
        ++nummer;
        QStringList gruende;
        if (const std::optional<tDatevSatz> s =
                satzBilden(segmentZerlegen(segmentBereinigen(segment)), satz, gruende)) {
            inhalt.Saetze.push_back(*s);
            inhalt.Saetze.back().Zeile = nummer;
        } else {
            inhalt.Fehler.push_back({nummer, gruende.join(QStringLiteral(", "))});
        }
    };
    // zustand 1 and 2 skip the header and the second record, each ending at a "y"; 3 is the
    // booking part.
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Here a "y" ends a record only once the currency mark byte has appeared in it, so a "y"
        // inside a text stays in the record; the segment excludes the ending "y".
        if (zustand == 3) {
            if (c == char(0xB3))
                waehrung = true;
            else if (c == 'y' && waehrung) {
                satzLesen(text.mid(start, i - start));
                start = i + 1;
                waehrung = false;
            }
        } else if (c == 'y') {
            start = i + 1;
            ++zustand;
        }
    }
    // Behind the last record only padding may follow; a record cut before its end is
    // listed, not lost.
    const QByteArray rest = text.mid(start).trimmed();
    // Only a leftover starting with a sign counts as a record cut short; it is reported under the
    // next number.
    if (zustand == 3 && (rest.startsWith('+') || rest.startsWith('-')))
        inhalt.Fehler.push_back({nummer + 1, QStringLiteral("Satz ohne Währung und Satzende")});
    return inhalt;
}

// The data file lies beside the EV01 file, named "ED" plus the file number as five zero-padded
// digits plus the EV01 file's suffix: "EV01.001" with number 3 gives "ED00003.001", and with no
// suffix "ED00003".
QString DatendateiPfad(const QString& ev01Pfad, int dateiNr) {
    const QFileInfo ev01(ev01Pfad);
    const QString endung = ev01.suffix().isEmpty() ? QString() : u'.' + ev01.suffix();
    return ev01.dir().filePath(QStringLiteral("ED%1").arg(dateiNr, 5, 10, QLatin1Char('0')) +
                               endung);
}

tDatevDatentraeger DatentraegerLesen(const QString& ev01Pfad) {
    tDatevDatentraeger d;
    QFile ev01(ev01Pfad);
    if (!ev01.open(QIODevice::ReadOnly)) {
        d.Ev01.sFehler << QStringLiteral("Datei \"%1\" kann nicht geöffnet werden!")
                              .arg(QFileInfo(ev01Pfad).fileName());
    } else {
        d.Ev01 = Ev01Lesen(ev01.readAll());
    }
    // The path is kept even when the file could not be opened.
    d.Ev01.EV01Dateiname = ev01Pfad;
    // dateien holds one entry per usable admin record, in order, and an empty one when the file
    // would not open, so the second loop can take them by position.
    std::vector<QByteArray> dateien;
    for (const tVerwaltungssatz& v : d.Ev01.Verwaltungssaetze) {
        if (v.ungueltig)
            continue;
        QFile f(DatendateiPfad(ev01Pfad, v.DateiNr));
        if (!f.open(QIODevice::ReadOnly)) {
            d.Ev01.sFehler << QStringLiteral("Verwaltungsdatei #%1: Fehler beim Öffnen der Datei")
                                  .arg(v.DateiNr);
            dateien.emplace_back();
            continue;
        }
        dateien.push_back(f.readAll());
        d.Ev01.sFehler << DatendateiKopfPruefen(v, dateien.back());
    }
    // Once fehlerhaft() holds for the faults gathered so far, the carrier is rejected without
    // reading a record; Abgelehnt lists sFehler separated by "\r".
    if (d.Ev01.fehlerhaft()) {
        d.Inhalt.Abgelehnt = QStringLiteral("Folgender Fehler ist aufgetreten:\r\r") +
                             d.Ev01.sFehler.join(u'\r') + u'\r';
        return d;
    }
    size_t n = 0;
    // Must skip exactly the records the first loop skipped, so that n keeps pace with dateien.
    for (const tVerwaltungssatz& v : d.Ev01.Verwaltungssaetze) {
        if (v.ungueltig)
            continue;
        tDatevInhalt teil = DatendateiLesen(dateien[n++], v);
        // Faults get the data file's number in front, since record numbers restart in each file.
        const QString datei = QStringLiteral("Datei %1, ").arg(v.DateiNr);
        for (tDatevFehler& f : teil.Fehler)
            f.Grund = datei + f.Grund;
        d.Inhalt.Saetze.insert(d.Inhalt.Saetze.end(), teil.Saetze.begin(), teil.Saetze.end());
        d.Inhalt.Fehler.insert(d.Inhalt.Fehler.end(), teil.Fehler.begin(), teil.Fehler.end());
    }
    return d;
}
