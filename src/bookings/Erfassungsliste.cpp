#include "Erfassungsliste.h"

#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "Erfassungstabellen.h"
#include "Sitzung.h"
#include "Suchindex.h"
#include "Text.h"

#include <QStringList>
#include <algorithm>

std::optional<Betrag> tErfassungsZeile::Einnahme() const {
    if (Buchungsseite == u"E")
        return Betrag;
    return std::nullopt;
}

std::optional<Betrag> tErfassungsZeile::Ausgabe() const {
    if (Buchungsseite == u"A")
        return Betrag;
    return std::nullopt;
}

Betrag tErfassungsZeile::Rechnung() const {
    const QString negativ = Bereichsart == 4 ? QStringLiteral("A") : QStringLiteral("E");
    return Buchungsseite == negativ ? -Betrag : Betrag;
}

QString ErfassungsSpalten(const QString& t, bool mitBereichsart, bool mitLoeschdatum) {
    QString spalten = ErfassungsSpaltenliste(t + u'.') + QStringLiteral(", ");
    spalten += mitBereichsart ? QStringLiteral("b.Bereichsart") : QStringLiteral("NULL");
    if (mitLoeschdatum)
        spalten += QStringLiteral(", %1.Loeschdatum").arg(t);
    return spalten;
}

tErfassungsZeile ErfassungsZeileLesen(const Abfrage& q, bool mitLoeschdatum) {
    using S = Erfassungsspalte;
    // ErfassungsSpalten puts column s at position int(s), the area's kind and the deletion time
    // after them.
    const auto i = [](S s) {
        return int(s);
    };
    tErfassungsZeile z;
    z.ID = q.ganzzahl(i(S::ID));
    z.BuchungsID = q.ganzzahl(i(S::BuchungsID));
    z.BuchungsBereich = int(q.ganzzahl(i(S::BuchungsBereich)));
    z.Hauptbuchung = q.wahr(i(S::Hauptbuchung));
    z.Belegdatum = q.datum(i(S::Belegdatum));
    z.TSName = q.text(i(S::TSName));
    z.Konto = q.ganzzahl(i(S::Konto));
    z.GKonto = q.ganzzahl(i(S::GKonto));
    z.Betrag = q.betrag(i(S::Betrag));
    z.Buchungsseite = q.text(i(S::Buchungsseite));
    z.Buchungstext = q.text(i(S::Buchungstext));
    z.Steuer = q.text(i(S::Steuer));
    z.Belegnummer = q.text(i(S::Belegnummer));
    z.Rechnungsnummer = q.text(i(S::Rechnungsnummer));
    z.Bemerkung = q.text(i(S::Bemerkung));
    z.BuchungKlaeren = q.wahr(i(S::BuchungKlaeren));
    z.ErstelltAm = q.zeitpunkt(i(S::ErstelltAm));
    z.ErstelltVon = q.text(i(S::ErstelltVon));
    z.LetzteAenderung = q.zeitpunkt(i(S::LetzteAenderung));
    z.AenderungVon = q.text(i(S::AenderungVon));
    z.Erfassungskennzeichen = int(q.ganzzahl(i(S::Erfassungskennzeichen)));
    z.AnzahlAenderungen = int(q.ganzzahl(i(S::AnzahlAenderungen)));
    z.AenderungSteuerRelevant = q.wahr(i(S::AenderungSteuerRelevant));
    z.Bereichsart = int(q.ganzzahl(ErfassungsspaltenAnzahl));
    if (mitLoeschdatum)
        z.Loeschdatum = q.zeitpunkt(ErfassungsspaltenAnzahl + 1);
    return z;
}

