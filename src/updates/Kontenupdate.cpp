/*
 * Copies one chart of accounts from the master database into the archive: general ledger accounts,
 * customers and suppliers, then text keys. Each new or renamed item is logged in KontenUpdateInfo
 * when requested. KontenAktualisieren does the copying inside one archive transaction and reports
 * progress. KontenUpdateStarten decides whether a run is due, using the master's Kontenupdate date
 * and the UpdateTransaktionen record in the area database, and writes that record after the copy.
 * Filling an empty archive for the first time logs nothing and records nothing.
 */
#include "Kontenupdate.h"

#include "DataModule.h"
#include "Datenbank.h"
#include "Pfade.h"
#include "Programmversion.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "Uhr.h"

namespace {

enum class Kontoart { Sachkonto, Kunde, Lieferant };

struct tQuelle {
    const char* tabelle;
    const char* nummer;
    const char* bezeichnung;
};

// Lieferant breaks out to the shared return, which also serves any value outside the enumeration.
tQuelle quelle(Kontoart art) {
    switch (art) {
    case Kontoart::Sachkonto:
        return {"Sachkonten", "Kontonummer", "KontobezeichnungFibu"};
    case Kontoart::Kunde:
        return {"Kunden", "Debitorennummer", "Kontobezeichnung"};
    case Kontoart::Lieferant:
        break;
    }
    return {"Lieferanten", "Kreditorennummer", "Kontobezeichnung"};
}

struct tLogZeile {
    qint64 Konto = 0;
    QString Bezeichnung{};
    QString VBSuchname{};
    int Aktualisierungsart = 0;
    QString BezeichnungAlt{};
    bool FehlerBeiTSAnlage = false;
};

void protokollieren(Datenbank& archiv, const tKontenupdateAuftrag& a, const tLogZeile& z) {
    if (!a.Protokollieren)
        return;
    // Bezeichnung_alt is written as NULL for a null string (new items) and as text for a rename.
    archiv.ausfuehren(QStringLiteral("INSERT INTO KontenUpdateInfo (Datum, Konto, Bezeichnung, "
                                     "VBSuchname, Aktualisierungsart, Bezeichnung_alt, "
                                     "FehlerBeiTSAnlage) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {a.Datum, z.Konto, z.Bezeichnung, z.VBSuchname, z.Aktualisierungsart,
                       z.BezeichnungAlt.isNull() ? Wert() : Wert(z.BezeichnungAlt),
                       z.FehlerBeiTSAnlage});
}

bool leerOderNull(const QString& s) {
    const QString t = s.trimmed();
    // A value of blanks or "0" counts as missing, like an empty one.
    return t.isEmpty() || t == u'0';
}

// The five connections of the firm's row. Rows a deleted account of the same number left behind
// are replaced: the account is new, so no business has it any more.
void bankverbindungenSchreiben(Datenbank& archiv, const Abfrage& q, qint64 konto,
                               const QString& mnr) {
    // Slots 1 to 5 of the source row become IDs 0 to 4. A slot is written only when its bank code
    // or its account number is present.
    for (int i = 1; i <= 5; ++i) {
        const QString blz = q.text(QStringLiteral("Bankleitzahl%1").arg(i));
        const QString kto = q.text(QStringLiteral("Kontonummer%1").arg(i));
        if (leerOderNull(blz) && leerOderNull(kto))
            continue;
        // The row with the same Konto and ID is deleted first, so the insert does not clash with
        // it.
        archiv.ausfuehren(
            QStringLiteral("DELETE FROM KontoBankverbindungen WHERE Konto=? AND ID=?"),
            {konto, i - 1});
        archiv.ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                         "Bankleitzahl, Kontonummer, Geprueft) VALUES (?, ?, ?, "
                                         "?, ?, 0)"),
                          {i - 1, mnr, konto, blz, kto});
    }
}

bool suchnameAlsTextschluessel(Datenbank& archiv, Kontoart art, qint64 konto,
                               const QString& suchname, const QString& mnr) {
    tTextschluessel ts;
    ts.TSName = suchname;
    ts.Konto = konto;
    ts.Oeffentlich = true;
    // Customers and suppliers get different tax and booking-side codes; the key is public and tied
    // to the account.
    ts.Steuer = art == Kontoart::Kunde ? QStringLiteral("3") : QStringLiteral("9");
    ts.Buchungsseite = art == Kontoart::Kunde ? QStringLiteral("E") : QStringLiteral("A");
    // The result is logged inverted, as FehlerBeiTSAnlage.
    return TextschluesselSpeichern(archiv, mnr, ts, false);
}

