#include "TformImportAuswahl.h"

#include "Bankverbindungen.h"
#include "Benutzeraktion.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "Hilfe.h"
#include "Rueckfragen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString datumsbereich(const QDate& von, const QDate& bis) {
    if (!von.isValid())
        return QStringLiteral("-");
    return DatumText(von) + u'-' + DatumText(bis);
}

} // namespace

TformImportAuswahl::TformImportAuswahl(TDataModule1& dm, QWidget* eltern)
    : QDialog(eltern), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("importauswahl"));
    setWindowTitle(QStringLiteral("Datenimport"));
    resize(720, 620);
    cbBankFormate = new QComboBox;
    cbBankFormate->setObjectName(QStringLiteral("cbBankFormate"));
    memSchnittstellenInfo = new QPlainTextEdit;
    memSchnittstellenInfo->setReadOnly(true);
    // The interface's description has three lines; all of them show.
    memSchnittstellenInfo->setFixedHeight(
        3 * memSchnittstellenInfo->fontMetrics().lineSpacing() +
        2 * int(memSchnittstellenInfo->document()->documentMargin()) +
        2 * memSchnittstellenInfo->frameWidth() + 4);
    edDatei = new QLineEdit;
    edDatei->setReadOnly(true);
    btnFileSelect = new QPushButton(QStringLiteral("..."));
    laErfassungstext = new QLabel(QStringLiteral("Erfassungstext:"));
    cbErfassungstext = new QComboBox;
    cbErfassungstext->addItems(
        {QStringLiteral("Empfängername (Standard)"), QStringLiteral("Verwendungszweckzeilen"),
         QStringLiteral("Buchungstext"), QStringLiteral("Empfängername+Verwendung"),
         QStringLiteral("kein Text")});
    clbBanken = new QListWidget;
    clbBanken->setObjectName(QStringLiteral("clbBanken"));
    // Files hold one or a few connections; the room goes to the summary and what it objects to.
    clbBanken->setMaximumHeight(80);
    chkMerken = new QCheckBox(QStringLiteral("als Import-Bankverbindung merken!"));
    memInfo = new QPlainTextEdit;
    memInfo->setReadOnly(true);
    memInfo->setMaximumHeight(130);
    lvZusammenfassung = new QTreeWidget;
    lvZusammenfassung->setColumnCount(2);
    lvZusammenfassung->setHeaderHidden(true);
    lvZusammenfassung->setRootIsDecorated(false);
    lvZusammenfassung->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    btnImport = new QPushButton(QStringLiteral("Import"));
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));

    auto* datei = new QHBoxLayout;
    datei->addWidget(edDatei, 1);
    datei->addWidget(btnFileSelect);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Schnittstelle:"), cbBankFormate);
    form->addRow(QString(), memSchnittstellenInfo);
    form->addRow(QStringLiteral("Datei:"), datei);
    form->addRow(laErfassungstext, cbErfassungstext);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnImport);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(memInfo);
    layout->addWidget(clbBanken);
    layout->addWidget(chkMerken);
    layout->addWidget(lvZusammenfassung, 1);
    layout->addLayout(knoepfe);

    Verbinden(cbBankFormate, &QComboBox::activated, this, &TformImportAuswahl::cbBankFormateSelect);
    Verbinden(btnFileSelect, &QPushButton::clicked, this, &TformImportAuswahl::btnFileSelectClick);
    Verbinden(clbBanken, &QListWidget::itemChanged, this, &TformImportAuswahl::clbBankenClick);
    // A click on the text checks the entry as a click on its box does.
    connect(clbBanken, &QListWidget::itemClicked, this,
            [](QListWidgetItem* eintrag) { eintrag->setCheckState(Qt::Checked); });
    Verbinden(btnImport, &QPushButton::clicked, this, &TformImportAuswahl::btnImportClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformImportAuswahl::DatenImportieren(TDataModule1& dm, int Monat, int Jahr, int Bereichsart,
                                          int Buchungsbereich, qint64 Konto, QWidget* eltern) {
    TformImportAuswahl dialog(dm, eltern);
    if (!dialog.Vorbereiten(Monat, Jahr, Bereichsart, Buchungsbereich, Konto))
        return false;
    dialog.exec();
    dialog.EinstellungenSpeichern();
    return dialog.OKiDO;
}

bool TformImportAuswahl::Vorbereiten(int Monat, int Jahr, int Bereichsart, int Buchungsbereich,
                                     qint64 Konto) {
    merkMonat = Monat;
    merkJahr = Jahr;
    merkBereichsart = Bereichsart;
    merkBuchungsbereich = Buchungsbereich;
    merkKonto = Konto;
    merkBereitsImportiert = false;
    ImportKontoAuswahl = -1;
    OKiDO = false;
    verbindungen = BereichsverbindungenLaden(dm, Buchungsbereich);
    einstellungen = EinstellungenLaden(dm.ADOConnection_Daten, Buchungsbereich);
    merkErfassungsbereichsname =
        BuchungsbereichLaden(dm.ADOConnection_Daten, Buchungsbereich).Bezeichnung;
    btnImport->setEnabled(false);
    cbErfassungstext->setCurrentIndex(std::clamp(einstellungen.Erfassungstext, 0, 4));
    ImportFormate = ImportFormateLaden(dm.ADOConnection_Stamm, Bereichsart);
    if (ImportFormate.empty()) {
        Benutzer().fehler(
            QStringLiteral("Für diesen Erfassungsbereich gibt es keine Importschnittstelle!"));
        return false;
    }
    int gewaehlt = 0;
    for (int i = 0; i < int(ImportFormate.size()); ++i) {
        cbBankFormate->addItem(ImportFormate[size_t(i)].Schnittstelle);
        if (ImportFormate[size_t(i)].ID == einstellungen.Schnittstelle)
            gewaehlt = i;
    }
    cbBankFormate->setCurrentIndex(gewaehlt);
    chkMerken->setChecked(false);
    cbBankFormateSelect();
    return true;
}

const tImportFormat* TformImportAuswahl::gewaehltesFormat() const {
    const int i = cbBankFormate->currentIndex();
    return i >= 0 && i < int(ImportFormate.size()) ? &ImportFormate[size_t(i)] : nullptr;
}

void TformImportAuswahl::cbBankFormateSelect() {
    edDatei->clear();
    btnImport->setEnabled(false);
    clbBanken->clear();
    clbBanken->hide();
    chkMerken->hide();
    memInfo->clear();
    lvZusammenfassung->clear();
    ImportKontoAuswahl = -1;
    const tImportFormat* f = gewaehltesFormat();
    memSchnittstellenInfo->setPlainText(f ? f->Beschreibung : QString());
    const bool textwahl = f && !f->DatevSelfFormat && !f->DatevCSVFormat && f->Bereichsart == 2;
    laErfassungstext->setVisible(textwahl);
    cbErfassungstext->setVisible(textwahl);
}

void TformImportAuswahl::btnFileSelectClick() {
    const tImportFormat* f = gewaehltesFormat();
    const QString maske = f && !f->Dateiname.isEmpty() ? f->Dateiname : QStringLiteral("*");
    const std::optional<QString> datei = Benutzer().dateiWaehlen(
        Dateiauswahl::Oeffnen, QStringLiteral("Datenimport"), einstellungen.Verzeichnis,
        QStringLiteral("Import-Dateien (%1);;Alle Dateien (*)").arg(maske));
    if (!datei)
        return;
    edDatei->setText(*datei);
    einstellungen.Verzeichnis = QFileInfo(*datei).absolutePath() + u'/';
    btnImport->setEnabled(false);
    ImportTest();
}

bool TformImportAuswahl::ImportTest() {
    clbBanken->clear();
    lvZusammenfassung->clear();
    memInfo->clear();
    ImportKontoAuswahl = -1;
    const tImportFormat* f = gewaehltesFormat();
    if (!QFileInfo(edDatei->text()).isFile()) {
        Benutzer().fehler(
            QStringLiteral("Die ausgewählte Importdatei konnte nicht gefunden werden!"));
        return false;
    }
    leser = f ? ImportLeserFuer(*f) : nullptr;
    if (!leser) {
        Benutzer().fehler(
            QStringLiteral("Das ausgewählte Importformat konnte nicht gefunden werden!"));
        return false;
    }
    if (!leser->lesen(edDatei->text())) {
        memInfo->setPlainText(QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!"));
        return false;
    }
    ImportTestErgebnis = leser->testergebnis(merkMonat, merkJahr);
    const int gewaehlt = VerbindungWaehlen(ImportTestErgebnis, verbindungen);
    {
        const QSignalBlocker sperre(clbBanken);
        for (int i = 0; i < int(ImportTestErgebnis.size()); ++i) {
            const tKontoKennung& k = ImportTestErgebnis[size_t(i)].Konto;
            auto* eintrag = new QListWidgetItem(
                QStringLiteral("%1. %2 - %3")
                    .arg(i + 1)
                    .arg(k.Text(), BanknameZurBLZ(dm.ADOConnection_Stamm, k.Bankleitzahl)),
                clbBanken);
            eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
            eintrag->setCheckState(i == gewaehlt ? Qt::Checked : Qt::Unchecked);
        }
    }
    const bool eine = ImportTestErgebnis.size() == 1;
    const QString bereich =
        QStringLiteral("\n\nName: %1\nBLZ:  %2\nKNr:  %3")
            .arg(merkErfassungsbereichsname, verbindungen.Haupt.Bankleitzahl,
                 verbindungen.Haupt.Kontonummer.isEmpty() ? verbindungen.Haupt.IBAN
                                                          : verbindungen.Haupt.Kontonummer);
    QString info;
    if (ImportTestErgebnis.empty())
        info = QStringLiteral("In der Importdatei wurden keine Bankdaten für die hinterlegte\n"
                              "Bankverbindung gefunden.\nWählen Sie eine andere Importdatei aus "
                              "oder überprüfen Sie die Bankverbindung!");
    else if (gewaehlt >= 0)
        info = eine ? QStringLiteral("In der Importdatei befinden sich Datensätze für eine "
                                     "Bankverbindung.")
                    : QStringLiteral("In der Importdatei befinden sich Datensätze für mehrere "
                                     "Bankverbindung.");
    else
        info = (eine ? QStringLiteral("In der Importdatei befinden sich Datensätze für eine "
                                      "Bankverbindung, die sich nicht eindeutig zuordnen lässt.")
                     : QStringLiteral("In der Importdatei befinden sich Datensätze für mehrere "
                                      "Bankverbindungen, die sich nicht eindeutig zuordnen "
                                      "lassen.")) +
               QStringLiteral(" Wählen Sie die korrekte Bankverbindung aus der unten stehenden "
                              "Liste aus. Sie befinden sich im Erfassungsbereich:") +
               bereich;
    // What could not be read is shown, never dropped silently.
    const QStringList fehler = leser->lesefehler();
    if (!fehler.isEmpty())
        info += QStringLiteral("\n\nNicht lesbare Zeilen:\n") + fehler.join(u'\n');
    memInfo->setPlainText(info);
    clbBanken->setVisible(!ImportTestErgebnis.empty());
    chkMerken->setVisible(!ImportTestErgebnis.empty());
    if (gewaehlt >= 0)
        clbBankenClick(clbBanken->item(gewaehlt));
    return true;
}

void TformImportAuswahl::clbBankenClick(QListWidgetItem* eintrag) {
    const int zeile = clbBanken->row(eintrag);
    {
        // Only one connection can be checked.
        const QSignalBlocker sperre(clbBanken);
        for (int i = 0; i < clbBanken->count(); ++i)
            if (i != zeile)
                clbBanken->item(i)->setCheckState(Qt::Unchecked);
    }
    ImportKontoAuswahl = eintrag->checkState() == Qt::Checked ? zeile : -1;
    clbBanken->setCurrentRow(zeile);
    ZusammenfassungZeigen();
}

void TformImportAuswahl::ZusammenfassungZeigen() {
    lvZusammenfassung->clear();
    btnImport->setEnabled(false);
    merkBeanstandungen.clear();
    if (ImportKontoAuswahl < 0)
        return;
    const tImportTestErgebnisEintrag& eintrag = ImportTestErgebnis[size_t(ImportKontoAuswahl)];
    const tImportTestErgebnis2& info = eintrag.Info;
    merkBeanstandungen = leser->beanstandungen(eintrag.Konto);
    const tImportDatei datei = ImportDateiBeschreiben(edDatei->text());
    const std::optional<QDateTime> zuletzt =
        ImportDateiInfoBekommen(dm.ADOConnection_Daten, datei, merkMonat, merkJahr);
    merkBereitsImportiert = zuletzt.has_value();
    const auto zeile = [this](const QString& schluessel, const QString& wert) {
        new QTreeWidgetItem(lvZusammenfassung, {schluessel, wert});
    };
    zeile(QStringLiteral("Datei vom:"),
          WochentagKurz(datei.Datum.date()) + QStringLiteral(", ") +
              datei.Datum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    zeile(QStringLiteral("importierbar:"),
          info.AnzahlSaetzeMonat > 0 ? QStringLiteral("ja") : QStringLiteral("nein"));
    zeile(QStringLiteral("bereits importiert:"), ImportDateiInfoText(zuletzt));
    // Next to the question whether to import, not below the counters.
    zeile(QStringLiteral("Beanstandungen:"), merkBeanstandungen.isEmpty()
                                                 ? QStringLiteral("keine")
                                                 : QString::number(merkBeanstandungen.size()));
    for (const QString& b : merkBeanstandungen)
        zeile(QString(), b);
    zeile(QStringLiteral("Anzahl der Sätze gesamt:"), QString::number(info.AnzahlSaetzeGesamt));
    zeile(QStringLiteral("gesamter Bereich:"),
          datumsbereich(info.kleinesDatumGesamt, info.grossesDatumGesamt));
    zeile(QString(), QString());
    zeile(QStringLiteral("davon werden importiert:"), QString());
    zeile(QStringLiteral("Anzahl der importierbaren Sätze:"),
          QString::number(info.AnzahlSaetzeMonat));
    zeile(QStringLiteral("importierbarer Bereich:"),
          datumsbereich(info.kleinesDatumMonat, info.grossesDatumMonat));
    zeile(QStringLiteral("Summe:"), BetragText(info.SummeMonat));
    zeile(QStringLiteral("unpassende Sätze:"), QString::number(info.AnzahlUnpassendSaetzeMonat));
    zeile(QStringLiteral("fehlerhafte Sätze:"), QString::number(info.AnzahlFehlerhafteKontenMonat));
    zeile(QStringLiteral("neue Sachkonten:"), QString::number(info.AnzahlNeueSKontenMonat));
    zeile(QStringLiteral("neue Personenkonten:"), QString::number(info.AnzahlNeuePKontenMonat));
    zeile(QStringLiteral("Belegnummernvergabe:"),
          QStringLiteral("%1 von %2").arg(info.AnzahlBelegnummern).arg(info.AnzahlSaetzeMonat));
    btnImport->setEnabled(info.AnzahlUnpassendSaetzeMonat == 0 && info.AnzahlSaetzeMonat > 0);
}

void TformImportAuswahl::btnImportClick() {
    if (ImportKontoAuswahl < 0) {
        Benutzer().fehler(
            QStringLiteral("Wählen Sie vor dem Import die richtige Bankverbindung aus!"));
        return;
    }
    const tKontoKennung konto = ImportTestErgebnis[size_t(ImportKontoAuswahl)].Konto;
    if (!verbindungen.passt(konto) && !FremdeVerbindungBestaetigen(konto))
        return;
    if (!merkBeanstandungen.isEmpty() &&
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Die Importdatei ist nicht vollständig lesbar oder ihre "
                                        "Salden gehen nicht auf:\r\r") +
                             merkBeanstandungen.join(u'\r') +
                             QStringLiteral("\r\rMöchten Sie die lesbaren Umsätze trotzdem "
                                            "importieren?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    if (merkBereitsImportiert &&
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert!\r\r"
                                        "Möchten Sie die Datei trotzdem importieren?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    const std::vector<tPoolzeile> zeilen = leser->poolzeilen(
        konto, merkMonat, merkJahr, Erfassungstext(cbErfassungstext->currentIndex()));
    // Imported elsewhere since the summary was shown: refused, and the summary says so.
    if (!ImportPoolSchreiben(dm.ADOConnection_Daten, zeilen,
                             {merkBuchungsbereich, merkKonto, merkMonat, merkJahr},
                             ImportDateiBeschreiben(edDatei->text()), merkBereitsImportiert)) {
        ZusammenfassungZeigen();
        return;
    }
    if (chkMerken->isChecked())
        AlternativeVerbindungSpeichern(dm.ADOConnection_Daten, merkBuchungsbereich, konto);
    OKiDO = true;
    accept();
}

bool TformImportAuswahl::FremdeVerbindungBestaetigen(const tKontoKennung& konto) {
    const QString haupt = verbindungen.Haupt.Text();
    return Benutzer().frage(
               Meldungsart::Warnung,
               QStringLiteral("Die Bankverbindung %1 ist weder die des Erfassungsbereichs \"%2\" "
                              "(%3) noch seine gemerkte Import-Bankverbindung.\r\rMöchten Sie "
                              "ihre Umsätze trotzdem in diesen Erfassungsbereich importieren%4?")
                   .arg(konto.Text(), merkErfassungsbereichsname,
                        haupt.isEmpty() ? QStringLiteral("keine Bankverbindung hinterlegt") : haupt,
                        chkMerken->isChecked() ? QStringLiteral(" und die Bankverbindung als "
                                                                "Import-Bankverbindung merken")
                                               : QString()),
               Knoepfe::JaNein) == Antwort::Ja;
}

void TformImportAuswahl::EinstellungenSpeichern() {
    if (const tImportFormat* f = gewaehltesFormat())
        einstellungen.Schnittstelle = f->ID;
    einstellungen.Erfassungstext = cbErfassungstext->currentIndex();
    ::EinstellungenSpeichern(dm.ADOConnection_Daten, merkBuchungsbereich, einstellungen);
}
