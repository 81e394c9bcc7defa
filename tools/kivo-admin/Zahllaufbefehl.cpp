// kivo-admin zahllauf: the payment run of the open-item list, proposal included, from a script.

#include "Befehle.h"
#include "Befehlsregister.h"
#include "Benutzerrechte.h"
#include "Betrag.h"
#include "Einrichtungsfehler.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"
#include "Uhr.h"
#include "Zahllauf.h"
#include "Zahlungsvorschlag.h"

#include <QDir>
#include <QTextStream>

namespace {

struct tZahllaufArgumente {
    QStringList Werte;
    std::optional<QDate> FaelligBis;
    std::optional<QDate> SkontoBis;
    QString Verzeichnis;
};

// Splits the arguments into positional values and three options, keeping the order of the
// positional values; each argument that begins with "--" takes the next argument as its value even
// if that one also begins with "--", and a repeated option keeps its last value.
tZahllaufArgumente zerlegen(const QStringList& a) {
    tZahllaufArgumente z;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& w = a[i];
        if (!w.startsWith(QStringLiteral("--"))) {
            z.Werte << w;
            continue;
        }
        // The option is the last argument, so there is nothing left to take as its value.
        if (i + 1 >= a.size())
            throw Einrichtungsfehler(QStringLiteral("Zur Option %1 fehlt der Wert.").arg(w));
        const QString wert = a[++i];
        if (w == QStringLiteral("--faellig-bis"))
            z.FaelligBis = DatumArgument(wert);
        else if (w == QStringLiteral("--skonto-bis"))
            z.SkontoBis = DatumArgument(wert);
        else if (w == QStringLiteral("--verzeichnis"))
            z.Verzeichnis = wert;
        else
            throw Einrichtungsfehler(QStringLiteral("Die Option %1 gibt es nicht.").arg(w));
    }
    // The five required values are VERZEICHNIS, BEREICH, MNR, BENUTZER and ZAHLBANK. The count is
    // checked only after all options are removed, so "a b c d e --faellig-bis X" counts five.
    if (z.Werte.size() < 5 || z.Werte.size() > 7)
        throw Einrichtungsfehler(QStringLiteral(
            "Aufruf: kivo-admin zahllauf VERZEICHNIS BEREICH MNR BENUTZER ZAHLBANK [AUSFUEHRUNG] "
            "[lieferanten|kunden]"));
    return z;
}

// Tells whether a sixth value is the run type rather than the execution date.
bool istLaufart(const QString& text) {
    return text == QStringLiteral("lieferanten") || text == QStringLiteral("kunden");
}

// An empty text, which is what QStringList::value returns past the end, means supplier transfers.
ZVModus laufart(const QString& text) {
    if (text.isEmpty() || text == QStringLiteral("lieferanten"))
        return ZVModus::Lieferantenueberweisungen;
    if (text == QStringLiteral("kunden"))
        return ZVModus::Kundenlastschriften;
    throw Einrichtungsfehler(
        QStringLiteral("\"%1\" ist keine Zahlungsart (lieferanten oder kunden).").arg(text));
}

} // namespace

