/*
 * Reads, saves, deletes, marks and lists text keys in the archive database, together with their
 * split accounts; names are always matched through NameGleich, so "Miete" and "MIETE" are the same
 * key. Saving runs the name check and the write in one transaction. The check before restricting a
 * key to one business gathers the businesses that use it, from learning entries and by opening
 * every business's data file. The list builds one SQL statement by appending clauses, and each
 * clause pushes its values onto werte in text order, so the positional binding stays aligned.
 * Small lookups for account names, split clearing accounts, tax key entries and key classes
 * complete the file.
 */
#include "Textschluessel.h"

#include "AufteilungskontenListen.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Erfassungstabellen.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Names are compared as Jet compared them: without regard to case, umlauts included.
const QString NameGleich = QStringLiteral("TSName=? COLLATE DEUTSCH");

// Of several rows whose names compare equal, the lowest ID wins, the same row TextschluesselLesen
// reads.
std::optional<qint64> idZumNamen(Datenbank& archiv, const QString& name) {
    return archiv.ganzzahlWert(
        QStringLiteral("SELECT ID FROM Textschluessel WHERE %1 ORDER BY ID LIMIT 1")
            .arg(NameGleich),
        {name});
}

// Checks each work table of one data file and skips tables the file lacks; it returns at the first
// row using the name. Errors from opening or querying propagate to the caller.
bool dateiVerwendetTextschluessel(const QString& datei, const QString& name) {
    Datenbank db;
    db.oeffnen(datei, false);
    for (const Erfassungstabelle t : Arbeitstabellen) {
        const QString tabelle = Tabellenname(t);
        if (db.tabelleVorhanden(tabelle) &&
            db.ganzzahlWert(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(tabelle, NameGleich),
                {name}))
            return true;
    }
    return false;
}

struct tBereichsgrenze {
    qint64 von;
    qint64 bis;
};

// A range ID may have several ranges; all of them are returned, and the list is empty when there
// is none.
std::vector<tBereichsgrenze> grenzenDerId(const std::vector<tKontenbereich>& bereiche, int id) {
    std::vector<tBereichsgrenze> g;
    for (const tKontenbereich& b : bereiche)
        if (b.ID == id)
            g.push_back({b.KontoVon, b.KontoBis});
    return g;
}

} // namespace

// The query is scoped so it is closed before the split accounts are loaded from the same database.
// Returns nullopt when no name matches.
std::optional<tTextschluessel> TextschluesselLesen(Datenbank& archiv, const QString& name) {
    tTextschluessel ts;
    {
        Abfrage a(archiv,
                  QStringLiteral("SELECT * FROM Textschluessel WHERE %1 ORDER BY ID LIMIT 1")
                      .arg(NameGleich),
                  {name});
        if (!a.naechste())
            return std::nullopt;
        ts.ID = a.ganzzahl("ID");
        ts.TSName = a.text("TSName");
        ts.Buchungstext = a.text("Buchungstext");
        ts.Betrag = a.betrag("Betrag");
        ts.Buchungsseite = a.text("Buchungsseite");
        ts.Steuer = a.text("Steuer");
        ts.Konto = a.ganzzahl("Konto");
        ts.ArchivAufteilungsKontenAusblenden = a.wahr("ArchivAufteilungsKontenAusblenden", true);
        ts.ErstesAufteilungskontoHauptkonto = a.wahr("ErstesAufteilungskontoHauptkonto", true);
        ts.Oeffentlich = a.wahr("oeffentlich", true);
    }
    ts.Aufteilungskonten = AufteilungskontenTSLaden(archiv, ts.ID);
    return ts;
}

// Reduces Buchungsseite to its first character. An empty booking text takes the name of the key's
// person account as this business sees it, and stays empty when Konto is not such an account.
std::optional<tTextschluessel> TextschluesselHolen(Datenbank& archiv, const QString& mnr,
                                                   const QString& name) {
    std::optional<tTextschluessel> ts = TextschluesselLesen(archiv, name);
    if (!ts)
        return std::nullopt;
    ts->Buchungsseite = ts->Buchungsseite.left(1);
    if (ts->Buchungstext.isEmpty())
        if (const auto p = PersonenkontoLaden(archiv, mnr, ts->Konto))
            ts->Buchungstext = p->Bezeichnung;
    return ts;
}

