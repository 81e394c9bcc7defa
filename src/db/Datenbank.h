#pragma once

#include "Betrag.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A database error with a German text for the user.
class DatenbankFehler : public std::runtime_error {
public:
    // text: the German message for the user; details: the engine's own text and the statement,
    // for whoever supports the user.
    explicit DatenbankFehler(const QString& text, const QString& details = {});
    QString text() const { return meldung; }
    QString details() const { return technisch; }

private:
    QString meldung;
    QString technisch;
};

// A database file that must not be used or written at all: empty, damaged, or of a newer
// structure than this program knows.
class DatenbankUnbrauchbar : public DatenbankFehler {
public:
    using DatenbankFehler::DatenbankFehler;
};

// One value bound to a statement parameter. Booleans are stored as 1/0, dates as ISO text,
// money as integer cents.
class Wert {
public:
    Wert() = default;
    Wert(std::nullopt_t) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Wert(T v) : inhalt(qint64(v)) {}
    Wert(bool v) : inhalt(qint64(v ? 1 : 0)) {}
    Wert(double v) : inhalt(v) {}
    Wert(Betrag v) : inhalt(v.cent()) {}
    Wert(const QString& v) : inhalt(v) {}
    Wert(const char* v) : inhalt(QString::fromUtf8(v)) {}
    Wert(const char16_t* v) : inhalt(QString::fromUtf16(v)) {}
    Wert(const QByteArray& v) : inhalt(v) {}
    Wert(const QDate& v);
    Wert(const QDateTime& v);
    template <typename T> Wert(const std::optional<T>& v) {
        if (v)
            *this = Wert(*v);
    }

    using Inhalt = std::variant<std::monostate, qint64, double, QString, QByteArray>;
    const Inhalt& wert() const { return inhalt; }

private:
    Inhalt inhalt;
};

class Abfrage;

// One connection to one database file.
class Datenbank {
public:
    Datenbank() = default;
    ~Datenbank();
    Datenbank(const Datenbank&) = delete;
    Datenbank& operator=(const Datenbank&) = delete;

    // Opens (and with anlegen creates) the file. Throws DatenbankFehler naming the file when it
    // cannot be opened or is no database.
    void oeffnen(const QString& datei, bool anlegen = true);
    // Creates a scratch file anew that is thrown away after use: no journal on disk and no sync,
    // so a crash leaves at most a broken scratch file, never a broken database of the business.
    void arbeitsdateiAnlegen(const QString& datei);
    void schliessen() noexcept;
    bool offen() const { return db != nullptr; }
    const QString& datei() const { return dateiname; }

    // Runs statements without parameters (schema, pragmas). Never for values.
    void skript(const QString& sql);
    // Runs one statement with bound values; returns the number of changed rows.
    int ausfuehren(const QString& sql, std::initializer_list<Wert> werte = {});
    qint64 letzteId() const;

    // The first column of the first row, or nullopt without a row.
    std::optional<qint64> ganzzahlWert(const QString& sql, std::initializer_list<Wert> werte = {});

    void anhaengen(const QString& datei, const QString& alias);
    void abhaengen(const QString& alias);

    bool tabelleVorhanden(const QString& tabelle);

    // How long a statement waits for another workstation's lock before it fails (10 seconds
    // unless set otherwise); for the open connection.
    void wartezeitSetzen(int millisekunden);
    sqlite3* handle() const { return db; }

private:
    sqlite3* db = nullptr;
    QString dateiname;
    // Finished statements kept for the next query of the same text: parsing and planning cost
    // more than running the small statements of a booking. Reset, without bindings.
    std::unordered_map<QByteArray, std::vector<sqlite3_stmt*>> vorbereitet;
    size_t vorbereitetAnzahl = 0;

    void verbinden(const QString& datei, bool anlegen, bool arbeitsdatei);
    sqlite3_stmt* vorbereiten(const QByteArray& sql);
    void zuruecklegen(const QByteArray& sql, sqlite3_stmt* stmt);
    void vorbereiteteVerwerfen() noexcept;

    friend class Abfrage;
    [[noreturn]] void fehler(const QString& wobei) const;
};

// A prepared statement. Readers are null-safe: a Null gives empty text, 0 or the caller's
// default, so callers never test for Null before reading.
class Abfrage {
public:
    Abfrage(Datenbank& db, const QString& sql, std::initializer_list<Wert> werte = {});
    ~Abfrage();
    Abfrage(const Abfrage&) = delete;
    Abfrage& operator=(const Abfrage&) = delete;

    Abfrage& binden(int position, const Wert& wert);
    Abfrage& binden(const QString& name, const Wert& wert);

    // Steps to the next row; false at the end.
    bool naechste();
    // Runs to the end; returns the number of changed rows.
    int ausfuehren();
    void zuruecksetzen();
    // Resets to run again with the values bound so far.
    void wiederholen();

    int spaltenAnzahl() const;
    QString spaltenName(int spalte) const;
    int spalte(const QString& name) const;

    bool istNull(int spalte) const;
    QString text(int spalte) const;
    double zahl(int spalte) const;
    qint64 ganzzahl(int spalte, qint64 standard = 0) const;
    bool wahr(int spalte, bool standard = false) const;
    Betrag betrag(int spalte) const;
    QDate datum(int spalte) const;
    QDateTime zeitpunkt(int spalte) const;
    QByteArray blob(int spalte) const;
    // The value as stored, to bind it elsewhere unchanged.
    Wert wert(int spalte) const;

    bool istNull(const QString& name) const { return istNull(spalte(name)); }
    QString text(const QString& name) const { return text(spalte(name)); }
    double zahl(const QString& name) const { return zahl(spalte(name)); }
    qint64 ganzzahl(const QString& name, qint64 standard = 0) const {
        return ganzzahl(spalte(name), standard);
    }
    bool wahr(const QString& name, bool standard = false) const {
        return wahr(spalte(name), standard);
    }
    Betrag betrag(const QString& name) const { return betrag(spalte(name)); }
    QDate datum(const QString& name) const { return datum(spalte(name)); }
    QDateTime zeitpunkt(const QString& name) const { return zeitpunkt(spalte(name)); }
    QByteArray blob(const QString& name) const { return blob(spalte(name)); }

private:
    Datenbank& db;
    QByteArray sql;
    sqlite3_stmt* stmt = nullptr;
    // The names asked for so far with their columns: rows read by name ask the same few names
    // again for every row.
    mutable std::vector<std::pair<QString, int>> gefunden;
};

// A write transaction that rolls back unless confirmed. Inside another transaction it nests
// as a savepoint. The outermost one starts with BEGIN IMMEDIATE, so numbers taken as max + 1
// inside it cannot be taken twice by two workstations.
class Transaktion {
public:
    explicit Transaktion(Datenbank& db);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void bestaetigen();

private:
    Datenbank& db;
    bool verschachtelt = false;
    bool erledigt = false;
};

// The number of rows a query returns.
qint64 AnzahlDatensaetze(Datenbank& db, const QString& sql, std::initializer_list<Wert> werte = {});

// A table or column name quoted for SQL ("a""b" for a"b).
QString SqlBezeichner(const QString& name);

// The typed text as a LIKE pattern that matches it literally: "%", "_" and the escape character
// are escaped for "LIKE ? ESCAPE '\'".
QString LikeLiteral(const QString& text);
