/*
 * Wraps SQLite for the program. Datenbank opens a file, refuses an empty one, registers the
 * DEUTSCH collation and the GROSS and ENDZAHL functions, and picks journal mode and sync level.
 * Abfrage takes a statement from the connection's store of prepared statements, or prepares a new
 * one. It binds Wert values, steps rows and reads columns with defaults for Null, and hands the
 * statement back to the store when destroyed. Transaktion wraps BEGIN IMMEDIATE or, inside an open
 * transaction, a savepoint. Every engine failure goes through Datenbank::fehler, which throws
 * DatenbankFehler with German text chosen by the primary result code.
 */
#include "Datenbank.h"

#include "Text.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The busy timeout set at each opening; wartezeitSetzen changes it for the open connection only.
constexpr int WarteZeitMs = 10000;

// The pointer lives inside b, so it is valid only as long as the QByteArray is, which for a
// temporary means only within the call it is passed to.
const char* utf8(const QByteArray& b) {
    return b.constData();
}

// Comparisons of text the way users expect them: without regard to case, ä/ö/ü included.
int vergleicheDeutschVoll(int l1, const void* t1, int l2, const void* t2) {
    const QString a = GrossSchreiben(QString::fromUtf8(static_cast<const char*>(t1), l1));
    const QString b = GrossSchreiben(QString::fromUtf8(static_cast<const char*>(t2), l2));
    return a.compare(b);
}

// The same order without building texts while both are plain ASCII, as account numbers and
// invoice numbers mostly are: grouping and sorting a long list compares them many thousand
// times.
int vergleicheDeutsch(void*, int l1, const void* t1, int l2, const void* t2) {
    const auto* a = static_cast<const unsigned char*>(t1);
    const auto* b = static_cast<const unsigned char*>(t2);
    const int n = std::min(l1, l2);
    for (int i = 0; i < n; ++i) {
        unsigned char x = a[i];
        unsigned char y = b[i];
        if ((x | y) & 0x80)
            return vergleicheDeutschVoll(l1, t1, l2, t2);
        if (x >= 'a' && x <= 'z')
            x -= 0x20;
        if (y >= 'a' && y <= 'z')
            y -= 0x20;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All shared bytes are equal apart from case, so the shorter text sorts first: "AB" before
    // "abc".
    return l1 == l2 ? 0 : (l1 < l2 ? -1 : 1);
}

// Null stays Null. The result is copied with SQLITE_TRANSIENT because g dies when the function
// returns.
void gross(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray g = GrossSchreiben(QString::fromUtf8(t)).toUtf8();
    sqlite3_result_text(ctx, g.constData(), g.size(), SQLITE_TRANSIENT);
}

// The number formed by the trailing digits of a text ("24_03_17" gives 17), Null without any:
// receipt numbers sort by their counter, not as text.
void endzahl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // sqlite3_value_text also turns numbers into text and gives null only for Null.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!t) {
        sqlite3_result_null(ctx);
        return;
    }
    const int laenge = sqlite3_value_bytes(argv[0]);
    int anfang = laenge;
    // Walks back over the trailing digits.
    while (anfang > 0 && t[anfang - 1] >= '0' && t[anfang - 1] <= '9')
        --anfang;
    // Skips leading zeros but keeps the last digit: "R007" keeps "7" and gives 7, and "A000" keeps
    // "0" and gives 0.
    while (anfang < laenge - 1 && t[anfang] == '0')
        ++anfang;
    // No trailing digit at all, as in "ABC".
    if (anfang == laenge) {
        sqlite3_result_null(ctx);
        return;
    }
    // Beyond 18 digits the value no longer fits; the order is kept as a real number.
    if (laenge - anfang > 18) {
        sqlite3_result_double(ctx, QByteArray(t + anfang, laenge - anfang).toDouble());
        return;
    }
    // Up to 18 digits always fit in qint64, whose maximum has 19 digits.
    qint64 zahl = 0;
    for (int i = anfang; i < laenge; ++i)
        zahl = zahl * 10 + (t[i] - '0');
    sqlite3_result_int64(ctx, zahl);
}

// SQLite's own locking is not reliable on network file systems, WAL not at all.
bool aufNetzlaufwerk(const QString& datei) {
    // The type is taken from the file's folder, which exists even before the file is created.
    // Types not in the list count as local.
    const QByteArray typ = QStorageInfo(QFileInfo(datei).absolutePath()).fileSystemType();
    static const QByteArray netz[] = {"nfs",        "nfs4", "cifs", "smb3", "smbfs",
                                      "fuse.sshfs", "afs",  "ceph", "9p"};
    for (const auto& n : netz)
        if (typ == n)
            return true;
    return false;
}

