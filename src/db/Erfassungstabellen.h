#pragma once

#include "Datenbank.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>
#include <span>

// The booking tables of a business file (daten.mdb). All of them begin with the columns of
// Erfassungsspalte; the pools and the templates add their own after them, the archive of
// deleted bookings Loeschdatum.
enum class Erfassungstabelle { Erfassungen, Verlauf, Geloescht, Import, Dauer, DauerPool };

inline constexpr std::array AlleErfassungstabellen{
    Erfassungstabelle::Erfassungen, Erfassungstabelle::Verlauf, Erfassungstabelle::Geloescht,
    Erfassungstabelle::Import,      Erfassungstabelle::Dauer,   Erfassungstabelle::DauerPool};

// The table's name in SQL: "Erfassungen", "Erfassungen_Verlauf", "Erfassungen_geloescht",
// "Erfassungen_Import", "Erfassungen_Dauer", "Erfassungen_DauerPool".
QString Tabellenname(Erfassungstabelle tabelle);

// Tables of bookings that are entered, posted or kept as templates: the entry mask loads, checks,
// stores and deletes their rows, and an account or text key counts as used while one of their
// rows names it. The history and the archive of deleted bookings hold copies of rows instead,
// in which an ID may repeat.
inline constexpr std::array Arbeitstabellen{Erfassungstabelle::Erfassungen,
                                            Erfassungstabelle::Import, Erfassungstabelle::Dauer,
                                            Erfassungstabelle::DauerPool};
bool IstArbeitstabelle(Erfassungstabelle tabelle);

// The tables whose texts the booking search finds through a text index (Suchindex.h). The archive
// of deleted bookings has none: its rows have no key of their own, so their rowids change with
// every compaction.
bool HatSuchindex(Erfassungstabelle tabelle);

// The columns every booking table begins with, in their stored order.
enum class Erfassungsspalte {
    ID,
    BuchungsID,
    Hauptbuchung,
    BuchungsBereich,
    Belegdatum,
    TSName,
    Konto,
    GKonto,
    Buchungstext,
    Betrag,
    Buchungsseite,
    Steuer,
    BelegMaske,
    BelegZaehler,
    Belegnummer,
    Rechnungsnummer,
    Bemerkung,
    NichtAufteilungskonto,
    AufteilungsSeite,
    ErstelltAm,
    ErstelltVon,
    LetzteAenderung,
    AenderungVon,
    AnzahlAenderungen,
    AenderungSteuerRelevant,
    BuchungKlaeren,
    Festgeschrieben,
    Systembuchung,
    ZVAusdruckID,
    Erfassungskennzeichen
};

inline constexpr int ErfassungsspaltenAnzahl = int(Erfassungsspalte::Erfassungskennzeichen) + 1;

QString Spaltenname(Erfassungsspalte spalte);

// Every column in its order, each name after the prefix ("e." gives "e.ID, e.BuchungsID, ...").
// In a statement that selects this list first, column s is at position int(s).
QString ErfassungsSpaltenliste(const QString& praefix = {});

// The columns the import pool adds after those of Erfassungsspalte, in their stored order.
enum class Importspalte {
    Bankeinzug,
    SkontoSatz,
    NettoTage,
    ValutaTage,
    SkontoTage,
    BelegnummerVergeben,
    BelegnummerErhoehen,
    BelegnummerNichtVergeben,
    LernID,
    AnzahlLerneintraege,
    BuchungsInfoArt,
    ZVDatenAusImport,
    StopMarkierung,
    mt940_Auszug,
    mt940_Blatt,
    mt940_Bankleitzahl,
    mt940_Kontonummer,
    mt940_Buchungstext,
    mt940_BuchungstextUrsprung,
    mt940_Empfaenger,
    mt940_Verwendung,
    mt940_Saldo,
    mt940_ZVID
};

inline constexpr int ImportspaltenAnzahl = int(Importspalte::mt940_ZVID) + 1;

QString Spaltenname(Importspalte spalte);

// The values of one booking row to write, by column; only the columns given are written.
class tErfassungssatz {
public:
    tErfassungssatz& setzen(Erfassungsspalte spalte, const Wert& wert);

    // Writes the values into the row with that ID.
    void aendern(Datenbank& db, Erfassungstabelle tabelle, qint64 id) const;

private:
    friend class tErfassungsschreiber;
    std::array<std::optional<Wert>, ErfassungsspaltenAnzahl> werte;
};

// A row of the import pool: the columns of every booking table and the pool's own.
class tImportsatz {
public:
    tImportsatz& setzen(Erfassungsspalte spalte, const Wert& wert);
    tImportsatz& setzen(Importspalte spalte, const Wert& wert);

private:
    friend class tErfassungsschreiber;
    std::array<std::optional<Wert>, ErfassungsspaltenAnzahl + ImportspaltenAnzahl> werte;
};

// The one way booking rows reach a table. Rows that give the same columns share one prepared
// statement, so a run of many rows parses it once.
class tErfassungsschreiber {
public:
    // gemeinsam: the values every row shares, bound once; the rows give only the others.
    explicit tErfassungsschreiber(Datenbank& db, Erfassungstabelle tabelle,
                                  const tErfassungssatz& gemeinsam = {});
    // Only into Erfassungstabelle::Import; throws std::logic_error for any other table.
    tErfassungsschreiber(Datenbank& db, Erfassungstabelle tabelle, const tImportsatz& gemeinsam);
    tErfassungsschreiber(const tErfassungsschreiber&) = delete;
    tErfassungsschreiber& operator=(const tErfassungsschreiber&) = delete;

    // Appends the row and returns its rowid. A row must not give a column the shared values
    // give (std::logic_error).
    qint64 einfuegen(const tErfassungssatz& satz);
    // Only into Erfassungstabelle::Import; throws std::logic_error for any other table.
    qint64 einfuegen(const tImportsatz& satz);

    // The ID after the highest one the table ever gave. Inside a write transaction no other
    // workstation inserts, so a run may number its rows from here and give each its
    // BuchungsID with the row itself.
    qint64 naechsteId();

private:
    static constexpr size_t Anzahl = ErfassungsspaltenAnzahl + ImportspaltenAnzahl;
    Datenbank& db;
    Erfassungstabelle tabelle;
    std::array<std::optional<Wert>, Anzahl> gemeinsam;
    std::bitset<Anzahl> gemeinsamGegeben;
    std::bitset<Anzahl> spalten;
    std::array<int, Anzahl> position{};
    std::optional<Abfrage> zeile;

    void importtabellePruefen() const;
    qint64 schreiben(std::span<const std::optional<Wert>> werte);
};

// The columns the booking search finds by parts of words.
inline constexpr std::array Suchspalten{
    Erfassungsspalte::Buchungstext, Erfassungsspalte::Belegnummer,
    Erfassungsspalte::Rechnungsnummer, Erfassungsspalte::TSName};

// The names of the Suchspalten, in their order.
QStringList SuchspaltenNamen();

// Gives the file's booking tables their text indexes over the Suchspalten, once: afterwards the
// file keeps them current itself.
void ErfassungsSuchindizesEinrichten(Datenbank& daten);
