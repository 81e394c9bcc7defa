/*
 * Maps the booking tables and their columns to their SQL names, and writes booking rows through
 * INSERT and UPDATE statements built from those names. tErfassungssatz and tImportsatz hold
 * optional values indexed by column; an import row stores the pool's own columns after the 30
 * common ones. tErfassungsschreiber keeps the shared values given at construction, merges each
 * row's columns with them, and reuses one prepared statement while the set of given columns stays
 * the same. aendern builds a one-off UPDATE instead, and the search-index setup touches only
 * tables that have an index and exist in the file.
 */
#include "Erfassungstabellen.h"

#include "Suchindex.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

QString Tabellenname(Erfassungstabelle tabelle) {
    switch (tabelle) {
    case Erfassungstabelle::Erfassungen:
        return QStringLiteral("Erfassungen");
    case Erfassungstabelle::Verlauf:
        return QStringLiteral("Erfassungen_Verlauf");
    case Erfassungstabelle::Geloescht:
        return QStringLiteral("Erfassungen_geloescht");
    case Erfassungstabelle::Import:
        return QStringLiteral("Erfassungen_Import");
    case Erfassungstabelle::Dauer:
        return QStringLiteral("Erfassungen_Dauer");
    case Erfassungstabelle::DauerPool:
        return QStringLiteral("Erfassungen_DauerPool");
    }
    // Reached only for a value outside the enumerators, such as a cast integer; it then gives an
    // empty name.
    return {};
}

bool IstArbeitstabelle(Erfassungstabelle tabelle) {
    // Linear search over the four entries of Arbeitstabellen.
    return std::ranges::find(Arbeitstabellen, tabelle) != Arbeitstabellen.end();
}

bool HatSuchindex(Erfassungstabelle tabelle) {
    return tabelle == Erfassungstabelle::Erfassungen;
}

QString Spaltenname(Erfassungsspalte spalte) {
    using S = Erfassungsspalte;
    switch (spalte) {
    case S::ID:
        return QStringLiteral("ID");
    case S::BuchungsID:
        return QStringLiteral("BuchungsID");
    case S::Hauptbuchung:
        return QStringLiteral("Hauptbuchung");
    case S::BuchungsBereich:
        return QStringLiteral("BuchungsBereich");
    case S::Belegdatum:
        return QStringLiteral("Belegdatum");
    case S::TSName:
        return QStringLiteral("TSName");
    case S::Konto:
        return QStringLiteral("Konto");
    case S::GKonto:
        return QStringLiteral("GKonto");
    case S::Buchungstext:
        return QStringLiteral("Buchungstext");
    case S::Betrag:
        return QStringLiteral("Betrag");
    case S::Buchungsseite:
        return QStringLiteral("Buchungsseite");
    case S::Steuer:
        return QStringLiteral("Steuer");
    case S::BelegMaske:
        return QStringLiteral("BelegMaske");
    case S::BelegZaehler:
        return QStringLiteral("BelegZaehler");
    case S::Belegnummer:
        return QStringLiteral("Belegnummer");
    case S::Rechnungsnummer:
        return QStringLiteral("Rechnungsnummer");
    case S::Bemerkung:
        return QStringLiteral("Bemerkung");
    case S::NichtAufteilungskonto:
        return QStringLiteral("NichtAufteilungskonto");
    case S::AufteilungsSeite:
        return QStringLiteral("AufteilungsSeite");
    case S::ErstelltAm:
        return QStringLiteral("ErstelltAm");
    case S::ErstelltVon:
        return QStringLiteral("ErstelltVon");
    case S::LetzteAenderung:
        return QStringLiteral("LetzteAenderung");
    case S::AenderungVon:
        return QStringLiteral("AenderungVon");
    case S::AnzahlAenderungen:
        return QStringLiteral("AnzahlAenderungen");
    case S::AenderungSteuerRelevant:
        return QStringLiteral("AenderungSteuerRelevant");
    case S::BuchungKlaeren:
        return QStringLiteral("BuchungKlaeren");
    case S::Festgeschrieben:
        return QStringLiteral("Festgeschrieben");
    case S::Systembuchung:
        return QStringLiteral("Systembuchung");
    case S::ZVAusdruckID:
        return QStringLiteral("ZVAusdruckID");
    case S::Erfassungskennzeichen:
        return QStringLiteral("Erfassungskennzeichen");
    }
    return {};
}

