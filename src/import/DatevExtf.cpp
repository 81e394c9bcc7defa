/*
 * Reads a DATEV booking batch from raw bytes into bookings and per-line faults. zeilenTeilen first
 * cuts the decoded text into records. The first record is checked as the header and yields the
 * batch year from its period fields, and the second is skipped as column headings. Every further
 * record is parsed field by field, and all its checks always run. A record goes to Saetze only
 * when it gathered no reason; otherwise its reasons, joined by commas, go to Fehler under its
 * starting line.
 */
#include "DatevExtf.h"

#include "Kodierung.h"

#include <QRegularExpression>

namespace {

// Nummer is the text line the record starts on, counted from 1; Felder holds its raw, untrimmed
// fields in order.
struct tZeile {
    int Nummer = 0;
    QStringList Felder;
};

// Splits the text into records of fields; a quoted field may hold the separator, doubled quotes
// and line breaks, so a record may span several lines. Nummer is the line it starts on.
std::vector<tZeile> zeilenTeilen(const QString& text) {
    std::vector<tZeile> zeilen;
    tZeile zeile{1, {}};
    QString feld;
    bool inAnfuehrung = false;
    bool leer = true;
    int nummer = 1;
    // Ends the current record and starts the next at the line count so far. A record with only
    // whitespace and no separator or quote is dropped, so blank lines vanish, while a line of just
    // ";" stays. Example: a;"b;c" CR LF d gives record 1 ["a","b;c"] and record 2 ["d"].
    const auto zeileAbschliessen = [&] {
        zeile.Felder << feld;
        if (!leer)
            zeilen.push_back(zeile);
        zeile = {nummer, {}};
        feld.clear();
        leer = true;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes a doubled quote gives one quote and a single quote closes the quoting. A
        // line break stays in the field but still advances the count, so later records keep their
        // true line numbers.
        if (inAnfuehrung) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    feld += u'"';
                    ++i;
                } else {
                    inAnfuehrung = false;
                }
            } else {
                if (c == u'\n')
                    ++nummer;
                feld += c;
            }
            continue;
        }
        // An opening quote makes the record non-blank even if the field stays empty; text after
        // the closing quote joins the same field.
        if (c == u'"') {
            inAnfuehrung = true;
            leer = false;
        } else if (c == u';') {
            zeile.Felder << feld;
            feld.clear();
            leer = false;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break; a lone CR or LF also ends the record.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            ++nummer;
            zeileAbschliessen();
        } else {
            feld += c;
            if (!c.isSpace())
                leer = false;
        }
    }
    // Closes a last record that has no line break after it.
    zeileAbschliessen();
    return zeilen;
}

// Fields are numbered from 1. A field past the record's end reads as empty, so a short line fails
// only the checks that need the missing fields.
QString feld(const tZeile& z, int nummer) {
    return nummer <= z.Felder.size() ? z.Felder.at(nummer - 1).trimmed() : QString();
}

