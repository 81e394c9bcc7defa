/*
 * Shows the restore page. Two radio buttons choose between the current business and the whole
 * Bereich, and the file area and start button appear only once one of them is chosen. The path
 * comes from the edit field, a file dialog or the list of recorded backups, and each change of the
 * field reads the file's backup time and size into the labels. Every showing refills the list and
 * adjusts the view, and a successful RuecksicherungStarten emits beenden.
 */
#include "TfrmDatenruecksicherung.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Datensicherung.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Ruecksicherung.h"
#include "Sicherungsliste.h"
#include "Sitzung.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmDatenruecksicherung::TfrmDatenruecksicherung(TDataModule1& dm, QWidget* parent)
    : QWidget(parent), dm(dm) {
    rbRuecksicherungBetrieb = new QRadioButton(
        QStringLiteral("Daten dieses Betriebes zurückladen: Lädt Daten des aktuellen Betriebes "
                       "zurück (ohne zentrale Stammdaten)"),
        this);
    rbRuecksicherungKomplett = new QRadioButton(
        QStringLiteral("Kompletten Betriebsbereich zurückladen: Lädt die Daten aller Betriebe in "
                       "diesem Bereich zurück (inkl. zentrale Stammdaten)"),
        this);
    // The file controls sit in one widget so AnsichtAnpassen can hide them together while no
    // restore kind is chosen.
    dateiBereich = new QWidget(this);
    edDatei = new QLineEdit(dateiBereich);
    btnDateiauswahl = new QPushButton(QStringLiteral("..."), dateiBereich);
    lvSicherungen = new QTreeWidget(dateiBereich);
    laDatum = new QLabel(dateiBereich);
    laGroesse = new QLabel(dateiBereich);
    btnRuecksicherungStarten = new QPushButton(QStringLiteral("Rücksicherung starten"), this);

    auto* dateiZeile = new QHBoxLayout;
    dateiZeile->addWidget(edDatei);
    dateiZeile->addWidget(btnDateiauswahl);
    auto* formular = new QFormLayout(dateiBereich);
    formular->setContentsMargins(0, 0, 0, 0);
    formular->addRow(QStringLiteral("Sicherungsdatei:"), dateiZeile);
    formular->addRow(QStringLiteral("Datum:"), laDatum);
    formular->addRow(QStringLiteral("Größe:"), laGroesse);
    formular->addRow(lvSicherungen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbRuecksicherungBetrieb);
    layout->addWidget(rbRuecksicherungKomplett);
    layout->addWidget(dateiBereich);
    layout->addWidget(btnRuecksicherungStarten, 0, Qt::AlignLeft);
    layout->addStretch();

    // toggled fires on checking and on unchecking alike, so both buttons lead to AnsichtAnpassen.
    for (QRadioButton* rb : {rbRuecksicherungBetrieb, rbRuecksicherungKomplett})
        connect(rb, &QRadioButton::toggled, this, &TfrmDatenruecksicherung::AnsichtAnpassen);
    // Reads the chosen file, so inside the boundary.
    Verbinden(edDatei, &QLineEdit::textChanged, this,
              &TfrmDatenruecksicherung::DateiInfoAktualisieren);
    Verbinden(btnDateiauswahl, &QPushButton::clicked, this,
              &TfrmDatenruecksicherung::btnDateiauswahlClick);
    // The selection is the choice: a click or the arrow keys take the backup, as a double
    // click and Enter do.
    Verbinden(lvSicherungen, &QTreeWidget::currentItemChanged, this,
              &TfrmDatenruecksicherung::sicherungUebernehmen);
    Verbinden(lvSicherungen, &QTreeWidget::itemActivated, this,
              &TfrmDatenruecksicherung::sicherungUebernehmen);
    Verbinden(btnRuecksicherungStarten, &QPushButton::clicked, this,
              &TfrmDatenruecksicherung::btnRuecksicherungStartenClick);
}

void TfrmDatenruecksicherung::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // The list is reloaded on each showing, so backups made in the meantime appear here.
    Benutzeraktion([this] { SicherungslisteFuellen(lvSicherungen, dm); });
    AnsichtAnpassen();
}

void TfrmDatenruecksicherung::AnsichtAnpassen() {
    const bool gewaehlt =
        rbRuecksicherungBetrieb->isChecked() || rbRuecksicherungKomplett->isChecked();
    dateiBereich->setVisible(gewaehlt);
    btnRuecksicherungStarten->setEnabled(gewaehlt);
    // With the Online option the path can be neither typed nor browsed; only the recorded list
    // supplies it.
    const bool online = Sitzung().Optionen.Online;
    edDatei->setEnabled(!online);
    btnDateiauswahl->setEnabled(!online);
}

void TfrmDatenruecksicherung::DateiInfoAktualisieren() {
    const QFileInfo info(edDatei->text().trimmed());
    // A path that is not an existing regular file, such as a folder or a half-typed name, empties
    // both labels.
    laDatum->setText(info.isFile() ? ZeitpunktText(SicherungszeitpunktLesen(info.filePath()))
                                   : QString());
    laGroesse->setText(info.isFile() ? GroesseInKb(info.size()) : QString());
}

void TfrmDatenruecksicherung::btnDateiauswahlClick() {
    const tSitzung& s = Sitzung();
    // The dialog starts in the configured backup folder. When that is blank, it starts at the path
    // SicherungsDateiname gives for the data directory and the Bereich.
    const QString start = s.Optionen.DaSiVerzeichnis.trimmed().isEmpty()
                              ? SicherungsDateiname(dm.datenverzeichnis(), s.Bereich)
                              : s.Optionen.DaSiVerzeichnis.trimmed();
    const std::optional<QString> datei =
        Benutzer().dateiWaehlen(Dateiauswahl::Oeffnen, QStringLiteral("Sicherungsdatei"), start,
                                QStringLiteral("Sicherungsdateien (*.dasi);;Alle Dateien (*.*)"));
    if (datei)
        edDatei->setText(*datei);
}

void TfrmDatenruecksicherung::sicherungUebernehmen() {
    const QString datei = GewaehlteSicherung(lvSicherungen);
    // An empty result means no row is current, for example after the list was cleared, and is
    // ignored.
    if (datei.isEmpty())
        return;
    // The log can still list files that were moved or deleted since. These are reported and not
    // put into the field.
    if (!QFileInfo(datei).isFile()) {
        Benutzer().fehler(QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(datei) +
                          QStringLiteral("\" ist nicht mehr vorhanden!"));
        return;
    }
    edDatei->setText(datei);
}

void TfrmDatenruecksicherung::btnRuecksicherungStartenClick() {
    // true is passed only for the complete Bereich; the Betrieb choice passes false.
    if (RuecksicherungStarten(dm, edDatei->text().trimmed(), rbRuecksicherungKomplett->isChecked()))
        Q_EMIT beenden();
}
