/*
 * Fetches the firm's packages from its server into the business's import folder, then lists the
 * files in that folder so the user can choose one to import. Ausfuehren builds the folder path and
 * the fetch callback from the session and the configuration, and builds the callback only when a
 * server is configured. Execute fetches, lists and then runs the dialog modally. Each row keeps
 * the file's full path in its column-0 user data, which Open returns and Remove deletes. The Open
 * and Remove buttons are enabled or disabled by auswahlGeaendert whenever the selection or the
 * list changes.
 */
#include "TformOnlineDaten.h"

#include "Benutzeraktion.h"
#include "Hilfe.h"
#include "Kanzleikonfiguration.h"
#include "Kanzleizugang.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TformOnlineDaten::TformOnlineDaten(const QString& importverzeichnis, Abruf abrufen, QWidget* eltern)
    : QDialog(eltern), importverzeichnis(importverzeichnis), abrufen(std::move(abrufen)) {
    HilfekapitelSetzen(this, QStringLiteral("onlinedaten"));
    setWindowTitle(QStringLiteral("Onlinedaten"));
    resize(560, 380);
    laStatus = new QLabel;
    laStatus->setWordWrap(true);
    lvDateien = new QTreeWidget;
    lvDateien->setObjectName(QStringLiteral("lvDateien"));
    lvDateien->setHeaderLabels(
        {QStringLiteral("Datei"), QStringLiteral("Dateidatum"), QStringLiteral("Größe")});
    lvDateien->setRootIsDecorated(false);
    lvDateien->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    btnOeffnen = new QPushButton(QStringLiteral("Öffnen"));
    btnAktualisieren = new QPushButton(QStringLiteral("Aktualisieren"));
    btnEntfernen = new QPushButton(QStringLiteral("Entfernen"));
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnAktualisieren);
    knoepfe->addWidget(btnEntfernen);
    knoepfe->addStretch();
    knoepfe->addWidget(btnOeffnen);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Importdateien:")));
    layout->addWidget(lvDateien, 1);
    layout->addWidget(laStatus);
    layout->addLayout(knoepfe);
    Verbinden(btnOeffnen, &QPushButton::clicked, this, &TformOnlineDaten::btnOeffnenClick);
    Verbinden(btnEntfernen, &QPushButton::clicked, this, &TformOnlineDaten::btnEntfernenClick);
    // Refresh repeats the order Execute uses: fetch first and then list, because OnlineDatenHolen
    // clears the list and only the later listing shows the newly fetched files.
    Verbinden(btnAktualisieren, &QPushButton::clicked, this, [this] {
        OnlineDatenHolen();
        ImportVerzeichnisLaden();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvDateien, &QTreeWidget::itemSelectionChanged, this,
            &TformOnlineDaten::auswahlGeaendert);
    Verbinden(lvDateien, &QTreeWidget::itemDoubleClicked, this, &TformOnlineDaten::btnOeffnenClick);
    // Called once here so that Open and Remove start disabled while the list is still empty.
    auswahlGeaendert();
}

// The output is cleared on cancel, so the caller never sees a stale path in dateiname when false
// is returned.
bool TformOnlineDaten::Execute(QString& dateiname) {
    OnlineDatenHolen();
    ImportVerzeichnisLaden();
    btnAbbrechen->setFocus();
    if (exec() != QDialog::Accepted) {
        dateiname.clear();
        return false;
    }
    dateiname = gewaehlt;
    return true;
}

bool TformOnlineDaten::Ausfuehren(QString& dateiname, QWidget* eltern) {
    const tSitzung& s = Sitzung();
    const tKanzleikonfiguration k = KanzleikonfigurationLesen(s.Datenverzeichnis);
    Abruf abruf;
    // With a blank server entry, abruf stays an empty std::function, and OnlineDatenHolen then
    // only reports that the server is not set up.
    if (!k.ftp.trimmed().isEmpty()) {
        const tFtpZugang zugang = KanzleiFtpZugang(k, s.Optionen.FTPUebertragung);
        const QString ordner = OnlineAbrufordner(k.abrufordner, s.MNr);
        // zugang and ordner are captured by value, so the callback stays usable after this
        // function's locals are gone.
        abruf = [zugang, ordner](const QString& verzeichnis) {
            return ::OnlineDatenHolen(zugang, ordner, verzeichnis);
        };
    }
    TformOnlineDaten dialog(ImportVerzeichnis(s.Datenverzeichnis, s.Bereich, s.MNr),
                            std::move(abruf), eltern);
    return dialog.Execute(dateiname);
}

