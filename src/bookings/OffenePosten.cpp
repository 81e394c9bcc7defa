/*
 * Keeps the open-item rows in OffenePosten: it plans and writes them for saved bookings, creates,
 * loads and edits them by hand, compares them and marks them deleted, checks due-date splits and
 * key changes, and counts due items. An item is the set of rows sharing Konto and Rechnungsnummer;
 * invoice rows carry RechBetrag, payment rows carry ZahlBetrag, and the item's balance is their
 * difference. The code here issues no DELETE: removal sets Geloescht with a date and a user, and
 * queries over live rows filter on coalesce(Geloescht, 0)=0. An item's terms come from the row
 * chosen by OPErsteZeileAusdruck, and deletions are logged through OPLogSchreiben.
 */
#include "OffenePosten.h"

#include "Buchungsbereiche.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Konten.h"
#include "OffenePostenAusgeglichen.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <map>

void OPLogSchreiben(int anzahl, const QString& text) {
    const tSitzung& s = Sitzung();
    const QString verzeichnis = s.Datenverzeichnis + QStringLiteral("/logs");
    QDir().mkpath(verzeichnis);
    QFile datei(verzeichnis + u'/' + s.MNr + QStringLiteral("_logfile.csv"));
    // This is checked before opening, because opening in append mode creates a missing file; only
    // a new file gets the header line, so an existing log is extended without repeating it.
    const bool neu = !datei.exists();
    if (!datei.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream aus(&datei);
    if (neu)
        aus << "Datum;OPOS-Aktiv;User;gelöscht;Text\n";
    // Each line has five semicolon-separated fields: timestamp, whether open items are on, user
    // name, the row count the caller passed, and the text.
    aus << Jetzt().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) << ';'
        << (s.Optionen.OPOS ? "ja" : "nein") << ';' << s.BenutzerName << ';' << anzahl << ';'
        << text << '\n';
}

// The parameter is matched against the ID column of Erfassungen, not against BuchungsID.
QString BuchungsBeschreibung(Datenbank& daten, qint64 buchungsId) {
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum, Konto, GKonto, Buchungstext, Rechnungsnummer, "
                             "Betrag FROM Erfassungen WHERE ID=?"),
              {buchungsId});
    if (!q.naechste())
        return QStringLiteral("n. v.");
    const QString t = QStringLiteral(" / ");
    return DatumText(q.datum(0)) + t + QString::number(q.ganzzahl(1)) + t +
           QString::number(q.ganzzahl(2)) + t + q.text(3) + t + q.text(4) + t +
           BetragText(q.betrag(5));
}

QString OPBeschreibung(Datenbank& daten, qint64 id) {
    Abfrage q(daten,
              QStringLiteral("SELECT BuchungsID, Belegdatum, Konto, RechBetrag, ZahlBetrag, "
                             "Rechnungsnummer FROM OffenePosten WHERE ID=?"),
              {id});
    if (!q.naechste())
        return QStringLiteral("n. v.");
    const QString t = QStringLiteral(" / ");
    // The rows this file creates set only one of RechBetrag and ZahlBetrag, so their sum shows
    // whichever amount the row carries.
    return QString::number(q.ganzzahl(0)) + t + DatumText(q.datum(1)) + t +
           QString::number(q.ganzzahl(2)) + t + BetragText(q.betrag(3) + q.betrag(4)) + t +
           q.text(5);
}

bool OPEintragAnlegen(Datenbank& daten, qint64 buchungsId, qint64 konto,
                      const QString& rechnungsnummer, bool bankeinzug, const QDate& belegdatum,
                      Betrag rechBetrag, Betrag zahlBetrag, int nettoTage, int valutaTage,
                      int skontoTage, double skontoSatz, Betrag skonto, const QString& bemerkung,
                      bool erzwingen, const QDateTime& erstelltAm) {
    const tSitzung& s = Sitzung();
    // Without erzwingen, a row is written only when open items are on in the session options and
    // konto is not 0; the result tells whether the insert was attempted.
    if (!((s.Optionen.OPOS && konto != 0) || erzwingen))
        return false;
    daten.ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                                    "Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, "
                                    "ZahlBetrag, NettoTage, ValutaTage, SkontoTage, SkontoSatz, "
                                    "Skonto, ErstelltAm, ErstelltVon, Bemerkung, Geloescht) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                     {buchungsId, konto, rechnungsnummer, bankeinzug, belegdatum, rechBetrag,
                      zahlBetrag, nettoTage, valutaTage, skontoTage, skontoSatz, skonto, erstelltAm,
                      s.Kuerzel, bemerkung});
    return true;
}

