#pragma once

#include "../bookings/Buchungsumgebung.h"
#include "ImportLeser.h"
#include "ImportPool.h"

// The business of Buchungsumgebung with the bank 37040044 / 532013000 on the bank area's
// account 1800 (area 2), a balance of 1.000,00 on 1 March, and a statement file of March.
class Importumgebung : public Buchungsumgebung {
protected:
    TestVerzeichnis ablage;

    // Opening 1.000,00; MUSTER GMBH pays 250,00, VERMIETER AG takes 100,50; closing 1.149,50.
    static constexpr const char* maerz = ":20:STARTUMS\n:25:37040044/0532013000\n:28C:00012/001\n"
                                         ":60F:C240229EUR1000,00\n"
                                         ":61:2403010301C250,00NTRFNONREF\n"
                                         ":86:166?00GUTSCHRIFT?20RE 4711?21KD 12\n"
                                         "?32MUSTER GMBH\n"
                                         ":61:2403020302D100,50NDDTNONREF\n"
                                         ":86:105?00LASTSCHRIFT?20MIETE MAERZ?32VERMIETER AG\n"
                                         ":62F:C240302EUR1149,50\n";

    // The March file damaged: a transaction that cannot be read, cut off in the middle, the
    // closing balance lost. Each with the first thing said about it and its readable rows.
    struct tBeschaedigteDatei {
        QString name;
        QByteArray inhalt;
        QString befund;
        int lesbar;
    };
    static std::vector<tBeschaedigteDatei> beschaedigteDateien() {
        const QByteArray heil(maerz);
        const QString ohneEndsaldo = QStringLiteral("Auszug 00012 (Zeile 1): Der Endsaldo fehlt.");
        return {
            {QStringLiteral("unlesbar.sta"), QByteArray(heil).replace("D100,50", "D1OO,50"),
             QStringLiteral("Zeile 8: Betrag ungültig"), 1},
            {QStringLiteral("halb.sta"), heil.left(heil.indexOf("?32MUSTER") + 6), ohneEndsaldo, 1},
            {QStringLiteral("ohne62f.sta"), heil.left(heil.indexOf(":62F:")), ohneEndsaldo, 2}};
    }

    void SetUp() override {
        Buchungsumgebung::SetUp();
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                           "Bankleitzahl, Kontonummer, IBAN) VALUES (1, ?, "
                                           "1800, '37040044', '532013000', "
                                           "'DE89370400440532013000')"),
                            {inst.mnr()});
        daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                          "(1800, '2024-03-01', 100000)"));
    }

    QString datei(const QByteArray& inhalt, const QString& name = QStringLiteral("maerz.sta")) {
        return ablage.schreiben(name, inhalt);
    }

    // The whole import of a file into area 2 for March; the number of rows written.
    std::optional<int> importieren(const QString& pfad, bool erneut = false) {
        tMt940Leser leser;
        EXPECT_TRUE(leser.lesen(pfad));
        const tImportTestErgebnisListe liste = leser.testergebnis(3, 2024);
        const int wahl = VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, 2));
        EXPECT_GE(wahl, 0);
        if (wahl < 0)
            return std::nullopt;
        return ImportPoolSchreiben(
            daten(),
            leser.poolzeilen(liste[size_t(wahl)].Konto, 3, 2024, Erfassungstext::Empfaenger),
            {2, 1800, 3, 2024}, ImportDateiBeschreiben(pfad), erneut);
    }

    QString pool() {
        QString s;
        Abfrage q(daten(), QStringLiteral("SELECT * FROM Erfassungen_Import ORDER BY ID"));
        while (q.naechste())
            for (int i = 0; i < q.spaltenAnzahl(); ++i)
                s += q.text(i) + u'|';
        return s;
    }
};
