/*
 * Handles the placeholders of booking texts. The picker list gives their display spelling, and
 * PlatzhalterErsetzen does the case-insensitive, single-pass replacement.
 * BuchungstextMitPlatzhaltern replaces the receipt-date placeholders, then those of the current
 * booking date and time, and finally asks the user for each "%%".
 */
#include "Platzhalter.h"

#include "Datum.h"
#include "Rueckfragen.h"
#include "Uhr.h"

const std::vector<tPlatzhalter>& PlatzhalterListe() {
    // Built once on first use; the returned reference stays valid for the program's run.
    static const std::vector<tPlatzhalter> liste{
        {QStringLiteral("%Datum%"), QStringLiteral("Belegdatum")},
        {QStringLiteral("%VMonat1%"), QStringLiteral("Vormonat vom Belegdatum (einstellig)")},
        {QStringLiteral("%VMonat2%"), QStringLiteral("Vormonat vom Belegdatum (zweistellig)")},
        {QStringLiteral("%Monat1%"), QStringLiteral("Monat vom Belegdatum (einstellig)")},
        {QStringLiteral("%Monat2%"), QStringLiteral("Monat vom Belegdatum (zweistellig)")},
        {QStringLiteral("%FMonat1%"), QStringLiteral("Folgemonat vom Belegdatum (einstellig)")},
        {QStringLiteral("%FMonat2%"), QStringLiteral("Folgemonat vom Belegdatum (zweistellig)")},
        {QStringLiteral("%Jahr2%"), QStringLiteral("Jahr vom Belegdatum (zweistellig)")},
        {QStringLiteral("%Jahr4%"), QStringLiteral("Jahr vom Belegdatum (vierstellig)")},
        {QStringLiteral("%BDatum%"), QStringLiteral("Buchungsdatum")},
        {QStringLiteral("%BZeit%"), QStringLiteral("Buchungszeit")},
        {QStringLiteral("%BMonat1%"), QStringLiteral("Monat vom Buchungsdatum (einstellig)")},
        {QStringLiteral("%BMonat2%"), QStringLiteral("Monat vom Buchungsdatum (zweistellig)")},
        {QStringLiteral("%BJahr2%"), QStringLiteral("Jahr vom Buchungsdatum (zweistellig)")},
        {QStringLiteral("%BJahr4%"), QStringLiteral("Jahr vom Buchungsdatum (vierstellig)")},
        {QStringLiteral("%lQ%"), QStringLiteral("letztes Quartal")},
        {QStringLiteral("%dQ%"), QStringLiteral("dieses Quartal")},
        {QStringLiteral("%nQ%"), QStringLiteral("nächstes Quartal")},
        {QStringLiteral("%%"), QStringLiteral("manuelle Eingabe")},
    };
    return liste;
}

QString PlatzhalterErsetzen(const QString& platzhalter, const QString& wert, const QString& text) {
    QString ergebnis;
    qsizetype ab = 0;
    for (;;) {
        // Matching ignores case, so the upper-case keys used below also find the mixed-case
        // spellings the picker inserts.
        const qsizetype pos = text.indexOf(platzhalter, ab, Qt::CaseInsensitive);
        if (pos < 0)
            break;
        ergebnis += text.mid(ab, pos - ab);
        ergebnis += wert;
        // The search goes on after the placeholder, not after the inserted value: replacing "%dq%"
        // by "2" in "Q%dQ%/%DQ%" gives "Q2/2".
        ab = pos + platzhalter.size();
    }
    return ergebnis + text.mid(ab);
}

namespace {

QString Zweistellig(int zahl) {
    // Pads to two digits with a leading zero: 7 gives "07", 12 stays "12".
    return QStringLiteral("%1").arg(zahl, 2, 10, QLatin1Char('0'));
}

int Quartal(int monat) {
    // Integer division maps months 1-3 to 1, 4-6 to 2, and so on: month 5 gives 4 / 3 + 1 = 2.
    return (monat - 1) / 3 + 1;
}

// "%%" asks once per occurrence; what the user types is never scanned again.
QString ManuelleEingaben(const QString& text, bool* eingegeben) {
    const QString zeichen = QStringLiteral("%%");
    QString ergebnis;
    qsizetype ab = 0;
    for (;;) {
        const qsizetype pos = text.indexOf(zeichen, ab);
        if (pos < 0)
            break;
        ergebnis += text.mid(ab, pos - ab);
        // The prompt shows the answers given so far followed by the untouched rest, so the current
        // "%%" and any later ones are still visible.
        const QString bisher = ergebnis + text.mid(pos);
        const auto antwort = Benutzer().eingabe(QStringLiteral("Eingabe"),
                                                QStringLiteral("Erfassungstext: ") + bisher,
                                                QStringLiteral(" "), false);
        // A cancelled prompt gives no value and inserts nothing; the "%%" is still consumed.
        ergebnis += antwort.value_or(QString());
        // Set as soon as the user was asked, whether or not an answer was typed.
        if (eingegeben)
            *eingegeben = true;
        ab = pos + zeichen.size();
    }
    return ergebnis + text.mid(ab);
}

} // namespace

QString BuchungstextMitPlatzhaltern(const QString& text, const std::optional<QDate>& belegdatum,
                                    bool* eingegeben) {
    QString t = text;
    // Without a date, or with an invalid one, the receipt-date placeholders are left in the text
    // as typed.
    if (belegdatum && belegdatum->isValid()) {
        const QDate d = *belegdatum;
        // Months wrap without touching the year: January gives a previous month of 12, December a
        // following month of 1, and %JAHR% stays the receipt year.
        const int vormonat = d.month() == 1 ? 12 : d.month() - 1;
        const int folgemonat = d.month() == 12 ? 1 : d.month() + 1;
        const int quartal = Quartal(d.month());
        const std::pair<const char*, QString> werte[] = {
            {"%DATUM%", DatumText(d)},
            {"%VMONAT1%", QString::number(vormonat)},
            {"%VMONAT2%", Zweistellig(vormonat)},
            {"%MONAT1%", QString::number(d.month())},
            {"%MONAT2%", Zweistellig(d.month())},
            {"%FMONAT1%", QString::number(folgemonat)},
            {"%FMONAT2%", Zweistellig(folgemonat)},
            {"%JAHR2%", Zweistellig(d.year() % 100)},
            {"%JAHR4%", QString::number(d.year())},
            {"%LQ%", QString::number(quartal == 1 ? 4 : quartal - 1)},
            {"%DQ%", QString::number(quartal)},
            {"%NQ%", QString::number(quartal == 4 ? 1 : quartal + 1)},
        };
        for (const auto& [platzhalter, wert] : werte)
            t = PlatzhalterErsetzen(QString::fromLatin1(platzhalter), wert, t);
    }
    // Read once, so the booking date and the booking time come from the same moment.
    const QDateTime jetzt = Jetzt();
    const QDate heute = jetzt.date();
    const std::pair<const char*, QString> heutige[] = {
        {"%BDATUM%", DatumText(heute)},
        {"%BZEIT%", jetzt.time().toString(QStringLiteral("HH:mm"))},
        {"%BMONAT1%", QString::number(heute.month())},
        {"%BMONAT2%", Zweistellig(heute.month())},
        {"%BJAHR2%", Zweistellig(heute.year() % 100)},
        {"%BJAHR4%", QString::number(heute.year())},
    };
    for (const auto& [platzhalter, wert] : heutige)
        t = PlatzhalterErsetzen(QString::fromLatin1(platzhalter), wert, t);
    // Manual input runs last, so nothing the user types is scanned for date placeholders.
    return ManuelleEingaben(t, eingegeben);
}