void TformOnlineDaten::OnlineDatenHolen() {
    lvDateien->clear();
    if (!abrufen) {
        laStatus->setText(QStringLiteral("Der Server der Kanzlei ist nicht eingerichtet; es "
                                         "werden nur die vorhandenen Importdateien gezeigt."));
        return;
    }
    laStatus->setText(QStringLiteral("Importdateien werden abgeholt"));
    // The progress is shown as 0 of 1 while the blocking fetch runs; the call with (0, 0) right
    // after the fetch ends it.
    Benutzer().fortschritt(0, 1, QStringLiteral("Importdateien werden abgeholt"));
    const tAbrufErgebnis e = abrufen(importverzeichnis);
    Benutzer().fortschritt(0, 0, {});
    // Without a connection the files already here are still there to choose.
    if (!e.Verbunden) {
        laStatus->setText(QStringLiteral("Der Server der Kanzlei ist nicht erreichbar: ") +
                          e.Meldungen.join(u' '));
        return;
    }
    // One package gives the singular text, more give the plural with the count, and zero gives the
    // message that nothing new was provided.
    laStatus->setText(e.Abgeholt == 1 ? QStringLiteral("1 Paket der Kanzlei wurde abgeholt.")
                      : e.Abgeholt > 1
                          ? QStringLiteral("%1 Pakete der Kanzlei wurden abgeholt.").arg(e.Abgeholt)
                          : QStringLiteral("Die Kanzlei hat keine neuen Pakete bereitgestellt."));
    // A warning appears only when OnlineAbrufText has something to say about the result.
    if (const QString text = OnlineAbrufText(e); !text.isEmpty())
        Benutzer().warnung(text);
}

void TformOnlineDaten::ImportVerzeichnisLaden() {
    lvDateien->clear();
    // The size is shown in kilobytes with a German decimal comma, e.g. 2560 bytes gives 2560 /
    // 1024 = "2,50 KB". The full path is stored in the row's data for Open and Remove.
    for (const tImportdatei& d : ImportdateienLaden(importverzeichnis)) {
        auto* eintrag = new QTreeWidgetItem(
            lvDateien, {d.Name, d.Datum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                        QLocale(QLocale::German).toString(double(d.Groesse) / 1024, 'f', 2) +
                            QStringLiteral(" KB")});
        eintrag->setData(0, Qt::UserRole, d.Pfad);
    }
    // Refilling leaves no row selected, so the buttons are evaluated again here.
    auswahlGeaendert();
}

void TformOnlineDaten::auswahlGeaendert() {
    // A current item alone is not enough, because a row can stay current after it has been
    // deselected.
    const bool ausgewaehlt = lvDateien->currentItem() && lvDateien->currentItem()->isSelected();
    btnOeffnen->setEnabled(ausgewaehlt);
    btnEntfernen->setEnabled(ausgewaehlt);
}

void TformOnlineDaten::btnOeffnenClick() {
    const QTreeWidgetItem* eintrag = lvDateien->currentItem();
    if (!eintrag || !eintrag->isSelected()) {
        // Without a choice the import goes on with no file, never with the previous one.
        Benutzer().fehler(QStringLiteral("Sie haben keine Datei ausgewählt!"));
        return;
    }
    gewaehlt = eintrag->data(0, Qt::UserRole).toString();
    accept();
}

// Success is judged by whether the file still exists afterwards. The row is removed from the tree
// by deleting its item only when the file is really gone.
void TformOnlineDaten::btnEntfernenClick() {
    QTreeWidgetItem* eintrag = lvDateien->currentItem();
    if (!eintrag)
        return;
    const QString pfad = eintrag->data(0, Qt::UserRole).toString();
    QFile::remove(pfad);
    if (QFile::exists(pfad)) {
        Benutzer().fehler(QStringLiteral("Fehler beim Löschen der Datei!"));
        return;
    }
    delete eintrag;
    auswahlGeaendert();
}