namespace {

using tWerte = std::vector<std::pair<QString, Wert>>;

// Only the archive of deleted bookings has a deletion time.
bool istArchiv(Erfassungstabelle tabelle) {
    return tabelle == Erfassungstabelle::Geloescht;
}

// Rows an index may deliver before reading the table in date order is the better way.
constexpr int EingrenzungGrenze = 10000;
// Rows of the date order looked at to see whether a page lies among the first of them.
constexpr int Stichprobe = 10000;

QString bereichsliste(const std::vector<int>& bereiche, tWerte& werte) {
    QStringList namen;
    for (int id : bereiche) {
        const QString name = QStringLiteral(":bereich%1").arg(namen.size());
        namen << name;
        werte.emplace_back(name, id);
    }
    return namen.join(QStringLiteral(", "));
}

// Only areas the user holds the right for. "+" keeps the area index out of the search's
// plan: it would sort the whole table.
QString bereichsrecht(const std::vector<int>& sichtbareBereiche, tWerte& werte) {
    if (sichtbareBereiche.empty())
        return QStringLiteral("0");
    return QStringLiteral("+e.BuchungsBereich IN (%1)")
        .arg(bereichsliste(sichtbareBereiche, werte));
}

tBuchungsFilter filterAnhaengen(QString& bedingung, tWerte& werte,
                                const tSichtbarkeit& sichtbarkeit) {
    tBuchungsFilter filter = BuchungsFilter(sichtbarkeit, QStringLiteral("e"));
    bedingung += filter.sql;
    for (const auto& w : filter.werte)
        werte.push_back(w);
    return filter;
}

tEingrenzung indexbedingung(const QString& bedingung, tWerte werte = {}) {
    return {bedingung, std::move(werte), {}, {}};
}

// The rows of areas outside the list (and of area 99), by the area index: the gaps between the
// listed areas, the ends and Null.
std::vector<tEingrenzung> andereBereiche(std::vector<int> bereiche) {
    std::erase(bereiche, 99);
    std::ranges::sort(bereiche);
    std::vector<tEingrenzung> zeilen{indexbedingung(QStringLiteral("e.BuchungsBereich IS NULL"))};
    for (size_t i = 0; i <= bereiche.size(); ++i) {
        const QString unter = QStringLiteral(":gxunter%1").arg(i);
        const QString ueber = QStringLiteral(":gxueber%1").arg(i);
        QStringList grenzen;
        tWerte werte;
        if (i > 0) {
            grenzen << QStringLiteral("e.BuchungsBereich > ") + ueber;
            werte.emplace_back(ueber, bereiche[i - 1]);
        }
        if (i < bereiche.size()) {
            grenzen << QStringLiteral("e.BuchungsBereich < ") + unter;
            werte.emplace_back(unter, bereiche[i]);
        }
        if (!grenzen.isEmpty())
            zeilen.push_back(indexbedingung(grenzen.join(QStringLiteral(" AND ")), werte));
    }
    return zeilen;
}

// The rows on the accounts of the ranges, by the account indexes.
std::vector<tEingrenzung> kontenInBereichen(const std::vector<tKontenbereich>& bereiche) {
    std::vector<tEingrenzung> zeilen;
    for (size_t i = 0; i < bereiche.size(); ++i) {
        const tWerte werte{{QStringLiteral(":gxkontovon%1").arg(i), bereiche[i].KontoVon},
                           {QStringLiteral(":gxkontobis%1").arg(i), bereiche[i].KontoBis}};
        for (const char* spalte : {"Konto", "GKonto"})
            zeilen.push_back(indexbedingung(QStringLiteral("e.%1 BETWEEN :gxkontovon%2 AND "
                                                           ":gxkontobis%2")
                                                .arg(QLatin1String(spalte))
                                                .arg(i),
                                            werte));
    }
    return zeilen;
}

// A LIKE pattern finding the text anywhere, with "%", "_" and the escape character literal.
// vorfilter: characters beyond ASCII become "_", so SQLite's own LIKE (which folds the case of
// ASCII letters only) can reject most rows before GROSS has to look at them.
QString suchmuster(const QString& text, bool vorfilter) {
    const QString literal = LikeLiteral(text);
    QString muster = QStringLiteral("%");
    for (const QChar c : literal) {
        if (!vorfilter || c.unicode() <= 0x7f)
            muster += c;
        else if (!c.isHighSurrogate())
            muster += u'_';
    }
    return muster + u'%';
}

void textBedingung(QStringList& teile, tWerte& werte, const QString& spalte, const QString& text,
                   const QString& name) {
    if (text.isEmpty())
        return;
    const QString gross = GrossSchreiben(text);
    werte.emplace_back(name + QStringLiteral("Vor"), suchmuster(gross, true));
    werte.emplace_back(name, suchmuster(gross, false));
    teile << QStringLiteral("(e.%1 LIKE %2Vor ESCAPE '\\' AND GROSS(e.%1) LIKE %2 ESCAPE '\\')")
                 .arg(spalte, name);
}

QString sortierFolge(Erfassungssortierung sortierung, const QString& q) {
    switch (sortierung) {
    case Erfassungssortierung::ErstelltAm:
        return QStringLiteral("%1.ErstelltAm").arg(q);
    case Erfassungssortierung::ErstelltAmAbsteigend:
        return QStringLiteral("%1.ErstelltAm DESC").arg(q);
    case Erfassungssortierung::Belegdatum:
        return QStringLiteral("%1.Belegdatum, %1.ErstelltAm").arg(q);
    case Erfassungssortierung::BelegdatumAbsteigend:
        return QStringLiteral("%1.Belegdatum DESC, %1.ErstelltAm").arg(q);
    }
    return QStringLiteral("%1.ErstelltAm").arg(q);
}

// The order of a list: a key of the main row, the booking as tie breaker and, when split rows
// are listed, each booking's main row first and then its split rows.
void reihenfolgeSetzen(tErfassungsAbfrage& a, const QString& schluessel, bool hauptzeile,
                       const QString& richtung) {
    a.Hauptzeile = a.Aufteilungszeilen && hauptzeile;
    if (a.Aufteilungszeilen)
        a.Reihenfolge = schluessel + QStringLiteral(", e.BuchungsID") + richtung +
                        QStringLiteral(", e.Hauptbuchung DESC, e.ID");
    else
        a.Reihenfolge = schluessel + QStringLiteral(", e.ID") + richtung;
}

// The listed table "e" with its area "b" and, when the order needs it, its main row "h".
// ohneIndex: "e" is read in one pass over the table.
QString quellen(const tErfassungsAbfrage& a, bool ohneIndex = false) {
    QString sql =
        QStringLiteral("%1 e%2 LEFT JOIN Buchungsbereiche b ON b.BereichID = "
                       "e.BuchungsBereich")
            .arg(Tabellenname(a.Tabelle), ohneIndex ? QStringLiteral(" NOT INDEXED") : QString());
    if (a.Hauptzeile)
        sql += QStringLiteral(" LEFT JOIN %1 h ON h.BuchungsID = e.BuchungsID AND "
                              "h.Hauptbuchung = 1")
                   .arg(Tabellenname(a.Tabelle));
    return sql;
}

QString listenSql(const tErfassungsAbfrage& a, const QString& bedingung) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(ErfassungsSpalten(QStringLiteral("e"), true, istArchiv(a.Tabelle)), quellen(a),
             bedingung);
}

