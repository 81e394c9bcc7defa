/*
 * Converts the archive's bank connections and customer payment data for SEPA in a single outer
 * transaction. First it rebuilds SEPAInfoKonten and derives IBAN and BIC for unchecked connections
 * that have no IBAN. It then creates missing customer payment rows for each business, fills in
 * missing mandate references and signature dates, and records the conversion in SEPAInfo. Each
 * row's writes go through zeileSchreiben, so a refused row is only listed in the protocol. Any
 * other database error undoes everything and leaves the caller's TSEPAInfo unchanged.
 */
#include "SEPAUmstellung.h"

#include "Bankverbindungen.h"
#include "Datenbank.h"
#include "IBAN.h"
#include "Konten.h"
#include "Optionen.h"
#include "Rueckfragen.h"
#include "Uhr.h"

namespace {

// The customer account whose payment data the conversion creates without the open-item flag.
constexpr qint64 KontoOhneOPOSFlag = 20110;

// Keeps the rowid so the update later targets exactly this row, even when several rows share
// account and business.
struct tOffeneVerbindung {
    qint64 Zeile = 0;
    tSEPABankverbindung Verbindung;
};

// Holds one customer payment row; the texts are trimmed on reading, so blank values count as
// empty.
struct tZVZeile {
    qint64 Zeile = 0;
    QString MNr;
    qint64 Konto = 0;
    QString Kundennummer;
    QString Mandatsreferenz;
    QDate Mandatsdatum;
};

// The ledger account's name first, else the person account the business sees.
QString kontobezeichnung(Datenbank& archiv, const QString& mnr, qint64 konto) {
    if (const auto s = SachkontoLaden(archiv, QString::number(konto)))
        return s->Bezeichnung;
    if (const auto p = PersonenkontoLaden(archiv, mnr, konto))
        return p->Bezeichnung;
    return {};
}

tSEPABankverbindung verbindungAusZeile(const Abfrage& a) {
    tSEPABankverbindung v;
    v.MNr = a.text("MNr");
    v.Konto = a.ganzzahl("Konto");
    v.IBAN = a.text("IBAN").trimmed();
    v.BIC = a.text("BIC").trimmed();
    v.Kontonummer = a.text("Kontonummer").trimmed();
    v.Bankleitzahl = a.text("Bankleitzahl").trimmed();
    return v;
}

// Runs one row's writes as a savepoint: a refused row is listed and undone on its own.
template <typename F>
void zeileSchreiben(Datenbank& archiv, tSEPAProtokoll& p, const QString& mnr, qint64 konto,
                    F schreiben) {
    try {
        Transaktion zeile(archiv);
        schreiben();
        zeile.bestaetigen();
    } catch (const DatenbankFehler& e) {
        p.Fehler << QStringLiteral("Konto %1 (Betrieb %2): %3").arg(konto).arg(mnr, e.text());
    }
}

std::vector<tOffeneVerbindung> unbestaetigteOhneIBAN(Datenbank& archiv) {
    std::vector<tOffeneVerbindung> liste;
    // A NULL Geprueft counts as unchecked, and a NULL or blank IBAN counts as missing.
    Abfrage a(archiv, QStringLiteral("SELECT rowid AS Zeile, * FROM KontoBankverbindungen WHERE "
                                     "COALESCE(Geprueft, 0)=0 AND TRIM(COALESCE(IBAN, ''))='' "
                                     "ORDER BY Konto, MNr, ID"));
    while (a.naechste())
        liste.push_back({a.ganzzahl("Zeile"), verbindungAusZeile(a)});
    return liste;
}

// Derives IBAN and BIC of one connection; the reason when it cannot be converted.
QString ableiten(Datenbank& stamm, tSEPABankverbindung& v) {
    // The checks run in order: the bank code first, then the BIC lookup, then the German IBAN; v
    // is changed only when all three succeed.
    if (v.Bankleitzahl.isEmpty())
        return QStringLiteral("Bankleitzahl fehlt");
    const QString bic = BICZurBLZ(stamm, v.Bankleitzahl);
    if (bic.isEmpty())
        return QStringLiteral("Bankleitzahl unbekannt");
    const QString iban = IBANBilden(QStringLiteral("DE"), v.Bankleitzahl, v.Kontonummer);
    if (iban.isEmpty())
        return QStringLiteral("Kontonummer ungültig");
    v.IBAN = iban;
    v.BIC = bic;
    return {};
}

void bankverbindungenUmstellen(Datenbank& archiv, Datenbank& stamm, tSEPAProtokoll& p) {
    // Cleared first, so after the run the table holds only the connections this run could not
    // convert.
    archiv.ausfuehren(QStringLiteral("DELETE FROM SEPAInfoKonten"));
    const std::vector<tOffeneVerbindung> liste = unbestaetigteOhneIBAN(archiv);
    int i = 0;
    // Taken by value, because the connection is filled in before it is written.
    for (tOffeneVerbindung z : liste) {
        Benutzer().fortschritt(++i, int(liste.size()), QStringLiteral("Bankverbindungen"));
        tSEPABankverbindung& v = z.Verbindung;
        v.Grund = ableiten(stamm, v);
        zeileSchreiben(archiv, p, v.MNr, v.Konto, [&] {
            if (v.Grund.isEmpty()) {
                // The row stays unchecked (Geprueft=0) after its IBAN and BIC are written.
                archiv.ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET IBAN=?, BIC=?, "
                                                 "Geprueft=0 WHERE rowid=?"),
                                  {v.IBAN, v.BIC, z.Zeile});
                return;
            }
            // The name is looked up only for failed rows, which go both into SEPAInfoKonten and
            // into the protocol.
            v.Bezeichnung = kontobezeichnung(archiv, v.MNr, v.Konto);
            archiv.ausfuehren(
                QStringLiteral("INSERT INTO SEPAInfoKonten (Konto, Bezeichnung, "
                               "IBAN, BIC, Kontonummer, Bankleitzahl) VALUES (?, ?, "
                               "?, ?, ?, ?)"),
                {v.Konto, v.Bezeichnung, v.IBAN, v.BIC, v.Kontonummer, v.Bankleitzahl});
            // Reached only after the insert succeeded; if it throws, the row appears in p.Fehler
            // instead.
            p.NichtUmgewandelt.push_back(v);
        });
    }
}

