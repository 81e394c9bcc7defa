/*
 * Loads the lists behind the master-data pages: the set-up and bank areas, the customer or
 * supplier list with this business's payment data, the ledger accounts, and the metadata and
 * parsers that drive the list search. A search typed on the customer or supplier list travels from
 * tPersonenkontoSuche through suchspalten and SuchtypVon into suchbedingung. That yields a SQL
 * condition and its values, which PersonenkontenLaden appends after the fixed parameters of its
 * query. The "used" flag cannot be decided in that query, because bookings live in the separate
 * data database. It is therefore completed row by row, and its filter is applied after the query.
 */
#include "Stammdatenlisten.h"

#include "Datenbank.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The columns of the list query each search field looks at; the name covers the person parts
// too. Verwendet is decided after the query.
QStringList suchspalten(Suchfeld f) {
    // Verwendet maps to no column: suchbedingung turns the empty list into an empty condition, and
    // PersonenkontenLaden filters that field per row instead. The return after the switch covers
    // values outside the enum.
    switch (f) {
    case Suchfeld::Konto:
        return {QStringLiteral("Konto")};
    case Suchfeld::Name:
        return {QStringLiteral("Bezeichnung"), QStringLiteral("Nachname"),
                QStringLiteral("Vorname"), QStringLiteral("Titel")};
    case Suchfeld::Strasse:
        return {QStringLiteral("Strasse")};
    case Suchfeld::PLZ:
        return {QStringLiteral("PLZ")};
    case Suchfeld::Ort:
        return {QStringLiteral("Ort")};
    case Suchfeld::Postfach:
        return {QStringLiteral("Postfach")};
    case Suchfeld::Telefonnummer:
        return {QStringLiteral("Telefonnummer")};
    case Suchfeld::Faxnummer:
        return {QStringLiteral("Faxnummer")};
    case Suchfeld::eMailAdresse:
        return {QStringLiteral("eMailAdresse")};
    case Suchfeld::Filialuebergreifend:
        return {QStringLiteral("Oeffentlich")};
    case Suchfeld::OPAnlage:
        return {QStringLiteral("OPOS")};
    case Suchfeld::Bankeinzug:
        return {QStringLiteral("Bankeinzug")};
    case Suchfeld::Skontotage:
        return {QStringLiteral("SkontoTage")};
    case Suchfeld::Nettotage:
        return {QStringLiteral("NettoTage")};
    case Suchfeld::Skontosatz:
        return {QStringLiteral("SkontoSatz")};
    case Suchfeld::Kundennummer:
        return {QStringLiteral("Kundennummer")};
    case Suchfeld::Kontonummer:
        return {QStringLiteral("Kontonummer")};
    case Suchfeld::Bankleitzahl:
        return {QStringLiteral("Bankleitzahl")};
    case Suchfeld::IBAN:
        return {QStringLiteral("IBAN")};
    case Suchfeld::BIC:
        return {QStringLiteral("BIC")};
    case Suchfeld::Verwendet:
        return {};
    case Suchfeld::Geprueft:
        return {QStringLiteral("Geprueft")};
    }
    return {};
}

// Accepts "," or "." as the decimal separator and rounds to cents, so it lines up with the
// ROUND(column, 2) comparison in suchbedingung. For example, "2,346" becomes 2.346, times 100 is
// 234.6, which rounds to 235 and gives 2.35.
std::optional<double> kommazahl(const QString& text) {
    bool ok = false;
    const double v = QString(text.trimmed()).replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return std::round(v * 100) / 100;
}

