/*
 * Matches pool rows against learning entries in memory, and reads, writes and applies those
 * entries. tLernAbgleich prepares each entry once (upper-cased search texts and wildcard flags)
 * and indexes it by the rarest three-character piece of its search text, by its amount, or in a
 * list tested on every row; treffer uses these indexes only to pick candidates and then tests each
 * one fully through bedingung. LernRegelnLaden feeds the matcher from the archive,
 * LernEintraegeSuchen lists the matches of one pool row, and ImportBuchungenKontieren writes the
 * chosen entry into every row of an area and month in one transaction. LernEintragSchreiben
 * normalises an entry before inserting or updating it.
 */
#include "LernEintraege.h"

#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"
#include "Uhr.h"

#include <algorithm>
#include <map>

namespace {

// Upper case as the comparison sees it; "%" and "_" become the pattern's "*" and "?".
QString suchform(const QString& text) {
    // Mapping "%" and "_" onto "*" and "?" lets both wildcard styles reach PasstZuMuster in one
    // form.
    QString t = GrossSchreiben(text.trimmed());
    t.replace(u'%', u'*').replace(u'_', u'?');
    return t;
}

bool istMuster(const QString& t) {
    return t.contains(u'*') || t.contains(u'?');
}

quint64 anfangSchluessel(const QChar* c) {
    // Packs three UTF-16 units into one key at bit offsets 32, 16 and 0; "ABC" gives 0x41 << 32 |
    // 0x42 << 16 | 0x43. The caller must guarantee three characters from c.
    return (quint64(c[0].unicode()) << 32) | (quint64(c[1].unicode()) << 16) | c[2].unicode();
}

// The three-character pieces a field must contain for the text to match it: those of the
// text's literal runs between wildcards.
std::vector<quint64> pflichtteile(const QString& t) {
    // At each wildcard and at the end, every three-character window of the run since the previous
    // wildcard is taken; shorter runs give nothing. "RE*MIETE" gives MIE, IET, ETE. Sorting and
    // deduplicating makes each piece count once per entry in the constructor's frequencies.
    std::vector<quint64> teile;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t[i] != u'*' && t[i] != u'?')
            continue;
        for (qsizetype j = anfang; j + 3 <= i; ++j)
            teile.push_back(anfangSchluessel(t.constData() + j));
        anfang = i + 1;
    }
    std::sort(teile.begin(), teile.end());
    teile.erase(std::unique(teile.begin(), teile.end()), teile.end());
    return teile;
}

bool feldPasst(const QString& feld, const QString& text, bool muster, bool ganz) {
    // A whole-value text must match the entire field; any other pattern is wrapped in "*" so it
    // may sit anywhere; plain text is a substring test.
    if (ganz)
        return PasstZuMuster(feld, text);
    if (muster)
        return PasstZuMuster(feld, u'*' + text + u'*');
    return feld.contains(text);
}

// The bank's texts lose their double quotes, which search texts cannot hold.
QString vergleichsform(const QString& text, bool ohneAnfuehrung) {
    QString t = GrossSchreiben(text);
    if (ohneAnfuehrung)
        t.remove(u'"');
    return t;
}

} // namespace