// Only the first entry of BuchungsListe is read, so the list must not be empty; its counter
// account, document date, invoice number and payment data go into every row. Side "A" keeps the
// amount's sign and any other side negates it. Example: 100.00 on side "E" without a split gives
// one row on GKonto, with ZahlBetrag -100.00 in a cash or bank area and with RechBetrag -100.00 in
// an invoice journal.
std::vector<tOffenerPosten> OPZeilenDerBuchung(const tBuchung& b, int bereichsart,
                                               const std::vector<tFaelligkeitsteil>* teile) {
    const tBuchungsListenEintrag& h = b.BuchungsListe.front();
    const tZVDaten& zv = h.ZVDaten;
    const bool ausgabe = h.Buchungsseite.toUpper() == u"A";
    const bool geld = IstGeldbereich(bereichsart);
    const Betrag betrag = ausgabe ? h.Betrag : -h.Betrag;
    std::vector<tOffenerPosten> zeilen;
    // Each row copies the main entry's payment data and then overrides the amounts and value days;
    // the discount is signed by the same side rule as the amount.
    auto planen = [&](const QString& nummer, Betrag rech, Betrag zahl, int valuta) {
        tOffenerPosten op;
        op.Konto = h.GKonto;
        op.Rechnungsnummer = nummer;
        op.Belegdatum = h.BelegDatum;
        op.ZVDaten = zv;
        op.ZVDaten.RechBetrag = rech;
        op.ZVDaten.ZahlBetrag = zahl;
        op.ZVDaten.Valutatage = valuta;
        op.ZVDaten.SkontoBetrag = ausgabe ? zv.SkontoBetrag : -zv.SkontoBetrag;
        zeilen.push_back(op);
    };
    if (!teile) {
        planen(h.Rechungsnummer, geld ? Betrag() : betrag, geld ? betrag : Betrag(), zv.Valutatage);
        return zeilen;
    }
    // Side "A" owes the instalment, side "E" is owed it: as a payment amount of the same
    // balance as the unsplit invoice.
    int nummer = 0;
    // Numbering counts every part, zero ones too, before skipping, so an instalment keeps its
    // position: parts 60.00, 0 and 40.00 on invoice "R17" give "R17#01" and "R17#03". Value days
    // run from the document date to the part's date, e.g. 1 March to 31 March is 30. This branch
    // does not consult the area kind.
    for (const tFaelligkeitsteil& t : *teile) {
        ++nummer;
        if (t.Betrag.istNull())
            continue;
        planen(h.Rechungsnummer + QStringLiteral("#%1").arg(nummer, 2, 10, QLatin1Char('0')),
               ausgabe ? t.Betrag : Betrag(), ausgabe ? Betrag() : t.Betrag,
               int(h.BelegDatum.daysTo(t.Datum)));
    }
    return zeilen;
}

void OPZeilenAnlegen(Datenbank& daten, qint64 buchungsId,
                     const std::vector<tOffenerPosten>& zeilen) {
    // One timestamp serves the whole batch, so all rows of a booking carry the same creation time.
    const QDateTime jetzt = Jetzt();
    // erzwingen is false, so with open items off or a counter account of 0 no row is written and
    // the ignored false result passes unnoticed.
    for (const tOffenerPosten& op : zeilen)
        OPEintragAnlegen(daten, buchungsId, op.Konto, op.Rechnungsnummer, op.ZVDaten.Bankeinzug,
                         op.Belegdatum, op.ZVDaten.RechBetrag, op.ZVDaten.ZahlBetrag,
                         op.ZVDaten.Nettotage, op.ZVDaten.Valutatage, op.ZVDaten.SkontoTage,
                         op.ZVDaten.SkontoSatz, op.ZVDaten.SkontoBetrag, op.Bemerkung, false,
                         jetzt);
}

QString OPAnlageLogtext(const tOffenerPosten& op) {
    // The two-argument arg fills %2 and %3 in one pass; the amount shown is the sum, since only
    // one of the two amounts is set.
    return QStringLiteral("Anlegen eines OP-Eintrags: %1 / %2 / %3")
        .arg(op.Konto)
        .arg(op.Rechnungsnummer, BetragText(op.ZVDaten.RechBetrag + op.ZVDaten.ZahlBetrag));
}