// Only whole numbers parse: "12,5", empty text or letters give nullopt.
std::optional<qint64> ganzzahl(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// The condition of a search on the query's columns and its values; nullopt when the typed
// text cannot match anything (no number in a number field).
std::optional<std::pair<QString, std::vector<Wert>>> suchbedingung(const tPersonenkontoSuche& s) {
    const QStringList spalten = suchspalten(s.Feld);
    // Only the Verwendet field has no columns; it returns an empty condition with no values rather
    // than nullopt, so the query still runs unfiltered.
    if (spalten.isEmpty())
        return std::pair{QString(), std::vector<Wert>{}};
    // Only the first column is used below; Name is the only field with several columns, and it is
    // a text field handled by the loop.
    const QString spalte = QStringLiteral("k.") + spalten.front();
    switch (SuchtypVon(s.Feld)) {
    case Suchtyp::JaNein:
        // Compares the 0/1 value computed in the inner query, so a default such as OPOS=1 without
        // payment data is found too.
        return std::pair{spalte + QStringLiteral("=?"), std::vector<Wert>{s.Ja}};
    case Suchtyp::Text: {
        // The trimmed, escaped text always gets a trailing "%", and a leading one only for
        // "enthält". For example, "Bau" gives "%Bau%" for "enthält" and "Bau%" for "beginnt mit".
        const QString muster = (s.Art == Suchart::BeginntMit ? QString() : QStringLiteral("%")) +
                               LikeLiteral(s.Text.trimmed()) + QStringLiteral("%");
        QStringList teile;
        std::vector<Wert> werte;
        for (const QString& sp : spalten) {
            // Each column is cast to text and compared through GROSS on both sides; the conditions
            // are joined with OR, so a name matches when Bezeichnung, Nachname, Vorname or Titel
            // matches. Every column gets its own copy of the pattern.
            teile << QStringLiteral("GROSS(CAST(k.%1 AS TEXT)) LIKE GROSS(?) ESCAPE '\\'").arg(sp);
            werte.emplace_back(muster);
        }
        return std::pair{QStringLiteral("(") + teile.join(QStringLiteral(" OR ")) + u')', werte};
    }
    // The number types leave the switch and are handled below.
    case Suchtyp::Ganzzahl:
    case Suchtyp::Kommazahl:
        break;
    }
    const bool ganz = SuchtypVon(s.Feld) == Suchtyp::Ganzzahl;
    const auto zahl = [ganz](const QString& t) -> std::optional<Wert> {
        if (ganz) {
            if (const auto v = ganzzahl(t))
                return Wert(*v);
        } else if (const auto v = kommazahl(t)) {
            return Wert(*v);
        }
        return std::nullopt;
    };
    // Both ends must parse; if either fails, nullopt is returned and PersonenkontenLaden returns
    // no rows without querying. For example, "10000" to an empty upper end finds nothing.
    if (s.Art == Suchart::VonBis) {
        const auto v = zahl(s.Text);
        const auto b = zahl(s.Bis);
        if (!v || !b)
            return std::nullopt;
        return std::pair{spalte + QStringLiteral(" BETWEEN ? AND ?"), std::vector<Wert>{*v, *b}};
    }
    // "Beginnt mit" on a whole number compares digits as text: "12" becomes LIKE '12%' and matches
    // 12, 120 and 12345. Text with a sign is rejected, and the bound value is the trimmed text,
    // not the parsed number.
    if (ganz && s.Art == Suchart::BeginntMit) {
        const QString t = s.Text.trimmed();
        if (!ganzzahl(t) || t.startsWith(u'-') || t.startsWith(u'+'))
            return std::nullopt;
        return std::pair{QStringLiteral("CAST(%1 AS TEXT) LIKE ?").arg(spalte),
                         std::vector<Wert>{t + u'%'}};
    }
    const auto v = zahl(s.Text);
    if (!v)
        return std::nullopt;
    // Whole numbers compare exactly. Decimals compare the stored value rounded to two places with
    // the already rounded input, so a typed "2" matches a stored 2.0.
    return std::pair{(ganz ? spalte : QStringLiteral("ROUND(%1, 2)").arg(spalte)) +
                         QStringLiteral("=?"),
                     std::vector<Wert>{*v}};
}

} // namespace

// The ids are collected in their own scope so the query is closed before BuchungsbereichLaden
// queries the same database for each id. The order of the query, by kind and then by account, is
// kept.
std::vector<tBuchungsbereich> GeldkontenLaden(Datenbank& daten,
                                              const std::function<bool(int)>& darfBereich) {
    std::vector<int> ids;
    {
        Abfrage a(daten, QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE "
                                        "Aktiviert=1 ORDER BY Bereichsart, Konto"));
        while (a.naechste())
            if (const int id = int(a.ganzzahl(0)); darfBereich(id))
                ids.push_back(id);
    }
    std::vector<tBuchungsbereich> liste;
    for (int id : ids)
        liste.push_back(BuchungsbereichLaden(daten, id));
    return liste;
}