// The pieces and their frequencies over all entries are collected first, because the rarest piece
// of an entry is only known once every entry has been counted.
tLernAbgleich::tLernAbgleich(std::vector<tLernRegel> regeln) : alle(std::move(regeln)) {
    vorbereitet.reserve(alle.size());
    std::vector<std::vector<quint64>> teile(alle.size());
    std::unordered_map<quint64, int> haeufigkeit;
    for (size_t i = 0; i < alle.size(); ++i) {
        const tLernRegel& r = alle[i];
        tVorbereitet v;
        v.text1 = suchform(r.Suchtext);
        v.muster1 = istMuster(v.text1);
        v.text2 = suchform(r.Suchtext2);
        v.muster2 = istMuster(v.text2);
        vorbereitet.push_back(v);
        // Amount searches get no pieces; they are found only through nachBetrag.
        if (r.Suchart != Suchart::Betrag)
            teile[i] = pflichtteile(v.text1);
        for (const quint64 t : teile[i])
            ++haeufigkeit[t];
    }
    // Each entry is found through its rarest piece, so entries that share a beginning
    // ("RECHNUNG ...") do not all become candidates of every row.
    for (int i = 0; i < int(alle.size()); ++i) {
        const tLernRegel& r = alle[size_t(i)];
        // An "überall" entry with an amount can match on the amount alone, so it also needs the
        // amount index in addition to its piece.
        if (r.Suchart == Suchart::Betrag || !r.Suchbetrag.istNull())
            nachBetrag[r.Suchbetrag.cent()].push_back(i);
        if (r.Suchart == Suchart::Betrag)
            continue;
        const std::vector<quint64>& t = teile[size_t(i)];
        // An entry without pieces (an empty text or only runs shorter than three, such as "AB*")
        // cannot be found through the piece index and is tested on every row.
        if (t.empty()) {
            immer.push_back(i);
            continue;
        }
        // Every piece of the first text must occur in a matching field, so any one of them finds
        // the entry; the rarest keeps the buckets short. Ties go to the smallest key, since the
        // pieces are sorted. The second condition only narrows matches, so it needs no index.
        const quint64 seltenstes = *std::min_element(t.begin(), t.end(), [&](quint64 a, quint64 b) {
            return haeufigkeit[a] < haeufigkeit[b];
        });
        nachTeil[seltenstes].push_back(i);
    }
}

bool tLernAbgleich::bedingung(int art, const QString& text, bool muster, bool ganz, ::Betrag betrag,
                              const QString* felder, const tLernMerkmale& zeile) const {
    // Amounts compare in cents; arts 1 to 4 test their own field at felder[art - 1], and an empty
    // text never matches there.
    if (art == Suchart::Betrag)
        return zeile.Betrag == betrag;
    if (art >= Suchart::Empfaenger && art <= Suchart::Buchungstext)
        return !text.isEmpty() && feldPasst(felder[art - 1], text, muster, ganz);
    // Any other art acts as "überall": a non-zero amount that equals the row's decides first;
    // otherwise any of the four fields may hold the text. Example: "MIETE" with 49,90 matches a
    // row of 49,90 that has no MIETE anywhere.
    if (!betrag.istNull() && zeile.Betrag == betrag)
        return true;
    if (text.isEmpty())
        return false;
    for (int f = 0; f < 4; ++f)
        if (feldPasst(felder[f], text, muster, ganz))
            return true;
    return false;
}