void kontenUebernehmen(Datenbank& stamm, Datenbank& archiv, Kontoart art,
                       const tKontenupdateAuftrag& a) {
    const tQuelle s = quelle(art);
    const bool person = art != Kontoart::Sachkonto;
    const QString tabelle = QLatin1String(s.tabelle);
    // Table and column names come from quelle and are formatted into the SQL; only the chart
    // number is bound.
    Abfrage q(stamm,
              QStringLiteral("SELECT * FROM %1 WHERE Kontenplan=? ORDER BY %2")
                  .arg(tabelle, QLatin1String(s.nummer)),
              {a.Kontenplan});
    while (q.naechste()) {
        const qint64 n = q.ganzzahl(QLatin1String(s.nummer));
        const QString name = q.text(QLatin1String(s.bezeichnung));
        // General ledger accounts have no search name; the empty string makes the comparison below
        // ignore it.
        const QString suchname = person ? q.text(QStringLiteral("Suchname")) : QString();
        std::optional<qint64> zeile;
        QString alterName, alterSuchname;
        {
            // For general ledger accounts the third column selects the literal '', so one reading
            // serves all three tables. If a number has several rows, the one with the lowest rowid
            // is taken.
            Abfrage v(
                archiv,
                QStringLiteral("SELECT rowid, Bezeichnung, %1 FROM %2 WHERE Konto=? "
                               "ORDER BY rowid LIMIT 1")
                    .arg(person ? QStringLiteral("VBSuchname") : QStringLiteral("''"), tabelle),
                {n});
            if (v.naechste()) {
                zeile = v.ganzzahl(0);
                alterName = v.text(1);
                alterSuchname = v.text(2);
            }
        }
        // An account missing from the archive is inserted. Customers and suppliers also get a text
        // key from a non-blank search name, and their bank connections.
        if (!zeile) {
            tLogZeile log{.Konto = n, .Bezeichnung = name, .VBSuchname = suchname};
            if (person) {
                archiv.ausfuehren(QStringLiteral("INSERT INTO %1 (Konto, Bezeichnung, "
                                                 "VBSuchname, Oeffentlich) VALUES (?, ?, ?, 1)")
                                      .arg(tabelle),
                                  {n, name, suchname});
                if (!suchname.trimmed().isEmpty())
                    log.FehlerBeiTSAnlage =
                        !suchnameAlsTextschluessel(archiv, art, n, suchname, a.MNr);
                bankverbindungenSchreiben(archiv, q, n, a.MNr);
            } else {
                archiv.ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, "
                                                 "Steuer, Steuerbereich) VALUES (?, ?, ?, ?)"),
                                  {n, name, q.text(QStringLiteral("Steuerschluessel")),
                                   q.text(QStringLiteral("Steuerbereich"))});
            }
            protokollieren(archiv, a, log);
            continue;
        }
        // An unchanged name, and for persons an unchanged search name, means nothing is written or
        // logged.
        if (alterName == name && (!person || alterSuchname == suchname))
            continue;
        if (person)
            archiv.ausfuehren(
                QStringLiteral("UPDATE %1 SET Bezeichnung=?, VBSuchname=? WHERE rowid=?")
                    .arg(tabelle),
                {name, suchname, *zeile});
        else
            archiv.ausfuehren(QStringLiteral("UPDATE Sachkonten SET Bezeichnung=? WHERE rowid=?"),
                              {name, *zeile});
        // A rename is logged with art 1 and the old name. A null old name becomes "", so it is not
        // written as NULL the way a new item's is.
        protokollieren(archiv, a,
                       {.Konto = n,
                        .Bezeichnung = name,
                        .VBSuchname = QStringLiteral(""),
                        .Aktualisierungsart = 1,
                        .BezeichnungAlt = alterName.isNull() ? QStringLiteral("") : alterName});
    }
}

void textschluesselUebernehmen(Datenbank& stamm, Datenbank& archiv, const tKontenupdateAuftrag& a) {
    Abfrage q(stamm,
              QStringLiteral("SELECT TSName, Buchungstext, Betrag, Buchungsseite, Steuer, Konto "
                             "FROM Textschluessel WHERE Kontenplan=? ORDER BY rowid"),
              {a.Kontenplan});
    while (q.naechste()) {
        const QString name = q.text(0);
        // Keys without a name, and keys already in the archive, are skipped; an existing key is
        // never overwritten.
        if (name.trimmed().isEmpty() || TextschluesselLesen(archiv, name))
            continue;
        archiv.ausfuehren(
            QStringLiteral("INSERT INTO Textschluessel (TSName, Buchungstext, Betrag, "
                           "Buchungsseite, Steuer, Konto, geaendert, oeffentlich, Verwendet, "
                           "AngelegtVonMNr) VALUES (?, ?, ?, ?, ?, ?, 0, 1, 0, ?)"),
            {name, q.text(1), q.betrag(2), q.text(3), q.text(4), q.ganzzahl(5), a.MNr});
        // Logged as new (art 0), with the booking text as Bezeichnung and the key's name in the
        // VBSuchname column.
        protokollieren(archiv, a,
                       {.Konto = q.ganzzahl(5), .Bezeichnung = q.text(1), .VBSuchname = name});
    }
}

} // namespace