void binden(Abfrage& q, const tWerte& werte) {
    for (const auto& [name, wert] : werte)
        q.binden(name, wert);
}

// The list's condition with the Eingrenzung e, if any. The text criteria are left to the text
// index when e reads it.
QString bedingungMit(const tErfassungsAbfrage& a, const tEingrenzung* e, tWerte& werte) {
    QStringList teile;
    werte.clear();
    const bool suchindex = e && !e->Suchindex.isEmpty();
    // The texts first: SQLite tests the terms in their order, and texts reject most rows.
    if (!a.Texte.Bedingung.isEmpty() && !suchindex) {
        teile << a.Texte.Bedingung;
        werte = a.Texte.Werte;
    }
    teile << a.Bedingung;
    werte.insert(werte.end(), a.Werte.begin(), a.Werte.end());
    if (e) {
        teile << (suchindex ? QStringLiteral("e.rowid IN (%1)").arg(e->Bedingung) : e->Bedingung);
        werte.insert(werte.end(), e->Werte.begin(), e->Werte.end());
    }
    return teile.join(QStringLiteral(" AND "));
}

bool nutzbar(Datenbank& daten, const tEingrenzung& e) {
    return e.Suchindex.isEmpty() || SuchindexVorhanden(daten, e.Suchindex);
}

// The Eingrenzung whose index finds the fewest rows, when it finds fewer than
// EingrenzungGrenze.
const tEingrenzung* engsteEingrenzung(Datenbank& daten, const tErfassungsAbfrage& a) {
    const tEingrenzung* beste = nullptr;
    qint64 wenigste = EingrenzungGrenze;
    for (const tEingrenzung& e : a.Eingrenzungen) {
        if (!nutzbar(daten, e))
            continue;
        // The text index hands out its rows one by one; as an IN list it would be read whole.
        const QString zeilen = e.Suchindex.isEmpty()
                                   ? QStringLiteral("SELECT 1 FROM %1 e WHERE %2")
                                         .arg(Tabellenname(a.Tabelle), e.Bedingung)
                                   : e.Bedingung;
        Abfrage probe(daten, QStringLiteral("SELECT count(*) FROM (%1 LIMIT :grenze)").arg(zeilen));
        binden(probe, e.Werte);
        probe.binden(QStringLiteral(":grenze"), EingrenzungGrenze);
        if (probe.naechste() && probe.ganzzahl(0) < wenigste) {
            wenigste = probe.ganzzahl(0);
            beste = &e;
        }
    }
    return beste;
}

// The text index's Eingrenzung when the file has the index. However many rows it finds, it
// reads no more than the whole table would.
const tEingrenzung* suchindexEingrenzung(Datenbank& daten, const tErfassungsAbfrage& a) {
    for (const tEingrenzung& e : a.Eingrenzungen)
        if (!e.Suchindex.isEmpty() && nutzbar(daten, e))
            return &e;
    return nullptr;
}

qint64 zahl(Datenbank& daten, const QString& sql, const tWerte& werte) {
    Abfrage q(daten, sql);
    binden(q, werte);
    return q.naechste() ? q.ganzzahl(0) : 0;
}

// The rows the Eingrenzung k finds, counted in its index; nullptr counts the whole table.
qint64 zeilenDerEingrenzung(Datenbank& daten, const tErfassungsAbfrage& a, const tEingrenzung* k) {
    if (!k)
        return zahl(daten, QStringLiteral("SELECT count(*) FROM %1").arg(Tabellenname(a.Tabelle)),
                    {});
    if (!k->Suchindex.isEmpty())
        return zahl(daten, QStringLiteral("SELECT count(*) FROM (%1)").arg(k->Bedingung), k->Werte);
    return zahl(daten,
                QStringLiteral("SELECT count(*) FROM %1 e WHERE %2")
                    .arg(Tabellenname(a.Tabelle), k->Bedingung),
                k->Werte);
}

// The statement that gives, by index, every row for which a term of the list other than the
// Eingrenzung k's (nullptr: any term) is not true: the Ausnahmen and the other Eingrenzungen'
// Gegenteil. Empty when such a term has no complement.
QString ausnahmezeilen(const tErfassungsAbfrage& a, const tEingrenzung* k, tWerte& werte) {
    std::vector<const tEingrenzung*> bedingungen;
    for (const tEingrenzung& x : a.Ausnahmen)
        bedingungen.push_back(&x);
    for (const tEingrenzung& andere : a.Eingrenzungen) {
        if (&andere == k)
            continue;
        if (andere.Gegenteil.empty())
            return {};
        for (const tEingrenzung& x : andere.Gegenteil)
            bedingungen.push_back(&x);
    }
    QStringList teile;
    for (const tEingrenzung* x : bedingungen) {
        teile << QStringLiteral("SELECT e.rowid FROM %1 e WHERE %2")
                     .arg(Tabellenname(a.Tabelle), x->Bedingung);
        werte.insert(werte.end(), x->Werte.begin(), x->Werte.end());
    }
    return teile.join(QStringLiteral(" UNION ALL "));
}