// Pass id -1 for a key not yet saved, so every row counts.
bool TextschluesselNameVergeben(Datenbank& archiv, const QString& name, qint64 id) {
    return archiv
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM Textschluessel WHERE %1 AND ID<>? LIMIT 1")
                          .arg(NameGleich),
                      {name, id})
        .has_value();
}

// Returns false at the first forbidden character found in the name.
bool TSNameZeichenErlaubt(const QString& name) {
    for (const QChar c : TSNameVerboteneZeichen)
        if (name.contains(c))
            return false;
    return true;
}

// A new key (ID < 0) is looked up by name and an existing one by ID. Suppose a new "Miete" is
// saved while "MIETE" exists. Without ueberschreiben the call returns false; with it, that row is
// updated and keeps its ID. The name check that follows then rejects a name held by any other row,
// for example renaming a key to the name of another.
bool TextschluesselSpeichern(Datenbank& archiv, const QString& mnr, tTextschluessel& ts,
                             bool ueberschreiben, bool mitAufteilungskonten) {
    // The name check and the write share one write transaction, so two workstations cannot
    // both take a free name.
    Transaktion t(archiv);
    std::optional<qint64> id;
    QString besitzer;
    {
        Abfrage a = ts.ID < 0
                        ? Abfrage(archiv,
                                  QStringLiteral("SELECT ID, AngelegtVonMNr FROM "
                                                 "Textschluessel WHERE %1 ORDER BY ID LIMIT 1")
                                      .arg(NameGleich),
                                  {ts.TSName})
                        : Abfrage(archiv,
                                  QStringLiteral("SELECT ID, AngelegtVonMNr FROM "
                                                 "Textschluessel WHERE ID=?"),
                                  {ts.ID});
        if (a.naechste()) {
            id = a.ganzzahl(0);
            besitzer = a.text(1);
        }
    }
    if (id && !ueberschreiben)
        return false;
    if (TextschluesselNameVergeben(archiv, ts.TSName, id.value_or(-1)))
        return false;
    // Editing never moves a key to the editing business: it would vanish from its owner.
    if (besitzer.isEmpty())
        besitzer = mnr;
    // The order matches both the SET list of the UPDATE and the column list of the INSERT; the
    // UPDATE binds the ID as the eleventh value.
    const std::initializer_list<Wert> werte = {ts.TSName,
                                               ts.Buchungstext,
                                               ts.Betrag,
                                               ts.Buchungsseite,
                                               ts.Steuer,
                                               ts.Konto,
                                               ts.Oeffentlich,
                                               ts.ArchivAufteilungsKontenAusblenden,
                                               ts.ErstesAufteilungskontoHauptkonto,
                                               besitzer};
    // The update resets geaendert and leaves Verwendet as it was; the insert starts both at 0.
    if (id) {
        Abfrage a(archiv,
                  QStringLiteral("UPDATE Textschluessel SET TSName=?, Buchungstext=?, "
                                 "Betrag=?, Buchungsseite=?, Steuer=?, Konto=?, "
                                 "oeffentlich=?, ArchivAufteilungsKontenAusblenden=?, "
                                 "ErstesAufteilungskontoHauptkonto=?, AngelegtVonMNr=?, "
                                 "geaendert=0 WHERE ID=?"),
                  werte);
        a.binden(11, *id);
        a.ausfuehren();
    } else {
        archiv.ausfuehren(
            QStringLiteral("INSERT INTO Textschluessel (TSName, Buchungstext, Betrag, "
                           "Buchungsseite, Steuer, Konto, oeffentlich, "
                           "ArchivAufteilungsKontenAusblenden, ErstesAufteilungskontoHauptkonto, "
                           "AngelegtVonMNr, geaendert, Verwendet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, 0, 0)"),
            werte);
        id = archiv.letzteId();
    }
    // When false, the stored split accounts stay untouched.
    if (mitAufteilungskonten)
        AufteilungskontenTSSpeichern(archiv, *id, ts.Aufteilungskonten);
    t.bestaetigen();
    // The ID is written back only after the commit, so a new key receives its ID only on success.
    ts.ID = *id;
    return true;
}

