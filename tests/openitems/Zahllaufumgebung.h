/*
 * Test fixture for payment-run tests, built on OPUmgebung. SetUp sets the company name, creditor
 * ID, SEPA flag and backup folder in the session. It then inserts two bank connections and the
 * payment data that ties supplier 90001 to connection 2. auswahl builds a ready payment-run
 * selection from these rows: paying bank, execution date, output folder, loaded items and
 * proposals. The remaining helpers read back what a run wrote, both the files in the "zv" folder
 * and the rows of its tables.
 */
#pragma once

#include "OPUmgebung.h"
#include "TestVerzeichnis.h"
#include "Zahllauf.h"
#include "Zahlungsvorschlag.h"

#include <QDir>
#include <QFile>

// The bank (area 2) pays; supplier 90001 has customer number 4711 and a checked connection, the
// SEPA conversion is done.
class Zahllaufumgebung : public OPUmgebung {
protected:
    // Test directory holding both the "sicherung" backup path set in SetUp and the "zv" output
    // folder that auswahl and the file helpers use.
    TestVerzeichnis ordner;

    void SetUp() override {
        // The base setup runs first, so the session changes below are written on top of it.
        OPUmgebung::SetUp();
        tSitzung& s = Sitzung();
        s.Firma.Firmenname = QStringLiteral("Apotheke am Markt");
        s.Firma.GlaeubigerID = QStringLiteral("DE98ZZZ09999999999");
        s.Optionen.SEPAInfo.Umgestellt = true;
        s.Optionen.DaSiVerzeichnisAuto = ordner.datei(QStringLiteral("sicherung"));
        // An IBAN without bank code and account number: SEPA needs nothing else.
        verbindung(1, 1800, QStringLiteral("DE89370400440532013000"),
                   QStringLiteral("COBADEFFXXX"));
        // Inserted with ID 2 before zvDaten, whose row names connection 2 as the standard bank
        // connection of account 90001.
        verbindung(2, 90001, QStringLiteral("DE02120300000000202051"),
                   QStringLiteral("BYLADEM1001"));
        zvDaten(90001, QStringLiteral("4711"), 2);
    }

    // Inserts one bank connection under the instance's MNr; it is checked by default, and bank
    // code and account number stay empty unless given.
    void verbindung(qint64 id, qint64 konto, const QString& iban, const QString& bic,
                    bool geprueft = true, const QString& blz = {}, const QString& kto = {}) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                           "IBAN, BIC, Geprueft, Bankleitzahl, Kontonummer) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {id, inst.mnr(), konto, iban, bic, geprueft, blz, kto});
    }
    // Inserts the payment data of an account with OPOS fixed to 1; mandate reference and signature
    // date default to empty, as transfers need neither.
    void zvDaten(qint64 konto, const QString& kundennummer, qint64 verbindungId,
                 const QString& mandat = {}, const QDate& unterschrift = {}) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, "
                                           "StandardBankVerbindung, Mandatsreferenz, "
                                           "MandatsunterschriftDatum, OPOS) VALUES (?, ?, ?, ?, "
                                           "?, ?, 1)"),
                            {inst.mnr(), konto, kundennummer, verbindungId, mandat, unterschrift});
    }

    tZahllaufAuswahl auswahl(ZVModus modus = ZVModus::Lieferantenueberweisungen) {
        tZahllaufAuswahl a;
        a.Modus = modus;
        // Looks up the paying bank by the key "2", the bank named in the class comment.
        a.Zahlbank = ZahlbankSuchen(dm, QStringLiteral("2"), Heute());
        // The fixed day is a Wednesday: a direct debit goes to the bank a business day ahead.
        a.Ausfuehrung = IstLastschriftlauf(modus) ? Heute().addDays(1) : Heute();
        a.Verzeichnis = ordner.datei(QStringLiteral("zv"));
        a.Posten = ZahllaufPostenLaden(dm, modus, 2, true, Heute());
        // Runs the proposal step on the loaded items with today as both dates before the selection
        // is returned; its result is not checked here.
        ZahlungenVorschlagen(a.Posten, modus, Heute(), Heute());
        return a;
    }

    // Path of a file in the output folder; the file need not exist.
    QString datei(const QString& name) {
        return QDir(ordner.datei(QStringLiteral("zv"))).filePath(name);
    }
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // compare alike.
    QByteArray inhalt(const QString& name) {
        QFile f(datei(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList dateien() {
        // Lists only files, sorted by name, so the list compares the same on every run.
        return QDir(ordner.datei(QStringLiteral("zv"))).entryList(QDir::Files, QDir::Name);
    }
    // Appends the rows of three payment tables, in rowid order, to tabelleninhalt; each cell is
    // followed by '|' and there is no row separator, so the string is only for equality checks.
    QString zvInhalt() {
        QString s = tabelleninhalt();
        for (const char* t :
             {"ZVBegleitschreiben", "ZVUeberweisungen", "ZVUeberweisungBuchungsIDs"}) {
            Abfrage q(daten(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            while (q.naechste())
                for (int i = 0; i < q.spaltenAnzahl(); ++i)
                    s += q.text(i) + u'|';
        }
        return s;
    }
};
