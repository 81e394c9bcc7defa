#include "Zahllauf.h"

#include "Bankverbindungen.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "IBAN.h"
#include "Konten.h"
#include "OPAusgleich.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Zahlungsvorschlag.h"

#include <unordered_map>

namespace {

bool nurZiffern(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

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
    if (sepa && auslaendischeIBAN(v))
        return IBANPruefen(v.IBAN) == IBANBefund::Gueltig;
    return verbindungGueltig(v, sepa);
}

bool stammdatenAnpassen(const QString& text) {
    return Benutzer().frage(Meldungsart::Fehler,
                            text + QStringLiteral("\r\rMöchten Sie die Stammdaten anpassen?"),
                            Knoepfe::JaNein) == Antwort::Ja;
}

struct tKontodaten {
    QString Name;
    tKontoZVDaten ZV;
    tBankverbindung Verbindung;
    Betrag Ausgewaehlt;
};

// A discount is booked on the accounts of its invoice. A checked item without an invoice booking
// to take them from (entered by hand, as opening balances are) stays out of the run, named, and
// the user decides whether the rest is paid.
bool skontoBuchbar(TDataModule1& dm, std::vector<tZVListeEintrag>& posten) {
    QStringList ohne;
    bool uebrige = false;
    for (tZVListeEintrag& e : posten) {
        if (!e.Haken)
            continue;
        std::vector<tSkontoZeile> zeilen;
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
    if (ohne.isEmpty())
        return true;
    const QString text =
        QStringLiteral("Diese Posten werden nicht bezahlt:\r\r") + ohne.join(QStringLiteral("\r"));
    if (!uebrige) {
        Benutzer().fehler(text);
        return false;
    }
    return Benutzer().frage(Meldungsart::Warnung,
                            text + QStringLiteral("\r\rMöchten Sie die übrigen Posten bezahlen?"),
                            Knoepfe::JaNein) == Antwort::Ja;
}

} // namespace

void VerwendungszweckErgaenzen(tZVEmpfaenger& r, const QString& kundennummer,
                               const QString& rechnungsnummer, bool neu) {
    const QString nummer = RechnungsnummerOhneSuffix(rechnungsnummer);
    if (neu) {
        r.Verwendungszweck = QStringLiteral("KN ") + kundennummer + QStringLiteral(" RN");
        r.SEPAVerwendungszweck = r.Verwendungszweck + u' ' + nummer;
    } else {
        r.SEPAVerwendungszweck += QStringLiteral(", ") + nummer;
    }
    const QString t = u' ' + nummer;
    if (r.Verwendungszweck.size() + t.size() > 27) {
        if (r.Erweiterungen.empty())
            r.Erweiterungen.push_back({QStringLiteral("02"), nummer});
        else
            r.Erweiterungen.back().f20b_Beschreibung += t;
    } else {
        r.Verwendungszweck += t;
    }
}

tZahllaufPruefung ZahlungsLaufPruefen(TDataModule1& dm, const tZahllaufAuswahl& a,
                                      const QDate& heute) {
    tZahllaufPruefung p;
    const tSitzung& s = Sitzung();
    Rueckfragen& b = Benutzer();
    if (!a.Zahlbank) {
        b.fehler(QStringLiteral("Wählen Sie eine Zahlbank aus!"));
        return p;
    }
    p.SEPA = s.Optionen.SEPAInfo.Umgestellt;
    if (!p.SEPA &&
        b.frage(Meldungsart::Bestaetigung,
                QStringLiteral("Sie haben noch keine SEPA Umstellung getätigt, daher kann es sein "
                               "das ihre Zahlungsdateien (DTAUS) von ihrer Bank abgelehnt "
                               "werden.\r\rWir empfehlen Ihnen daher die SEPA Umstellung zu "
                               "tätigen.\r\rWollen Sie die SEPA Umstellung jetzt starten?"),
                Knoepfe::JaNein) == Antwort::Ja) {
        p.Folge = ZahllaufFolge::SEPAUmstellung;
        return p;
    }
    if (!verbindungGueltig(a.Zahlbank->Verbindung, p.SEPA)) {
        if (b.frage(Meldungsart::Fehler,
                    QStringLiteral("Der ausgewählten Zahlbank ist noch keine geprüfte "
                                   "Bankverbindung hinterlegt!\r\rMöchten Sie die "
                                   "Bankverbindung der Zahlbank jetzt bearbeiten?"),
                    Knoepfe::JaNein) == Antwort::Ja)
            p.Folge = ZahllaufFolge::ZahlbankBearbeiten;
        return p;
    }
    const bool kunden = IstKundenlauf(a.Modus);
    const bool lastschrift = IstLastschriftlauf(a.Modus);
    if (p.SEPA && kunden && s.Firma.GlaeubigerID.trimmed().isEmpty()) {
        b.fehler(QStringLiteral("Gläubiger-ID fehlt!\rTragen Sie unter den Firmendaten ihre "
                                "Gläubiger-ID ein."));
        return p;
    }
    if (!a.Ausfuehrung.isValid() || a.Ausfuehrung < heute) {
        b.fehler(QStringLiteral("Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"));
        return p;
    }
    if (kunden && a.Ausfuehrung > heute.addDays(14)) {
        b.fehler(QStringLiteral(
            "Das Ausführungsdatum darf nicht mehr als 14 Tage in der Zukunft liegen!"));
        return p;
    }
    // The run books today; a closed month takes no more bookings.
    if (MonatAbgeschlossen(dm.ADOConnection_Daten, heute.month(), heute.year())) {
        b.fehler(MonatAbgeschlossenText(heute.month(), heute.year()));
        return p;
    }
    std::vector<tZVListeEintrag> posten = a.Posten;
    if (!skontoBuchbar(dm, posten))
        return p;

    std::unordered_map<qint64, tKontodaten> konten;
    for (const tZVListeEintrag& e : posten)
        if (e.Haken)
            konten[e.Konto].Ausgewaehlt += e.Zahlbetrag;
    bool mehrereSaetze = false;
    const tKontodaten* ohneMandat = nullptr;
    const tKontodaten* ohneUnterschrift = nullptr;
    const tKontodaten* ohneKundennummer = nullptr;
    const tKontodaten* ohneVerbindung = nullptr;
    const tKontodaten* falscherBetrag = nullptr;
    qint64 kontoMandat = 0, kontoUnterschrift = 0, kontoKundennummer = 0, kontoVerbindung = 0;
    std::unordered_map<qint64, size_t> empfaengerIndex;
    for (const tZVListeEintrag& e : posten) {
        if (!e.Haken)
            continue;
        tKontodaten& k = konten[e.Konto];
        if (k.Name.isEmpty()) {
            const QString konto = QString::number(e.Konto);
            k.ZV = KontoZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, konto);
            BankverbindungLaden(dm.ADOConnection_Archiv, s.Kontenbereiche, s.MNr, e.Konto,
                                k.Verbindung);
            const auto pk = PersonenkontoLaden(dm.ADOConnection_Archiv, s.MNr, e.Konto);
            k.Name = pk ? pk->Bezeichnung : e.Bezeichnung;
            if (k.Name.isEmpty())
                k.Name = konto;
        }
        if (e.MehrereSkontosaetze)
            mehrereSaetze = true;
        if (k.ZV.Kundennummer.trimmed().isEmpty())
            ohneKundennummer = &k, kontoKundennummer = e.Konto;
        if (p.SEPA && kunden) {
            if (k.ZV.Mandatsreferenz.trimmed().isEmpty())
                ohneMandat = &k, kontoMandat = e.Konto;
            if (!k.ZV.MandatsunterschriftDatum.isValid() ||
                k.ZV.MandatsunterschriftDatum.year() < 1950)
                ohneUnterschrift = &k, kontoUnterschrift = e.Konto;
        }
        if (!empfaengerVerbindungGueltig(k.Verbindung, p.SEPA))
            ohneVerbindung = &k, kontoVerbindung = e.Konto;
        if (lastschrift ? k.Ausgewaehlt.cent() > 0 : k.Ausgewaehlt.cent() < 0)
            falscherBetrag = &k;
        p.Zahlungen.push_back({e, k.Name, k.ZV.Kundennummer.trimmed(), k.Verbindung});
        p.Summe += e.Zahlbetrag;
        const auto [pos, neu] = empfaengerIndex.try_emplace(e.Konto, p.Empfaenger.size());
        if (neu) {
            tZVEmpfaenger r;
            r.Konto = e.Konto;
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

    if (mehrereSaetze) {
        b.fehler(QStringLiteral("Sie haben Zahlungen mit ungültigen Skontosätzen ausgewählt!"));
        return p;
    }
    if (lastschrift && p.Summe.cent() >= 0) {
        b.fehler(QStringLiteral("Der Gesamteinzugsbetrag ist ungültig!"));
        return p;
    }
    if (!lastschrift && p.Summe.cent() <= 0) {
        b.fehler(QStringLiteral("Der Gesamtzahlbetrag ist ungültig!"));
        return p;
    }
    const auto stammdaten = [&p](const tKontodaten* k, qint64 konto, const QString& anfang,
                                 const QString& ende) {
        if (stammdatenAnpassen(anfang + k->Name + ende)) {
            p.Folge = ZahllaufFolge::KontoBearbeiten;
            p.FolgeKonto = konto;
        }
    };
    if (ohneMandat) {
        stammdaten(ohneMandat, kontoMandat, QStringLiteral("Die Mandatsreferenz beim Konto \""),
                   QStringLiteral("\" fehlt!"));
        return p;
    }
    if (ohneUnterschrift) {
        stammdaten(ohneUnterschrift, kontoUnterschrift,
                   QStringLiteral("Die Mandatsunterschrift beim Konto \""),
                   QStringLiteral("\" fehlt!"));
        return p;
    }
    if (ohneKundennummer) {
        stammdaten(ohneKundennummer, kontoKundennummer,
                   QStringLiteral("Die Kundennummer beim Konto \""), QStringLiteral("\" fehlt!"));
        return p;
    }
    if (ohneVerbindung) {
        stammdaten(ohneVerbindung, kontoVerbindung,
                   QStringLiteral("Die Bankverbindung beim Konto \""),
                   QStringLiteral("\" fehlt, ist ungültig oder von Ihnen noch nicht als geprüft "
                                  "bestätigt!"));
        return p;
    }
    if (falscherBetrag) {
        b.fehler(QStringLiteral("Der Zahlbetrag beim Konto \"%1\" ist ungültig!")
                     .arg(falscherBetrag->Name));
        return p;
    }
    p.Ok = true;
    return p;
}