// Selects on Aktiv, not on the Aktiviert flag that GeldkontenLaden uses, and orders by ID.
std::vector<tZVBank> ZVBankenLaden(Datenbank& daten) {
    Abfrage a(daten,
              QStringLiteral("SELECT BereichID, Bezeichnung FROM Buchungsbereiche WHERE "
                             "Bereichsart=? AND Aktiv=1 ORDER BY BereichID"),
              {Bereichsart::Bank});
    std::vector<tZVBank> banken;
    while (a.naechste())
        banken.push_back({int(a.ganzzahl(0)), a.text(1)});
    return banken;
}

// The position of each caption is the Suchfeld value, so SuchfeldNamen()[int(f)] is the caption of
// f. Both hold 22 entries; a new field must be added to both in the same place.
const QStringList& SuchfeldNamen() {
    static const QStringList namen = {QStringLiteral("Konto"),
                                      QStringLiteral("Firma/Person"),
                                      QStringLiteral("Straße"),
                                      QStringLiteral("PLZ"),
                                      QStringLiteral("Ort"),
                                      QStringLiteral("Postfach"),
                                      QStringLiteral("Telefonnummer"),
                                      QStringLiteral("Faxnummer"),
                                      QStringLiteral("E-Mail-Adresse"),
                                      QStringLiteral("Filialübergreifend"),
                                      QStringLiteral("OP-Anlage"),
                                      QStringLiteral("Bankeinzug"),
                                      QStringLiteral("Skontotage"),
                                      QStringLiteral("Nettotage"),
                                      QStringLiteral("Skontosatz"),
                                      QStringLiteral("Kundennummer"),
                                      QStringLiteral("Kontonummer"),
                                      QStringLiteral("Bankleitzahl"),
                                      QStringLiteral("IBAN"),
                                      QStringLiteral("BIC"),
                                      QStringLiteral("Verwendet"),
                                      QStringLiteral("Geprüft")};
    return namen;
}

// Every field not listed, including Kundennummer, Kontonummer and Bankleitzahl, is searched as
// text with LIKE; only Konto, Skontotage and Nettotage are whole numbers.
Suchtyp SuchtypVon(Suchfeld f) {
    switch (f) {
    case Suchfeld::Konto:
    case Suchfeld::Skontotage:
    case Suchfeld::Nettotage:
        return Suchtyp::Ganzzahl;
    case Suchfeld::Skontosatz:
        return Suchtyp::Kommazahl;
    case Suchfeld::Filialuebergreifend:
    case Suchfeld::OPAnlage:
    case Suchfeld::Bankeinzug:
    case Suchfeld::Verwendet:
    case Suchfeld::Geprueft:
        return Suchtyp::JaNein;
    default:
        return Suchtyp::Text;
    }
}

// Yes/no fields get no kinds; they are searched by the Ja flag alone.
std::vector<Suchart> SuchartenVon(Suchfeld f) {
    switch (SuchtypVon(f)) {
    case Suchtyp::Text:
        return {Suchart::Enthaelt, Suchart::BeginntMit};
    case Suchtyp::Ganzzahl:
        return {Suchart::Entspricht, Suchart::BeginntMit, Suchart::VonBis};
    case Suchtyp::Kommazahl:
        return {Suchart::Entspricht, Suchart::VonBis};
    case Suchtyp::JaNein:
        break;
    }
    return {};
}

QString SuchartName(Suchart a) {
    switch (a) {
    case Suchart::Entspricht:
        return QStringLiteral("entspricht");
    case Suchart::Enthaelt:
        return QStringLiteral("enthält");
    case Suchart::BeginntMit:
        return QStringLiteral("beginnt mit");
    case Suchart::VonBis:
        return QStringLiteral("von - bis");
    }
    return {};
}