// What the user reads first: what happened to which file and what to do, in German.
QString Fehlermeldung(const QString& datei, int code) {
    // The mask reduces an extended result code to its primary code, so SQLITE_IOERR_WRITE (778) is
    // handled as SQLITE_IOERR (10).
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank \"%1\" wird gerade an einem anderen Arbeitsplatz "
                              "bearbeitet. Bitte versuchen Sie es in einem Augenblick erneut.")
            .arg(datei);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datenbank \"%1\" ist beschädigt. Bitte wenden Sie sich an "
                              "Ihre Steuerkanzlei.")
            .arg(datei);
    case SQLITE_FULL:
        return QStringLiteral("Für die Datenbank \"%1\" ist auf dem Datenträger kein Platz mehr.")
            .arg(datei);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("In die Datenbank \"%1\" kann nicht geschrieben werden. Bitte "
                              "prüfen Sie die Zugriffsrechte.")
            .arg(datei);
    case SQLITE_IOERR:
        return QStringLiteral("Die Datenbank \"%1\" konnte nicht gelesen oder geschrieben "
                              "werden.")
            .arg(datei);
    default:
        return QStringLiteral("Beim Zugriff auf die Datenbank \"%1\" ist ein Fehler "
                              "aufgetreten.")
            .arg(datei);
    }
}

} // namespace

// what() carries the text and the details joined by a newline; text() and details() return them
// separately.
DatenbankFehler::DatenbankFehler(const QString& text, const QString& details)
    : std::runtime_error((details.isEmpty() ? text : text + u'\n' + details).toStdString()),
      meldung(text), technisch(details) {}

