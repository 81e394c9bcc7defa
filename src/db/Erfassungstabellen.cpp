#include "Erfassungstabellen.h"

#include "Suchindex.h"

#include <QStringList>
#include <algorithm>

QString Tabellenname(Erfassungstabelle tabelle) {
    switch (tabelle) {
    case Erfassungstabelle::Erfassungen:
        return QStringLiteral("Erfassungen");
    case Erfassungstabelle::Verlauf:
        return QStringLiteral("Erfassungen_Verlauf");
    case Erfassungstabelle::Geloescht:
        return QStringLiteral("Erfassungen_geloescht");
    case Erfassungstabelle::Import:
        return QStringLiteral("Erfassungen_Import");
    case Erfassungstabelle::Dauer:
        return QStringLiteral("Erfassungen_Dauer");
    case Erfassungstabelle::DauerPool:
        return QStringLiteral("Erfassungen_DauerPool");
    }
    return {};
}

std::optional<Erfassungstabelle> ErfassungstabelleZumNamen(const QString& name) {
    for (const Erfassungstabelle t : AlleErfassungstabellen)
        if (Tabellenname(t) == name)
            return t;
    return std::nullopt;
}

bool IstArbeitstabelle(Erfassungstabelle tabelle) {
    return std::ranges::find(Arbeitstabellen, tabelle) != Arbeitstabellen.end();
}

std::optional<Erfassungstabelle> ArbeitstabelleZumNamen(const QString& name) {
    const auto t = ErfassungstabelleZumNamen(name);
    if (t && IstArbeitstabelle(*t))
        return t;
    return std::nullopt;
}

bool HatSuchindex(Erfassungstabelle tabelle) {
    return tabelle == Erfassungstabelle::Erfassungen;
}

QString Spaltenname(Erfassungsspalte spalte) {
    using S = Erfassungsspalte;
    switch (spalte) {
    case S::ID:
        return QStringLiteral("ID");
    case S::BuchungsID:
        return QStringLiteral("BuchungsID");
    case S::Hauptbuchung:
        return QStringLiteral("Hauptbuchung");
    case S::BuchungsBereich:
        return QStringLiteral("BuchungsBereich");
    case S::Belegdatum:
        return QStringLiteral("Belegdatum");
    case S::TSName:
        return QStringLiteral("TSName");
    case S::Konto:
        return QStringLiteral("Konto");
    case S::GKonto:
        return QStringLiteral("GKonto");
    case S::Buchungstext:
        return QStringLiteral("Buchungstext");
    case S::Betrag:
        return QStringLiteral("Betrag");
    case S::Buchungsseite:
        return QStringLiteral("Buchungsseite");
    case S::Steuer:
        return QStringLiteral("Steuer");
    case S::BelegMaske:
        return QStringLiteral("BelegMaske");
    case S::BelegZaehler:
        return QStringLiteral("BelegZaehler");
    case S::Belegnummer:
        return QStringLiteral("Belegnummer");
    case S::Rechnungsnummer:
        return QStringLiteral("Rechnungsnummer");
    case S::Bemerkung:
        return QStringLiteral("Bemerkung");
    case S::NichtAufteilungskonto:
        return QStringLiteral("NichtAufteilungskonto");
    case S::AufteilungsSeite:
        return QStringLiteral("AufteilungsSeite");
    case S::ErstelltAm:
        return QStringLiteral("ErstelltAm");
    case S::ErstelltVon:
        return QStringLiteral("ErstelltVon");
    case S::LetzteAenderung:
        return QStringLiteral("LetzteAenderung");
    case S::AenderungVon:
        return QStringLiteral("AenderungVon");
    case S::AnzahlAenderungen:
        return QStringLiteral("AnzahlAenderungen");
    case S::AenderungSteuerRelevant:
        return QStringLiteral("AenderungSteuerRelevant");
    case S::BuchungKlaeren:
        return QStringLiteral("BuchungKlaeren");
    case S::Festgeschrieben:
        return QStringLiteral("Festgeschrieben");
    case S::Systembuchung:
        return QStringLiteral("Systembuchung");
    case S::ZVAusdruckID:
        return QStringLiteral("ZVAusdruckID");
    case S::Erfassungskennzeichen:
        return QStringLiteral("Erfassungskennzeichen");
    }
    return {};
}

QString ErfassungsSpaltenliste(const QString& praefix) {
    QStringList namen;
    for (int i = 0; i < ErfassungsspaltenAnzahl; ++i)
        namen << praefix + Spaltenname(Erfassungsspalte(i));
    return namen.join(QStringLiteral(", "));
}

tErfassungssatz& tErfassungssatz::setzen(Erfassungsspalte spalte, const Wert& wert) {
    werte[size_t(spalte)] = wert;
    return *this;
}

int tErfassungssatz::bindenAn(Abfrage& q) const {
    int position = 0;
    for (const auto& w : werte)
        if (w)
            q.binden(++position, *w);
    return position;
}

qint64 tErfassungssatz::einfuegen(Datenbank& db, Erfassungstabelle tabelle) const {
    QStringList spalten;
    QStringList platzhalter;
    for (size_t i = 0; i < werte.size(); ++i)
        if (werte[i]) {
            spalten << Spaltenname(Erfassungsspalte(i));
            platzhalter << QStringLiteral("?");
        }
    Abfrage q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Tabellenname(tabelle), spalten.join(QStringLiteral(", ")),
                           platzhalter.join(QStringLiteral(", "))));
    bindenAn(q);
    q.ausfuehren();
    return db.letzteId();
}

void tErfassungssatz::aendern(Datenbank& db, Erfassungstabelle tabelle, qint64 id) const {
    QStringList zuweisungen;
    for (size_t i = 0; i < werte.size(); ++i)
        if (werte[i])
            zuweisungen << Spaltenname(Erfassungsspalte(i)) + QStringLiteral("=?");
    Abfrage q(db, QStringLiteral("UPDATE %1 SET %2 WHERE ID=?")
                      .arg(Tabellenname(tabelle), zuweisungen.join(QStringLiteral(", "))));
    q.binden(bindenAn(q) + 1, id);
    q.ausfuehren();
}

void ErfassungsSuchindizesEinrichten(Datenbank& daten) {
    QStringList spalten;
    for (const Erfassungsspalte s : Suchspalten)
        spalten << Spaltenname(s);
    for (const Erfassungstabelle t : AlleErfassungstabellen)
        if (HatSuchindex(t) && daten.tabelleVorhanden(Tabellenname(t)))
            SuchindexEinrichten(daten, Tabellenname(t), spalten);
}
