// kivo-admin kassenexport: the cash bookings of a period for a tax audit, as the dialog writes
// them.

#include "Befehle.h"
#include "Befehlsregister.h"
#include "Kassenexport.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"

#include <QFile>
#include <QTextStream>

int KassenexportBefehl(const QStringList& a) {
    const tKassenexport auftrag{
        .Zielverzeichnis = a[6], .DatumVon = DatumArgument(a[4]), .DatumBis = DatumArgument(a[5])};
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet() || !DatenExportieren(sitzung.dm, auftrag, Benutzer()))
        return 1;
    QTextStream aus(stdout);
    for (const QString& datei : KassenexportDateien(auftrag.Zielverzeichnis)) {
        QFile f(datei);
        qint64 zeilen = -1;
        if (f.open(QIODevice::ReadOnly))
            while (!f.atEnd())
                zeilen += f.readLine().endsWith('\n') ? 1 : 0;
        aus << datei << '\t' << zeilen << '\n';
    }
    return 0;
}

const Befehlsanmeldung anmeldungKassenexportBefehl(
    {"kassenexport", "VERZEICHNIS BEREICH MNR BENUTZER VON BIS ORDNER",
     "Schreibt die Kassenerfassungen von VON bis BIS (TT.MM.JJJJ, beide Tage\n"
     "eingeschlossen) aller Kassen des Betriebs in kasse.csv, kasse_geloescht.csv\n"
     "und kasse_verlauf.csv im ORDNER, wie der Dialog \"Kassenerfassungen\n"
     "exportieren\": Windows-1252, Zeilenende CRLF, Felder durch \";\" getrennt,\n"
     "Texte in Anführungszeichen. Gibt je Datei den Pfad und die Zahl der\n"
     "Datenzeilen aus. Nur für Administratoren.",
     7, 7, KassenexportBefehl, 180});