namespace {

// Writes exactly stellen digits from the right, padded with zeros, and moves p past them: wert 7
// with stellen 2 gives "07".
void ziffernSchreiben(QChar*& p, int wert, int stellen) {
    for (int i = stellen - 1; i >= 0; --i, wert /= 10)
        p[i] = QChar(u'0' + wert % 10);
    p += stellen;
}

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" written digit by digit: dates are bound by the
// thousand (an import, a posting run), and the format strings of toString cost more than the
// row's insert. Years beyond four digits keep the general path.
QString zeitText(const QDate& d, const QTime* t) {
    // Only years 0 to 9999 fit the four digit positions.
    if (d.year() < 0 || d.year() > 9999)
        return t ? QDateTime(d, *t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                 : d.toString(QStringLiteral("yyyy-MM-dd"));
    // 19 characters for "yyyy-MM-dd HH:mm:ss", 10 for the date alone. Every position is
    // overwritten below, so the uninitialized buffer is never read.
    QString s(t ? 19 : 10, Qt::Uninitialized);
    QChar* p = s.data();
    ziffernSchreiben(p, d.year(), 4);
    *p++ = u'-';
    ziffernSchreiben(p, d.month(), 2);
    *p++ = u'-';
    ziffernSchreiben(p, d.day(), 2);
    if (t) {
        *p++ = u' ';
        ziffernSchreiben(p, t->hour(), 2);
        *p++ = u':';
        ziffernSchreiben(p, t->minute(), 2);
        *p++ = u':';
        ziffernSchreiben(p, t->second(), 2);
    }
    return s;
}

} // namespace

Wert::Wert(const QDate& v) {
    // An invalid date leaves the value Null.
    if (v.isValid())
        inhalt = zeitText(v, nullptr);
}

Wert::Wert(const QDateTime& v) {
    if (v.isValid()) {
        // Date and time are written as the QDateTime holds them, without any conversion of time
        // zone.
        const QTime zeit = v.time();
        inhalt = zeitText(v.date(), &zeit);
    }
}

Datenbank::~Datenbank() {
    schliessen();
}

void Datenbank::oeffnen(const QString& datei, bool anlegen) {
    verbinden(datei, anlegen, false);
}

void Datenbank::arbeitsdateiAnlegen(const QString& datei) {
    // A leftover scratch file is removed first; an empty one would otherwise be refused by the
    // empty-file check in verbinden.
    QFile::remove(datei);
    verbinden(datei, true, true);
}

void Datenbank::verbinden(const QString& datei, bool anlegen, bool arbeitsdatei) {
    // Closing first finalizes the stored statements of any previous connection before the handle
    // is replaced.
    schliessen();
    dateiname = datei;
    // SQLite takes an empty file for a new database: a business emptied by a crash or a failed
    // copy would be rebuilt blank without a word.
    if (const QFileInfo info(datei); info.exists() && info.size() == 0)
        throw DatenbankUnbrauchbar(
            QStringLiteral("Die Datenbankdatei \"%1\" ist leer. Sie wird nicht "
                           "überschrieben; bitte spielen Sie eine Datensicherung "
                           "zurück.")
                .arg(datei));
    // Taken before opening, because opening with SQLITE_OPEN_CREATE creates the file.
    const bool neu = anlegen && !QFileInfo::exists(datei);
    // A connection is used by one thread at a time: without its mutex every column read of a
    // long list costs a lock less.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (anlegen ? SQLITE_OPEN_CREATE : 0);
    // SQLite may hand back a handle even when opening fails. Its message is read before schliessen
    // releases it.
    if (sqlite3_open_v2(utf8(datei.toUtf8()), &db, flags, nullptr) != SQLITE_OK) {
        const QString grund = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        schliessen();
        dateiname = datei;
        throw DatenbankFehler(
            QStringLiteral("Die Datenbank \"%1\" konnte nicht geöffnet werden: %2")
                .arg(datei, grund));
    }
    // Never readable by other users of the machine; SQLite gives its journal files the same.
    if (neu)
        QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // Collation and functions are registered per connection, so every connection opened here has
    // them. SQLITE_DETERMINISTIC lets GROSS and ENDZAHL be used in indexes.
    sqlite3_busy_timeout(db, WarteZeitMs);
    sqlite3_create_collation(db, "DEUTSCH", SQLITE_UTF8, nullptr, vergleicheDeutsch);
    sqlite3_create_function(db, "GROSS", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, gross,
                            nullptr, nullptr);
    sqlite3_create_function(db, "ENDZAHL", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, endzahl,
                            nullptr, nullptr);
    try {
        // Reading the schema is where a file that is no database shows itself.
        Abfrage(*this, QStringLiteral("SELECT count(*) FROM sqlite_master")).naechste();
        if (arbeitsdatei)
            // Switching a new file to the write-ahead log would write and sync it several times.
            skript(QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY"));
        else {
            // WAL needs shared memory that network file systems do not give reliably, so files
            // there use the rollback journal.
            skript(aufNetzlaufwerk(datei) ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                          : QStringLiteral("PRAGMA journal_mode=WAL"));
            skript(QStringLiteral("PRAGMA synchronous=FULL"));
        }
    } catch (const DatenbankFehler&) {
        schliessen();
        dateiname = datei;
        throw DatenbankUnbrauchbar(
            QStringLiteral("Die Datei \"%1\" ist keine gültige Datenbank oder kann nicht gelesen "
                           "werden.")
                .arg(datei));
    }
}

void Datenbank::schliessen() noexcept {
    // Statements are finalized before the close. sqlite3_close_v2 keeps the connection alive until
    // statements still held by Abfrage objects are finalized too.
    vorbereiteteVerwerfen();
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

namespace {

// Enough for the statements of the busiest operations; a query built from changing text does
// not grow the store beyond it.
constexpr size_t HoechstensVorbereitet = 200;

} // namespace

// Takes the most recently stored statement for exactly these bytes and removes it from the store,
// so two live queries of the same text each own a statement. Returns nullptr when preparing fails;
// the caller then reports sqlite3_errmsg through fehler. Only the first statement of sql is
// prepared.
sqlite3_stmt* Datenbank::vorbereiten(const QByteArray& sql) {
    if (const auto it = vorbereitet.find(sql); it != vorbereitet.end() && !it->second.empty()) {
        sqlite3_stmt* stmt = it->second.back();
        it->second.pop_back();
        --vorbereitetAnzahl;
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    return stmt;
}

void Datenbank::zuruecklegen(const QByteArray& sql, sqlite3_stmt* stmt) {
    // Reset and cleared so the next user starts at the first row with every parameter Null. Once
    // 200 statements are stored across all texts, further ones are finalized instead of kept.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (vorbereitetAnzahl >= HoechstensVorbereitet) {
        sqlite3_finalize(stmt);
        return;
    }
    vorbereitet[sql].push_back(stmt);
    ++vorbereitetAnzahl;
}

void Datenbank::vorbereiteteVerwerfen() noexcept {
    for (auto& [sql, liste] : vorbereitet)
        for (sqlite3_stmt* stmt : liste)
            sqlite3_finalize(stmt);
    vorbereitet.clear();
    vorbereitetAnzahl = 0;
}

// The user text comes from the result code, or from SQLITE_MISUSE without a connection, which
// gives the general message. The details are the engine's message and the statement, with
// whitespace collapsed and cut to 200 characters.
void Datenbank::fehler(const QString& wobei) const {
    const QString grund =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("nicht geöffnet");
    throw DatenbankFehler(Fehlermeldung(dateiname, db ? sqlite3_errcode(db) : SQLITE_MISUSE),
                          grund + u'\n' + wobei.simplified().left(200));
}

void Datenbank::skript(const QString& sql) {
    if (!db)
        fehler(sql);
    char* fehlertext = nullptr;
    // sqlite3_exec runs every statement separated by semicolons. Its own error text is freed and
    // fehler reads the connection's message instead.
    if (sqlite3_exec(db, utf8(sql.toUtf8()), nullptr, nullptr, &fehlertext) != SQLITE_OK) {
        sqlite3_free(fehlertext);
        fehler(sql);
    }
}

int Datenbank::ausfuehren(const QString& sql, std::initializer_list<Wert> werte) {
    // The Abfrage hands its statement back to the store when it goes out of scope.
    Abfrage a(*this, sql, werte);
    return a.ausfuehren();
}

qint64 Datenbank::letzteId() const {
    // The rowid of the latest insert on this connection, or 0 when closed.
    return db ? sqlite3_last_insert_rowid(db) : 0;
}

std::optional<qint64> Datenbank::ganzzahlWert(const QString& sql,
                                              std::initializer_list<Wert> werte) {
    Abfrage a(*this, sql, werte);
    // Only the first row is read. Null in its first column gives nullopt just like no row, and
    // text that is no number gives 0.
    if (!a.naechste() || a.istNull(0))
        return std::nullopt;
    return a.ganzzahl(0);
}

void Datenbank::anhaengen(const QString& datei, const QString& alias) {
    // The file name is bound as a parameter; the alias goes into the SQL text because identifiers
    // cannot be bound.
    ausfuehren(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(alias), {datei});
}

void Datenbank::abhaengen(const QString& alias) {
    ausfuehren(QStringLiteral("DETACH DATABASE \"%1\"").arg(alias));
}

void Datenbank::wartezeitSetzen(int millisekunden) {
    if (db)
        sqlite3_busy_timeout(db, millisekunden);
}

bool Datenbank::tabelleVorhanden(const QString& tabelle) {
    // Looks only in the main database's schema, ignoring the case of the name.
    return ganzzahlWert(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                       "name=? COLLATE NOCASE"),
                        {tabelle})
        .has_value();
}

Abfrage::Abfrage(Datenbank& datenbank, const QString& sql, std::initializer_list<Wert> werte)
    : db(datenbank) {
    if (!db.db)
        db.fehler(sql);
    // Kept as UTF-8 because these bytes are the key under which the statement goes back to the
    // store.
    this->sql = sql.toUtf8();
    stmt = db.vorbereiten(this->sql);
    if (!stmt)
        db.fehler(sql);
    // Values bind to parameters 1, 2, … in the order given.
    int i = 1;
    for (const auto& w : werte)
        binden(i++, w);
}

Abfrage::~Abfrage() {
    // A statement of a connection closed or reopened meanwhile is not the store's.
    if (stmt && db.db && sqlite3_db_handle(stmt) == db.db)
        db.zuruecklegen(sql, stmt);
    else
        sqlite3_finalize(stmt);
}

Abfrage& Abfrage::binden(int position, const Wert& wert) {
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Each alternative of the variant maps to one bind call. Text is copied with
            // SQLITE_TRANSIENT because b is local to this branch.
            if constexpr (std::is_same_v<T, std::monostate>)
                rc = sqlite3_bind_null(stmt, position);
            else if constexpr (std::is_same_v<T, qint64>)
                rc = sqlite3_bind_int64(stmt, position, v);
            else if constexpr (std::is_same_v<T, double>)
                rc = sqlite3_bind_double(stmt, position, v);
            else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray b = v.toUtf8();
                rc = sqlite3_bind_text(stmt, position, b.constData(), int(b.size()),
                                       SQLITE_TRANSIENT);
            } else
                rc = sqlite3_bind_blob(stmt, position, v.constData(), int(v.size()),
                                       SQLITE_TRANSIENT);
        },
        wert.wert());
    if (rc != SQLITE_OK)
        db.fehler(QString::fromUtf8(sqlite3_sql(stmt)));
    return *this;
}