// "1234,56", at most ten places before the comma and two after; also without decimals.
std::optional<Betrag> umsatzLesen(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^(\\d{1,10})(?:,(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = muster.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // One decimal is padded on the right: "1234,5" gives 123450 cents and "12" gives 1200. Signs,
    // thousands points and decimal points do not match.
    const QString nachkomma = m.captured(2).leftJustified(2, u'0');
    return Betrag::ausCent(m.captured(1).toLongLong() * 100 + nachkomma.toLongLong());
}

std::optional<qint64> kontoLesen(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^\\d{1,9}$"));
    if (!muster.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// DDMM in the batch's year; the longer forms DDMMYY and DDMMYYYY are taken as they say.
QDate belegdatumLesen(QString text, int jahr) {
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    if (!ziffern.match(text).hasMatch())
        return {};
    // A three-digit DDMM without its leading zero is repaired: "512" becomes "0512", the 5th of
    // December.
    if (text.size() == 3)
        text.prepend(u'0');
    const int tag = text.left(2).toInt();
    const int monat = text.mid(2, 2).toInt();
    // An impossible day or month gives an invalid QDate, and so does any length but 4, 6 or 8. Six
    // digits take the year 2000 + YY.
    switch (text.size()) {
    case 4:
        return QDate(jahr, monat, tag);
    case 6:
        return QDate(2000 + text.mid(4, 2).toInt(), monat, tag);
    case 8:
        return QDate(text.mid(4, 4).toInt(), monat, tag);
    default:
        return {};
    }
}

int jahrDesFeldes(const QString& wert) {
    static const QRegularExpression achtZiffern(QStringLiteral("^\\d{8}$"));
    return achtZiffern.match(wert).hasMatch() ? wert.left(4).toInt() : 0;
}

int buchungsjahr(const tZeile& kopf) {
    const int von = jahrDesFeldes(feld(kopf, 15));
    // Both period fields must give the same nonzero year: 20240101 with 20241231 gives 2024, but
    // 20231201 with 20240131 gives 0.
    return von != 0 && von == jahrDesFeldes(feld(kopf, 16)) ? von : 0;
}

QString kopfPruefen(const tZeile& kopf) {
    const QString kennzeichen = feld(kopf, 1);
    // The kind is checked before the version, so a file of another kind gets the general message.
    // An empty result means the header passes.
    if ((kennzeichen != QStringLiteral("EXTF") && kennzeichen != QStringLiteral("DTVF")) ||
        feld(kopf, 3) != QStringLiteral("21"))
        return QStringLiteral("Die Datei ist kein DATEV-Buchungsstapel (Kennzeichen \"EXTF\" "
                              "und Formatkategorie 21 in der ersten Zeile).");
    if (feld(kopf, 2) != QStringLiteral("700"))
        return QStringLiteral("Der DATEV-Buchungsstapel hat die Versionsnummer \"%1\"; gelesen "
                              "wird die Version 700.")
            .arg(feld(kopf, 2));
    return {};
}

} // namespace

int DatevBuchungsjahr(const QString& kopfzeile) {
    const std::vector<tZeile> zeilen = zeilenTeilen(kopfzeile);
    return zeilen.empty() ? 0 : buchungsjahr(zeilen.front());
}

tDatevInhalt DatevExtfLesen(const QByteArray& bytes) {
    tDatevInhalt inhalt;
    const std::vector<tZeile> zeilen = zeilenTeilen(ImportTextDekodieren(bytes));
    if (zeilen.empty()) {
        inhalt.Abgelehnt = QStringLiteral("Die Importdatei ist leer.");
        return inhalt;
    }
    const tZeile& kopf = zeilen.front();
    inhalt.Abgelehnt = kopfPruefen(kopf);
    if (!inhalt.Abgelehnt.isEmpty())
        return inhalt;
    const int jahr = buchungsjahr(kopf);
    if (jahr == 0) {
        inhalt.Abgelehnt =
            QStringLiteral("Die Importdatei wurde abgelehnt, weil das Buchungsjahr in der Datei "
                           "nicht eindeutig ermittelt werden konnte.\rEvtl. sind in der Datei "
                           "Buchungen für mehr als ein Jahr enthalten. Das ist nicht zulässig!");
        return inhalt;
    }
    const QString hauswaehrung =
        feld(kopf, 22).isEmpty() ? QStringLiteral("EUR") : feld(kopf, 22).toUpper();
    // The second line names the columns.
    for (size_t i = 2; i < zeilen.size(); ++i) {
        // Indices count only non-blank records, so blank lines do not shift the skipped header
        // pair; z.Nummer still holds the real line.
        const tZeile& z = zeilen[i];
        QStringList gruende;
        tDatevSatz s;
        s.Zeile = z.Nummer;
        const std::optional<Betrag> umsatz = umsatzLesen(feld(z, 1));
        if (!umsatz)
            gruende << QStringLiteral("Umsatz \"%1\" ungültig").arg(feld(z, 1));
        s.Betrag = umsatz.value_or(Betrag());
        // An empty mark counts as debit; only S or H, in either case, pass.
        s.SollHaben = feld(z, 2).toUpper();
        if (s.SollHaben.isEmpty())
            s.SollHaben = QStringLiteral("S");
        if (s.SollHaben != QStringLiteral("S") && s.SollHaben != QStringLiteral("H"))
            gruende << QStringLiteral("Soll/Haben-Kennzeichen \"%1\" ungültig").arg(feld(z, 2));
        const QString waehrung = feld(z, 3).toUpper();
        if (!waehrung.isEmpty() && waehrung != hauswaehrung)
            gruende << QStringLiteral("Fremdwährung \"%1\" wird nicht übernommen").arg(waehrung);
        const std::optional<qint64> konto = kontoLesen(feld(z, 7));
        if (!konto)
            gruende << QStringLiteral("Konto \"%1\" ungültig").arg(feld(z, 7));
        const std::optional<qint64> gkonto = kontoLesen(feld(z, 8));
        if (!gkonto)
            gruende << QStringLiteral("Gegenkonto \"%1\" ungültig").arg(feld(z, 8));
        s.Konto = konto.value_or(0);
        s.GKonto = gkonto.value_or(0);
        s.Buchungsschluessel = feld(z, 9);
        s.Belegdatum = belegdatumLesen(feld(z, 10), jahr);
        if (!s.Belegdatum.isValid())
            gruende << QStringLiteral("Belegdatum \"%1\" ungültig").arg(feld(z, 10));
        s.Rechnungsnummer = feld(z, 11);
        // A blank discount leaves Skonto at its default; a non-blank but unreadable one refuses
        // the record.
        if (!feld(z, 13).isEmpty()) {
            const std::optional<Betrag> skonto = umsatzLesen(feld(z, 13));
            if (!skonto)
                gruende << QStringLiteral("Skonto \"%1\" ungültig").arg(feld(z, 13));
            s.Skonto = skonto.value_or(Betrag());
        }
        // A booking text is one line.
        s.Buchungstext = feld(z, 14).replace(QRegularExpression(QStringLiteral("\\s*[\r\n]+\\s*")),
                                             QStringLiteral(" "));
        if (gruende.isEmpty())
            inhalt.Saetze.push_back(s);
        else
            inhalt.Fehler.push_back({z.Nummer, gruende.join(QStringLiteral(", "))});
    }
    return inhalt;
}