// Businesses with learning entries for the key come first, without duplicates because of DISTINCT.
// Then every subdirectory of the area is checked. Hidden directories, ones already listed and ones
// without a data file are skipped, so no business appears twice.
QStringList TextschluesselVerwendetInBetrieben(TDataModule1& dm, const QString& name) {
    const tSitzung& s = Sitzung();
    QStringList betriebe;
    if (const auto id = idZumNamen(dm.ADOConnection_Archiv, name)) {
        Abfrage a(dm.ADOConnection_Archiv,
                  QStringLiteral("SELECT DISTINCT AngelegtVonMNr FROM LernEintraege WHERE TSID=?"),
                  {*id});
        while (a.naechste())
            betriebe << a.text(0);
    }
    const QDir bereich(BereichsVerzeichnis(s.Datenverzeichnis, s.Bereich));
    for (const QString& o : bereich.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString datei = DatenDateiname(s.Datenverzeichnis, s.Bereich, o);
        if (o.startsWith(QLatin1Char('.')) || betriebe.contains(o) || !QFileInfo::exists(datei))
            continue;
        try {
            if (dateiVerwendetTextschluessel(datei, name))
                betriebe << o;
        } catch (const DatenbankFehler&) {
            // A file that cannot be read may use the key: never count it as unused.
            betriebe << o;
        }
    }
    return betriebe;
}

// Only turning a public, saved key private is checked; other cases, a missing row or a key already
// private give an empty string. An empty owner counts as the current business. The message is
// returned as soon as any other business uses the key.
QString TextschluesselBeschraenkenPruefen(TDataModule1& dm, qint64 id, bool oeffentlich) {
    if (oeffentlich || id < 0)
        return {};
    Abfrage a(dm.ADOConnection_Archiv,
              QStringLiteral("SELECT oeffentlich, AngelegtVonMNr, TSName FROM Textschluessel "
                             "WHERE ID=?"),
              {id});
    if (!a.naechste() || !a.wahr(0, true))
        return {};
    const QString besitzer = a.text(1).isEmpty() ? Sitzung().MNr : a.text(1);
    for (const QString& betrieb : TextschluesselVerwendetInBetrieben(dm, a.text(2)))
        if (betrieb != besitzer)
            return QStringLiteral("Dieser Textschlüssel kann nicht auf einen Betrieb beschränkt "
                                  "werden, da er in anderen Betrieben verwendet wird!");
    return {};
}

// An unknown name gives id -1, so the count and the deletes find nothing. The learning entries are
// counted first so the question can warn that they will be deleted too. The key, its learning
// entries and its split accounts are deleted in one transaction, and only after the user answers
// yes.
bool TextschluesselLoeschen(Datenbank& archiv, const QString& name) {
    const qint64 id = idZumNamen(archiv, name).value_or(-1);
    const qint64 lerneintraege =
        AnzahlDatensaetze(archiv, QStringLiteral("SELECT 1 FROM LernEintraege WHERE TSID=?"), {id});
    QString frage =
        QStringLiteral("Sind Sie sicher, dass Sie den Textschlüssel \"%1\" löschen möchten?")
            .arg(name);
    if (lerneintraege > 0)
        frage += QStringLiteral("\r\r(Achtung: Es wurden Lerneinträge gefunden, die auf\rden "
                                "Textschlüssel \"%1\" verweisen. Diese werden auch gelöscht!)")
                     .arg(name);
    if (Benutzer().frage(Meldungsart::Warnung, frage, Knoepfe::JaNein) != Antwort::Ja)
        return false;
    Transaktion t(archiv);
    archiv.ausfuehren(QStringLiteral("DELETE FROM Textschluessel WHERE ID=?"), {id});
    archiv.ausfuehren(QStringLiteral("DELETE FROM LernEintraege WHERE TSID=?"), {id});
    archiv.ausfuehren(QStringLiteral("DELETE FROM AufteilungskontenTextschluessel WHERE TSID=?"),
                      {id});
    t.bestaetigen();
    return true;
}

// Marks every row whose name compares equal.
void TextschluesselVerwendet(Datenbank& archiv, const QString& name) {
    archiv.ausfuehren(
        QStringLiteral("UPDATE Textschluessel SET Verwendet=1 WHERE %1").arg(NameGleich), {name});
}

// A ledger account wins over a person account with the same number; empty when neither exists.
QString KontoBezeichnung(Datenbank& archiv, const QString& mnr, qint64 konto) {
    if (const auto s = SachkontoLaden(archiv, QString::number(konto)))
        return s->Bezeichnung;
    if (const auto p = PersonenkontoLaden(archiv, mnr, konto))
        return p->Bezeichnung;
    return {};
}

