/*
 * Exports the cash-box bookings of a period into three semicolon-separated files, one per source
 * table, and logs the export. A static table pairs each file with its table and column list. That
 * column list drives the SELECT, the header line and the formatting of every value.
 * DatenExportieren checks permission and period, creates the directory and writes the files in
 * order, showing progress as step 1 to 3. Only when all three succeed does it write one log row
 * per cash area, inside one transaction.
 */
#include "Kassenexport.h"

#include "Betrag.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"
#include "Windows1252.h"

#include <QIODevice>
#include <array>

namespace {

// Decides how a column's value is written: Zitat is quoted text, Text is written bare, and
// Zeitpunkt may hold a date alone.
enum class Art { Zahl, Wahr, Datum, Zeitpunkt, Betrag, Text, Zitat };

struct tSpalte {
    const char* name;
    Art art;
};

struct tExportdatei {
    const char* datei;
    const char* tabelle;
    std::vector<tSpalte> spalten;
};

// Builds a column list from four parts: the twelve shared columns, the two split columns when
// aufteilung is set, the four audit columns, and then the table-specific ones in schluss. This
// order is both the SELECT order and the file order.
std::vector<tSpalte> spalten(bool aufteilung, std::initializer_list<tSpalte> schluss) {
    std::vector<tSpalte> s{{"ID", Art::Zahl},          {"BuchungsID", Art::Zahl},
                           {"Belegdatum", Art::Datum}, {"Hauptbuchung", Art::Wahr},
                           {"TSName", Art::Zitat},     {"Konto", Art::Zahl},
                           {"GKonto", Art::Zahl},      {"Buchungstext", Art::Zitat},
                           {"Betrag", Art::Betrag},    {"Buchungsseite", Art::Text},
                           {"Steuer", Art::Text},      {"Belegnummer", Art::Zitat}};
    if (aufteilung)
        s.insert(s.end(), {{"NichtAufteilungskonto", Art::Zahl}, {"AufteilungsSeite", Art::Zahl}});
    s.insert(s.end(), {{"ErstelltAm", Art::Zeitpunkt},
                       {"ErstelltVon", Art::Zitat},
                       {"LetzteAenderung", Art::Zeitpunkt},
                       {"AenderungVon", Art::Zitat}});
    s.insert(s.end(), schluss);
    return s;
}

// Built once on first use. The column counts are 12+2+4+2 = 20 for kasse.csv, 12+2+4+1 = 19 for
// kasse_geloescht.csv and 12+4 = 16 for kasse_verlauf.csv.
const std::array<tExportdatei, 3>& exportdateien() {
    static const std::array<tExportdatei, 3> d{
        tExportdatei{"kasse.csv", "Erfassungen",
                     spalten(true, {{"Erfassungskennzeichen", Art::Zahl},
                                    {"AnzahlAenderungen", Art::Zahl}})},
        tExportdatei{"kasse_geloescht.csv", "Erfassungen_geloescht",
                     spalten(true, {{"Loeschdatum", Art::Zeitpunkt}})},
        tExportdatei{"kasse_verlauf.csv", "Erfassungen_Verlauf", spalten(false, {})}};
    return d;
}

QString kopfzeile(const tExportdatei& d) {
    // The header uses the same names as the SELECT, except for the two renamed below. Index 0 is
    // always ID, because spalten puts it first.
    QStringList namen;
    for (const tSpalte& s : d.spalten)
        namen << QString::fromLatin1(s.name);
    // The headers the auditors' import templates know: "_ID" and "Aufteilungsseite".
    namen[0] = QStringLiteral("_ID");
    namen.replaceInStrings(QStringLiteral("AufteilungsSeite"), QStringLiteral("Aufteilungsseite"));
    return namen.join(u';');
}

QString zeitpunktText(const Abfrage& q, int i) {
    // A value stored without a time of day is a date.
    if (q.text(i).size() <= 10)
        return q.datum(i).toString(QStringLiteral("dd.MM.yyyy"));
    return q.zeitpunkt(i).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString feld(const Abfrage& q, int i, Art art) {
    // A NULL writes an empty field, or an empty pair of quotes for quoted columns, so quoted
    // columns carry quotes even when empty.
    if (q.istNull(i))
        return art == Art::Zitat ? QStringLiteral("\"\"") : QString();
    switch (art) {
    case Art::Zahl:
        return QString::number(q.ganzzahl(i));
    case Art::Wahr:
        return q.wahr(i) ? QStringLiteral("True") : QStringLiteral("False");
    case Art::Datum:
        return q.datum(i).toString(QStringLiteral("dd.MM.yyyy"));
    case Art::Zeitpunkt:
        return zeitpunktText(q, i);
    case Art::Betrag:
        // Removing every dot drops thousands marks, so 1.234,56 is written as 1234,56.
        return BetragText(q.betrag(i)).remove(u'.');
    case Art::Text:
        return q.text(i);
    case Art::Zitat:
        // Inner quotes are doubled, so a"b is written as "a""b".
        return u'"' + q.text(i).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return {};
}

QString auswahl(const tExportdatei& d, const QString& felder) {
    // The three placeholders take the area kind, the start date and the end date in that order,
    // matching werte in dateiSchreiben. Both dates are inclusive.
    return QStringLiteral("SELECT %1 FROM %2 WHERE BuchungsBereich IN (SELECT BereichID FROM "
                          "Buchungsbereiche WHERE Bereichsart = ?) AND Belegdatum >= ? AND "
                          "Belegdatum <= ?")
        .arg(felder, QString::fromLatin1(d.tabelle));
}

bool dateiSchreiben(Datenbank& daten, const tExportdatei& d, const QString& ziel,
                    const tKassenexport& auftrag, int schritt, Rueckfragen& fragen) {
    const QString text = QStringLiteral("Schritt %1/3:").arg(schritt);
    const std::initializer_list<Wert> werte{Bereichsart::Kasse, auftrag.DatumVon, auftrag.DatumBis};
    // A COUNT over the same filter gives the progress total. If the count query returns nothing,
    // the total is 0.
    const int anzahl =
        int(daten.ganzzahlWert(auswahl(d, QStringLiteral("COUNT(*)")), werte).value_or(0));
    fragen.fortschritt(0, anzahl, text);
    QStringList namen;
    for (const tSpalte& s : d.spalten)
        namen << QString::fromLatin1(s.name);
    // The rows of the history share their ID with the booking's other states.
    Abfrage q(daten,
              auswahl(d, namen.join(QStringLiteral(", "))) + QStringLiteral(" ORDER BY ID, rowid"),
              werte);
    // The query has already run before this point. The callback writes the header and then the
    // rows, each encoded to Windows-1252 on its own and ended with CRLF. It returns false on the
    // first failed write.
    return DateiSchreiben(ziel, [&](QIODevice& aus) {
        if (aus.write(Windows1252Kodieren(kopfzeile(d) + QStringLiteral("\r\n"))) < 0)
            return false;
        int n = 0;
        while (q.naechste()) {
            QString zeile;
            // Fields are read by index, so column i of the SELECT must be column i of spalten.
            for (size_t i = 0; i < d.spalten.size(); ++i) {
                if (i > 0)
                    zeile += u';';
                zeile += feld(q, int(i), d.spalten[i].art);
            }
            zeile += QStringLiteral("\r\n");
            if (aus.write(Windows1252Kodieren(zeile)) < 0)
                return false;
            // Progress advances once per written row, measured against the count taken beforehand.
            fragen.fortschritt(++n, anzahl, text);
        }
        return true;
    });
}

} // namespace

QString KassenexportErlaubt() {
    // Only a UserStatus below 2 may export. The returned text doubles as the refusal message.
    return Sitzung().UserStatus >= 2
               ? QStringLiteral("Nur ein Admin-Benutzer darf Kassendaten exportieren!")
               : QString();
}

QString KassenexportPruefen(const tKassenexport& auftrag) {
    if (const QString fehler = KassenexportErlaubt(); !fehler.isEmpty())
        return fehler;
    // Both dates must be valid. The end may equal the start, so a one-day period passes.
    if (!auftrag.DatumVon.isValid() || !auftrag.DatumBis.isValid())
        return QStringLiteral("Bitte geben Sie einen gültigen Zeitraum an!");
    if (auftrag.DatumBis < auftrag.DatumVon)
        return QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!");
    return {};
}

// The paths follow the order of exportdateien. DatenExportieren relies on this when it pairs index
// i with its file.
QStringList KassenexportDateien(const QString& zielverzeichnis) {
    QStringList dateien;
    for (const tExportdatei& d : exportdateien())
        dateien << MitTrenner(zielverzeichnis) + QString::fromLatin1(d.datei);
    return dateien;
}

bool DatenExportieren(TDataModule1& dm, const tKassenexport& auftrag, Rueckfragen& fragen) {
    if (const QString fehler = KassenexportPruefen(auftrag); !fehler.isEmpty()) {
        // Any failed check is shown as a warning, and nothing is created or written.
        fragen.frage(Meldungsart::Warnung, fehler, Knoepfe::Ok);
        return false;
    }
    if (!VerzeichnisErstellen(auftrag.Zielverzeichnis)) {
        fragen.frage(Meldungsart::Fehler,
                     QStringLiteral("Zielverzeichnis konnte nicht erstellt werden!"), Knoepfe::Ok);
        return false;
    }
    const QStringList ziele = KassenexportDateien(auftrag.Zielverzeichnis);
    for (size_t i = 0; i < exportdateien().size(); ++i) {
        if (!dateiSchreiben(dm.ADOConnection_Daten, exportdateien()[i], ziele[qsizetype(i)],
                            auftrag, int(i) + 1, fragen)) {
            // Progress is cleared before the error is shown. Files already written by earlier
            // steps are not removed here.
            fragen.fortschritt(0, 0, {});
            fragen.frage(Meldungsart::Fehler,
                         QStringLiteral("Zieldatei konnte nicht erstellt werden!"), Knoepfe::Ok);
            return false;
        }
    }
    fragen.fortschritt(0, 0, {});
    // One log row per cash box, so the log names every area whose data left the house.
    Transaktion t(dm.ADOConnection_Log);
    Abfrage kassen(dm.ADOConnection_Daten,
                   QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE Bereichsart = ? "
                                  "ORDER BY BereichID"),
                   {Bereichsart::Kasse});
    while (kassen.naechste())
        dm.ADOConnection_Log.ausfuehren(
            QStringLiteral("INSERT INTO ErfassungsExport (Datum, MNr, Buchungsbereich, Username, "
                           "VonDatum, BisDatum) VALUES (?, ?, ?, ?, ?, ?)"),
            {Jetzt(), Sitzung().MNr, kassen.ganzzahl(0), Sitzung().BenutzerName, auftrag.DatumVon,
             auftrag.DatumBis});
    t.bestaetigen();
    return true;
}
