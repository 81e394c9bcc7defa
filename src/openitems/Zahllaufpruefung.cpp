/*
 * Checks a payment run's selection in a fixed order before any file is written, then asks the user
 * about what was found. ZahlungsLaufBefunde asks nothing: warnings accumulate in Befunde, and the
 * first refusal is appended last and ends the checks. Once the run gets past the Skonto check,
 * zahlungenLaden fills the payments, one recipient per account, and the sum.
 * VerwendungszweckErgaenzen builds each recipient's purpose texts. ZahlungsLaufNachfragen then
 * walks Befunde in order and sets Ok or the follow-up the window opens; ZahlungsLaufPruefen runs
 * the two in that order.
 */
#include "Zahllauf.h"

#include "Bankgeschaeftstage.h"
#include "Bankverbindungen.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Datum.h"
#include "IBAN.h"
#include "Konten.h"
#include "OPAusgleich.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Zahlungsvorschlag.h"

#include <unordered_map>

namespace {

// Empty text fails, so a missing bank code or account number is refused under DTAUS.
bool nurZiffern(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// The prefix is compared upper-cased, so "de…" counts as German. An empty IBAN is not foreign and
// falls to the ordinary check.
bool auslaendischeIBAN(const tBankverbindung& v) {
    return !v.IBAN.isEmpty() && !v.IBAN.toUpper().startsWith(u"DE");
}

// Before the conversion DTAUS needs bank code and account number; afterwards SEPA needs an IBAN
// the user has confirmed as checked, and a valid one.
bool verbindungGueltig(const tBankverbindung& v, bool sepa) {
    if (!sepa)
        return nurZiffern(v.Bankleitzahl) && nurZiffern(v.Kontonummer);
    return v.Geprueft && IBANPruefen(v.IBAN) == IBANBefund::Gueltig;
}

// A foreign IBAN is never derived by the conversion, so the user typed it: valid check digits
// suffice. DTAUS cannot pay it at all.
bool empfaengerVerbindungGueltig(const tBankverbindung& v, bool sepa) {
    // So a foreign IBAN passes without the Geprueft flag, while a German one still needs it.
    if (sepa && auslaendischeIBAN(v))
        return IBANPruefen(v.IBAN) == IBANBefund::Gueltig;
    return verbindungGueltig(v, sepa);
}

// Per-account cache of the run. Ausgewaehlt is the sum of all the account's checked items, filled
// in a first pass before anything is loaded.
struct tKontodaten {
    QString Name;
    tKontoZVDaten ZV;
    tBankverbindung Verbindung;
    Betrag Ausgewaehlt;
};

// A discount is booked on the accounts of its invoice. A checked item without an invoice booking
// to take them from (entered by hand, as opening balances are) stays out of the run, named, and
// the user decides whether the rest is paid.
std::optional<tZahllaufBefund> skontoBuchbar(TDataModule1& dm,
                                             std::vector<tZVListeEintrag>& posten) {
    QStringList ohne;
    bool uebrige = false;
    // The list is the caller's copy. An item unchecked here is left out of every later step and of
    // the file.
    for (tZVListeEintrag& e : posten) {
        if (!e.Haken)
            continue;
        std::vector<tSkontoZeile> zeilen;
        // An item without a discount always stays. Only a non-empty error text from
        // SkontoZeilenBilden drops an item, and that text is what the user reads. The rows built
        // are discarded.
        const QString fehler =
            e.Skonto.istNull()
                ? QString()
                : SkontoZeilenBilden(dm.ADOConnection_Daten, Sitzung().Kontenbereiche, e, zeilen);
        if (fehler.isEmpty()) {
            uebrige = true;
            continue;
        }
        ohne << fehler;
        e.Haken = false;
    }
    // If at least one checked item is left, the finding is a warning; otherwise it is a refusal.
    // Items unchecked from the start count for neither side.
    if (ohne.isEmpty())
        return std::nullopt;
    return tZahllaufBefund{
        uebrige ? ZahllaufPruefcode::PostenAusgelassen : ZahllaufPruefcode::KeinPostenBezahlbar,
        ZahllaufFeld::Posten,
        QStringLiteral("Diese Posten werden nicht bezahlt:\r\r") + ohne.join(QStringLiteral("\r"))};
}

// An account lacking a piece the file needs.
struct tMangel {
    QString Name;
    qint64 Konto = 0;
};

// Of each lack the last checked item's account that has it.
struct tKontomaengel {
    bool MehrereSkontosaetze = false;
    // Each optional is overwritten for every item with that lack, so it names the last such
    // account in list order.
    std::optional<tMangel> Mandat, Unterschrift, Kundennummer, Verbindung, Zahlbetrag;
};

// Loads the payment data of each checked item's account once and gathers the payments and
// recipients of the file with their sum.
tKontomaengel zahlungenLaden(TDataModule1& dm, const std::vector<tZVListeEintrag>& posten,
                             ZVModus modus, tZahllaufPruefung& p) {
    const tSitzung& s = Sitzung();
    const bool kunden = IstKundenlauf(modus);
    const bool lastschrift = IstLastschriftlauf(modus);
    // nummern keeps each account once, in order of first appearance. Summing first means the sign
    // check below uses the account total: in a transfer run, items of +100 and −30 give +70 and no
    // lack.
    std::unordered_map<qint64, tKontodaten> konten;
    std::vector<qint64> nummern;
    for (const tZVListeEintrag& e : posten)
        if (e.Haken) {
            const auto [k, neu] = konten.try_emplace(e.Konto);
            k->second.Ausgewaehlt += e.Zahlbetrag;
            if (neu)
                nummern.push_back(e.Konto);
        }
    // Name, payment data and connection of every account in one pass each.
    const auto namen = PersonenkontenLaden(dm.ADOConnection_Archiv, s.MNr, nummern);
    const auto zv = KontenZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, nummern);
    const auto verbindungen =
        BankverbindungenLaden(dm.ADOConnection_Archiv, s.Kontenbereiche, s.MNr, nummern);
    tKontomaengel m;
    std::unordered_map<qint64, size_t> empfaengerIndex;
    for (const tZVListeEintrag& e : posten) {
        if (!e.Haken)
            continue;
        tKontodaten& k = konten[e.Konto];
        // An empty Name marks an account not yet loaded. After loading, Name is never empty
        // because it falls back to the item's designation and then to the account number, so each
        // account is loaded once.
        if (k.Name.isEmpty()) {
            const QString konto = QString::number(e.Konto);
            // at() needs both loaders to have returned an entry for every number passed; otherwise
            // it throws std::out_of_range.
            k.ZV = zv.at(e.Konto);
            k.Verbindung = verbindungen.at(e.Konto);
            const auto pk = namen.find(e.Konto);
            k.Name = pk != namen.end() ? pk->second.Bezeichnung : e.Bezeichnung;
            if (k.Name.isEmpty())
                k.Name = konto;
        }
        const tMangel mangel{k.Name, e.Konto};
        if (e.MehrereSkontosaetze)
            m.MehrereSkontosaetze = true;
        // The customer number is checked in every mode, because both purpose texts begin with it.
        if (k.ZV.Kundennummer.trimmed().isEmpty())
            m.Kundennummer = mangel;
        if (p.SEPA && kunden) {
            if (k.ZV.Mandatsreferenz.trimmed().isEmpty())
                m.Mandat = mangel;
            // A date that is unset or before 1950 counts as a missing signature.
            if (!k.ZV.MandatsunterschriftDatum.isValid() ||
                k.ZV.MandatsunterschriftDatum.year() < 1950)
                m.Unterschrift = mangel;
        }
        if (!empfaengerVerbindungGueltig(k.Verbindung, p.SEPA))
            m.Verbindung = mangel;
        // A zero account total passes here. A zero run total is refused later by the sum check.
        if (lastschrift ? k.Ausgewaehlt.cent() > 0 : k.Ausgewaehlt.cent() < 0)
            m.Zahlbetrag = mangel;
        // One payment per checked item, in list order. Summe adds the items, so it equals the sum
        // of the account totals.
        p.Zahlungen.push_back({e, k.Name, k.ZV.Kundennummer.trimmed(), k.Verbindung});
        p.Summe += e.Zahlbetrag;
        // try_emplace leaves an existing index untouched, so the first item creates the recipient
        // and later items only extend its purpose.
        const auto [pos, neu] = empfaengerIndex.try_emplace(e.Konto, p.Empfaenger.size());
        if (neu) {
            tZVEmpfaenger r;
            r.Konto = e.Konto;
            // The account total from the first pass, not this item's amount.
            r.Zahlbetrag = k.Ausgewaehlt;
            r.Name = k.Verbindung.AbweichenderKontoinhaber.isEmpty()
                         ? k.Name
                         : k.Verbindung.AbweichenderKontoinhaber;
            r.Verbindung = k.Verbindung;
            r.Mandatsreferenz = k.ZV.Mandatsreferenz.trimmed();
            r.MandatsunterschriftDatum = k.ZV.MandatsunterschriftDatum;
            p.Empfaenger.push_back(std::move(r));
        }
        VerwendungszweckErgaenzen(p.Empfaenger[pos->second], k.ZV.Kundennummer.trimmed(),
                                  e.Rechnungsnummer, neu);
    }
    return m;
}

} // namespace