// 0 when the chart and kind have no row.
qint64 AufteilungsVerrechnungskonto(Datenbank& stamm, int kontenplan, int bereichsart) {
    return stamm
        .ganzzahlWert(QStringLiteral("SELECT Aufteilungskonto FROM AufteilungsVerrechnungskonten "
                                     "WHERE Kontenplan=? AND Bereichsart=?"),
                      {kontenplan, bereichsart})
        .value_or(0);
}

// "0" is always the first entry. It is followed by the keys valid on the given day, each as "<key>
// <name>". They are ordered numerically first, so "2" comes before "10".
QStringList SteuerschluesselEintraege(Datenbank& stamm, int kontenplan, const QDate& stichtag) {
    QStringList eintraege{QStringLiteral("0")};
    Abfrage a(stamm,
              QStringLiteral("SELECT Steuer, Bezeichnung FROM Steuerschluessel WHERE Kontenplan=? "
                             "AND GueltigVon<=? AND GueltigBis>=? ORDER BY CAST(Steuer AS "
                             "INTEGER), Steuer"),
              {kontenplan, stichtag, stichtag});
    while (a.naechste())
        eintraege << a.text(0).trimmed() + QLatin1Char(' ') + a.text(1);
    return eintraege;
}

// An active split always gives the ledger class, whatever the kind.
int TSKlasseFuerBereichsart(int bereichsart, bool aufteilungAktiv) {
    if (aufteilungAktiv)
        return TSKlasse::Sachkonten;
    switch (bereichsart) {
    case Bereichsart::Wareneingang:
        return TSKlasse::Lieferanten;
    case Bereichsart::Rechnungsausgang:
        return TSKlasse::Kunden;
    case Bereichsart::Kosten:
        return TSKlasse::LieferantenKosten;
    default:
        return TSKlasse::Alle;
    }
}