// Returns an empty list for a kontoArt without a table, and also when the search text cannot
// match. The first six values follow the inner query's placeholders in order: the Bankeinzug
// default, the MNr of the payment data, the MNr of the bank connection, the lower and upper bound,
// and the MNr for private accounts. The search values come last because the outer WHERE follows
// the inner query in the text.
std::vector<tPersonenkontoZeile> PersonenkontenLaden(Datenbank& archiv, Datenbank& daten,
                                                     const QString& mnr, int kontoArt, qint64 von,
                                                     qint64 bis,
                                                     const tPersonenkontenFilter& filter) {
    const QString tabelle = KontoTabelle(kontoArt);
    std::vector<tPersonenkontoZeile> zeilen;
    if (tabelle.isEmpty())
        return zeilen;
    // Suppliers are collected by direct debit unless their payment data says otherwise.
    std::vector<Wert> werte{kontoArt != KontoArt::Kunde, mnr, mnr, von, bis, mnr};
    QString bedingung;
    if (filter.Suche) {
        const auto b = suchbedingung(*filter.Suche);
        if (!b)
            return zeilen;
        if (!b->first.isEmpty())
            bedingung = QStringLiteral(" WHERE ") + b->first;
        werte.insert(werte.end(), b->second.begin(), b->second.end());
    }
    // The inner query first computes the defaults, such as OPOS=1 and SkontoTage=0 when this
    // business has no payment data, so the outer search filters the values the list shows. The
    // bank connection is joined only through z.StandardBankVerbindung, so an account without
    // payment data has empty bank fields.
    Abfrage a(archiv,
              QStringLiteral(
                  "SELECT k.* FROM (SELECT t.ID, t.Konto, t.Bezeichnung, t.Nachname, t.Vorname, "
                  "t.Titel, t.Strasse, t.PLZ, t.Ort, t.Postfach, t.Telefonnummer, t.Faxnummer, "
                  "t.eMailAdresse, COALESCE(t.Oeffentlich, 0)<>0 AS Oeffentlich, "
                  "COALESCE(z.OPOS, 1)<>0 AS OPOS, COALESCE(z.Bankeinzug, ?)<>0 AS Bankeinzug, "
                  "COALESCE(z.SkontoTage, 0) AS SkontoTage, COALESCE(z.NettoTage, 0) AS NettoTage, "
                  "COALESCE(z.SkontoSatz, 0) AS SkontoSatz, z.Kundennummer, z.Mandatsreferenz, "
                  "z.MandatsunterschriftDatum, b.Kontonummer, "
                  "b.Bankleitzahl, b.IBAN, b.BIC, COALESCE(t.Verwendet, 0)<>0 AS Verwendet, "
                  "COALESCE(b.geprueft, 0)<>0 AS Geprueft FROM %1 t "
                  "LEFT JOIN KontoZVDaten z ON z.Konto=t.Konto AND z.MNr=? "
                  "LEFT JOIN KontoBankverbindungen b ON b.Konto=t.Konto AND b.MNr=? "
                  "AND b.ID=z.StandardBankVerbindung "
                  "WHERE t.Konto BETWEEN ? AND ? AND (t.Oeffentlich<>0 OR t.AngelegtVonMNr=?)) k"
                  "%2 ORDER BY k.Bezeichnung, k.Konto")
                  .arg(tabelle, bedingung));
    // Binding is positional and 1-based, in the order of werte.
    for (size_t i = 0; i < werte.size(); ++i)
        a.binden(int(i) + 1, werte[i]);
    // Prepared once and rebound per row. The ?1 placeholder is used three times, so a single
    // binding covers bookings as account, bookings as contra account, and open items in this
    // business's data database.
    Abfrage gebucht(daten, QStringLiteral("SELECT EXISTS(SELECT 1 FROM Erfassungen WHERE Konto=?1) "
                                          "OR EXISTS(SELECT 1 FROM Erfassungen WHERE GKonto=?1) "
                                          "OR EXISTS(SELECT 1 FROM OffenePosten WHERE Konto=?1)"));
    const bool verwendetGesucht = filter.Suche && filter.Suche->Feld == Suchfeld::Verwendet;
    while (a.naechste()) {
        tPersonenkontoZeile z;
        z.ID = a.ganzzahl("ID");
        z.Konto = a.ganzzahl("Konto");
        z.Bezeichnung = a.text("Bezeichnung");
        z.Strasse = a.text("Strasse");
        z.PLZ = a.text("PLZ");
        z.Ort = a.text("Ort");
        z.Postfach = a.text("Postfach");
        z.Telefonnummer = a.text("Telefonnummer");
        z.Faxnummer = a.text("Faxnummer");
        z.eMailAdresse = a.text("eMailAdresse");
        z.Oeffentlich = a.wahr("Oeffentlich");
        z.OPOS = a.wahr("OPOS");
        z.Bankeinzug = a.wahr("Bankeinzug");
        z.Skontotage = int(a.ganzzahl("SkontoTage"));
        z.Nettotage = int(a.ganzzahl("NettoTage"));
        z.Skontosatz = a.zahl("SkontoSatz");
        z.Kundennummer = a.text("Kundennummer");
        z.Mandatsreferenz = a.text("Mandatsreferenz");
        z.MandatsunterschriftDatum = a.datum("MandatsunterschriftDatum");
        z.Kontonummer = a.text("Kontonummer");
        z.Bankleitzahl = a.text("Bankleitzahl");
        z.IBAN = a.text("IBAN");
        z.BIC = a.text("BIC");
        z.Verwendet = a.wahr("Verwendet");
        z.Geprueft = a.wahr("Geprueft");
        // The check runs only for accounts not already marked as used; a marked account stays used
        // whatever the bookings show.
        if (!z.Verwendet) {
            gebucht.zuruecksetzen();
            gebucht.binden(1, z.Konto);
            z.Verwendet = gebucht.naechste() && gebucht.wahr(0);
        }
        // Both filters need the completed Verwendet value, so they run here instead of in SQL. A
        // yes/no search on Verwendet keeps the rows whose value equals Ja.
        if ((filter.NurVerwendete && !z.Verwendet) ||
            (verwendetGesucht && z.Verwendet != filter.Suche->Ja))
            continue;
        zeilen.push_back(z);
    }
    return zeilen;
}