void VerwendungszweckErgaenzen(tZVEmpfaenger& r, const QString& kundennummer,
                               const QString& rechnungsnummer, bool neu) {
    const QString nummer = RechnungsnummerOhneSuffix(rechnungsnummer);
    // Example with customer number 4711 and invoice numbers of four characters. R100 gives "KN
    // 4711 RN R100" for both texts. R200 and R300 extend them to 20 and 25 characters. For R400,
    // 25 + 5 exceeds 27, so it opens the "02" extension without a leading space. R500 is then
    // appended to that extension, while the SEPA text keeps growing with ", ".
    if (neu) {
        r.Verwendungszweck = QStringLiteral("KN ") + kundennummer + QStringLiteral(" RN");
        r.SEPAVerwendungszweck = r.Verwendungszweck + u' ' + nummer;
    } else {
        r.SEPAVerwendungszweck += QStringLiteral(", ") + nummer;
    }
    const QString t = u' ' + nummer;
    // The limit is checked for each number against the current length of the DTAUS purpose.
    if (r.Verwendungszweck.size() + t.size() > 27) {
        if (r.Erweiterungen.empty())
            r.Erweiterungen.push_back({QStringLiteral("02"), nummer});
        else
            r.Erweiterungen.back().f20b_Beschreibung += t;
    } else {
        r.Verwendungszweck += t;
    }
}