Abfrage& Abfrage::binden(const QString& name, const Wert& wert) {
    // The name must include its prefix as written in the SQL, for example ":betrag". Without a
    // match, position 0 is returned and this throws without engine text.
    const int pos = sqlite3_bind_parameter_index(stmt, utf8(name.toUtf8()));
    if (pos == 0)
        throw DatenbankFehler(QStringLiteral("Unbekannter Parameter %1").arg(name));
    return binden(pos, wert);
}

bool Abfrage::naechste() {
    // Any result other than a row or the end throws. The statement is not reset here; handing it
    // back to the store resets it.
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db.fehler(QString::fromUtf8(sqlite3_sql(stmt)));
}

int Abfrage::ausfuehren() {
    while (naechste()) {
    }
    // sqlite3_changes counts the rows of the latest completed INSERT, UPDATE or DELETE on the
    // connection. For a SELECT it still returns the count of an earlier statement.
    return sqlite3_changes(db.db);
}

void Abfrage::zuruecksetzen() {
    // Unlike wiederholen, this also clears the bindings, so unbound parameters are Null on the
    // next run.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void Abfrage::wiederholen() {
    sqlite3_reset(stmt);
}

int Abfrage::spaltenAnzahl() const {
    return sqlite3_column_count(stmt);
}