// Counts a list that holds most of the table without reading every row: the rows of the whole
// table or of an Eingrenzung, less those of them that fail another term, which lie among the
// few ausnahmezeilen. nullopt when these are not few or some term has no complement.
std::optional<qint64> zaehlenUeberGegenprobe(Datenbank& daten, const tErfassungsAbfrage& a) {
    if (!a.AusnahmenVollstaendig)
        return std::nullopt;
    // The whole table first: its count costs least.
    std::vector<const tEingrenzung*> grundlagen{nullptr};
    for (const tEingrenzung& e : a.Eingrenzungen)
        if (nutzbar(daten, e))
            grundlagen.push_back(&e);
    for (const tEingrenzung* k : grundlagen) {
        // The texts' complement is found only through the text index itself.
        const bool suchindex = k && !k->Suchindex.isEmpty();
        if (!suchindex && !a.Texte.Bedingung.isEmpty())
            continue;
        tWerte werte;
        const QString kandidaten = ausnahmezeilen(a, k, werte);
        tWerte probe = werte;
        probe.emplace_back(QStringLiteral(":grenze"), EingrenzungGrenze);
        if (kandidaten.isEmpty() ||
            zahl(daten, QStringLiteral("SELECT count(*) FROM (%1 LIMIT :grenze)").arg(kandidaten),
                 probe) >= EingrenzungGrenze)
            continue;
        QStringList verworfen{QStringLiteral("e.rowid IN (%1)").arg(kandidaten)};
        if (suchindex) {
            verworfen << a.Texte.Bedingung;
        } else if (k) {
            verworfen << k->Bedingung;
            werte.insert(werte.end(), k->Werte.begin(), k->Werte.end());
        }
        tWerte ganz;
        verworfen << QStringLiteral("(%1) IS NOT TRUE").arg(bedingungMit(a, nullptr, ganz));
        werte.insert(werte.end(), ganz.begin(), ganz.end());
        return zeilenDerEingrenzung(daten, a, k) -
               zahl(daten,
                    QStringLiteral("SELECT count(*) FROM %1 e WHERE %2")
                        .arg(Tabellenname(a.Tabelle), verworfen.join(QStringLiteral(" AND "))),
                    werte);
    }
    return std::nullopt;
}

// Whether reading in date order reaches the page's last row within the first rows of the
// table: then it stops early; otherwise it would read the whole table row by row through the
// date index.
bool seiteFruehInDatumsfolge(Datenbank& daten, const tErfassungsAbfrage& a,
                             const QString& bedingung, const tWerte& werte, qint64 bis) {
    if (!a.Reihenfolge.startsWith(QStringLiteral("e.Belegdatum")))
        return false;
    const bool absteigend = a.Reihenfolge.startsWith(QStringLiteral("e.Belegdatum DESC"));
    Abfrage q(daten, QStringLiteral("SELECT count(*) FROM (SELECT rowid AS r FROM %1 ORDER BY "
                                    "Belegdatum%2 LIMIT :stichprobe) p JOIN %1 e ON e.rowid = "
                                    "p.r WHERE %3")
                         .arg(Tabellenname(a.Tabelle),
                              absteigend ? QStringLiteral(" DESC") : QString(), bedingung));
    binden(q, werte);
    q.binden(QStringLiteral(":stichprobe"), Stichprobe);
    return q.naechste() && q.ganzzahl(0) >= bis;
}

} // namespace

std::vector<int> SichtbareBereiche(Datenbank& daten, Datenbank& bereich) {
    std::vector<int> ids;
    Abfrage q(daten, QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE BereichID <> 99 "
                                    "ORDER BY BereichID"));
    while (q.naechste()) {
        const int id = int(q.ganzzahl(0));
        if (HatRecht(bereich, Rechte::Buchungsbereich(id)))
            ids.push_back(id);
    }
    return ids;
}

tErfassungsAbfrage ErfassungsListeBereich(Erfassungstabelle tabelle, int bereichId,
                                          const QDate& von, const QDate& bis, bool mitAufteilungen,
                                          Erfassungssortierung sortierung,
                                          const tSichtbarkeit& sichtbarkeit,
                                          const std::vector<int>& sichtbareBereiche) {
    tErfassungsAbfrage a;
    a.Tabelle = tabelle;
    a.Aufteilungszeilen = mitAufteilungen;
    QStringList teile;
    if (bereichId == BereichErfassungenKlaeren) {
        teile << QStringLiteral("e.BuchungKlaeren = 1")
              << bereichsrecht(sichtbareBereiche, a.Werte);
    } else {
        teile << QStringLiteral("e.BuchungsBereich = :bereich");
        a.Werte.emplace_back(QStringLiteral(":bereich"), bereichId);
    }
    teile << QStringLiteral("e.Belegdatum >= :von") << QStringLiteral("e.Belegdatum <= :bis");
    a.Werte.emplace_back(QStringLiteral(":von"), von);
    a.Werte.emplace_back(QStringLiteral(":bis"), bis);
    if (!mitAufteilungen)
        teile << QStringLiteral("e.Hauptbuchung = 1");
    a.Bedingung = teile.join(QStringLiteral(" AND "));
    filterAnhaengen(a.Bedingung, a.Werte, sichtbarkeit);
    // Split rows are ordered by their main row's values and follow it.
    // Newest first: of two bookings saved in the same second the later one is newer.
    const QString richtung = sortierung == Erfassungssortierung::ErstelltAmAbsteigend
                                 ? QStringLiteral(" DESC")
                                 : QString();
    a.Hauptzeile = mitAufteilungen;
    a.Reihenfolge =
        mitAufteilungen
            ? sortierFolge(sortierung, QStringLiteral("h")) + QStringLiteral(", e.BuchungsID") +
                  richtung + QStringLiteral(", e.Hauptbuchung DESC, e.ID")
            : sortierFolge(sortierung, QStringLiteral("e")) + QStringLiteral(", e.ID") + richtung;
    return a;
}

