/*
 * Builds the tab that shows the size of the data file and the archive file and compacts either on
 * request. Both buttons lead to komprimieren with a flag that chooses the file. After each
 * attempt, successful or not, the sizes are read again so the labels match the files. The page
 * holds no option, so its tOptionsseite only refreshes the sizes when shown and has no
 * Uebernehmen.
 */
#include "TframeOptionenVerwaltung.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Komprimieren.h"
#include "Rueckfragen.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TframeOptionenVerwaltung::TframeOptionenVerwaltung(TDataModule1& datenmodul, QWidget* parent)
    : QWidget(parent), laDatendateiGroesse(new QLabel(this)),
      laArchivdateiGroesse(new QLabel(this)),
      btnDatendateiKomprimieren(new QPushButton(QStringLiteral("Jetzt komprimieren"), this)),
      btnArchivdateiKomprimieren(new QPushButton(QStringLiteral("Jetzt komprimieren"), this)),
      dm(datenmodul) {
    Verbinden(btnDatendateiKomprimieren, &QPushButton::clicked, this,
              [this] { komprimieren(true); });
    Verbinden(btnArchivdateiKomprimieren, &QPushButton::clicked, this,
              [this] { komprimieren(false); });
    // Builds one group per file from its size label and button; it is used twice, once for each
    // file.
    auto gruppe = [this](const QString& titel, QLabel* groesse, QPushButton* knopf) {
        auto* g = new QGroupBox(titel, this);
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Größe:"), groesse);
        f->addRow(knopf);
        return g;
    };
    auto* l = new QVBoxLayout(this);
    l->addWidget(gruppe(QStringLiteral("Datendatei verwalten"), laDatendateiGroesse,
                        btnDatendateiKomprimieren));
    l->addWidget(gruppe(QStringLiteral("Archivdatei verwalten"), laArchivdateiGroesse,
                        btnArchivdateiKomprimieren));
    l->addStretch();
}

void TframeOptionenVerwaltung::groessenAnzeigen() {
    laDatendateiGroesse->setText(DateigroesseText(dm.ADOConnection_Daten.datei()));
    laArchivdateiGroesse->setText(DateigroesseText(dm.ADOConnection_Archiv.datei()));
}

void TframeOptionenVerwaltung::komprimieren(bool datendatei) {
    const QString datei = datendatei ? QStringLiteral("Datendatei") : QStringLiteral("Archivdatei");
    // The second placeholder names who must log off: Betrieb for the data file, Betriebsbereich
    // for the archive file.
    const QString wer = datendatei ? QStringLiteral("Betrieb") : QStringLiteral("Betriebsbereich");
    // Any answer but Ja cancels before the file is touched.
    if (Benutzer().frage(
            Meldungsart::Bestaetigung,
            QStringLiteral("Möchten Sie die %1 wirklich komprimieren?\r\rBeachten Sie: "
                           "Es müssen alle Benutzer aus diesem %2 abgemeldet sein!")
                .arg(datei, wer),
            Knoepfe::JaNein) != Antwort::Ja)
        return;
    const bool ok = datendatei ? dm.DatenDateiKomprimieren() : dm.ArchivDateiKomprimieren();
    // The sizes are refreshed before the message, so the labels show the new state even after a
    // failure.
    groessenAnzeigen();
    if (ok)
        Benutzer().information(QStringLiteral("Die %1 wurde erfolgreich komprimiert!").arg(datei));
    else
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler beim Komprimieren der %1 aufgetreten!").arg(datei));
}

tOptionsseite OptionsseiteVerwaltung() {
    return {.Name = QStringLiteral("Verwaltung"),
            .Beschriftung = QStringLiteral("Verwaltung"),
            .Rang = 50,
            .Erstellen = [](TDataModule1& dm, QWidget* eltern) -> tOptionsseitenInhalt {
                auto* s = new TframeOptionenVerwaltung(dm, eltern);
                // Holds no option; shows the files' sizes of the moment.
                return {.Seite = s, .Anzeigen = [s](const tOptionen&) {
                            s->groessenAnzeigen();
                        }};
            }};
}