std::vector<const tLernRegel*> tLernAbgleich::treffer(const tLernMerkmale& zeile) const {
    // The fields follow the numbering of Suchart 1 to 4, which bedingung relies on. Only the
    // account number keeps its quotes.
    const QString felder[4] = {
        vergleichsform(zeile.Empfaenger, true), vergleichsform(zeile.Verwendung, true),
        vergleichsform(zeile.Kontonummer, false), vergleichsform(zeile.Buchungstext, true)};
    // Each candidate is tested once, however many of its pieces the fields contain; the hits
    // then go back into the order of the entries.
    std::vector<char> geprueft(alle.size());
    std::vector<int> treffend;
    const auto pruefen = [&](int i) {
        if (geprueft[size_t(i)])
            return;
        geprueft[size_t(i)] = 1;
        const tLernRegel& r = alle[size_t(i)];
        const tVorbereitet& v = vorbereitet[size_t(i)];
        // An entry with BereichID -1 applies to every area.
        if (r.BereichID >= 0 && r.BereichID != zeile.BereichID)
            return;
        if (!bedingung(r.Suchart, v.text1, v.muster1, r.SuchtextVollSuche, r.Suchbetrag, felder,
                       zeile))
            return;
        // The second condition is tested only when its prepared text is non-empty, and never as a
        // whole-value pattern; LernEintragSchreiben stores an amount search's amount as text, so
        // such a condition is not empty.
        if (!v.text2.isEmpty() &&
            !bedingung(r.Suchart2, v.text2, v.muster2, false, r.Suchbetrag2, felder, zeile))
            return;
        treffend.push_back(i);
    };
    for (const int i : immer)
        pruefen(i);
    if (const auto it = nachBetrag.find(zeile.Betrag.cent()); it != nachBetrag.end())
        for (const int i : it->second)
            pruefen(i);
    // A three-character window slides over each field; every entry whose rarest piece occurs there
    // becomes a candidate. Fields shorter than three characters give no lookup.
    if (!nachTeil.empty())
        for (const QString& f : felder)
            for (qsizetype i = 0; i + 3 <= f.size(); ++i)
                if (const auto it = nachTeil.find(anfangSchluessel(f.constData() + i));
                    it != nachTeil.end())
                    for (const int k : it->second)
                        pruefen(k);
    // Candidates come from three sources, so sorting by index restores the order of alle, which is
    // ID order from LernRegelnLaden.
    std::sort(treffend.begin(), treffend.end());
    std::vector<const tLernRegel*> ergebnis;
    for (const int i : treffend)
        ergebnis.push_back(&alle[size_t(i)]);
    return ergebnis;
}

std::vector<tLernRegel> LernRegelnLaden(Datenbank& archiv, const QString& mnr) {
    std::vector<tLernRegel> regeln;
    // The business's own entries and all public ones, ordered by ID; the LEFT JOIN keeps entries
    // without a text key, and -1 is passed as the fallback for BereichID and TSID.
    Abfrage q(archiv,
              QStringLiteral("SELECT l.ID, l.ErstelltAm, l.ErstelltVon, l.BereichID, l.Suchart, "
                             "l.Suchtext, l.Suchbetrag, l.SuchtextVollSuche, l.Suchart2, "
                             "l.Suchtext2, l.Suchbetrag2, l.TSID, t.Konto, t.TSName, l.Konto, "
                             "l.Buchungstext, l.Steuer FROM LernEintraege l LEFT JOIN "
                             "Textschluessel t ON l.TSID=t.ID WHERE l.AngelegtVonMNr=? OR "
                             "l.Oeffentlich=1 ORDER BY l.ID"),
              {mnr});
    while (q.naechste()) {
        tLernRegel r;
        r.ID = q.ganzzahl(0);
        r.ErstelltAm = q.zeitpunkt(1);
        r.ErstelltVon = q.text(2);
        r.BereichID = int(q.ganzzahl(3, -1));
        r.Suchart = int(q.ganzzahl(4));
        r.Suchtext = q.text(5);
        r.Suchbetrag = q.betrag(6);
        // A stored first text containing "*" counts as a whole-value pattern whatever the stored
        // flag says.
        r.SuchtextVollSuche = q.wahr(7) || r.Suchtext.contains(u'*');
        r.Suchart2 = int(q.ganzzahl(8));
        r.Suchtext2 = q.text(9);
        r.Suchbetrag2 = q.betrag(10);
        r.TSID = q.ganzzahl(11, -1);
        r.TSKonto = q.ganzzahl(12);
        r.TSName = q.text(13);
        r.Konto = q.ganzzahl(14);
        r.Buchungstext = q.text(15);
        r.Steuer = q.text(16);
        regeln.push_back(std::move(r));
    }
    return regeln;
}

bool LernEintragVorhanden(Datenbank& archiv, const QString& mnr, int bereichId,
                          const QString& suchtext, int suchart, ::Betrag suchbetrag) {
    // Reloads every visible entry per call. The area must be equal, so an entry for every area
    // (-1) matches only a request for -1; the amount is compared for an amount search, otherwise
    // the trimmed text without regard to case.
    for (const tLernRegel& r : LernRegelnLaden(archiv, mnr)) {
        if (r.BereichID != bereichId || (r.Suchart != suchart && r.Suchart != Suchart::Ueberall))
            continue;
        if (suchart == Suchart::Betrag ? r.Suchbetrag == suchbetrag
                                       : TexteGleich(r.Suchtext, suchtext.trimmed()))
            return true;
    }
    return false;
}

