/*
 * Builds the backup page and carries out its actions. On each showing it loads folder and mask
 * from the session options and refills the list of recorded backups. Editing the mask cleans it
 * and updates the preview of today's file name. Creating a backup writes to the folder plus the
 * name from the mask and then reloads the list. Copying and online transfer work on the selected
 * row and turn away read-only sessions.
 */
#include "TfrmDatensicherung.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Datensicherung.h"
#include "Onlineversand.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sicherungsliste.h"
#include "Sicherungsname.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmDatensicherung::TfrmDatensicherung(TDataModule1& dm, QWidget* parent)
    : QWidget(parent), dm(dm) {
    edVerzeichnis = new QLineEdit(this);
    edMaske = new QLineEdit(this);
    laDateiname = new QLabel(this);
    btnSicherungErstellen = new QPushButton(QStringLiteral("Sicherung erstellen"), this);
    btnKopierenNach = new QPushButton(QStringLiteral("Kopieren nach"), this);
    btnOnlineUebertragen = new QPushButton(QStringLiteral("Online übertragen"), this);
    btnEinstellungen = new QPushButton(QStringLiteral("Einstellungen bearbeiten"), this);
    lvSicherungen = new QTreeWidget(this);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Verzeichnis:"), edVerzeichnis);
    formular->addRow(QStringLiteral("Dateimaske:"), edMaske);
    formular->addRow(QString(), laDateiname);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnSicherungErstellen);
    knoepfe->addWidget(btnKopierenNach);
    knoepfe->addWidget(btnOnlineUebertragen);
    knoepfe->addWidget(btnEinstellungen);
    knoepfe->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addLayout(knoepfe);
    layout->addWidget(lvSicherungen);

    // Characters a file name cannot hold never reach the mask.
    connect(edMaske, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString rein = SicherungsMaskeBereinigen(text);
        if (rein != text) {
            // The cursor moves back by the number of removed characters so it stays at the typing
            // point. Typing a removed character at position 4 leaves the cursor at 5 and the text
            // one character longer than rein, so 5 becomes 4.
            const int stelle = edMaske->cursorPosition() - int(text.size() - rein.size());
            edMaske->setText(rein);
            edMaske->setCursorPosition(qMax(0, stelle));
        }
        dateinameAnzeigen();
    });
    Verbinden(btnSicherungErstellen, &QPushButton::clicked, this,
              &TfrmDatensicherung::acSicherungErstellenExecute);
    Verbinden(btnKopierenNach, &QPushButton::clicked, this,
              &TfrmDatensicherung::acKopierenNachExecute);
    Verbinden(btnOnlineUebertragen, &QPushButton::clicked, this,
              &TfrmDatensicherung::acOnlineUebertragenExecute);
    Verbinden(btnEinstellungen, &QPushButton::clicked, this,
              &TfrmDatensicherung::acEinstellungenExecute);
    // A double click opens the folder that holds the backup, not the backup file itself.
    Verbinden(lvSicherungen, &QTreeWidget::itemDoubleClicked, this, [this] {
        const QString datei = GewaehlteSicherung(lvSicherungen);
        if (!datei.isEmpty())
            MitSystemOeffnen(QFileInfo(datei).absolutePath());
    });
}

void TfrmDatensicherung::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    einstellungenAnzeigen();
    Benutzeraktion([this] { LetzteSicherungenLaden(); });
}

void TfrmDatensicherung::einstellungenAnzeigen() {
    const tOptionen& o = Sitzung().Optionen;
    edVerzeichnis->setText(o.DaSiVerzeichnis);
    // A blank stored mask shows the standard mask, so the first preview after showing is not built
    // from an empty mask.
    edMaske->setText(o.DaSiMaske.trimmed().isEmpty() ? StandardSicherungsMaske() : o.DaSiMaske);
    // Online sessions can neither change folder and mask nor copy backups elsewhere.
    for (QWidget* w : std::initializer_list<QWidget*>{edVerzeichnis, edMaske, btnKopierenNach})
        w->setEnabled(!o.Online);
    // The button shows only when a settings handler is set. When that handler returns true,
    // acEinstellungenExecute reloads the fields.
    btnEinstellungen->setVisible(bool(SicherungsEinstellungen::aktuell()));
    dateinameAnzeigen();
}