tErfassungsAbfrage ErfassungsSuche(const tErfassungssuche& suche, const tSichtbarkeit& sichtbarkeit,
                                   const std::vector<int>& sichtbareBereiche) {
    tErfassungsAbfrage a;
    a.Tabelle = suche.Tabelle;
    a.Aufteilungszeilen = true;
    a.GanzeTabelle = true;
    // "+" keeps every index out of the plan; the readers put back the Eingrenzung that pays.
    // SQLite tests the terms in their order: the texts, which reject most rows at little cost,
    // come first.
    QStringList teile;
    // Texts of three characters and more the text index finds; shorter ones only a comparison.
    const bool suchindex = HatSuchindex(a.Tabelle);
    QStringList indextexte;
    QStringList ausdruck;
    int kurzeTexte = 0;
    const auto text = [&](Erfassungsspalte spalte, const QString& gesucht, const QString& name) {
        if (gesucht.isEmpty())
            return;
        if (suchindex && SuchindexTauglich(gesucht)) {
            textBedingung(indextexte, a.Texte.Werte, Spaltenname(spalte), gesucht, name);
            ausdruck << SuchindexAusdruck(Spaltenname(spalte), gesucht);
        } else {
            textBedingung(teile, a.Werte, Spaltenname(spalte), gesucht, name);
            ++kurzeTexte;
        }
    };
    text(Erfassungsspalte::Buchungstext, suche.Buchungstext, QStringLiteral(":text"));
    text(Erfassungsspalte::Belegnummer, suche.Belegnummer, QStringLiteral(":belegnummer"));
    text(Erfassungsspalte::Rechnungsnummer, suche.Rechnungsnummer,
         QStringLiteral(":rechnungsnummer"));
    text(Erfassungsspalte::TSName, suche.TSName, QStringLiteral(":ts"));
    a.Texte.Bedingung = indextexte.join(QStringLiteral(" AND "));
    if (!ausdruck.isEmpty())
        a.Eingrenzungen.push_back(
            {SuchindexTreffer(Tabellenname(a.Tabelle), QStringLiteral(":ixsuche")),
             {{QStringLiteral(":ixsuche"), ausdruck.join(u" AND ")}},
             Tabellenname(a.Tabelle),
             {}});
    if (suche.Von.isValid() || suche.Bis.isValid()) {
        tEingrenzung zeitraum;
        QStringList grenzen;
        const auto grenze = [&](const QDate& tag, const QString& vergleich, const QString& name) {
            if (!tag.isValid())
                return;
            teile << QStringLiteral("+e.Belegdatum %1 :%2").arg(vergleich, name);
            grenzen << QStringLiteral("e.Belegdatum %1 :ix%2").arg(vergleich, name);
            a.Werte.emplace_back(u':' + name, tag);
            zeitraum.Werte.emplace_back(QStringLiteral(":ix") + name, tag);
            zeitraum.Gegenteil.push_back(indexbedingung(
                QStringLiteral("e.Belegdatum %1 :gx%2")
                    .arg(vergleich == u">=" ? QStringLiteral("<") : QStringLiteral(">"))
                    .arg(name),
                {{QStringLiteral(":gx") + name, tag}}));
        };
        grenze(suche.Von, QStringLiteral(">="), QStringLiteral("von"));
        grenze(suche.Bis, QStringLiteral("<="), QStringLiteral("bis"));
        zeitraum.Bedingung = grenzen.join(QStringLiteral(" AND "));
        zeitraum.Gegenteil.push_back(indexbedingung(QStringLiteral("e.Belegdatum IS NULL")));
        a.Eingrenzungen.push_back(zeitraum);
    }
    if (suche.Konto > 0) {
        teile << QStringLiteral("(+e.Konto = :konto OR +e.GKonto = :konto)");
        a.Werte.emplace_back(QStringLiteral(":konto"), suche.Konto);
        a.Eingrenzungen.push_back({QStringLiteral("(e.Konto = :ixkonto OR e.GKonto = :ixkonto)"),
                                   {{QStringLiteral(":ixkonto"), suche.Konto}},
                                   {},
                                   {}});
    }
    // "von" alone finds that amount and larger ones; with "bis" both limits belong to the range.
    if (!suche.BetragBis.istNull()) {
        teile << QStringLiteral("+e.Betrag BETWEEN :betragvon AND :betragbis");
        a.Werte.emplace_back(QStringLiteral(":betragvon"), suche.BetragVon);
        a.Werte.emplace_back(QStringLiteral(":betragbis"), suche.BetragBis);
        a.Eingrenzungen.push_back(
            {QStringLiteral("e.Betrag BETWEEN :ixbetragvon AND :ixbetragbis"),
             {{QStringLiteral(":ixbetragvon"), suche.BetragVon},
              {QStringLiteral(":ixbetragbis"), suche.BetragBis}},
             {},
             {indexbedingung(QStringLiteral("e.Betrag IS NULL")),
              indexbedingung(QStringLiteral("e.Betrag < :gxbetragvon"),
                             {{QStringLiteral(":gxbetragvon"), suche.BetragVon}}),
              indexbedingung(QStringLiteral("e.Betrag > :gxbetragbis"),
                             {{QStringLiteral(":gxbetragbis"), suche.BetragBis}})}});
    } else if (!suche.BetragVon.istNull()) {
        teile << QStringLiteral("+e.Betrag >= :betragvon");
        a.Werte.emplace_back(QStringLiteral(":betragvon"), suche.BetragVon);
        a.Eingrenzungen.push_back(
            {QStringLiteral("e.Betrag >= :ixbetragvon"),
             {{QStringLiteral(":ixbetragvon"), suche.BetragVon}},
             {},
             {indexbedingung(QStringLiteral("e.Betrag IS NULL")),
              indexbedingung(QStringLiteral("e.Betrag < :gxbetragvon"),
                             {{QStringLiteral(":gxbetragvon"), suche.BetragVon}})}});
    }
    teile << bereichsrecht(sichtbareBereiche, a.Werte) << QStringLiteral("e.BuchungsBereich <> 99");
    a.Bedingung = teile.join(QStringLiteral(" AND "));
    const tBuchungsFilter filter = filterAnhaengen(a.Bedingung, a.Werte, sichtbarkeit);
    a.Reihenfolge = QStringLiteral("e.Belegdatum, e.BuchungsID, e.Hauptbuchung DESC, e.ID");
    // Short texts have no index to find the rows they reject; without any area every row fails.
    a.AusnahmenVollstaendig = kurzeTexte == 0 && !sichtbareBereiche.empty();
    a.Ausnahmen = andereBereiche(sichtbareBereiche);
    for (tEingrenzung& z : kontenInBereichen(filter.verborgen))
        a.Ausnahmen.push_back(std::move(z));
    return a;
}