bool LernEintragSchreiben(Datenbank& archiv, tLernRegel& r, bool oeffentlich, bool meldungZeigen) {
    const tSitzung& s = Sitzung();
    // The duplicate check runs only for new entries; updating an existing one skips it.
    if (r.ID < 0 &&
        LernEintragVorhanden(archiv, s.MNr, r.BereichID, r.Suchtext, r.Suchart, r.Suchbetrag)) {
        if (meldungZeigen)
            Benutzer().information(
                QStringLiteral("Ein Lerneintrag für den Suchtext ist bereits vorhanden!"));
        return false;
    }
    // An amount search keeps its amount and stores the amount's text as its search text; other
    // searches are trimmed and get a zero amount.
    const auto text = [](int art, const QString& t, ::Betrag b) {
        return art == Suchart::Betrag ? BetragText(b) : t.trimmed();
    };
    const auto betrag = [](int art, ::Betrag b) {
        return art == Suchart::Betrag ? b : ::Betrag();
    };
    r.Suchtext = text(r.Suchart, r.Suchtext, r.Suchbetrag);
    r.Suchbetrag = betrag(r.Suchart, r.Suchbetrag);
    // The second condition is normalised only when it has a text or an amount.
    if (!r.Suchtext2.trimmed().isEmpty() || !r.Suchbetrag2.istNull()) {
        r.Suchtext2 = text(r.Suchart2, r.Suchtext2, r.Suchbetrag2);
        r.Suchbetrag2 = betrag(r.Suchart2, r.Suchbetrag2);
    }
    // The whole-value flag is recomputed from the stored text, overriding the value the caller
    // set.
    r.SuchtextVollSuche = r.Suchtext.contains(u'*');
    r.ErstelltAm = Jetzt();
    r.ErstelltVon = s.BenutzerName;
    // The order follows the INSERT's columns and the UPDATE's first sixteen placeholders; the ID
    // is bound as the seventeenth.
    const std::initializer_list<Wert> werte = {
        s.MNr,       r.ErstelltAm, r.ErstelltVon, r.Suchart,           r.Suchtext, r.Suchbetrag,
        r.Suchart2,  r.Suchtext2,  r.Suchbetrag2, r.SuchtextVollSuche, r.Konto,    r.Buchungstext,
        oeffentlich, r.Steuer,     r.TSID,        r.BereichID};
    if (r.ID < 0) {
        archiv.ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, ErstelltAm, "
                                         "ErstelltVon, Suchart, Suchtext, Suchbetrag, Suchart2, "
                                         "Suchtext2, Suchbetrag2, SuchtextVollSuche, Konto, "
                                         "Buchungstext, Oeffentlich, Steuer, TSID, BereichID) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          werte);
        // The new ID is read right after the insert and written back into the caller's entry.
        r.ID = archiv.letzteId();
        return true;
    }
    Abfrage q(archiv,
              QStringLiteral("UPDATE LernEintraege SET AngelegtVonMNr=?, ErstelltAm=?, "
                             "ErstelltVon=?, Suchart=?, Suchtext=?, Suchbetrag=?, Suchart2=?, "
                             "Suchtext2=?, Suchbetrag2=?, SuchtextVollSuche=?, Konto=?, "
                             "Buchungstext=?, Oeffentlich=?, Steuer=?, TSID=?, BereichID=? WHERE "
                             "ID=?"),
              werte);
    q.binden(17, r.ID);
    q.ausfuehren();
    return true;
}