tZahllaufPruefung ZahlungsLaufBefunde(TDataModule1& dm, const tZahllaufAuswahl& a,
                                      const QDate& heute) {
    tZahllaufPruefung p;
    const tSitzung& s = Sitzung();
    // Appends the refusal as the last finding and moves p out. Every use returns it at once, so p
    // is not touched after the move.
    const auto abweisen = [&p](ZahllaufPruefcode code, ZahllaufFeld feld, const QString& text,
                               qint64 konto = 0) {
        p.Befunde.push_back({code, feld, text, konto});
        return std::move(p);
    };
    if (!a.Zahlbank)
        return abweisen(ZahllaufPruefcode::KeineZahlbank, ZahllaufFeld::Zahlbank,
                        QStringLiteral("Wählen Sie eine Zahlbank aus!"));
    // This flag selects the validity rule for every bank connection below, and it is returned to
    // the file writer.
    p.SEPA = s.Optionen.SEPAInfo.Umgestellt;
    // Only a warning; the checks go on and the file is built as DTAUS.
    if (!p.SEPA)
        p.Befunde.push_back(
            {ZahllaufPruefcode::SEPANichtUmgestellt, ZahllaufFeld::Keines,
             QStringLiteral("Sie haben noch keine SEPA-Umstellung getätigt, daher kann es sein "
                            "dass Ihre Zahlungsdateien (DTAUS) von Ihrer Bank abgelehnt "
                            "werden.\r\rWir empfehlen Ihnen daher die SEPA-Umstellung zu "
                            "tätigen.")});
    if (!verbindungGueltig(a.Zahlbank->Verbindung, p.SEPA))
        return abweisen(ZahllaufPruefcode::ZahlbankVerbindung, ZahllaufFeld::Zahlbank,
                        QStringLiteral("Der ausgewählten Zahlbank ist noch keine geprüfte "
                                       "Bankverbindung hinterlegt!"));
    const bool kunden = IstKundenlauf(a.Modus);
    const bool lastschrift = IstLastschriftlauf(a.Modus);
    if (p.SEPA && kunden && s.Firma.GlaeubigerID.trimmed().isEmpty())
        return abweisen(ZahllaufPruefcode::GlaeubigerIDFehlt, ZahllaufFeld::Firmendaten,
                        QStringLiteral("Gläubiger-ID fehlt!\rTragen Sie unter den Firmendaten "
                                       "Ihre Gläubiger-ID ein."));
    // An unset date is refused like a past one.
    if (!a.Ausfuehrung.isValid() || a.Ausfuehrung < heute)
        return abweisen(
            ZahllaufPruefcode::AusfuehrungVergangen, ZahllaufFeld::Ausfuehrung,
            QStringLiteral("Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"));
    // The earliest allowed date comes from FruehesterEinzugstag, and the message shows that same
    // date.
    if (lastschrift && a.Ausfuehrung < FruehesterEinzugstag(heute))
        return abweisen(ZahllaufPruefcode::AusfuehrungVorEinzugstag, ZahllaufFeld::Ausfuehrung,
                        QStringLiteral("Eine SEPA-Lastschrift muss der Bank mindestens einen "
                                       "TARGET2-Geschäftstag vor dem Einzug vorliegen, sonst "
                                       "weist die Bank sie ab.\rDas Ausführungsdatum darf daher "
                                       "frühestens der %1 sein!")
                            .arg(DatumText(FruehesterEinzugstag(heute))));
    // Customer runs allow at most 14 days ahead: with today the 1st, the 15th passes and the 16th
    // is refused.
    if (kunden && a.Ausfuehrung > heute.addDays(14))
        return abweisen(ZahllaufPruefcode::AusfuehrungZuFern, ZahllaufFeld::Ausfuehrung,
                        QStringLiteral("Das Ausführungsdatum darf nicht mehr als 14 Tage in der "
                                       "Zukunft liegen!"));
    // The run books today; a closed month takes no more bookings.
    if (MonatAbgeschlossen(dm.ADOConnection_Daten, heute.month(), heute.year()))
        return abweisen(ZahllaufPruefcode::MonatAbgeschlossen, ZahllaufFeld::Keines,
                        MonatAbgeschlossenText(heute.month(), heute.year()));
    // The selection stays unchanged, because skontoBuchbar unchecks items in this copy only.
    std::vector<tZVListeEintrag> posten = a.Posten;
    if (const auto ausgelassen = skontoBuchbar(dm, posten)) {
        p.Befunde.push_back(*ausgelassen);
        // The refusal ends the checks before any account data is loaded, so no payments are
        // returned.
        if (ausgelassen->Code == ZahllaufPruefcode::KeinPostenBezahlbar)
            return p;
    }

    // Payments are gathered before the remaining refusals, so a refused result can still carry
    // them.
    const tKontomaengel m = zahlungenLaden(dm, posten, a.Modus, p);
    if (m.MehrereSkontosaetze)
        return abweisen(
            ZahllaufPruefcode::MehrereSkontosaetze, ZahllaufFeld::Posten,
            QStringLiteral("Sie haben Zahlungen mit ungültigen Skontosätzen ausgewählt!"));
    // A debit run needs a negative total, e.g. −250.00. Zero or a positive total is refused, and
    // transfer runs need the opposite.
    if (lastschrift && p.Summe.cent() >= 0)
        return abweisen(ZahllaufPruefcode::Gesamtbetrag, ZahllaufFeld::Posten,
                        QStringLiteral("Der Gesamteinzugsbetrag ist ungültig!"));
    if (!lastschrift && p.Summe.cent() <= 0)
        return abweisen(ZahllaufPruefcode::Gesamtbetrag, ZahllaufFeld::Posten,
                        QStringLiteral("Der Gesamtzahlbetrag ist ungültig!"));
    // Builds texts like: Die Kundennummer beim Konto "Name" fehlt!
    const auto mangel = [&abweisen](ZahllaufPruefcode code, ZahllaufFeld feld, const tMangel& k,
                                    const QString& was, const QString& ende) {
        return abweisen(code, feld, was + QStringLiteral(" beim Konto \"") + k.Name + ende,
                        k.Konto);
    };
    const QString fehlt = QStringLiteral("\" fehlt!");
    // Only one lack is reported. This order decides which one when several accounts or lacks
    // occur.
    if (m.Mandat)
        return mangel(ZahllaufPruefcode::Mandatsreferenz, ZahllaufFeld::Konto, *m.Mandat,
                      QStringLiteral("Die Mandatsreferenz"), fehlt);
    if (m.Unterschrift)
        return mangel(ZahllaufPruefcode::Mandatsunterschrift, ZahllaufFeld::Konto, *m.Unterschrift,
                      QStringLiteral("Die Mandatsunterschrift"), fehlt);
    if (m.Kundennummer)
        return mangel(ZahllaufPruefcode::Kundennummer, ZahllaufFeld::Konto, *m.Kundennummer,
                      QStringLiteral("Die Kundennummer"), fehlt);
    if (m.Verbindung)
        return mangel(ZahllaufPruefcode::Bankverbindung, ZahllaufFeld::Konto, *m.Verbindung,
                      QStringLiteral("Die Bankverbindung"),
                      QStringLiteral("\" fehlt, ist ungültig oder von Ihnen noch nicht als "
                                     "geprüft bestätigt!"));
    if (m.Zahlbetrag)
        return mangel(ZahllaufPruefcode::Zahlbetrag, ZahllaufFeld::Posten, *m.Zahlbetrag,
                      QStringLiteral("Der Zahlbetrag"), QStringLiteral("\" ist ungültig!"));
    // Appended after every refusal check has passed, so it is asked last.
    if (!p.SEPA)
        p.Befunde.push_back(
            {ZahllaufPruefcode::DTAUS, ZahllaufFeld::Keines,
             QStringLiteral("Die Zahlungsdatei wird im DTAUS-Format erstellt. Deutsche Banken "
                            "nehmen DTAUS-Dateien seit 2016 nicht mehr an: Ihre Bank wird die "
                            "Datei ablehnen, die Posten werden aber als bezahlt gebucht.")});
    return p;
}