bool OPZeilenUnveraendert(Datenbank& daten, qint64 buchungsId,
                          const std::vector<tOffenerPosten>& zeilen) {
    // Walks the stored live rows in ID order in step with zeilen; a missing stored row or any
    // differing field gives false. Values compare exactly, SkontoSatz included as a double, and a
    // NULL remark reads as empty, so it equals an empty Bemerkung.
    Abfrage q(daten,
              QStringLiteral("SELECT Konto, Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, "
                             "ZahlBetrag, NettoTage, ValutaTage, SkontoTage, SkontoSatz, Skonto, "
                             "coalesce(Bemerkung, '') FROM OffenePosten WHERE BuchungsID=? AND "
                             "coalesce(Geloescht, 0)=0 ORDER BY ID"),
              {buchungsId});
    for (const tOffenerPosten& op : zeilen) {
        const tZVDaten& zv = op.ZVDaten;
        if (!q.naechste() || q.ganzzahl(0) != op.Konto || q.text(1) != op.Rechnungsnummer ||
            q.wahr(2) != zv.Bankeinzug || q.datum(3) != op.Belegdatum ||
            q.betrag(4) != zv.RechBetrag || q.betrag(5) != zv.ZahlBetrag ||
            q.ganzzahl(6) != zv.Nettotage || q.ganzzahl(7) != zv.Valutatage ||
            q.ganzzahl(8) != zv.SkontoTage || q.zahl(9) != zv.SkontoSatz ||
            q.betrag(10) != zv.SkontoBetrag || q.text(11) != op.Bemerkung)
            return false;
    }
    // More stored rows than planned also count as changed: with two planned and three stored rows
    // the loop passes and this call finds the third.
    return !q.naechste();
}

int OPEintraegeDerBuchungLoeschen(Datenbank& daten, qint64 buchungsId) {
    // Returns the affected count from ausfuehren. Rows already deleted are excluded, so a second
    // call returns 0 and their earlier deletion date and user stay; GeloeschtAm takes the day, not
    // the time.
    return daten.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=1, GeloeschtAm=?, "
                                           "GeloeschtVon=? WHERE BuchungsID=? AND "
                                           "coalesce(Geloescht, 0)=0"),
                            {Heute(), Sitzung().Kuerzel, buchungsId});
}

bool OPZeileLoeschen(Datenbank& daten, qint64 id) {
    // The right is checked before the question, so read-only users are never asked.
    if (Sitzung().NurLesen) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    if (Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Möchten Sie den ausgewählten Posten wirklich löschen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return false;
    // This is logged before the update so OPBeschreibung still reads the row. The count has no
    // Geloescht filter: it is 1 for an existing row, deleted or not, and 0 otherwise.
    OPLogSchreiben(
        int(AnzahlDatensaetze(daten, QStringLiteral("SELECT ID FROM OffenePosten WHERE ID=?"),
                              {id})),
        QStringLiteral("Manuell OP-Eintrag gelöscht - OPInfo: ") + OPBeschreibung(daten, id));
    daten.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=1, GeloeschtAm=?, "
                                    "GeloeschtVon=? WHERE ID=?"),
                     {Heute(), Sitzung().Kuerzel, id});
    return true;
}

void OPPostenLoeschen(Datenbank& daten, qint64 konto, const QString& rechnungsnummer) {
    // The logged count includes rows of the item that were deleted earlier, since it has no
    // Geloescht filter, while the update below touches only live rows.
    OPLogSchreiben(int(AnzahlDatensaetze(daten,
                                         QStringLiteral("SELECT ID FROM OffenePosten WHERE "
                                                        "Rechnungsnummer=? AND Konto=?"),
                                         {rechnungsnummer, konto})),
                   QStringLiteral("Mehrfach OP-Eintrag gelöscht - OPInfo: %1 %2 %3")
                       .arg(DatumText(Heute()))
                       .arg(konto)
                       .arg(rechnungsnummer));
    // Rows deleted before keep when and by whom.
    daten.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=1, GeloeschtAm=?, "
                                    "GeloeschtVon=? WHERE Rechnungsnummer=? AND Konto=? AND "
                                    "coalesce(Geloescht, 0)=0"),
                     {Heute(), Sitzung().Kuerzel, rechnungsnummer, konto});
}