namespace {

// The pool row columns that the assignment reads; poolzeileLesen fills it by the column positions
// of poolSpalten.
struct tPoolzeilenstand {
    qint64 ID = 0;
    qint64 Konto = 0;
    qint64 GKonto = 0;
    QString Steuer;
    QString Ursprung;
    qint64 LernID = 0;
    int BuchungsInfoArt = 0;
    bool ZVDatenAusImport = false;
    tLernMerkmale Merkmale;
};

// The column order must stay in step with the indexes in poolzeileLesen.
const QString poolSpalten = QStringLiteral(
    "ID, Konto, GKonto, Steuer, mt940_BuchungstextUrsprung, LernID, BuchungsInfoArt, "
    "ZVDatenAusImport, BuchungsBereich, mt940_Empfaenger, mt940_Verwendung, mt940_Kontonummer, "
    "mt940_Buchungstext, Betrag");

tPoolzeilenstand poolzeileLesen(const Abfrage& q) {
    tPoolzeilenstand z;
    z.ID = q.ganzzahl(0);
    z.Konto = q.ganzzahl(1);
    z.GKonto = q.ganzzahl(2);
    z.Steuer = q.text(3);
    z.Ursprung = q.text(4);
    z.LernID = q.ganzzahl(5);
    z.BuchungsInfoArt = int(q.ganzzahl(6));
    z.ZVDatenAusImport = q.wahr(7);
    // The initializer follows tLernMerkmale's member order: area, then the four texts as columns 9
    // to 12, then the amount.
    z.Merkmale = {int(q.ganzzahl(8)), q.text(9), q.text(10), q.text(11), q.text(12), q.betrag(13)};
    return z;
}

bool sachkonto(qint64 konto) {
    return KontoImKontenbereich(Sitzung().Kontenbereiche, konto, Kontenbereich::Sachkonten);
}

// Cash boxes and bank areas book a tax only between two ledger accounts.
bool steuerErlaubt(int bereichsart, qint64 konto, qint64 gkonto) {
    // Outside the money areas a tax is always allowed.
    return !IstGeldbereich(bereichsart) || (sachkonto(konto) && sachkonto(gkonto));
}

} // namespace

tLernEintraege LernEintraegeSuchen(TDataModule1& dm, qint64 poolId) {
    tLernEintraege liste;
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT %1 FROM Erfassungen_Import WHERE ID=?").arg(poolSpalten),
              {poolId});
    // An unknown pool ID gives an empty list.
    if (!q.naechste())
        return liste;
    const tPoolzeilenstand z = poolzeileLesen(q);
    const int art = BereichsartErmitteln(dm.ADOConnection_Daten, z.Merkmale.BereichID);
    const tLernAbgleich abgleich(LernRegelnLaden(dm.ADOConnection_Archiv, Sitzung().MNr));
    for (const tLernRegel* r : abgleich.treffer(z.Merkmale))
        liste.push_back({r->ID,
                         r->ErstelltAm,
                         r->ErstelltVon,
                         r->Suchtext,
                         r->TSName,
                         {},
                         r->wirksamesKonto(),
                         r->Buchungstext,
                         steuerErlaubt(art, z.Konto, z.GKonto) ? r->Steuer : QStringLiteral("0"),
                         r->ID == z.LernID});
    return liste;
}

