#include "Erfassungssuchebericht.h"

#include "Datum.h"

#include <limits>
#include <unordered_set>

QString ErfassungssucheTitel(Erfassungstabelle tabelle) {
    return tabelle == Erfassungstabelle::Geloescht ? QStringLiteral("Suche gelöschte Erfassungen")
                                                   : QStringLiteral("Erfassungssuche");
}

QStringList ErfassungssucheKriterien(const tErfassungssuche& s) {
    QStringList zeilen;
    if (s.Von.isValid() && s.Bis.isValid())
        zeilen << QStringLiteral("vom %1 bis %2").arg(DatumText(s.Von), DatumText(s.Bis));
    else if (s.Von.isValid())
        zeilen << QStringLiteral("ab %1").arg(DatumText(s.Von));
    else if (s.Bis.isValid())
        zeilen << QStringLiteral("bis %1").arg(DatumText(s.Bis));
    QStringList weitere;
    const auto feld = [&](const QString& name, const QString& wert) {
        if (!wert.isEmpty())
            weitere << name + QStringLiteral(": ") + wert;
    };
    feld(QStringLiteral("Textschlüssel"), s.TSName);
    feld(QStringLiteral("Konto"), s.Konto > 0 ? QString::number(s.Konto) : QString());
    if (!s.BetragBis.istNull())
        feld(QStringLiteral("Betrag"),
             QStringLiteral("%1 bis %2").arg(BetragText(s.BetragVon), BetragText(s.BetragBis)));
    else if (!s.BetragVon.istNull())
        feld(QStringLiteral("Betrag"), QStringLiteral("ab %1").arg(BetragText(s.BetragVon)));
    feld(QStringLiteral("Erfassungstext"), s.Buchungstext);
    feld(QStringLiteral("Belegnummer"), s.Belegnummer);
    feld(QStringLiteral("Rech-Nr."), s.Rechnungsnummer);
    if (!weitere.isEmpty())
        zeilen << weitere.join(QStringLiteral(", "));
    return zeilen;
}

tBericht ErfassungssucheBericht(const tBerichtsrahmen& rahmen,
                                const std::vector<tErfassungsZeile>& zeilen,
                                Erfassungstabelle tabelle) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Spalten = {{QStringLiteral("Belegdatum"), 1.1},    {QStringLiteral("Konto"), 0.8},
                 {QStringLiteral("GKonto"), 0.8},        {QStringLiteral("Einnahme"), 1.2, true},
                 {QStringLiteral("Belegnummer"), 1.2},   {QStringLiteral("Erfassungstext"), 3.2},
                 {QStringLiteral("Ausgabe"), 1.2, true}, {QStringLiteral("Saldo"), 1.3, true}};
    std::unordered_set<qint64> mitHauptzeile;
    for (const tErfassungsZeile& z : zeilen)
        if (z.Hauptbuchung)
            mitHauptzeile.insert(z.BuchungsID);
    const unsigned geloescht =
        tabelle == Erfassungstabelle::Geloescht ? Zeilenstil::Durchgestrichen : 0u;
    const auto betragOderLeer = [](const std::optional<Betrag>& w) {
        return w ? BetragText(*w) : QString();
    };
    Betrag saldo;
    Betrag einnahmen;
    Betrag ausgaben;
    b.Zeilen.reserve(zeilen.size() + 2);
    for (const tErfassungsZeile& z : zeilen) {
        const bool zaehlt = z.Hauptbuchung || !mitHauptzeile.contains(z.BuchungsID);
        tBerichtszeile zeile;
        zeile.Stil = geloescht | (z.Hauptbuchung ? 0u : Zeilenstil::Kursiv | Zeilenstil::Silber);
        zeile.Zellen = {{zaehlt ? DatumText(z.Belegdatum) : QString()},
                        {QString::number(z.Konto)},
                        {QString::number(z.GKonto)},
                        {betragOderLeer(z.Einnahme())},
                        {z.Belegnummer},
                        {z.Buchungstext},
                        {betragOderLeer(z.Ausgabe())},
                        {}};
        if (zaehlt) {
            const Betrag e = z.Einnahme().value_or(Betrag());
            const Betrag a = z.Ausgabe().value_or(Betrag());
            saldo += e - a;
            einnahmen += e;
            ausgaben += a;
            zeile.Zellen.back() = {BetragText(saldo), saldo.cent() < 0};
        }
        b.Zeilen.push_back(std::move(zeile));
    }
    b.Zeilen.push_back({{{QStringLiteral("Addition"), false, 3},
                         {BetragText(einnahmen)},
                         {},
                         {},
                         {BetragText(ausgaben)}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    const bool ausgabenGroesser = ausgaben > einnahmen;
    const QString endsaldo =
        BetragText(ausgabenGroesser ? ausgaben - einnahmen : einnahmen - ausgaben);
    b.Zeilen.push_back({{{QStringLiteral("Endsaldo"), false, 3},
                         {ausgabenGroesser ? QString() : endsaldo},
                         {},
                         {},
                         {ausgabenGroesser ? endsaldo : QString()}},
                        Zeilenstil::Fett,
                        true});
    SeitenUmbrechen(b);
    return b;
}

tBericht ErfassungssucheDrucken(Datenbank& daten, const tErfassungssuche& suche,
                                const tErfassungsAbfrage& abfrage) {
    return ErfassungssucheBericht(
        BerichtsrahmenDerSitzung(ErfassungssucheTitel(abfrage.Tabelle),
                                 ErfassungssucheKriterien(suche)),
        ErfassungenLesen(daten, abfrage, 0, std::numeric_limits<qint64>::max()), abfrage.Tabelle);
}