QString OPErsteZeileAusdruck() {
    // The CASE yields NULL for deleted rows, which min ignores; when all rows are deleted, min
    // gives NULL and coalesce falls back to the lowest ID. Example: rows 5 (deleted), 8 and 9 give
    // 8; with all three deleted it gives 5.
    return QStringLiteral("coalesce(min(CASE WHEN coalesce(o.Geloescht, 0)=0 THEN o.ID END), "
                          "min(o.ID))");
}

// Selects the distinct live keys of this booking's rows that a live payment row of another booking
// also uses; ?1 serves both as the rows' BuchungsID and as the Erfassungen ID whose area kind is
// checked. In cash and bank areas only rows with an invoice amount count, elsewhere every row
// does. The first selected key that does not match the new account and number gives the message;
// if none differs, the result is an empty string.
QString OPSchluesselAenderungPruefen(Datenbank& daten, qint64 buchungsId, qint64 konto,
                                     const QString& rechnungsnummer) {
    // The item rows of an invoice journal's booking are its invoice, also the customer's
    // instalments, which carry their amount as a payment amount.
    Abfrage q(daten,
              QStringLiteral("SELECT DISTINCT o.Konto, o.Rechnungsnummer FROM OffenePosten o "
                             "WHERE o.BuchungsID=?1 AND (o.RechBetrag<>0 OR NOT EXISTS (SELECT 1 "
                             "FROM Erfassungen e JOIN Buchungsbereiche b ON "
                             "b.BereichID=e.BuchungsBereich WHERE e.ID=?1 AND b.Bereichsart IN "
                             "(?2, ?3))) AND coalesce(o.Geloescht, 0)=0 AND EXISTS (SELECT 1 FROM "
                             "OffenePosten z WHERE z.Konto=o.Konto AND "
                             "z.Rechnungsnummer=o.Rechnungsnummer AND z.BuchungsID<>o.BuchungsID "
                             "AND z.ZahlBetrag<>0 AND coalesce(z.Geloescht, 0)=0)"),
              {buchungsId, Bereichsart::Kasse, Bereichsart::Bank});
    while (q.naechste()) {
        const QString nummer = q.text(1);
        // Instalments of a due-date split carry the number with "#01", "#02", ...
        const bool gleich = q.ganzzahl(0) == konto && (nummer == rechnungsnummer ||
                                                       nummer.startsWith(rechnungsnummer + u'#'));
        // Example: a stored "R17#02" on account 10000 matches the new number "R17" on that
        // account, while the new number "R18" returns the message naming "R17#02".
        if (!gleich)
            return QStringLiteral("Auf die Rechnung \"%1\" (Konto %2) sind bereits Zahlungen "
                                  "erfasst.\rKonto und Rechnungsnummer können nicht mehr geändert "
                                  "werden, sonst blieben die Zahlungen beim alten offenen Posten.")
                .arg(nummer)
                .arg(q.ganzzahl(0));
    }
    return {};
}

bool MehrereSkontosaetzeVorhanden(Datenbank& daten, qint64 konto, const QString& rechnungsnummer) {
    // GROUP BY yields one row per distinct rate, so a count above 1 means at least two different
    // rates; zero rates, payment rows and deleted rows are left out.
    return AnzahlDatensaetze(daten,
                             QStringLiteral("SELECT SkontoSatz FROM OffenePosten WHERE "
                                            "Rechnungsnummer=? AND Konto=? AND RechBetrag<>0 AND "
                                            "SkontoSatz<>0 AND coalesce(Geloescht, 0)=0 GROUP BY "
                                            "SkontoSatz"),
                             {rechnungsnummer, konto}) > 1;
}

QString FaelligkeitsAufteilungPruefen(Betrag rechnungsbetrag,
                                      const std::vector<tFaelligkeitsteil>& teile) {
    // An empty list means no split and passes.
    if (teile.empty())
        return QString();
    // The first part's date is the reference even when its amount is zero; parts with zero amounts
    // are not date-checked.
    const QDate erste = teile.front().Datum;
    Betrag summe;
    // An amount without a valid date has no due date at all: it is refused as too early.
    for (const tFaelligkeitsteil& t : teile)
        if (!t.Betrag.istNull() && (!t.Datum.isValid() || t.Datum < erste))
            return QStringLiteral("Datum liegt vor der ersten Fälligkeit!");
    // The checks run in a fixed order, so a date error is reported before a negative amount and
    // both before the sum. Example: an invoice of 100.00 split into 60.00 and 30.00 sums to 90.00
    // and gets the incomplete-split message.
    for (const tFaelligkeitsteil& t : teile) {
        if (t.Betrag.cent() < 0)
            return QStringLiteral("Negative Beträge sind nicht zulässig!");
        summe += t.Betrag;
    }
    if (summe != rechnungsbetrag)
        return QStringLiteral("Der Rechnungsbetrag (%1) ist nicht komplett aufgeteilt!")
            .arg(BetragText(rechnungsbetrag));
    return QString();
}