// The placeholders are bound by position in the order the clauses are appended. The four mnr
// values belong to the two name subqueries, then come the search values and the visibility mnr,
// followed by the range exclusions, the list filter, the class and the account. The outer SELECT
// lets the WHERE use the computed names. Listenfilter and Klasse both add ranges, joined with AND,
// so ranges that do not overlap give an empty list.
std::vector<tTextschluesselZeile> TextschluesselListe(Datenbank& archiv, const QString& mnr,
                                                      const std::vector<tKontenbereich>& bereiche,
                                                      const tTextschluesselFilter& filter) {
    // Only the row of a person account the business sees gives a key its name, its own row
    // first, so a key is listed once and never shows another business's private name.
    const QString personenName = QStringLiteral(
        "(SELECT P.Bezeichnung FROM %1 P WHERE P.Konto=T.Konto AND (P.Oeffentlich=1 OR "
        "P.AngelegtVonMNr=?) ORDER BY (P.AngelegtVonMNr=?) DESC, P.ID LIMIT 1)");
    QString sql =
        QStringLiteral("SELECT * FROM (SELECT GROSS(substr(T.TSName, 1, 1)) AS TSNameGruppe, "
                       "T.TSName, T.oeffentlich, T.Buchungstext AS TSBuchungstext, "
                       "T.AngelegtVonMNr, %1 AS LieferantenBezeichnung, %2 AS KundenBezeichnung, "
                       "T.Betrag, T.Buchungsseite, T.Steuer, T.Konto, T.Konto2, T.Verwendet "
                       "FROM Textschluessel T) WHERE ")
            .arg(personenName.arg(QStringLiteral("Lieferanten")),
                 personenName.arg(QStringLiteral("Kunden")));
    std::vector<Wert> werte = {mnr, mnr, mnr, mnr};

    // Suchmodus 1 matches at the start (instr=1); any other value matches anywhere. The search
    // text and the fields are both upper-cased with GROSS, and the account is cast to text, so
    // "44" finds account 4400.
    if (!filter.Suchtext.isEmpty()) {
        // instr instead of LIKE: "%" and "_" in the search text stay ordinary characters.
        const QString bedingung = filter.Suchmodus == 1 ? QStringLiteral("instr(%1, GROSS(?))=1")
                                                        : QStringLiteral("instr(%1, GROSS(?))>0");
        QStringList teile;
        for (const char* feld : {"GROSS(TSBuchungstext)", "GROSS(TSName)", "CAST(Konto AS TEXT)",
                                 "GROSS(LieferantenBezeichnung)", "GROSS(KundenBezeichnung)"}) {
            teile << bedingung.arg(QString::fromLatin1(feld));
            werte.emplace_back(filter.Suchtext);
        }
        sql += QStringLiteral("(") + teile.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ");
    }
    if (filter.NurVerwendete)
        sql += QStringLiteral("Verwendet=1 AND ");
    sql += QStringLiteral("(oeffentlich=1 OR AngelegtVonMNr=? OR AngelegtVonMNr IS NULL)");
    werte.emplace_back(mnr);

    // A key without account belongs to no range, so the rights never hide it.
    const auto bereichAusschliessen = [&](int id) {
        for (const tBereichsgrenze& g : grenzenDerId(bereiche, id)) {
            sql += QStringLiteral(" AND (Konto IS NULL OR Konto NOT BETWEEN ? AND ?)");
            werte.emplace_back(g.von);
            werte.emplace_back(g.bis);
        }
    };
    // Each excluded range adds its own clause and two values, once for each range of that ID.
    if (!filter.Privatkonten)
        bereichAusschliessen(Kontenbereich::Privat);
    if (!filter.Personalkonten)
        bereichAusschliessen(Kontenbereich::Personal);

    const auto zwischen = [&](const tKontenGrenzen& g) {
        sql += QStringLiteral(" AND (Konto BETWEEN ? AND ?)");
        werte.emplace_back(g.KontoVon);
        werte.emplace_back(g.KontoBis);
    };
    switch (filter.Listenfilter) {
    case 1:
        zwischen(KontoArtGrenzen(KontoArt::Lieferant));
        break;
    case 2:
        zwischen(KontoArtGrenzen(KontoArt::LieferantKosten));
        break;
    case 3:
        zwischen(KontoArtGrenzen(KontoArt::Kunde));
        break;
    case 4:
        // Listenfilter 4 keeps keys whose account is below 10000 or that have no account, and 5
        // keeps those with account 0 or none.
        sql += QStringLiteral(" AND (Konto<10000 OR Konto IS NULL)");
        break;
    case 5:
        sql += QStringLiteral(" AND (Konto=0 OR Konto IS NULL)");
        break;
    default:
        break;
    }
    switch (filter.Klasse) {
    case TSKlasse::Lieferanten:
        zwischen(KontoArtGrenzen(KontoArt::Lieferant));
        break;
    case TSKlasse::Kunden:
        zwischen(KontoArtGrenzen(KontoArt::Kunde));
        break;
    case TSKlasse::LieferantenKosten:
        zwischen(KontoArtGrenzen(KontoArt::LieferantKosten));
        break;
    case TSKlasse::Sachkonten:
        zwischen(KontenbereichGrenzen(bereiche, Kontenbereich::Sachkonten));
        break;
    default:
        break;
    }
    // 0 means no account filter.
    if (filter.Konto != 0) {
        sql += QStringLiteral(" AND Konto=?");
        werte.emplace_back(filter.Konto);
    }
    sql += QStringLiteral(" ORDER BY TSName COLLATE DEUTSCH");

    Abfrage a(archiv, sql);
    for (size_t i = 0; i < werte.size(); ++i)
        a.binden(int(i) + 1, werte[i]);
    std::vector<tTextschluesselZeile> zeilen;
    while (a.naechste()) {
        tTextschluesselZeile z;
        z.Gruppe = a.text("TSNameGruppe");
        z.TSName = a.text("TSName");
        z.Oeffentlich = a.wahr("oeffentlich");
        z.TSBuchungstext = a.text("TSBuchungstext");
        z.AngelegtVonMNr = a.text("AngelegtVonMNr");
        z.LieferantenBezeichnung = a.text("LieferantenBezeichnung");
        z.KundenBezeichnung = a.text("KundenBezeichnung");
        z.Betrag = a.betrag("Betrag");
        z.Buchungsseite = a.text("Buchungsseite");
        z.Steuer = a.text("Steuer");
        z.Konto = a.ganzzahl("Konto");
        z.Konto2 = a.ganzzahl("Konto2");
        z.Verwendet = a.wahr("Verwendet");
        // The displayed text is the key's own booking text; when that is empty, it is the supplier
        // name followed by the customer name, either of which may be empty.
        z.Buchungstext2 = z.TSBuchungstext.isEmpty()
                              ? z.LieferantenBezeichnung + z.KundenBezeichnung
                              : z.TSBuchungstext;
        zeilen.push_back(z);
    }
    return zeilen;
}
