/*
 * Checks a customer or supplier entered in the account dialog before it is saved, collecting each
 * refused field in a tKontoPruefung rather than stopping at the first. Two checks ask the user
 * first: a standard bank that does not match the direct-debit setting and a discount above 5 %.
 * Declining the first question ends the check at once with Abgebrochen set.
 */
#include "KontoPruefung.h"

#include "DataModule.h"
#include "Rueckfragen.h"
#include "Stammdatenlisten.h"
#include "Text.h"
#include "Textschluessel.h"

#include <QRegularExpression>

bool ZahlungDurchProgramm(int kontoArt, bool bankeinzug) {
    // True for a customer with direct debit or a supplier without it, false for the other two
    // combinations.
    return (kontoArt == KontoArt::Kunde) == bankeinzug;
}

tKontoPruefung KontoPruefen(TDataModule1& dm, const tKontoEingabe& e) {
    tKontoPruefung p;
    const tKontoDaten& k = e.Konto;
    const auto falsch = [&p](Kontofeld feld, const QString& text = {}) {
        p.Fehler.push_back({feld, text});
    };
    const bool kunde = k.KontoArt == KontoArt::Kunde;
    // The shared/own rule is applied by the number's range (10000-69999), not by the kind chosen
    // in the dialog.
    if (KontoArtErmitteln(k.Konto) == KontoArt::Kunde)
        if (const QString m = FilialuebergreifendPruefen(dm, k); !m.isEmpty())
            falsch(Kontofeld::Filialuebergreifend, m);
    const bool programm = ZahlungDurchProgramm(k.KontoArt, k.ZV.Bankeinzug);
    // When the program pays or collects, it needs a standard bank to do so.
    if (programm && k.ZV.StandardBank < 0)
        falsch(Kontofeld::Bankverbindungen,
               QStringLiteral("Definieren Sie bitte eine Standardbank!"));
    const QString datumText = e.Mandatsdatum.trimmed();
    // Parsed even when no mandate is required, so a valid typed date reaches p.Mandatsdatum in
    // every case.
    p.Mandatsdatum = QDate::fromString(datumText, QStringLiteral("dd.MM.yyyy"));
    // A direct-debit customer needs both a reference and a valid date; for any other customer a
    // typed date must still parse, and an empty one is allowed.
    if (kunde && k.ZV.Bankeinzug) {
        if (k.ZV.Mandatsreferenz.trimmed().isEmpty())
            falsch(Kontofeld::Mandatsreferenz);
        if (!p.Mandatsdatum.isValid())
            falsch(Kontofeld::Mandatsdatum);
    } else if (kunde && !datumText.isEmpty() && !p.Mandatsdatum.isValid()) {
        falsch(Kontofeld::Mandatsdatum);
    }
    // A standard bank is set while the setting is a customer without direct debit or a supplier
    // with it.
    if (k.ZV.StandardBank >= 0 && kunde != k.ZV.Bankeinzug) {
        const QString frage =
            kunde ? QStringLiteral("Sie haben eine Standardbankverbindung gesetzt, aber Bankeinzug "
                                   "nicht geschlüsselt!\rMöchten Sie diese Einstellungen so "
                                   "übernehmen?")
                  : QStringLiteral("Sie haben eine Standardbankverbindung gesetzt und trotzdem "
                                   "Bankeinzug geschlüsselt!\rMöchten Sie diese Einstellungen so "
                                   "übernehmen?");
        if (Benutzer().frage(Meldungsart::Bestaetigung, frage, Knoepfe::JaNein) != Antwort::Ja) {
            p.Abgebrochen = true;
            // Returns with only the refusals found so far; the later checks are not run.
            return p;
        }
    }
    const QString plz = k.PLZ.trimmed();
    // A postcode, when given, must be exactly five digits.
    if (!plz.isEmpty() && (plz.size() != 5 || !NurZiffern(plz)))
        falsch(Kontofeld::PLZ);
    if (programm && k.ZV.Kundennummer.trimmed().isEmpty())
        falsch(Kontofeld::Kundennummer);
    if (programm && k.Bankverbindungen.empty())
        falsch(Kontofeld::Bankverbindungen);
    const QString ts = e.Textschluessel.trimmed();
    // A new account (ID below 0) needs a first text key that is not empty, contains none of - + ?
    // * % and is not yet taken.
    if (k.ID < 0 && (ts.isEmpty() || ts.contains(QRegularExpression(QStringLiteral("[-+?*%]"))) ||
                     TextschluesselNameVergeben(dm.ADOConnection_Archiv, ts, -1)))
        falsch(Kontofeld::Textschluessel);
    // An existing account must keep at least one text key.
    if (k.ID >= 0 && e.TextschluesselAnzahl == 0)
        falsch(Kontofeld::TextschluesselListe);
    const std::optional<double> satz = SkontoSatzAusText(e.SkontoSatz);
    // Text that gives no rate, or a rate above 100, is refused without asking; a rate above 5 is
    // refused only when the user answers no.
    if (!satz || *satz > 100) {
        falsch(Kontofeld::SkontoSatz);
    } else if (*satz > 5 &&
               Benutzer().frage(Meldungsart::Warnung,
                                QStringLiteral("Sie haben einen Skontosatz über 5 % eingegeben. "
                                               "Möchten Sie die Stammdaten trotzdem speichern?"),
                                Knoepfe::JaNein) != Antwort::Ja) {
        falsch(Kontofeld::SkontoSatz);
    }
    p.SkontoSatz = satz.value_or(0);
    // For a person the last name must be filled; Bezeichnung is built from the name parts.
    const QString name = e.Person ? k.Nachname : k.Bezeichnung;
    if (name.trimmed().isEmpty())
        falsch(Kontofeld::Bezeichnung);
    if (k.Bezeichnung.contains(QRegularExpression(QStringLiteral("[?*%]"))))
        falsch(Kontofeld::Bezeichnung,
               QStringLiteral("Folgende Zeichen dürfen in der Kontenbezeichnung nicht verwendet "
                              "werden:\r\r? * %"));
    const QString mail = k.eMailAdresse.trimmed();
    if (!mail.isEmpty() && !PasstZuMuster(mail, QStringLiteral("*@*.*")))
        falsch(Kontofeld::EMail);
    if (kunde && !k.ZV.Mandatsreferenz.isEmpty() && !MandatsreferenzGueltig(k.ZV.Mandatsreferenz))
        falsch(Kontofeld::Mandatsreferenz,
               QStringLiteral("Nur folgende Zeichen dürfen in der Mandatsreferenz verwendet "
                              "werden:\r\r0..9 A..Z a..z : ? , - ( + . ) /"));
    return p;
}
