/*
 * Builds the printed customer or supplier list from the accounts that PersonenkontenLaden returns
 * for the chosen account kind, its range and the filter. Each account gets a bold, ruled head row
 * spanning every column, followed by label/value rows. The address block and the payment-data
 * block each come from a list of such pairs and are printed side by side in two column pairs, or
 * alone when only one is chosen. Every detail row is tied to its predecessor, so an account's rows
 * follow its head. The title lines show the display choice, the search and the "used only" flag,
 * and a final row counts the accounts.
 */
#include "KundenLieferantenbericht.h"

#include "DataModule.h"
#include "Datum.h"
#include "IBAN.h"
#include "Sitzung.h"
#include "ZVBetraege.h"

namespace {

using tBlock = std::vector<std::pair<QString, QString>>;

// Trims the value and adds it only when something is left, so blank fields leave no empty line in
// a block.
void wennGefuellt(tBlock& b, const QString& name, const QString& wert) {
    if (!wert.trimmed().isEmpty())
        b.emplace_back(name, wert.trimmed());
}

QString jaNein(bool ja) {
    return ja ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Lines with no content are skipped, so the block's length varies from account to account.
tBlock adresse(const tPersonenkontoZeile& k) {
    tBlock b;
    wennGefuellt(b, QStringLiteral("Straße:"), k.Strasse);
    // PLZ and Ort are trimmed before they are joined. If both are blank, the single space trims
    // away and the line is dropped. A postcode alone, e.g. "12345" plus an empty Ort, prints as
    // "12345".
    wennGefuellt(b, QStringLiteral("PLZ/Ort:"), k.PLZ.trimmed() + u' ' + k.Ort.trimmed());
    wennGefuellt(b, QStringLiteral("Postfach:"), k.Postfach);
    wennGefuellt(b, QStringLiteral("Telefon:"), k.Telefonnummer);
    wennGefuellt(b, QStringLiteral("Fax:"), k.Faxnummer);
    wennGefuellt(b, QStringLiteral("E-Mail:"), k.eMailAdresse);
    return b;
}

// The Skonto, Kundennummer, bank and mandate lines appear only when they have content. Nettotage,
// Bankeinzug and OP-Anlage are always listed. The kunde flag adds the direct-debit mandate lines.
tBlock zvDaten(const tPersonenkontoZeile& k, bool kunde) {
    tBlock b;
    wennGefuellt(b, QStringLiteral("Kundennummer:"), k.Kundennummer);
    // A rate of 0 or below means no discount, so the line is left out rather than printed as "0 %
    // in 0 Tagen".
    if (k.Skontosatz > 0)
        b.emplace_back(
            QStringLiteral("Skonto:"),
            QStringLiteral("%1 % in %2 Tagen").arg(Prozenttext(k.Skontosatz)).arg(k.Skontotage));
    b.emplace_back(QStringLiteral("Nettotage:"), QString::number(k.Nettotage));
    b.emplace_back(QStringLiteral("Bankeinzug:"), jaNein(k.Bankeinzug));
    b.emplace_back(QStringLiteral("OP-Anlage:"), jaNein(k.OPOS));
    wennGefuellt(b, QStringLiteral("IBAN:"), IBANPapierform(k.IBAN));
    wennGefuellt(b, QStringLiteral("BIC:"), k.BIC);
    // Connections from before the SEPA conversion have only these.
    if (k.IBAN.trimmed().isEmpty()) {
        wennGefuellt(b, QStringLiteral("Kontonummer:"), k.Kontonummer);
        wennGefuellt(b, QStringLiteral("Bankleitzahl:"), k.Bankleitzahl);
    }
    // The check flag is shown only when the account has an IBAN or an old account number. Without
    // either there is nothing it could refer to.
    if (!(k.IBAN + k.Kontonummer).trimmed().isEmpty())
        b.emplace_back(QStringLiteral("SEPA geprüft:"), jaNein(k.Geprueft));
    // Mandate reference and signature date apply only to customer lists. A date for which
    // DatumText gives blank text drops the line.
    if (kunde) {
        wennGefuellt(b, QStringLiteral("Mandatsreferenz:"), k.Mandatsreferenz);
        wennGefuellt(b, QStringLiteral("Mandat unterschrieben:"),
                     DatumText(k.MandatsunterschriftDatum));
    }
    return b;
}

// Any account kind other than Kunde and LieferantKosten gets the plain supplier title.
QString titel(int kontoArt) {
    switch (kontoArt) {
    case KontoArt::Kunde:
        return QStringLiteral("Kunden");
    case KontoArt::LieferantKosten:
        return QStringLiteral("Lieferanten (Kosten)");
    default:
        return QStringLiteral("Lieferanten");
    }
}

// Yes/no fields print as "field = ja/nein" and von-bis searches print both ends. Every other
// search kind prints its name followed by the quoted, trimmed text.
QString suchtext(const tPersonenkontoSuche& s) {
    const QString feld = SuchfeldNamen()[int(s.Feld)];
    if (SuchtypVon(s.Feld) == Suchtyp::JaNein)
        return QStringLiteral("Suche: %1 = %2").arg(feld, jaNein(s.Ja));
    if (s.Art == Suchart::VonBis)
        return QStringLiteral("Suche: %1 von %2 bis %3")
            .arg(feld, s.Text.trimmed(), s.Bis.trimmed());
    return QStringLiteral("Suche: %1 %2 \"%3\"").arg(feld, SuchartName(s.Art), s.Text.trimmed());
}

} // namespace

// The order of the names must match the AnzeigeArt values 0 to 2, because the report looks its
// title line up by that value.
const QStringList& AnzeigeArtNamen() {
    static const QStringList namen = {QStringLiteral("Adresse u. ZV-Daten"),
                                      QStringLiteral("nur Adresse"),
                                      QStringLiteral("nur ZV-Daten")};
    return namen;
}

tBericht KundenLieferantenDrucken(TDataModule1& dm, const tKundenLieferantenAuswahl& auswahl) {
    // The two flags are derived as "not the other one", so any Anzeige value outside 1 and 2
    // prints both blocks.
    const bool mitAdresse = auswahl.Anzeige != AnzeigeArt::NurZVDaten;
    const bool mitZV = auswahl.Anzeige != AnzeigeArt::NurAdresse;
    const bool kunde = auswahl.KontoArt == KontoArt::Kunde;
    tBericht b;
    b.Rahmen = BerichtsrahmenDerSitzung(
        titel(auswahl.KontoArt),
        {AnzeigeArtNamen().value(auswahl.Anzeige),
         auswahl.Filter.Suche ? suchtext(*auswahl.Filter.Suche) : QString(),
         auswahl.Filter.NurVerwendete ? QStringLiteral("nur verwendete Konten") : QString()});
    if (mitAdresse)
        b.Spalten.insert(b.Spalten.end(), {{QStringLiteral("Adresse"), 1.1}, {QString(), 2.6}});
    if (mitZV)
        b.Spalten.insert(b.Spalten.end(), {{QStringLiteral("ZV-Daten"), 1.6}, {QString(), 2.6}});
    // The number of columns in use. The head and count rows span all of them.
    const int spalten = int(b.Spalten.size());
    const tKontenGrenzen bereich = KontoArtGrenzen(auswahl.KontoArt);
    const std::vector<tPersonenkontoZeile> konten =
        PersonenkontenLaden(dm.ADOConnection_Archiv, dm.ADOConnection_Daten, Sitzung().MNr,
                            auswahl.KontoArt, bereich.KontoVon, bereich.KontoBis, auswahl.Filter);
    for (const tPersonenkontoZeile& k : konten) {
        b.Zeilen.push_back(
            {{{QStringLiteral("%1 (%2)").arg(k.Bezeichnung).arg(k.Konto), false, spalten}},
             Zeilenstil::Fett | Zeilenstil::Linie});
        const tBlock links = mitAdresse ? adresse(k) : tBlock();
        const tBlock rechts = mitZV ? zvDaten(k, kunde) : tBlock();
        // The blocks stand side by side and stay on the page of their head.
        for (size_t i = 0; i < std::max(links.size(), rechts.size()); ++i) {
            tBerichtszeile z;
            z.MitVorgaenger = true;
            // Appends the label and value cells of line i of a block, or two empty cells once that
            // block is exhausted, so every row keeps the column count.
            const auto anfuegen = [&z, i](const tBlock& block) {
                const bool da = i < block.size();
                z.Zellen.push_back({da ? block[i].first : QString()});
                z.Zellen.push_back({da ? block[i].second : QString()});
            };
            if (mitAdresse)
                anfuegen(links);
            if (mitZV)
                anfuegen(rechts);
            b.Zeilen.push_back(std::move(z));
        }
    }
    // The count is of loaded accounts, printed in a bold, ruled row across all columns.
    b.Zeilen.push_back({{{QStringLiteral("Anzahl Konten: %1").arg(konten.size()), false, spalten}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    SeitenUmbrechen(b);
    return b;
}