QString Abfrage::spaltenName(int spalte) const {
    return QString::fromUtf8(sqlite3_column_name(stmt, spalte));
}

int Abfrage::spalte(const QString& name) const {
    // The cache is searched by the exact name asked for. The column lookup ignores case and stores
    // that exact name, so "ID" and "id" each get their own entry. With duplicate column names the
    // first one wins.
    for (const auto& [bekannt, i] : gefunden)
        if (bekannt == name)
            return i;
    for (int i = 0; i < spaltenAnzahl(); ++i) {
        if (spaltenName(i).compare(name, Qt::CaseInsensitive) == 0) {
            gefunden.emplace_back(name, i);
            return i;
        }
    }
    throw DatenbankFehler(QStringLiteral("Unbekannte Spalte %1").arg(name));
}

bool Abfrage::istNull(int spalte) const {
    return sqlite3_column_type(stmt, spalte) == SQLITE_NULL;
}

QString Abfrage::text(int spalte) const {
    // sqlite3_column_text is called before sqlite3_column_bytes so the length is that of the UTF-8
    // form. Null gives a null QString.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, spalte));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt, spalte)) : QString();
}

double Abfrage::zahl(int spalte) const {
    switch (sqlite3_column_type(stmt, spalte)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, spalte);
    case SQLITE_TEXT: {
        bool ok = false;
        const double d = text(spalte).toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

qint64 Abfrage::ganzzahl(int spalte, qint64 standard) const {
    switch (sqlite3_column_type(stmt, spalte)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, spalte);
    case SQLITE_FLOAT:
        // Truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(sqlite3_column_double(stmt, spalte));
    case SQLITE_TEXT: {
        bool ok = false;
        // Surrounding spaces are allowed (" 42 " gives 42), but "4.2" gives the caller's default.
        const qint64 v = text(spalte).trimmed().toLongLong(&ok);
        return ok ? v : standard;
    }
    default:
        return standard;
    }
}

bool Abfrage::wahr(int spalte, bool standard) const {
    // Null and text that is no integer both give the default; any other nonzero integer is true.
    if (istNull(spalte))
        return standard;
    return ganzzahl(spalte, standard ? 1 : 0) != 0;
}

Betrag Abfrage::betrag(int spalte) const {
    // The column holds integer cents; Null gives 0 cents.
    return Betrag::ausCent(ganzzahl(spalte, 0));
}

namespace {

// The digits t[von..bis) as a number; -1 if one is none.
int ziffern(const unsigned char* t, int von, int bis) {
    // A four-digit year fits easily in int; -1 marks a character that is no digit.
    int z = 0;
    for (int i = von; i < bis; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        z = z * 10 + (t[i] - '0');
    }
    return z;
}

// "yyyy-MM-dd" at the start of t, as the program writes it; otherwise an invalid date.
QDate isoDatum(const unsigned char* t, int laenge) {
    // The length is checked before t[4] and t[7] are read. Longer text such as "2024-03-17
    // 10:00:00" still yields its date.
    if (!t || laenge < 10 || t[4] != '-' || t[7] != '-')
        return {};
    const int jahr = ziffern(t, 0, 4);
    const int monat = ziffern(t, 5, 7);
    const int tag = ziffern(t, 8, 10);
    // Year 0 is refused here, and a month or day out of range makes the QDate constructor return
    // an invalid date.
    return jahr > 0 && monat >= 0 && tag >= 0 ? QDate(jahr, monat, tag) : QDate();
}

} // namespace

// The forms the program writes are read by hand: the format parser costs more than the rest of
// a row of a long list. Anything else goes to the parser.
QDate Abfrage::datum(int spalte) const {
    const auto* t = sqlite3_column_text(stmt, spalte);
    if (const QDate d = isoDatum(t, sqlite3_column_bytes(stmt, spalte)); d.isValid())
        return d;
    // Null and any other text end here; what the parser does not accept gives an invalid QDate.
    return QDate::fromString(text(spalte).left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime Abfrage::zeitpunkt(int spalte) const {
    const auto* t = sqlite3_column_text(stmt, spalte);
    // Only the exact 19-byte form takes the fast path. A -1 from ziffern makes the QTime invalid.
    if (sqlite3_column_bytes(stmt, spalte) == 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
        const QDate tag = isoDatum(t, 19);
        const QTime zeit(ziffern(t, 11, 13), ziffern(t, 14, 16), ziffern(t, 17, 19));
        // A time the clock skipped is left to the parser.
        if (tag.isValid() && zeit.isValid())
            if (const QDateTime z(tag, zeit); z.date() == tag && z.time() == zeit)
                return z;
    }
    const QString text = this->text(spalte);
    // Text of up to 10 characters is read as a date at midnight. Null gives empty text and thus an
    // invalid date and an invalid QDateTime.
    if (text.size() <= 10)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QByteArray Abfrage::blob(int spalte) const {
    const void* b = sqlite3_column_blob(stmt, spalte);
    // Null gives an empty QByteArray.
    return b ? QByteArray(static_cast<const char*>(b), sqlite3_column_bytes(stmt, spalte))
             : QByteArray();
}

Wert Abfrage::wert(int spalte) const {
    // Keeps the storage class, so binding the Wert elsewhere stores the same type. Dates come back
    // as their text.
    switch (sqlite3_column_type(stmt, spalte)) {
    case SQLITE_INTEGER:
        return Wert(qint64(sqlite3_column_int64(stmt, spalte)));
    case SQLITE_FLOAT:
        return Wert(sqlite3_column_double(stmt, spalte));
    case SQLITE_TEXT:
        return Wert(text(spalte));
    case SQLITE_BLOB:
        return Wert(blob(spalte));
    default:
        return Wert();
    }
}

Transaktion::Transaktion(Datenbank& datenbank) : db(datenbank) {
    // The connection is outside autocommit exactly when a transaction is open. Nested savepoints
    // share the name kivo; ROLLBACK TO and RELEASE act on the most recent one, so the innermost
    // ends first. BEGIN IMMEDIATE takes the write lock at once and waits up to the busy timeout.
    verschachtelt = db.handle() && sqlite3_get_autocommit(db.handle()) == 0;
    db.skript(verschachtelt ? QStringLiteral("SAVEPOINT kivo") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaktion::~Transaktion() {
    if (erledigt)
        return;
    try {
        // ROLLBACK TO leaves the savepoint open, so RELEASE follows; the outer transaction stays
        // intact.
        db.skript(verschachtelt ? QStringLiteral("ROLLBACK TO kivo; RELEASE kivo")
                                : QStringLiteral("ROLLBACK"));
    } catch (const DatenbankFehler&) {
        // Nothing more can be done here; SQLite rolls back an unfinished transaction itself.
    }
}

void Transaktion::bestaetigen() {
    // If COMMIT or RELEASE throws, erledigt stays false and the destructor rolls back.
    db.skript(verschachtelt ? QStringLiteral("RELEASE kivo") : QStringLiteral("COMMIT"));
    erledigt = true;
}

qint64 AnzahlDatensaetze(Datenbank& db, const QString& sql, std::initializer_list<Wert> werte) {
    Abfrage a(db, sql, werte);
    qint64 n = 0;
    // Steps through every row, so the whole result is read.
    while (a.naechste())
        ++n;
    return n;
}

QString SqlBezeichner(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString LikeLiteral(const QString& text) {
    QString t = text;
    // The backslash is doubled first so the escapes added for % and _ are not doubled again:
    // 50%_a\b becomes 50\%\_a\\b.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}