QString ErfassungsSpaltenliste(const QString& praefix) {
    QStringList namen;
    // The int-to-enum cast relies on Erfassungsspalte running from 0 without gaps, which gives
    // ErfassungsspaltenAnzahl = 30.
    for (int i = 0; i < ErfassungsspaltenAnzahl; ++i)
        namen << praefix + Spaltenname(Erfassungsspalte(i));
    return namen.join(QStringLiteral(", "));
}

QString Spaltenname(Importspalte spalte) {
    // Indexed by the enum's value, so the entries must follow the order of Importspalte.
    static const std::array<const char*, ImportspaltenAnzahl> namen{"Bankeinzug",
                                                                    "SkontoSatz",
                                                                    "NettoTage",
                                                                    "ValutaTage",
                                                                    "SkontoTage",
                                                                    "BelegnummerVergeben",
                                                                    "BelegnummerErhoehen",
                                                                    "BelegnummerNichtVergeben",
                                                                    "LernID",
                                                                    "AnzahlLerneintraege",
                                                                    "BuchungsInfoArt",
                                                                    "ZVDatenAusImport",
                                                                    "StopMarkierung",
                                                                    "mt940_Auszug",
                                                                    "mt940_Blatt",
                                                                    "mt940_Bankleitzahl",
                                                                    "mt940_Kontonummer",
                                                                    "mt940_Buchungstext",
                                                                    "mt940_BuchungstextUrsprung",
                                                                    "mt940_Empfaenger",
                                                                    "mt940_Verwendung",
                                                                    "mt940_Saldo",
                                                                    "mt940_ZVID"};
    // There is no range check: spalte must be one of the 23 enumerators.
    return QString::fromLatin1(namen[size_t(spalte)]);
}

namespace {

// Column i of a row of the import pool, which begins with the columns of every booking table.
QString spaltennameAn(size_t i) {
    // Indexes 0 to 29 are the common columns and 30 to 52 the pool's own. For example, i = 31
    // gives Importspalte 1, SkontoSatz.
    if (i < size_t(ErfassungsspaltenAnzahl))
        return Spaltenname(Erfassungsspalte(i));
    return Spaltenname(Importspalte(i - size_t(ErfassungsspaltenAnzahl)));
}

} // namespace

tErfassungssatz& tErfassungssatz::setzen(Erfassungsspalte spalte, const Wert& wert) {
    // Setting the same column again overwrites the earlier value. Returning *this lets calls be
    // chained.
    werte[size_t(spalte)] = wert;
    return *this;
}

tImportsatz& tImportsatz::setzen(Erfassungsspalte spalte, const Wert& wert) {
    werte[size_t(spalte)] = wert;
    return *this;
}

tImportsatz& tImportsatz::setzen(Importspalte spalte, const Wert& wert) {
    // The pool's columns start after the 30 common ones, so LernID (8) lands at index 38.
    werte[size_t(ErfassungsspaltenAnzahl) + size_t(spalte)] = wert;
    return *this;
}

tErfassungsschreiber::tErfassungsschreiber(Datenbank& db, Erfassungstabelle tabelle,
                                           const tErfassungssatz& werte)
    : db(db), tabelle(tabelle) {
    // Fills only the first 30 slots; the 23 import slots stay empty, so such a writer never shares
    // import columns.
    std::ranges::copy(werte.werte, gemeinsam.begin());
    // Remembers which columns are shared, so schreiben can reject a row that gives one of them
    // again.
    for (size_t i = 0; i < Anzahl; ++i)
        gemeinsamGegeben[i] = gemeinsam[i].has_value();
}

tErfassungsschreiber::tErfassungsschreiber(Datenbank& db, Erfassungstabelle tabelle,
                                           const tImportsatz& werte)
    : db(db), tabelle(tabelle), gemeinsam(werte.werte) {
    // Throws after the members are initialised, so no writer exists for a wrong table.
    importtabellePruefen();
    for (size_t i = 0; i < Anzahl; ++i)
        gemeinsamGegeben[i] = gemeinsam[i].has_value();
}

void tErfassungsschreiber::importtabellePruefen() const {
    if (tabelle != Erfassungstabelle::Import)
        throw std::logic_error("Zeilen des Importpools gehören nach Erfassungen_Import");
}

qint64 tErfassungsschreiber::einfuegen(const tErfassungssatz& satz) {
    // The span holds 30 values, so schreiben checks and binds only the common columns.
    return schreiben(satz.werte);
}