// The flags switch clauses off: the first value is 0 without a range, and an empty term disables
// the text clause. An all-digit term also matches the account number exactly, while any other term
// binds -1 there. For example, "4400" finds names containing 4400 as well as account 4400, and
// "Miete" finds names only.
std::vector<tSachkonto> SachkontenLaden(Datenbank& archiv,
                                        const std::optional<tKontenGrenzen>& bereich,
                                        const QString& suchbegriff) {
    const QString begriff = suchbegriff.trimmed();
    bool ziffern = !begriff.isEmpty();
    for (QChar c : begriff)
        ziffern = ziffern && c.isDigit();
    Abfrage a(archiv,
              QStringLiteral("SELECT Konto, Bezeichnung, Steuer, Steuerbereich FROM Sachkonten "
                             "WHERE (?=0 OR Konto BETWEEN ? AND ?) AND (?='' OR GROSS(Bezeichnung) "
                             "LIKE GROSS(?) ESCAPE '\\' OR Konto=?) ORDER BY Konto"),
              {bereich.has_value(), bereich ? bereich->KontoVon : 0,
               bereich ? bereich->KontoBis : 0, begriff,
               QStringLiteral("%") + LikeLiteral(begriff) + QStringLiteral("%"),
               ziffern ? begriff.toLongLong() : qint64(-1)});
    std::vector<tSachkonto> liste;
    while (a.naechste()) {
        // An empty Steuerbereich is returned as "kb".
        const QString bereich = a.text(3);
        liste.push_back({a.ganzzahl(0), a.text(1), a.text(2),
                         bereich.isEmpty() ? QStringLiteral("kb") : bereich});
    }
    return liste;
}

// The caller's own account is excluded, so saving the number it already has is no conflict. Of
// several holders, the lowest account number is reported, by name, or by number when the account
// cannot be loaded.
QString KundennummerVergebenAn(Datenbank& archiv, const QString& mnr, int kontoArt,
                               const QString& kundennummer, qint64 eigenesKonto) {
    const tKontenGrenzen g = KontoArtGrenzen(kontoArt);
    const std::optional<qint64> konto = archiv.ganzzahlWert(
        QStringLiteral("SELECT Konto FROM KontoZVDaten WHERE MNr=? AND Kundennummer=? AND Konto "
                       "BETWEEN ? AND ? AND Konto<>? ORDER BY Konto LIMIT 1"),
        {mnr, kundennummer, g.KontoVon, g.KontoBis, eigenesKonto});
    if (!konto)
        return {};
    const std::optional<tPersonenkonto> k = PersonenkontoLaden(archiv, mnr, *konto);
    return k ? k->Bezeichnung : QString::number(*konto);
}

// Works in whole cents to avoid parsing a double. For example, "2,5" captures "2" and "5", and the
// "5" is padded to "50", giving (200 + 50) / 100 = 2.5. "12.05" gives 12.05. "2,345", "1000", "-2"
// and ",5" do not fit the pattern and give nullopt.
std::optional<double> SkontoSatzAusText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})(?:[.,](\\d{1,2}))?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString nachkomma = m.captured(2).leftJustified(2, QLatin1Char('0'));
    return (m.captured(1).toInt() * 100 + nachkomma.toInt()) / 100.0;
}