int ImportBuchungenKontieren(TDataModule1& dm, int bereichId, int monat, int jahr) {
    Datenbank& daten = dm.ADOConnection_Daten;
    const int art = BereichsartErmitteln(daten, bereichId);
    const tLernAbgleich abgleich(LernRegelnLaden(dm.ADOConnection_Archiv, Sitzung().MNr));
    // Caches the bank-collection flag per account, so each account's payment data is loaded at
    // most once per run.
    std::map<qint64, bool> bankeinzug;
    const auto einzug = [&](qint64 konto) {
        const auto it = bankeinzug.find(konto);
        if (it != bankeinzug.end())
            return it->second;
        const bool e =
            KontoZVDatenLaden(dm.ADOConnection_Archiv, Sitzung().MNr, QString::number(konto))
                .Bankeinzug;
        bankeinzug.emplace(konto, e);
        return e;
    };
    std::vector<tPoolzeilenstand> zeilen;
    {
        // The month runs from the first day to the day before the next month's first: February
        // 2024 gives 1.2. to 29.2.
        const QDate von(jahr, monat, 1);
        Abfrage q(daten,
                  QStringLiteral("SELECT %1 FROM Erfassungen_Import WHERE BuchungsBereich=? AND "
                                 "Belegdatum BETWEEN ? AND ? ORDER BY ID")
                      .arg(poolSpalten),
                  {bereichId, von, von.addMonths(1).addDays(-1)});
        while (q.naechste())
            zeilen.push_back(poolzeileLesen(q));
    }
    // The rows are read completely before the transaction and the update statement start.
    Transaktion t(daten);
    Abfrage schreiben(daten, QStringLiteral("UPDATE Erfassungen_Import SET TSName=?, GKonto=?, "
                                            "Buchungstext=?, Steuer=?, LernID=?, "
                                            "AnzahlLerneintraege=?, Bankeinzug=coalesce(?, "
                                            "Bankeinzug) WHERE ID=?"));
    int geschrieben = 0;
    for (const tPoolzeilenstand& z : zeilen) {
        // A row posted as part of a collective books against the clearing account whatever
        // the entries say.
        if ((z.BuchungsInfoArt != 0 && z.GKonto != 0) || z.LernID == -1)
            continue;
        const std::vector<const tLernRegel*> treffer = abgleich.treffer(z.Merkmale);
        const auto eigener = std::find_if(treffer.begin(), treffer.end(),
                                          [&](const tLernRegel* r) { return r->ID == z.LernID; });
        // The row's own entry wins while it still matches, otherwise a single match. With no match
        // the row is skipped unless an entry with ID above 0 had assigned it and BuchungsInfoArt
        // is not 2. Several matches, or an entry that no longer matches, leave regel null and the
        // row is reset. Example: LernID 7, entry 7 gone, matches 3 and 9: GKonto 0, LernID 0,
        // AnzahlLerneintraege 2.
        const tLernRegel* regel = nullptr;
        if (z.LernID >= 0 && eigener != treffer.end())
            regel = *eigener;
        else if (treffer.size() == 1)
            regel = treffer.front();
        else if (treffer.empty() && !(z.BuchungsInfoArt != 2 && z.LernID > 0))
            continue;
        const qint64 gkonto = regel ? regel->wirksamesKonto() : 0;
        const QString text = regel ? regel->Buchungstext : QString();
        const QString steuer = regel ? regel->Steuer : QString();
        // The tax is forced to "0" when the accounts forbid it, otherwise taken from the entry
        // when not blank, otherwise kept as the row has it.
        QString neueSteuer = z.Steuer;
        if (!steuerErlaubt(art, z.Konto, gkonto))
            neueSteuer = QStringLiteral("0");
        else if (!steuer.trimmed().isEmpty())
            neueSteuer = steuer;
        // It stays unset for rows whose payment data came from the import or whose contra account
        // is a ledger account, so coalesce can keep the stored flag.
        Wert neuerEinzug;
        if (!z.ZVDatenAusImport && !sachkonto(gkonto))
            neuerEinzug = gkonto != 0 && einzug(gkonto);
        schreiben.zuruecksetzen();
        schreiben.binden(1, regel ? regel->TSName : QString())
            .binden(2, gkonto)
            .binden(3, text.trimmed().isEmpty() ? z.Ursprung : text)
            .binden(4, neueSteuer)
            .binden(5, regel ? regel->ID : 0)
            .binden(6, int(treffer.size()))
            .binden(7, neuerEinzug)
            .binden(8, z.ID);
        schreiben.ausfuehren();
        ++geschrieben;
    }
    // One commit for all rows; the count includes rows whose values did not change.
    t.bestaetigen();
    return geschrieben;
}