qint64 tErfassungsschreiber::einfuegen(const tImportsatz& satz) {
    importtabellePruefen();
    return schreiben(satz.werte);
}

qint64 tErfassungsschreiber::schreiben(std::span<const std::optional<Wert>> werte) {
    // Starts from the shared columns and adds the ones this row gives.
    std::bitset<Anzahl> gegeben = gemeinsamGegeben;
    for (size_t i = 0; i < werte.size(); ++i)
        if (werte[i]) {
            // Throws before anything is bound, so the prepared statement stays as it was.
            if (gemeinsamGegeben[i])
                throw std::logic_error("Spalte ist schon für alle Zeilen gesetzt");
            gegeben[i] = true;
        }
    // Prepares anew only on the first row or when the column set differs from the last one. Rows
    // alternating with and without Bemerkung therefore prepare on every call.
    if (!zeile || gegeben != spalten) {
        QStringList namen;
        QStringList platzhalter;
        for (size_t i = 0; i < Anzahl; ++i)
            if (gegeben[i]) {
                namen << spaltennameAn(i);
                platzhalter << QStringLiteral("?");
                // Stores the 1-based placeholder number, since the name is already appended. With
                // only ID and Konto given, ID gets 1 and Konto (index 6) gets 2.
                position[i] = int(namen.size());
            }
        // Replacing the optional destroys the previous statement before the new one is prepared.
        zeile.emplace(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(Tabellenname(tabelle), namen.join(QStringLiteral(", ")),
                                   platzhalter.join(QStringLiteral(", "))));
        spalten = gegeben;
        // The shared values are bound once per prepared statement, not once per row.
        for (size_t i = 0; i < Anzahl; ++i)
            if (gemeinsam[i])
                zeile->binden(position[i], *gemeinsam[i]);
    }
    for (size_t i = 0; i < werte.size(); ++i)
        if (werte[i])
            zeile->binden(position[i], *werte[i]);
    zeile->ausfuehren();
    // The shared values stay bound; every row binds all of its own.
    zeile->wiederholen();
    // Returns the rowid of the insert just executed on this connection.
    return db.letzteId();
}

qint64 tErfassungsschreiber::naechsteId() {
    // Takes the larger of the table's sqlite_sequence counter and its highest ID, plus 1. For
    // example, seq 120 and max(ID) 115 give 121, so IDs of deleted rows are not handed out again.
    // A table with neither gives 0 + 1 = 1. The name is pasted into the FROM clause and also bound
    // for name=?.
    return db
        .ganzzahlWert(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE "
                                     "name=?), 0), coalesce((SELECT max(ID) FROM %1), 0)) + 1")
                          .arg(Tabellenname(tabelle)),
                      {Tabellenname(tabelle)})
        .value_or(1);
}

// Builds SET in column order, e.g. "UPDATE Erfassungen SET Konto=?, Betrag=? WHERE ID=?".
void tErfassungssatz::aendern(Datenbank& db, Erfassungstabelle tabelle, qint64 id) const {
    QStringList zuweisungen;
    for (size_t i = 0; i < werte.size(); ++i)
        if (werte[i])
            zuweisungen << Spaltenname(Erfassungsspalte(i)) + QStringLiteral("=?");
    Abfrage q(db, QStringLiteral("UPDATE %1 SET %2 WHERE ID=?")
                      .arg(Tabellenname(tabelle), zuweisungen.join(QStringLiteral(", "))));
    // Counts bound values so the placeholders are numbered in the same order as the SET list.
    int position = 0;
    for (const auto& w : werte)
        if (w)
            q.binden(++position, *w);
    // The ID goes to the placeholder after the last value, e.g. 3 when two columns are set.
    q.binden(position + 1, id);
    q.ausfuehren();
}

QStringList SuchspaltenNamen() {
    QStringList spalten;
    // Keeps the order of Suchspalten.
    for (const Erfassungsspalte s : Suchspalten)
        spalten << Spaltenname(s);
    return spalten;
}

void ErfassungsSuchindizesEinrichten(Datenbank& daten) {
    const QStringList spalten = SuchspaltenNamen();
    // Only Erfassungen has an index. Files without that table are skipped instead of failing.
    for (const Erfassungstabelle t : AlleErfassungstabellen)
        if (HatSuchindex(t) && daten.tabelleVorhanden(Tabellenname(t)))
            SuchindexEinrichten(daten, Tabellenname(t), spalten);
}