void ZahlungsLaufNachfragen(tZahllaufPruefung& p) {
    Rueckfragen& b = Benutzer();
    const auto frage = [&b](Meldungsart art, const tZahllaufBefund& f, const QString& nachfrage) {
        return b.frage(art, f.Text + QStringLiteral("\r\r") + nachfrage, Knoepfe::JaNein) ==
               Antwort::Ja;
    };
    const QString stammdaten = QStringLiteral("Möchten Sie die Stammdaten anpassen?");
    // Findings are asked in the order they were gathered. An empty list leads straight to Ok.
    for (const tZahllaufBefund& f : p.Befunde) {
        switch (f.Code) {
        case ZahllaufPruefcode::SEPANichtUmgestellt:
            // Yes ends the run so the window can open the conversion; No goes on with the DTAUS
            // run.
            if (frage(Meldungsart::Bestaetigung, f,
                      QStringLiteral("Wollen Sie die SEPA-Umstellung jetzt starten?"))) {
                p.Folge = ZahllaufFolge::SEPAUmstellung;
                return;
            }
            continue;
        case ZahllaufPruefcode::PostenAusgelassen:
            // No ends the run with Ok false and no follow-up.
            if (!frage(Meldungsart::Warnung, f,
                       QStringLiteral("Möchten Sie die übrigen Posten bezahlen?")))
                return;
            continue;
        case ZahllaufPruefcode::DTAUS:
            if (!frage(Meldungsart::Warnung, f,
                       QStringLiteral("Möchten Sie die DTAUS-Datei trotzdem erstellen?")))
                return;
            continue;
        case ZahllaufPruefcode::ZahlbankVerbindung:
            // A refusal: the follow-up is set only on Yes, and the run ends either way.
            if (frage(Meldungsart::Fehler, f,
                      QStringLiteral("Möchten Sie die Bankverbindung der Zahlbank jetzt "
                                     "bearbeiten?")))
                p.Folge = ZahllaufFolge::ZahlbankBearbeiten;
            return;
        // These refusals name an account, so the offer opens that account's master data.
        case ZahllaufPruefcode::Mandatsreferenz:
        case ZahllaufPruefcode::Mandatsunterschrift:
        case ZahllaufPruefcode::Kundennummer:
        case ZahllaufPruefcode::Bankverbindung:
            if (frage(Meldungsart::Fehler, f, stammdaten)) {
                p.Folge = ZahllaufFolge::KontoBearbeiten;
                p.FolgeKonto = f.Konto;
            }
            return;
        // All other refusals, including Zahlbetrag and GlaeubigerIDFehlt, are only shown. The only
        // warnings are the three cases above that continue the loop.
        default:
            b.fehler(f.Text);
            return;
        }
    }
    // Reached only when every finding was a warning answered so that the run goes on.
    p.Ok = true;
}

tZahllaufPruefung ZahlungsLaufPruefen(TDataModule1& dm, const tZahllaufAuswahl& a,
                                      const QDate& heute) {
    // Both steps use the same date for all checks.
    tZahllaufPruefung p = ZahlungsLaufBefunde(dm, a, heute);
    ZahlungsLaufNachfragen(p);
    return p;
}