std::optional<std::vector<tFaelligkeitsteil>>
FaelligkeitenAufteilen(Betrag rechnungsbetrag, const QDate& ersteFaelligkeit) {
    // With no dialog installed the result is nullopt, the same as a cancel.
    if (!FaelligkeitsAbfrage::aktuell())
        return std::nullopt;
    return FaelligkeitsAbfrage::aktuell()(rechnungsbetrag, ersteFaelligkeit);
}

tOPBetraege OPBetraegeNachArt(int art, bool kunde, Betrag betrag, Betrag skonto) {
    // The sign flips for a credit kind or for a customer, but not for both. A supplier invoice of
    // 119.00 stays +119.00 in RechBetrag, a customer invoice becomes -119.00, and a customer
    // credit becomes +119.00. The discount takes the same sign; invoice and credit fill
    // RechBetrag, the payment kinds fill ZahlBetrag.
    const bool negativ = (art == OPArt::Gutschrift || art == OPArt::GezahlteGutschrift) != kunde;
    const Betrag b = negativ ? -betrag : betrag;
    const Betrag s = negativ ? -skonto : skonto;
    if (art == OPArt::Rechnung || art == OPArt::Gutschrift)
        return {b, Betrag(), s};
    return {Betrag(), b, s};
}

int OPArtErmitteln(bool kunde, Betrag rechBetrag, Betrag zahlBetrag) {
    // This inverts OPBetraegeNachArt: a customer row with RechBetrag -119.00 gives false != true
    // and reads back as Rechnung. A nonzero invoice amount decides first; with both amounts zero
    // the result is Bezahlung for a customer and GezahlteGutschrift otherwise.
    if (!rechBetrag.istNull())
        return (rechBetrag.cent() > 0) != kunde ? OPArt::Rechnung : OPArt::Gutschrift;
    return (zahlBetrag.cent() > 0) != kunde ? OPArt::Bezahlung : OPArt::GezahlteGutschrift;
}

tOPPruefung OPEingabePruefen(const tOPEingabe& e) {
    // Fields are checked in dialog order and the first failure is returned; a result with Feld
    // Keins and empty text means the input passes. The amount must be above zero and within
    // BetragImRahmen.
    if (e.Konto == 0)
        return {OPFeld::Konto, QStringLiteral("Wählen Sie bitte ein Konto aus!")};
    if (e.Art < OPArt::Rechnung || e.Art > OPArt::GezahlteGutschrift)
        return {OPFeld::Art, QStringLiteral("Wählen Sie die Art des offenen Postens aus!")};
    if (e.Rechnungsnummer.trimmed().isEmpty())
        return {OPFeld::Rechnungsnummer, QStringLiteral("Geben Sie eine Rechnungsnummer ein!")};
    if (e.Betrag.cent() <= 0)
        return {OPFeld::Betrag, QStringLiteral("Geben Sie einen positiven Betrag ein!")};
    if (!BetragImRahmen(e.Betrag))
        return {OPFeld::Betrag, BetragZuGrossText()};
    return {};
}

bool OPManuellAnlegen(Datenbank& daten, const tOPEingabe& e) {
    const tOPBetraege b =
        OPBetraegeNachArt(e.Art, KontoArtErmitteln(e.Konto) == KontoArt::Kunde, e.Betrag, e.Skonto);
    // Booking -1 marks a row not tied to a booking; erzwingen is false, so nothing is written when
    // open items are off.
    return OPEintragAnlegen(daten, -1, e.Konto, e.Rechnungsnummer, e.Bankeinzug, e.Belegdatum,
                            b.RechBetrag, b.ZahlBetrag, e.Nettotage, e.Valutatage, e.Skontotage,
                            e.SkontoSatz, b.Skonto, QString(), false, Jetzt());
}

