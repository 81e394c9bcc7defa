/*
 * Builds the one-page company-data report. It fills a two-column table of labels and values from
 * the company record, in a fixed order, and then paginates it.
 */
#include "Firmendatenbericht.h"

#include "Firmendaten.h"

tBericht FirmendatenDrucken(const tFirma& f) {
    tBericht b;
    b.Rahmen = BerichtsrahmenDerSitzung(QStringLiteral("Firmendaten"));
    b.Spalten = {{QString(), 1.6}, {QString(), 4.4}};
    // An invalid capture start prints an empty value. Otherwise the value is the month name
    // followed by the year, with the name taken at index month minus one.
    const QString beginn = f.ErfassungsBeginn.isValid()
                               ? Monatsnamen().value(f.ErfassungsBeginn.month() - 1) + u' ' +
                                     QString::number(f.ErfassungsBeginn.year())
                               : QString();
    // The labels are UTF-8 literals, such as Straße and Gläubiger-ID, and are converted with
    // fromUtf8 below. PLZ and Ort are each trimmed, and the joined text is trimmed again, so a
    // missing part leaves no stray space.
    const std::pair<const char*, QString> felder[] = {
        {"Mandantennummer:", f.MNr},
        {"Firmenname:", f.Firmenname},
        {"Inhaber:", f.Inhaber},
        {"Straße:", f.Strasse},
        {"PLZ/Ort:", (f.PLZ.trimmed() + u' ' + f.Ort.trimmed()).trimmed()},
        {"Telefon:", f.Telefonnummer},
        {"Fax:", f.Faxnummer},
        {"E-Mail:", f.eMail},
        {"Internet:", f.InternetAdresse},
        {"Erfassungsbeginn:", beginn},
        {"Beginn Wirtschaftsjahr:", Monatsnamen().value(f.WirtschaftsBeginn - 1)},
        {"HRNummer:", f.HRNummer},
        {"UmsatzID-Nummer:", f.UmsatzIDNummer},
        {"Steuernummer:", f.SteuerNummer},
        {"Amtsgericht:", f.Amtsgericht},
        {"Gläubiger-ID:", f.GlaeubigerID}};
    for (const auto& [name, wert] : felder)
        b.Zeilen.push_back({{{QString::fromUtf8(name)}, {wert}}});
    SeitenUmbrechen(b);
    return b;
}