// The collective account is left out: it collects no direct debits and needs no mandate.
void zahlungsdatenAnlegen(Datenbank& archiv, const QStringList& betriebe) {
    // Inserts one row per distinct customer account that this business has no payment row for yet,
    // so a repeated run adds nothing. KontoOhneOPOSFlag gets OPOS NULL, and every other account
    // gets 1.
    for (const QString& mnr : betriebe)
        archiv.ausfuehren(
            QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, OPOS) SELECT ?, k.Konto, "
                           "CASE WHEN k.Konto=? THEN NULL ELSE 1 END FROM (SELECT DISTINCT Konto "
                           "FROM Kunden) k WHERE k.Konto<>? AND NOT EXISTS (SELECT 1 FROM "
                           "KontoZVDaten z WHERE z.MNr=? AND z.Konto=k.Konto) ORDER BY k.Konto"),
            {mnr, KontoOhneOPOSFlag, SammelkontoKunden, mnr});
}

std::vector<tZVZeile> kundenZahlungsdaten(Datenbank& archiv) {
    std::vector<tZVZeile> liste;
    const tKontenGrenzen kunden = KontoArtGrenzen(KontoArt::Kunde);
    // Selects every customer-range row except the collective account, for all businesses at once.
    Abfrage a(archiv,
              QStringLiteral("SELECT rowid, MNr, Konto, Kundennummer, Mandatsreferenz, "
                             "MandatsunterschriftDatum FROM KontoZVDaten WHERE Konto BETWEEN ? "
                             "AND ? AND Konto<>? ORDER BY Konto, MNr"),
              {kunden.KontoVon, kunden.KontoBis, SammelkontoKunden});
    while (a.naechste())
        liste.push_back({a.ganzzahl(0), a.text(1), a.ganzzahl(2), a.text(3).trimmed(),
                         a.text(4).trimmed(), a.datum(5)});
    return liste;
}

// The mandate reference the choice gives for a customer with none; empty when it gives none.
QString neueMandatsreferenz(Datenbank& archiv, const tZVZeile& z, int auswahl, tSEPAProtokoll& p) {
    // With the customer-name choice, the reference comes from the last name, or from Bezeichnung
    // when that is blank. An account the business does not see gives none.
    if (auswahl == MandatsreferenzAuswahl::Kundenname) {
        const auto k = PersonenkontoLaden(archiv, z.MNr, z.Konto);
        if (!k)
            return {};
        const QString nachname = k->Nachname.trimmed();
        return MandatsreferenzAusName(nachname.isEmpty() ? k->Bezeichnung : nachname);
    }
    // Otherwise an existing customer number is used when it is a valid reference. An invalid one
    // is listed for the user, and an empty one gives nothing without being listed.
    if (z.Kundennummer.isEmpty())
        return {};
    if (MandatsreferenzGueltig(z.Kundennummer))
        return z.Kundennummer;
    p.KundenOhneMandatsreferenz.push_back(
        {z.MNr, z.Konto, kontobezeichnung(archiv, z.MNr, z.Konto), z.Kundennummer});
    return {};
}

void mandateVorbereiten(Datenbank& archiv, int auswahl, tSEPAProtokoll& p) {
    const std::vector<tZVZeile> liste = kundenZahlungsdaten(archiv);
    int i = 0;
    for (const tZVZeile& z : liste) {
        Benutzer().fortschritt(++i, int(liste.size()), QStringLiteral("Kunden"));
        const QString referenz =
            z.Mandatsreferenz.isEmpty() ? neueMandatsreferenz(archiv, z, auswahl, p) : QString();
        // A missing date, or one before 1950, counts as unsigned and is set to the run's date.
        const bool ohneDatum = !z.Mandatsdatum.isValid() || z.Mandatsdatum.year() < 1950;
        // Rows that need neither a reference nor a date are not written at all.
        if (referenz.isEmpty() && !ohneDatum)
            continue;
        zeileSchreiben(archiv, p, z.MNr, z.Konto, [&] {
            if (!referenz.isEmpty())
                archiv.ausfuehren(
                    QStringLiteral("UPDATE KontoZVDaten SET Mandatsreferenz=? WHERE rowid=?"),
                    {referenz, z.Zeile});
            if (ohneDatum) {
                archiv.ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET "
                                                 "MandatsunterschriftDatum=? WHERE rowid=?"),
                                  {p.Mandatsunterschriftdatum, z.Zeile});
                ++p.MandatsdatumEingetragen;
            }
        });
    }
}

