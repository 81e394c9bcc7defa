/*
 * Derives main-window texts from the version string and the clock, loads the current notices and
 * the branch address, and asks whether unsaved changes should be saved.
 */
#include "Hauptfensterdaten.h"

#include "Datenbank.h"
#include "Datum.h"
#include "Rueckfragen.h"

#include <QStringList>

namespace {

// Keeps the first anzahl dot-separated parts, so "a.b.c.d" with 2 gives "a.b".
QString versionsteile(const QString& version, int anzahl) {
    return version.section(u'.', 0, anzahl - 1);
}

} // namespace

QString Fenstertitel(const QString& version) {
    return QStringLiteral("kmb.KIVO-Online v. ") + versionsteile(version, 2);
}

QString Versionsbeschriftung(const QString& version) {
    return QStringLiteral("v. ") + version;
}

QString Versionsdetails(const QString& version, const QDateTime& programmDatum) {
    return Versionsbeschriftung(version) + u' ' +
           programmDatum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString Infotext(const QString& version) {
    return QStringLiteral("KIVO-Online v. ") + versionsteile(version, 3);
}

QString UhrzeitText(const QDateTime& zeitpunkt) {
    return WochentagLang(zeitpunkt.date()) + QStringLiteral(", ") + DatumText(zeitpunkt.date()) +
           u' ' + zeitpunkt.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" Uhr");
}

std::vector<tHinweisMeldung> HinweisMeldungenLaden(Datenbank& stamm, const QDate& heute) {
    std::vector<tHinweisMeldung> meldungen;
    // date() on both sides compares whole days, so a notice shows from its first through its last
    // day inclusive; rowid keeps insertion order.
    Abfrage a(stamm,
              QStringLiteral("SELECT Ueberschrift, Hinweistext FROM HinweisMeldungen "
                             "WHERE date(VonDatum)<=date(?) AND date(BisDatum)>=date(?) "
                             "ORDER BY rowid"),
              {heute, heute});
    while (a.naechste())
        meldungen.push_back({a.text(0), a.text(1)});
    return meldungen;
}

tNiederlassung NiederlassungLaden(Datenbank& daten, Datenbank& stamm) {
    // The branch ID comes from the data database and its address from the master database.
    const auto id =
        daten.ganzzahlWert(QStringLiteral("SELECT NiederlassungID FROM Firmendaten LIMIT 1"));
    if (!id)
        return {};
    Abfrage a(stamm,
              QStringLiteral("SELECT Strasse, PLZ, Ort, Telefonnummer FROM Niederlassungen "
                             "WHERE ID=?"),
              {*id});
    if (!a.naechste())
        return {};
    // PLZ and Ort are joined by a space and trimmed, so a missing part leaves no stray space.
    return {a.text(0), (a.text(1).trimmed() + u' ' + a.text(2)).trimmed(), a.text(3)};
}

bool AenderungenKlaeren(const QString& frage, const std::function<bool()>& speichern,
                        const std::function<void()>& verwerfen) {
    // Yes passes on the save's result, and No discards the changes and lets the caller continue.
    // Cancel and every other answer return false to stop.
    switch (Benutzer().frage(Meldungsart::Warnung, frage, Knoepfe::JaNeinAbbrechen)) {
    case Antwort::Ja:
        return speichern();
    case Antwort::Nein:
        verwerfen();
        return true;
    default:
        return false;
    }
}