int ZahllaufBefehl(const QStringList& argumente) {
    const tZahllaufArgumente z = zerlegen(argumente);
    const QStringList& a = z.Werte;
    // Without AUSFUEHRUNG the run takes the day the window proposes.
    const bool mitDatum = a.size() == 7 || (a.size() == 6 && !istLaufart(a[5]));
    const ZVModus modus = laufart(a.value(mitDatum ? 6 : 5));
    const std::optional<QDate> ausfuehrung =
        mitDatum ? std::optional(DatumArgument(a[5])) : std::nullopt;
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    // A failed login or a missing "Zahlungsverkehr" right ends the command with 1 before any
    // payment data is read.
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::Zahlungsverkehr}))
        return 1;
    TDataModule1& dm = sitzung.dm;
    const tSitzung& s = Sitzung();
    const QDate heute = Heute();
    tZahllaufAuswahl auswahl;
    auswahl.Modus = modus;
    // The paying bank is looked up from the fifth value, checked against today; a null result
    // aborts the run.
    auswahl.Zahlbank = ZahlbankSuchen(dm, a[4], heute);
    if (!auswahl.Zahlbank)
        throw Einrichtungsfehler(
            QStringLiteral("Eine aktive Zahlbank \"%1\" gibt es nicht.").arg(a[4]));
    // value_or calls AusfuehrungVorschlagen even when a date was given on the command line; its
    // result is then discarded.
    auswahl.Ausfuehrung = ausfuehrung.value_or(AusfuehrungVorschlagen(modus, heute));
    auswahl.Verzeichnis = z.Verzeichnis;
    // Only an offline setup needs a directory, taken from --verzeichnis first and otherwise from
    // the bank's own ZVVerzeichnis.
    if (!s.Optionen.Online && auswahl.Verzeichnis.isEmpty() &&
        auswahl.Zahlbank->ZVVerzeichnis.isEmpty())
        throw Einrichtungsfehler(
            QStringLiteral("Für die Zahlbank \"%1\" ist kein Verzeichnis der Zahlungsdateien "
                           "hinterlegt. Geben Sie es mit --verzeichnis ORDNER an.")
                .arg(auswahl.Zahlbank->Bezeichnung));
    auswahl.Posten = ZahllaufPostenLaden(dm, modus, auswahl.Zahlbank->BereichID, true, heute);
    // The cutoffs default to today plus the configured number of days. For example,
    // ZVFaelligkeitstage = 10 takes items due up to ten days from today.
    ZahlungenVorschlagen(auswahl.Posten, modus,
                         z.FaelligBis.value_or(heute.addDays(s.Optionen.ZVFaelligkeitstage)),
                         z.SkontoBis.value_or(heute.addDays(s.Optionen.ZVSkontoTage)));
    const tZahllaufErgebnis e = ZahlungStarten(dm, auswahl, false);
    if (!e.Ok)
        return 1;
    // The output is two lines: the native path of the payment file, then the count with singular
    // or plural wording, the sum and the collector number.
    QTextStream(stdout) << QDir::toNativeSeparators(e.Datei) << '\n'
                        << e.Anzahl << (e.Anzahl == 1 ? " Zahlung über " : " Zahlungen über ")
                        << BetragText(e.Summe) << " EUR, Sammler " << e.Sammler << '\n';
    return 0;
}

// The limits 5 and 13 are checked in main before zerlegen runs: seven positional values plus three
// options with one value each give 13.
const Befehlsanmeldung anmeldungZahllaufBefehl(
    {"zahllauf",
     "VERZEICHNIS BEREICH MNR BENUTZER ZAHLBANK [AUSFUEHRUNG] [lieferanten|kunden] "
     "[--faellig-bis TT.MM.JJJJ] [--skonto-bis TT.MM.JJJJ] [--verzeichnis ORDNER]",
     "Bezahlt die fälligen Lieferantenrechnungen (oder zieht die fälligen\n"
     "Kundenrechnungen ein) über die Zahlbank ZAHLBANK (Name oder Nummer des\n"
     "Bankbereichs), auszuführen am AUSFUEHRUNG (TT.MM.JJJJ; ohne: Überweisungen\n"
     "heute, Lastschriften am nächsten TARGET2-Geschäftstag): Vorschlag wie in der\n"
     "OP-Liste, Sicherung, Zahlungsdatei, Sammler, Buchungen und offene Posten.\n"
     "Die Datei geht in das Zahlungsverzeichnis der Zahlbank oder nach ORDNER.\n"
     "Gibt Pfad, Anzahl und Summe der Zahlungen aus. Braucht das Recht\n"
     "\"Zahlungsverkehr\".",
     5, 13, ZahllaufBefehl, 140});