void KontenAktualisieren(Datenbank& stamm, Datenbank& archiv, const tKontenupdateAuftrag& a) {
    // Only bestaetigen at the end commits, so the accounts and text keys go into the archive
    // together.
    Transaktion t(archiv);
    const std::pair<Kontoart, QString> schritte[] = {
        {Kontoart::Sachkonto, QStringLiteral("Sachkonten werden aktualisiert")},
        {Kontoart::Kunde, QStringLiteral("Kunden werden aktualisiert")},
        {Kontoart::Lieferant, QStringLiteral("Lieferanten werden aktualisiert")}};
    int schritt = 0;
    for (const auto& [art, text] : schritte) {
        // Steps 1 to 3 of 5 are the account kinds in the order of schritte; the text keys take
        // steps 4 and 5.
        Benutzer().fortschritt(++schritt, 5, text);
        kontenUebernehmen(stamm, archiv, art, a);
    }
    Benutzer().fortschritt(4, 5, QStringLiteral("Textschlüssel werden aktualisiert"));
    textschluesselUebernehmen(stamm, archiv, a);
    Benutzer().fortschritt(5, 5, QStringLiteral("Textschlüssel werden aktualisiert"));
    t.bestaetigen();
    // The call with zero steps and empty text follows every completed run; the error path makes
    // the same call.
    Benutzer().fortschritt(0, 0, {});
}

bool KontenUpdateStarten(TDataModule1& dm) {
    const tSitzung& s = Sitzung();
    const int plan = WirksamerKontenplan(s.Firma.Kontenplan);
    Datenbank& archiv = dm.ADOConnection_Archiv;
    Datenbank& bereich = dm.ADOConnection_Bereich;
    try {
        // An archive without any general ledger account is being filled for the first time.
        const bool erstbefuellung =
            !archiv.ganzzahlWert(QStringLiteral("SELECT 1 FROM Sachkonten LIMIT 1")).has_value();
        QDate datum;
        {
            Abfrage k(dm.ADOConnection_Stamm,
                      QStringLiteral("SELECT Datum FROM Kontenupdate ORDER BY rowid LIMIT 1"));
            if (k.naechste())
                datum = k.datum(0);
        }
        // Without a master date the update runs only to fill an empty archive, and then with
        // today's date.
        if (!datum.isValid() && !erstbefuellung)
            return true;
        if (!datum.isValid())
            datum = Heute();
        // The record and the archive's rows commit together as far as two files allow: the
        // record goes in last, so a failure before it leaves the update to run again.
        Transaktion tb(bereich);
        // A record with TransaktionsID 2 for this chart dated on or after the master date means
        // this run is done. Example: a record of the 5th with a master date of the 5th skips; a
        // master date of the 6th runs again.
        const bool erledigt =
            bereich
                .ganzzahlWert(QStringLiteral("SELECT 1 FROM UpdateTransaktionen WHERE "
                                             "TransaktionsID=2 AND Kontenplan=? AND "
                                             "UpdateDatum>=?"),
                              {plan, datum})
                .has_value();
        // An empty archive is filled even when a record exists.
        if (erledigt && !erstbefuellung)
            return true;
        KontenAktualisieren(
            dm.ADOConnection_Stamm, archiv,
            {.Kontenplan = plan, .MNr = s.MNr, .Datum = datum, .Protokollieren = !erstbefuellung});
        // A first filling writes no record, so a later start with a master date runs the update
        // again, this time logged.
        if (!erledigt && !erstbefuellung)
            bereich.ausfuehren(
                QStringLiteral("INSERT INTO UpdateTransaktionen (TransaktionsID, Bezeichnung, "
                               "MNr, AktualisiertAm, AktualisiertVon, UpdateDatum, "
                               "UpdateVersion, Kontenplan) VALUES (2, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("Kontenupdate"), s.MNr, Jetzt(), s.BenutzerID, datum,
                 ProgrammVersion(), plan});
        tb.bestaetigen();
        return true;
    } catch (const DatenbankFehler& e) {
        Benutzer().fortschritt(0, 0, {});
        Benutzer().fehlerMitDetails(
            QStringLiteral("Es ist ein Fehler beim Kontenupdate aufgetreten!"), e.details());
        return false;
    }
}