tErfassungsAbfrage ErfassungsListeKonten(const std::vector<tKontenspanne>& spannen,
                                         const QDate& von, const QDate& bis,
                                         Erfassungssortierung sortierung,
                                         const tSichtbarkeit& sichtbarkeit,
                                         const std::vector<int>& sichtbareBereiche) {
    tErfassungsAbfrage a;
    a.Aufteilungszeilen = true;
    // The ranges as a condition on the rows of alias q; the values are bound once by name.
    const auto konten = [&](const QString& q) {
        QStringList teile;
        for (size_t i = 0; i < spannen.size(); ++i)
            teile << QStringLiteral("%1.Konto BETWEEN :kv%2 AND :kb%2 OR %1.GKonto BETWEEN :kv%2 "
                                    "AND :kb%2")
                         .arg(q)
                         .arg(i);
        return teile.isEmpty() ? QStringLiteral("0")
                               : QStringLiteral("(%1)").arg(teile.join(u" OR "));
    };
    for (size_t i = 0; i < spannen.size(); ++i) {
        a.Werte.emplace_back(QStringLiteral(":kv%1").arg(i), spannen[i].Von);
        a.Werte.emplace_back(QStringLiteral(":kb%1").arg(i), spannen[i].Bis);
    }
    QStringList teile{
        QStringLiteral("e.Belegdatum >= :von"), QStringLiteral("e.Belegdatum <= :bis"),
        konten(QStringLiteral("e")), bereichsrecht(sichtbareBereiche, a.Werte),
        // A split booking whose split rows carry accounts of the ranges counts by them: its main
        // row holds their sum again.
        QStringLiteral("(e.Hauptbuchung = 0 OR NOT EXISTS (SELECT 1 FROM %1 s WHERE s.BuchungsID = "
                       "e.BuchungsID AND s.Hauptbuchung = 0 AND %2))")
            .arg(Tabellenname(a.Tabelle), konten(QStringLiteral("s")))};
    a.Werte.emplace_back(QStringLiteral(":von"), von);
    a.Werte.emplace_back(QStringLiteral(":bis"), bis);
    a.Bedingung = teile.join(QStringLiteral(" AND "));
    filterAnhaengen(a.Bedingung, a.Werte, sichtbarkeit);
    const QString richtung = sortierung == Erfassungssortierung::ErstelltAmAbsteigend
                                 ? QStringLiteral(" DESC")
                                 : QString();
    a.Reihenfolge =
        sortierFolge(sortierung, QStringLiteral("e")) + QStringLiteral(", e.ID") + richtung;
    return a;
}