std::optional<std::pair<qint64, tOPEingabe>> OPLaden(Datenbank& daten, qint64 id,
                                                     qint64 buchungsId) {
    // A booking ID of 0 or more selects that booking's first live row; otherwise the row with ID
    // id is read, whether deleted or not.
    const bool nachBuchung = buchungsId >= 0;
    Abfrage q(daten,
              QStringLiteral("SELECT ID, Konto, Rechnungsnummer, Bankeinzug, Belegdatum, "
                             "RechBetrag, ZahlBetrag, ValutaTage, SkontoTage, NettoTage, "
                             "SkontoSatz, Skonto FROM OffenePosten WHERE %1 ORDER BY ID LIMIT 1")
                  .arg(nachBuchung ? QStringLiteral("BuchungsID=? AND coalesce(Geloescht, 0)=0")
                                   : QStringLiteral("ID=?")),
              {nachBuchung ? buchungsId : id});
    if (!q.naechste())
        return std::nullopt;
    tOPEingabe e;
    e.Konto = q.ganzzahl(1);
    e.Rechnungsnummer = q.text(2);
    e.Bankeinzug = q.wahr(3);
    e.Belegdatum = q.datum(4);
    const Betrag rech = q.betrag(5);
    const Betrag zahl = q.betrag(6);
    e.Art = OPArtErmitteln(KontoArtErmitteln(e.Konto) == KontoArt::Kunde, rech, zahl);
    // The dialog holds positive values. The amount is the absolute value of RechBetrag, or of
    // ZahlBetrag when no invoice amount is set, and saving restores the signs through
    // OPBetraegeNachArt.
    e.Betrag = Betrag::ausCent(qAbs((rech.istNull() ? zahl : rech).cent()));
    e.Valutatage = int(q.ganzzahl(7));
    e.Skontotage = int(q.ganzzahl(8));
    e.Nettotage = int(q.ganzzahl(9));
    e.SkontoSatz = q.zahl(10);
    e.Skonto = Betrag::ausCent(qAbs(q.betrag(11).cent()));
    return std::pair{q.ganzzahl(0), e};
}

bool OPAendern(Datenbank& daten, qint64 id, const tOPEingabe& e) {
    // This existence check counts the row whether it is deleted or not.
    if (AnzahlDatensaetze(daten, QStringLiteral("SELECT ID FROM OffenePosten WHERE ID=?"), {id}) ==
        0) {
        Benutzer().fehler(QStringLiteral("Fehler beim Ändern des offenen Postens!"));
        return false;
    }
    const tOPBetraege b =
        OPBetraegeNachArt(e.Art, KontoArtErmitteln(e.Konto) == KontoArt::Kunde, e.Betrag, e.Skonto);
    // For payment kinds the CASE keeps the stored Skonto; otherwise the new signed discount is
    // written. Konto is not written; it only decides the signs through the customer check.
    const bool zahlung = e.Art == OPArt::Bezahlung || e.Art == OPArt::GezahlteGutschrift;
    daten.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Belegdatum=?, Rechnungsnummer=?, "
                                    "Bankeinzug=?, RechBetrag=?, ZahlBetrag=?, "
                                    "Skonto=CASE WHEN ? THEN Skonto ELSE ? END, NettoTage=?, "
                                    "ValutaTage=?, SkontoTage=?, SkontoSatz=? WHERE ID=?"),
                     {e.Belegdatum, e.Rechnungsnummer, e.Bankeinzug, b.RechBetrag, b.ZahlBetrag,
                      zahlung, b.Skonto, e.Nettotage, e.Valutatage, e.Skontotage, e.SkontoSatz,
                      id});
    return true;
}