void TfrmDatensicherung::acEinstellungenExecute() {
    if (SicherungsEinstellungen::aktuell() && SicherungsEinstellungen::aktuell()())
        einstellungenAnzeigen();
}

void TfrmDatensicherung::dateinameAnzeigen() {
    laDateiname->setText(SicherungsNameBilden(edMaske->text(), Heute(), Sitzung().MNr));
}

void TfrmDatensicherung::LetzteSicherungenLaden() {
    SicherungslisteFuellen(lvSicherungen, dm);
}

void TfrmDatensicherung::acSicherungErstellenExecute() {
    const tSitzung& s = Sitzung();
    QString verzeichnis = edVerzeichnis->text().trimmed();
    if (verzeichnis.isEmpty()) {
        // With no folder, an online session writes to the path derived from the data directory and
        // the Bereich without asking. Otherwise the user picks a folder, and a cancel ends without
        // a backup.
        if (s.Optionen.Online) {
            verzeichnis = SicherungsDateiname(dm.datenverzeichnis(), s.Bereich);
        } else {
            const std::optional<QString> gewaehlt = Benutzer().dateiWaehlen(
                Dateiauswahl::Ordner, QStringLiteral("Wähle ein Verzeichnis aus:"), QString(), {});
            if (!gewaehlt)
                return;
            verzeichnis = *gewaehlt;
        }
    }
    SicherungErstellen(
        dm, MitTrenner(verzeichnis) + SicherungsNameBilden(edMaske->text(), Heute(), s.MNr), false,
        true);
    // Reloaded so the new backup shows in the list at once.
    LetzteSicherungenLaden();
}

void TfrmDatensicherung::acOnlineUebertragenExecute() {
    const tSitzung& s = Sitzung();
    // Read-only sessions are turned away before the selection is even looked at.
    if (s.NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return;
    }
    const QString gewaehlt = GewaehlteSicherung(lvSicherungen);
    if (gewaehlt.isEmpty()) {
        Benutzer().fehler(QStringLiteral("Wählen Sie bitte eine Datensicherung aus!"));
        return;
    }
    // The online installation keeps its backups in the data directory only.
    SicherungUebertragen(dm, s.Optionen.Online
                                 ? QDir(SicherungsDateiname(dm.datenverzeichnis(), s.Bereich))
                                       .filePath(QFileInfo(gewaehlt).fileName())
                                 : gewaehlt);
}

void TfrmDatensicherung::acKopierenNachExecute() {
    const tSitzung& s = Sitzung();
    if (s.NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return;
    }
    const QString datei = GewaehlteSicherung(lvSicherungen);
    // Online sessions and an empty selection end without a message, unlike the online transfer.
    if (s.Optionen.Online || datei.isEmpty())
        return;
    const std::optional<QString> ordner = Benutzer().dateiWaehlen(
        Dateiauswahl::Ordner, QStringLiteral("Wähle ein Verzeichnis aus:"), QString(), {});
    if (!ordner)
        return;
    const QString name = QFileInfo(datei).fileName();
    const QString ziel = MitTrenner(*ordner) + name;
    const QFileInfo vorhanden(ziel);
    // An existing target is replaced only after a confirmation that shows its path, size and
    // change time; the unit in the size text is shown as KB.
    if (vorhanden.exists() &&
        Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Dieser Ordner enthält bereits eine Datei \"") + name +
                             QStringLiteral("\".\r\rMöchten Sie die existierende Datei\r\r") +
                             QDir::toNativeSeparators(ziel) + QStringLiteral("\rGröße: ") +
                             GroesseInKb(vorhanden.size())
                                 .replace(QStringLiteral(" kb"), QStringLiteral(" KB")) +
                             QStringLiteral("\rgeändert am: ") +
                             ZeitpunktText(vorhanden.lastModified()) +
                             QStringLiteral("\r\rersetzen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    if (!DateiKopieren(datei, ziel, true))
        Benutzer().fehler(QStringLiteral("Die Datei \"%1\" konnte nicht kopiert werden.")
                              .arg(QDir::toNativeSeparators(ziel)));
}