bool ErfassungsReihenfolgeSetzen(tErfassungsAbfrage& abfrage, const QString& feld,
                                 bool absteigend) {
    static const QStringList spalten{QStringLiteral("ID"),
                                     QStringLiteral("BuchungsBereich"),
                                     QStringLiteral("BuchungKlaeren"),
                                     QStringLiteral("TSName"),
                                     QStringLiteral("Konto"),
                                     QStringLiteral("GKonto"),
                                     QStringLiteral("Betrag"),
                                     QStringLiteral("Buchungsseite"),
                                     QStringLiteral("Buchungstext"),
                                     QStringLiteral("Steuer"),
                                     QStringLiteral("Rechnungsnummer"),
                                     QStringLiteral("Bemerkung"),
                                     QStringLiteral("ErstelltVon"),
                                     QStringLiteral("ErstelltAm"),
                                     QStringLiteral("AenderungVon"),
                                     QStringLiteral("LetzteAenderung"),
                                     QStringLiteral("Erfassungskennzeichen"),
                                     QStringLiteral("AnzahlAenderungen"),
                                     QStringLiteral("AenderungSteuerRelevant")};
    const QString richtung = absteigend ? QStringLiteral(" DESC") : QString();
    // Split rows are sorted by their main row's value.
    const QString q = abfrage.Aufteilungszeilen ? QStringLiteral("h") : QStringLiteral("e");
    QString schluessel;
    bool hauptzeile = true;
    if (spalten.contains(feld)) {
        schluessel = QStringLiteral("%1.%2%3").arg(q, feld, richtung);
    } else if (feld == u"Belegdatum") {
        // Every row of a booking has its date: no main row needed.
        schluessel = QStringLiteral("e.Belegdatum") + richtung;
        hauptzeile = false;
    } else if (feld == u"Loeschdatum" && istArchiv(abfrage.Tabelle)) {
        schluessel = QStringLiteral("%1.Loeschdatum%2").arg(q, richtung);
    } else if (feld == u"Belegnummer") {
        schluessel = QStringLiteral("ENDZAHL(%1.Belegnummer)%2, %1.Belegnummer%2").arg(q, richtung);
    } else if (feld == u"Einnahme" || feld == u"Ausgabe") {
        schluessel =
            QStringLiteral("CASE WHEN %1.Buchungsseite = '%2' THEN %1.Betrag END%3")
                .arg(q, feld == u"Einnahme" ? QStringLiteral("E") : QStringLiteral("A"), richtung);
    } else if (feld == u"Betrag2") {
        schluessel = QStringLiteral("CASE WHEN %1.Buchungsseite = CASE WHEN b.Bereichsart = 4 "
                                    "THEN 'A' ELSE 'E' END THEN -%1.Betrag ELSE %1.Betrag END%2")
                         .arg(q, richtung);
    } else {
        return false;
    }
    reihenfolgeSetzen(abfrage, schluessel, hauptzeile, richtung);
    return true;
}

std::vector<tErfassungsZeile> ErfassungenLesen(Datenbank& daten, const tErfassungsAbfrage& abfrage,
                                               qint64 ab, qint64 anzahl) {
    tWerte werte;
    const tEingrenzung* eingrenzung = engsteEingrenzung(daten, abfrage);
    QString bedingung = bedingungMit(abfrage, eingrenzung, werte);
    const QString reihenfolge = QStringLiteral(" ORDER BY ") + abfrage.Reihenfolge;
    bool direkt = !abfrage.GanzeTabelle || eingrenzung ||
                  seiteFruehInDatumsfolge(daten, abfrage, bedingung, werte, ab + anzahl);
    if (!direkt)
        if (const tEingrenzung* suchindex = suchindexEingrenzung(daten, abfrage)) {
            bedingung = bedingungMit(abfrage, suchindex, werte);
            direkt = true;
        }
    QString sql;
    if (direkt)
        sql = listenSql(abfrage, bedingung) + reihenfolge +
              QStringLiteral(" LIMIT :anzahl OFFSET :ab");
    else
        // One pass over the table keeps only the page's row numbers in order; then the page's
        // rows are read by number.
        sql = listenSql(abfrage, QStringLiteral("e.rowid IN (SELECT e.rowid FROM %1 WHERE %2%3 "
                                                "LIMIT :anzahl OFFSET :ab)")
                                     .arg(quellen(abfrage, true), bedingung, reihenfolge)) +
              reihenfolge;
    Abfrage q(daten, sql);
    binden(q, werte);
    q.binden(QStringLiteral(":anzahl"), anzahl);
    q.binden(QStringLiteral(":ab"), ab);
    std::vector<tErfassungsZeile> zeilen;
    const bool archiv = istArchiv(abfrage.Tabelle);
    while (q.naechste())
        zeilen.push_back(ErfassungsZeileLesen(q, archiv));
    return zeilen;
}

namespace {

// The aggregate over the list's rows, read through the narrowest index.
qint64 zaehlen(Datenbank& daten, const tErfassungsAbfrage& abfrage, const QString& ausdruck) {
    const tEingrenzung* eingrenzung = engsteEingrenzung(daten, abfrage);
    if (!eingrenzung)
        eingrenzung = suchindexEingrenzung(daten, abfrage);
    tWerte werte;
    const QString bedingung = bedingungMit(abfrage, eingrenzung, werte);
    Abfrage q(daten, QStringLiteral("SELECT %1 FROM %2 e WHERE %3")
                         .arg(ausdruck, Tabellenname(abfrage.Tabelle), bedingung));
    binden(q, werte);
    return q.naechste() ? q.ganzzahl(0) : 0;
}

} // namespace

qint64 ErfassungenZaehlen(Datenbank& daten, const tErfassungsAbfrage& abfrage) {
    if (const auto anzahl = zaehlenUeberGegenprobe(daten, abfrage))
        return *anzahl;
    return zaehlen(daten, abfrage, QStringLiteral("count(*)"));
}

qint64 BuchungenZaehlen(Datenbank& daten, const tErfassungsAbfrage& abfrage) {
    if (!abfrage.Aufteilungszeilen)
        return ErfassungenZaehlen(daten, abfrage);
    return zaehlen(daten, abfrage, QStringLiteral("count(DISTINCT e.BuchungsID)"));
}

