#include "Suchindex.h"

#include "Datenbank.h"
#include "Rueckfragen.h"
#include "Text.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

// "GROSS(p.a), GROSS(p.b)" for the columns, read from the row p ("new", "old") or, without p,
// from the table.
QString gefaltet(const QStringList& spalten, const QString& zeile = {}) {
    QStringList t;
    for (const QString& s : spalten)
        t << QStringLiteral("GROSS(%1%2)")
                 .arg(zeile.isEmpty() ? QString() : zeile + u'.', SqlBezeichner(s));
    return t.join(QStringLiteral(", "));
}

QString liste(const QStringList& spalten) {
    QStringList t;
    for (const QString& s : spalten)
        t << SqlBezeichner(s);
    return t.join(QStringLiteral(", "));
}

QString einfuegeTrigger(const QString& tabelle) {
    return SqlBezeichner(SuchindexName(tabelle) + QStringLiteral("_einfuegen"));
}

// REPLACE, since a row may come back under its rowid (a change of it passes both triggers).
QString einfuegeTriggerAnlegen(const QString& tabelle, const QStringList& spalten) {
    const QString index = SqlBezeichner(SuchindexName(tabelle));
    return QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN INSERT OR REPLACE INTO %3 "
                          "(rowid, %4) VALUES (new.rowid, %5); END")
        .arg(einfuegeTrigger(tabelle), SqlBezeichner(tabelle), index, liste(spalten),
             gefaltet(spalten, QStringLiteral("new")));
}

} // namespace

QString SuchindexName(const QString& tabelle) {
    return tabelle + QStringLiteral("_Suche");
}

bool SuchindexVorhanden(Datenbank& db, const QString& tabelle) {
    return db.tabelleVorhanden(SuchindexName(tabelle));
}

void SuchindexEinrichten(Datenbank& db, const QString& tabelle, const QStringList& spalten) {
    if (SuchindexVorhanden(db, tabelle))
        return;
    Transaktion t(db);
    // Checked again under the write lock: another workstation may have built it meanwhile.
    if (SuchindexVorhanden(db, tabelle))
        return;
    const QString name = SuchindexName(tabelle);
    const QString index = SqlBezeichner(name);
    const QString quelle = SqlBezeichner(tabelle);
    const QString spaltenliste = liste(spalten);
    const QString einfuegen = einfuegeTrigger(tabelle);
    const QString loeschen = SqlBezeichner(name + QStringLiteral("_loeschen"));
    const QString aendern = SqlBezeichner(name + QStringLiteral("_aendern"));
    // Triggers left from an index that is gone would fail every write: they are made anew.
    for (const QString& trigger : {einfuegen, loeschen, aendern})
        db.skript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
    // GROSS folds exactly as the searches compare, so the tokenizer needs no folding of its own;
    // the stored copy lets a deletion find its trigrams whatever GROSS does later.
    db.skript(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize='trigram "
                             "case_sensitive 1', columnsize=0)")
                  .arg(index, spaltenliste));
    const QString neu = QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) VALUES (new.rowid, "
                                       "%3);")
                            .arg(index, spaltenliste, gefaltet(spalten, QStringLiteral("new")));
    const QString alt = QStringLiteral("DELETE FROM %1 WHERE rowid = old.rowid;").arg(index);
    QStringList geaendert{QStringLiteral("old.rowid IS NOT new.rowid")};
    for (const QString& s : spalten)
        geaendert << QStringLiteral("old.%1 IS NOT new.%1").arg(SqlBezeichner(s));
    db.skript(einfuegeTriggerAnlegen(tabelle, spalten));
    db.skript(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
                  .arg(loeschen, quelle, alt));
    db.skript(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 WHEN %3 BEGIN %4 %5 END")
                  .arg(aendern, quelle, geaendert.join(QStringLiteral(" OR ")), alt, neu));
    // The rows already there, in steps that the progress display can follow.
    Abfrage grenzen(db, QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(quelle));
    grenzen.naechste();
    const qint64 anfang = grenzen.ganzzahl(0) - 1;
    constexpr qint64 Schritt = 100000;
    const int schritte =
        grenzen.istNull(1) ? 0 : int((grenzen.ganzzahl(1) - anfang - 1) / Schritt + 1);
    Abfrage fuellen(db, QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4 "
                                       "WHERE rowid > ? AND rowid <= ?")
                            .arg(index, spaltenliste, gefaltet(spalten), quelle));
    const QString text =
        QStringLiteral("Der Suchindex für \"%1\" wird einmalig aufgebaut.").arg(tabelle);
    struct Anzeige {
        ~Anzeige() { Benutzer().fortschritt(0, 0, {}); }
    } anzeige;
    for (int i = 0; i < schritte; ++i) {
        Benutzer().fortschritt(i, schritte, text);
        fuellen.binden(1, anfang + i * Schritt).binden(2, anfang + (i + 1) * Schritt).ausfuehren();
        fuellen.zuruecksetzen();
    }
    t.bestaetigen();
}

bool SuchindexTauglich(const QString& text) {
    return GrossSchreiben(text).toUcs4().size() >= 3;
}

QString SuchindexAusdruck(const QString& spalte, const QString& text) {
    return QStringLiteral("%1 : \"%2\"")
        .arg(SqlBezeichner(spalte), GrossSchreiben(text).replace(u'"', QStringLiteral("\"\"")));
}

QString SuchindexTreffer(const QString& tabelle, const QString& parameter) {
    return QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH %2")
        .arg(SqlBezeichner(SuchindexName(tabelle)), parameter);
}

SuchindexSammlung::SuchindexSammlung(Datenbank& db, const QString& tabelle,
                                     const QStringList& spalten)
    : db(db), tabelle(tabelle), spalten(spalten) {
    // A savepoint of its own would keep every page the run touches in its journal.
    if (!db.handle() || sqlite3_get_autocommit(db.handle()) != 0)
        throw std::logic_error("Eine Suchindex-Sammlung braucht eine offene Transaktion");
    if (!SuchindexVorhanden(db, tabelle))
        return;
    letzteVorher =
        db.ganzzahlWert(
              QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(SqlBezeichner(tabelle)))
            .value_or(0);
    db.skript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(einfuegeTrigger(tabelle)));
    aktiv = true;
}

SuchindexSammlung::~SuchindexSammlung() {
    try {
        uebernehmen();
    } catch (const DatenbankFehler&) {
        // Only on the way out of a failed run, whose transaction is rolled back with the trigger.
    }
}

void SuchindexSammlung::uebernehmen() {
    if (!aktiv)
        return;
    aktiv = false;
    db.ausfuehren(QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4 "
                                 "WHERE rowid > ?")
                      .arg(SqlBezeichner(SuchindexName(tabelle)), liste(spalten), gefaltet(spalten),
                           SqlBezeichner(tabelle)),
                  {letzteVorher});
    db.skript(einfuegeTriggerAnlegen(tabelle, spalten));
}