std::vector<tSEPABankverbindung> umgewandelteLaden(Datenbank& archiv) {
    std::vector<tSEPABankverbindung> liste;
    const tKontenGrenzen kunden = KontoArtGrenzen(KontoArt::Kunde);
    const tKontenGrenzen lieferanten = KontoArtGrenzen(KontoArt::AlleLieferanten);
    // Lists every customer and supplier connection that now has an IBAN, including those that
    // already had one before this run.
    Abfrage a(archiv,
              QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE (Konto BETWEEN ? AND ? OR "
                             "Konto BETWEEN ? AND ?) AND TRIM(COALESCE(IBAN, ''))<>'' ORDER BY "
                             "Konto, MNr, ID"),
              {kunden.KontoVon, kunden.KontoBis, lieferanten.KontoVon, lieferanten.KontoBis});
    while (a.naechste())
        liste.push_back(verbindungAusZeile(a));
    for (tSEPABankverbindung& v : liste)
        v.Bezeichnung = kontobezeichnung(archiv, v.MNr, v.Konto);
    return liste;
}

void umstellungVermerken(Datenbank& archiv, const TSEPAInfo& info) {
    // The same three values serve both the update and the insert.
    const std::initializer_list<Wert> werte = {info.UmgestelltVon, info.UmgestelltAm,
                                               info.MandatsreferenzAuswahl};
    // When the update touches no row, the table is empty and the single row is inserted.
    if (archiv.ausfuehren(QStringLiteral("UPDATE SEPAInfo SET Umgestellt=1, UmgestelltVon=?, "
                                         "UmgestelltAm=?, MandatsreferenzAuswahl=?, "
                                         "DiverseKundenOPOSAktiviert=1"),
                          werte) == 0)
        archiv.ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt, UmgestelltVon, "
                                         "UmgestelltAm, MandatsreferenzAuswahl, "
                                         "DiverseKundenOPOSAktiviert) VALUES (1, ?, ?, ?, 1)"),
                          werte);
}

} // namespace

bool SEPAUmstellungErlaubt(int userStatus) {
    // Any status below 2 may convert; every other status is told and refused.
    if (userStatus < 2)
        return true;
    Benutzer().information(
        QStringLiteral("Es ist nur als Admin möglich die SEPA-Umstellung durchzuführen!"));
    return false;
}

std::optional<tSEPAProtokoll> SEPAUmstellen(Datenbank& archiv, Datenbank& stamm,
                                            const tSEPAUmstellungAuftrag& auftrag,
                                            TSEPAInfo& info) {
    if (!SEPAUmstellungErlaubt(auftrag.UserStatus))
        return std::nullopt;
    tSEPAProtokoll p;
    // One date serves every mandate date the run fills in.
    p.Mandatsunterschriftdatum = Heute();
    // Built before the transaction, but handed to the caller only after the commit.
    TSEPAInfo neu{.Umgestellt = true,
                  .UmgestelltVon = auftrag.BenutzerName,
                  .UmgestelltAm = Jetzt(),
                  .MandatsreferenzAuswahl = auftrag.MandatsreferenzAuswahl};
    try {
        Transaktion t(archiv);
        bankverbindungenUmstellen(archiv, stamm, p);
        zahlungsdatenAnlegen(archiv, auftrag.Betriebe);
        mandateVorbereiten(archiv, auftrag.MandatsreferenzAuswahl, p);
        p.Umgewandelt = umgewandelteLaden(archiv);
        umstellungVermerken(archiv, neu);
        t.bestaetigen();
    } catch (const DatenbankFehler& e) {
        // The progress display is closed on both paths.
        Benutzer().fortschritt(0, 0, {});
        Benutzer().fehlerMitDetails(e.text(), e.details());
        return std::nullopt;
    }
    Benutzer().fortschritt(0, 0, {});
    info = neu;
    return p;
}

std::vector<tSEPABankverbindung> SEPAInfoKontenLaden(Datenbank& archiv) {
    std::vector<tSEPABankverbindung> liste;
    // The table keeps no business: its rows name the account alone.
    Abfrage a(archiv, QStringLiteral("SELECT '' AS MNr, * FROM SEPAInfoKonten ORDER BY Konto, ID"));
    while (a.naechste()) {
        liste.push_back(verbindungAusZeile(a));
        liste.back().Bezeichnung = a.text("Bezeichnung");
    }
    return liste;
}