std::vector<tMonatssumme> ErfassungenJeMonatSummieren(Datenbank& daten,
                                                      const tErfassungsAbfrage& abfrage) {
    tWerte werte;
    const QString bedingung = bedingungMit(abfrage, engsteEingrenzung(daten, abfrage), werte);
    Abfrage q(daten,
              QStringLiteral("SELECT substr(e.Belegdatum, 1, 7) AS m, count(*), "
                             "sum(CASE WHEN e.Buchungsseite = 'E' THEN e.Betrag ELSE 0 END), "
                             "sum(CASE WHEN e.Buchungsseite = 'A' THEN e.Betrag ELSE 0 END) "
                             "FROM %1 e WHERE %2 GROUP BY m ORDER BY m")
                  .arg(Tabellenname(abfrage.Tabelle), bedingung));
    binden(q, werte);
    std::vector<tMonatssumme> monate;
    while (q.naechste())
        monate.push_back({QDate::fromString(q.text(0) + QStringLiteral("-01"), Qt::ISODate),
                          q.ganzzahl(1), Betrag::ausCent(q.ganzzahl(2)),
                          Betrag::ausCent(q.ganzzahl(3))});
    return monate;
}

std::vector<tErfassungsZeile> AufteilungszeilenLesen(Datenbank& daten, Erfassungstabelle tabelle,
                                                     const std::vector<qint64>& buchungsIds) {
    tErfassungsAbfrage a;
    a.Tabelle = tabelle;
    std::vector<tErfassungsZeile> zeilen;
    constexpr size_t Block = 500;
    for (size_t anfang = 0; anfang < buchungsIds.size(); anfang += Block) {
        const size_t ende = std::min(buchungsIds.size(), anfang + Block);
        QStringList platzhalter;
        for (size_t i = anfang; i < ende; ++i)
            platzhalter << QStringLiteral("?");
        Abfrage q(daten, listenSql(a, QStringLiteral("e.Hauptbuchung = 0 AND e.BuchungsID IN (%1)")
                                          .arg(platzhalter.join(u','))) +
                             QStringLiteral(" ORDER BY e.BuchungsID, e.ID"));
        for (size_t i = anfang; i < ende; ++i)
            q.binden(int(i - anfang + 1), buchungsIds[i]);
        while (q.naechste())
            zeilen.push_back(ErfassungsZeileLesen(q, istArchiv(tabelle)));
    }
    return zeilen;
}

std::optional<tErfassungsZeile> ErfassungLesen(Datenbank& daten, Erfassungstabelle tabelle,
                                               qint64 buchungsId) {
    tErfassungsAbfrage a;
    a.Tabelle = tabelle;
    Abfrage q(daten,
              listenSql(a, QStringLiteral("e.BuchungsID = ?")) +
                  QStringLiteral(" ORDER BY e.Hauptbuchung DESC, e.ID LIMIT 1"),
              {buchungsId});
    if (!q.naechste())
        return std::nullopt;
    return ErfassungsZeileLesen(q, istArchiv(tabelle));
}

bool ErfassungGelistet(Datenbank& daten, const tErfassungsAbfrage& abfrage, qint64 buchungsId) {
    tWerte werte;
    Abfrage q(daten,
              QStringLiteral("SELECT 1 FROM %1 e WHERE e.BuchungsID = :gelistet AND "
                             "e.Hauptbuchung = 1 AND %2 LIMIT 1")
                  .arg(Tabellenname(abfrage.Tabelle), bedingungMit(abfrage, nullptr, werte)));
    binden(q, werte);
    q.binden(QStringLiteral(":gelistet"), buchungsId);
    return q.naechste();
}

qint64 ErfassungsAnzahlImBereich(Datenbank& daten, Erfassungstabelle tabelle, int bereichId,
                                 int jahr, int monat) {
    const QDate von(jahr, monat, 1);
    return daten
        .ganzzahlWert(QStringLiteral("SELECT count(*) FROM %1 WHERE BuchungsBereich = ? AND "
                                     "Belegdatum >= ? AND Belegdatum <= ? AND Hauptbuchung = 1")
                          .arg(Tabellenname(tabelle)),
                      {bereichId, von, von.addMonths(1).addDays(-1)})
        .value_or(0);
}

tSteuerbezeichnungen::tSteuerbezeichnungen(Datenbank& stamm) {
    const int plan = Sitzung().Firma.Kontenplan;
    Abfrage q(stamm,
              QStringLiteral("SELECT Steuer, GueltigVon, GueltigBis, Bezeichnung FROM "
                             "Steuerschluessel WHERE Kontenplan = ? ORDER BY rowid"),
              {plan == 0 ? 77 : plan});
    while (q.naechste())
        eintraege.push_back({q.text(0).trimmed(), q.datum(1), q.datum(2), q.text(3)});
}

QString tSteuerbezeichnungen::Bezeichnung(const QString& schluessel, const QDate& datum) const {
    const QString s = schluessel.trimmed();
    if (!IstGanzzahl(s) || s.toLongLong() == 0)
        return QStringLiteral("ohne Steuer");
    for (const Eintrag& e : eintraege)
        if (TexteGleich(e.Steuer, s) && e.Von <= datum && datum <= e.Bis)
            return e.Bezeichnung;
    return QString();
}