tFaelligeOPs FaelligeOPsZaehlen(Datenbank& daten, bool bankeinzug, qint64 kontoVon,
                                qint64 kontoBis) {
    const tSitzung& s = Sitzung();
    tFaelligeOPs ergebnis;
    // The first row of an item is its undeleted row with the lowest ID; deleted rows count
    // nowhere, neither in the item nor in the account's balance.
    std::map<qint64, Betrag> kontosaldo;
    {
        // Sums all live rows of each account in the range, settled items included; the enclosing
        // block ends this query before the next one runs.
        Abfrage q(daten,
                  QStringLiteral("SELECT Konto, sum(RechBetrag)-sum(ZahlBetrag) FROM OffenePosten "
                                 "WHERE coalesce(Geloescht, 0)=0 AND Konto BETWEEN ? AND ? "
                                 "GROUP BY Konto"),
                  {kontoVon, kontoBis});
        while (q.naechste())
            kontosaldo[q.ganzzahl(0)] = q.betrag(1);
    }
    // Groups live, not yet settled rows into items with a nonzero balance and joins each item to
    // its first row f. That row's direct-debit flag selects the kind, and its dates, days and
    // discount rate are the item's terms. Ordering by account and invoice number gives
    // FaelligePosten its order.
    Abfrage q(
        daten,
        QStringLiteral("SELECT g.Konto, g.Saldo, f.Bankeinzug, f.Belegdatum, f.ValutaTage, "
                       "f.NettoTage, f.SkontoTage, f.SkontoSatz, g.Rechnungsnummer FROM (SELECT "
                       "o.Konto, o.Rechnungsnummer, sum(o.RechBetrag)-sum(o.ZahlBetrag) AS "
                       "Saldo, %1 AS Erste FROM OffenePosten o WHERE coalesce(o.Geloescht, 0)=0 "
                       "AND %2 AND o.Konto BETWEEN ? AND ? GROUP BY o.Konto, o.Rechnungsnummer "
                       "HAVING Saldo<>0) g JOIN OffenePosten f ON f.ID=g.Erste WHERE "
                       "f.Bankeinzug=? ORDER BY g.Konto, g.Rechnungsnummer")
            .arg(OPErsteZeileAusdruck(), OPNichtAusgeglichen()),
        {kontoVon, kontoBis, bankeinzug});
    const QDate heute = Heute();
    while (q.naechste()) {
        // Every open item of the kind is counted here, due or not.
        ++ergebnis.Anzahl;
        const Betrag saldo = q.betrag(1);
        // A direct debit needs a negative balance and a transfer a positive one. The account's
        // total must point the same way, so an account whose items cancel out yields no due item;
        // operator[] gives 0 for an account without a sum.
        const bool richtung = bankeinzug ? saldo.cent() < 0 : saldo.cent() > 0;
        const Betrag konto = kontosaldo[q.ganzzahl(0)];
        const bool kontoRichtung = bankeinzug ? konto.cent() < 0 : konto.cent() > 0;
        // The value date is Belegdatum plus ValutaTage. The item is due when the value date plus
        // NettoTage falls within today plus ZVFaelligkeitstage, or, with a positive rate, when the
        // value date plus SkontoTage falls within today plus ZVSkontoTage. Example: document date
        // 1 March, 0 value days and 30 net days give 31 March; with 5 lead days the item is due
        // from 26 March.
        const QDate valuta = q.datum(3).addDays(q.ganzzahl(4));
        const bool faellig =
            valuta.addDays(q.ganzzahl(5)) <= heute.addDays(s.Optionen.ZVFaelligkeitstage) ||
            (valuta.addDays(q.ganzzahl(6)) <= heute.addDays(s.Optionen.ZVSkontoTage) &&
             q.zahl(7) > 0);
        if (richtung && kontoRichtung && faellig) {
            ++ergebnis.Faellig;
            ergebnis.FaelligePosten.emplace_back(q.ganzzahl(0), q.text(8));
        }
    }
    return ergebnis;
}

bool ZahlungsverkehrAktiv(Datenbank& daten, bool zahlungsrecht) {
    // Without the payment right the functions stay hidden, even with open items on.
    if (!zahlungsrecht)
        return false;
    if (Sitzung().Optionen.OPOS)
        return true;
    // Tests whether the live rows of one account range and kind have a nonzero sum; a missing
    // value counts as 0, and rows that cancel each other count as nothing open.
    auto offen = [&](int kontoArt, bool bankeinzug) {
        const tKontenGrenzen g = KontoArtGrenzen(kontoArt);
        return daten
                   .ganzzahlWert(QStringLiteral("SELECT coalesce(sum(RechBetrag)-sum(ZahlBetrag), "
                                                "0) FROM OffenePosten WHERE Konto BETWEEN ? AND "
                                                "? AND Bankeinzug=? AND coalesce(Geloescht, 0)=0"),
                                 {g.KontoVon, g.KontoBis, bankeinzug})
                   .value_or(0) != 0;
    };
    // Only supplier transfers and customer direct debits are checked; other combinations of
    // account kind and direct debit do not keep the functions visible.
    return offen(KontoArt::AlleLieferanten, false) || offen(KontoArt::Kunde, true);
}
