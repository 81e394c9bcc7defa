/*
 * A modal dialog that picks an interface and a file, test-reads the file and imports it into the
 * booking area passed to DatenImportieren. For bank-style formats, ImportTest reads the file
 * through a reader and lists the accounts found. clbBankenClick keeps one account checked and
 * stores its row in ImportKontoAuswahl, and ZusammenfassungZeigen shows that account's counts and
 * enables Import. DATEV formats go through DatevTest and DatevImport, which list groups per area
 * and month in lvDatevSelf. btnImportClick relies on the state the test left (leser,
 * ImportKontoAuswahl, merkBeanstandungen, merkBereitsImportiert), so a new interface or file
 * reruns the test first.
 */
#include "TformImportAuswahl.h"

#include "Bankverbindungen.h"
#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "CsvLeser.h"
#include "DataModule.h"
#include "Datum.h"
#include "Hilfe.h"
#include "ImportUnzugeordnetBericht.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"
#include "TformOnlineDaten.h"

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

// A file whose only account has no identity is taken as the area's own, without asking.
bool ohneKonto(const tKontoKennung& k) {
    return k.IBAN.isEmpty() && k.Kontonummer.isEmpty();
}

// An invalid start date shows "-" instead of a range; bis is not checked.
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
    lvDatevSelf = new QTreeWidget;
    lvDatevSelf->setObjectName(QStringLiteral("lvDatevSelf"));
    lvDatevSelf->setHeaderLabels({QStringLiteral("Erfassungsbereich"), QStringLiteral("Monat/Jahr"),
                                  QStringLiteral("Datum von/bis"), QStringLiteral("Anzahl"),
                                  QStringLiteral("Summe")});
    lvDatevSelf->setRootIsDecorated(false);
    lvDatevSelf->hide();
    btnNichtImportierteBuchungen = new QPushButton;
    btnNichtImportierteBuchungen->hide();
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
    layout->addWidget(lvDatevSelf, 1);
    layout->addWidget(btnNichtImportierteBuchungen, 0, Qt::AlignLeft);
    layout->addLayout(knoepfe);

    Verbinden(cbBankFormate, &QComboBox::activated, this, &TformImportAuswahl::cbBankFormateSelect);
    Verbinden(btnFileSelect, &QPushButton::clicked, this, &TformImportAuswahl::btnFileSelectClick);
    // itemChanged also fires for check-box changes, so code that sets check states itself blocks
    // this signal.
    Verbinden(clbBanken, &QListWidget::itemChanged, this, &TformImportAuswahl::clbBankenClick);
    // A click on the text checks the entry as a click on its box does.
    connect(clbBanken, &QListWidget::itemClicked, this,
            [](QListWidgetItem* eintrag) { eintrag->setCheckState(Qt::Checked); });
    Verbinden(btnImport, &QPushButton::clicked, this, &TformImportAuswahl::btnImportClick);
    Verbinden(btnNichtImportierteBuchungen, &QPushButton::clicked, this,
              &TformImportAuswahl::NichtImportierteBuchungenZeigen);
    // Cancel only rejects; OKiDO stays false, so DatenImportieren reports no import.
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns false without showing the dialog when the area type has no interface. Settings are saved
// after exec however the dialog closed; the result is OKiDO, which only a completed import sets.
bool TformImportAuswahl::DatenImportieren(TDataModule1& dm, int Monat, int Jahr, int Bereichsart,
                                          int Buchungsbereich, qint64 Konto, QWidget* eltern) {
    TformImportAuswahl dialog(dm, eltern);
    if (!dialog.Vorbereiten(Monat, Jahr, Bereichsart, Buchungsbereich, Konto))
        return false;
    dialog.exec();
    dialog.EinstellungenSpeichern();
    return dialog.OKiDO;
}

// Clears all per-run state first, so Import stays disabled until a test succeeds and an account is
// chosen.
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
    // Clamped to the five entries of cbErfassungstext, so a stored value out of range selects the
    // nearest end.
    cbErfassungstext->setCurrentIndex(std::clamp(einstellungen.Erfassungstext, 0, 4));
    ImportFormate = ImportFormateLaden(dm.ADOConnection_Stamm, Bereichsart);
    if (ImportFormate.empty()) {
        Benutzer().fehler(
            QStringLiteral("Für diesen Erfassungsbereich gibt es keine Importschnittstelle!"));
        return false;
    }
    // The saved interface is preselected by ID; if no loaded format has it, the first one is used.
    int gewaehlt = 0;
    for (int i = 0; i < int(ImportFormate.size()); ++i) {
        cbBankFormate->addItem(ImportFormate[size_t(i)].Schnittstelle);
        if (ImportFormate[size_t(i)].ID == einstellungen.Schnittstelle)
            gewaehlt = i;
    }
    cbBankFormate->setCurrentIndex(gewaehlt);
    chkMerken->setChecked(false);
    // setCurrentIndex does not emit activated, so the handler is called directly to show the
    // chosen format.
    cbBankFormateSelect();
    return true;
}

// Null when the combo box has no current entry.
const tImportFormat* TformImportAuswahl::gewaehltesFormat() const {
    const int i = cbBankFormate->currentIndex();
    return i >= 0 && i < int(ImportFormate.size()) ? &ImportFormate[size_t(i)] : nullptr;
}

// Clears every result of an earlier test, including the chosen account, and shows the bank summary
// again in place of the DATEV list.
void TformImportAuswahl::cbBankFormateSelect() {
    btnImport->setEnabled(false);
    clbBanken->clear();
    clbBanken->hide();
    chkMerken->hide();
    memInfo->clear();
    lvZusammenfassung->clear();
    lvZusammenfassung->show();
    lvDatevSelf->clear();
    lvDatevSelf->hide();
    btnNichtImportierteBuchungen->hide();
    ImportKontoAuswahl = -1;
    formatAnzeigen();
    // Another interface for the file chosen: read it again with that one.
    if (!edDatei->text().isEmpty())
        ImportTest();
}

void TformImportAuswahl::formatAnzeigen() {
    const tImportFormat* f = gewaehltesFormat();
    memSchnittstellenInfo->setPlainText(f ? f->Beschreibung : QString());
    // The text choice is shown only for non-DATEV formats whose Bereichsart is 2.
    const bool textwahl = f && !f->DatevSelfFormat && !f->DatevCSVFormat && f->Bereichsart == 2;
    laErfassungstext->setVisible(textwahl);
    cbErfassungstext->setVisible(textwahl);
}

void TformImportAuswahl::btnFileSelectClick() {
    std::optional<QString> datei;
    // The online installation takes its files from the firm's packages.
    if (Sitzung().Optionen.Online) {
        QString online;
        if (TformOnlineDaten::Ausfuehren(online, this))
            datei = online;
    } else {
        // The file decides the interface, so every interface's files are offered.
        QStringList masken;
        // Masks come from every format's space-separated Dateiname without duplicates; if none
        // exist, * is offered.
        for (const tImportFormat& f : ImportFormate)
            for (const QString& m : f.Dateiname.split(u' ', Qt::SkipEmptyParts))
                if (!masken.contains(m))
                    masken << m;
        datei = Benutzer().dateiWaehlen(
            Dateiauswahl::Oeffnen, QStringLiteral("Datenimport"), einstellungen.Verzeichnis,
            QStringLiteral("Import-Dateien (%1);;Alle Dateien (*)")
                .arg(masken.isEmpty() ? QStringLiteral("*") : masken.join(u' ')));
    }
    if (!datei)
        return;
    edDatei->setText(*datei);
    // Stored with a trailing slash and written with the other settings when the dialog closes.
    einstellungen.Verzeichnis = QFileInfo(*datei).absolutePath() + u'/';
    btnImport->setEnabled(false);
    // A negative suggestion keeps the current interface.
    const int vorschlag =
        SchnittstelleVorschlagen(dm.ADOConnection_Stamm, ImportFormate, DateianfangLesen(*datei));
    const bool anders = vorschlag >= 0 && vorschlag != cbBankFormate->currentIndex();
    if (anders) {
        // Only the description is refreshed, not cbBankFormateSelect, so the file is read once, by
        // the ImportTest below.
        cbBankFormate->setCurrentIndex(vorschlag);
        formatAnzeigen();
    }
    ImportTest();
    // The note is prepended afterwards because ImportTest clears memInfo.
    if (anders)
        memInfo->setPlainText(QStringLiteral("Die Spalten der Datei passen zur Schnittstelle "
                                             "\"%1\"; sie wurde gewählt.\n\n")
                                  .arg(cbBankFormate->currentText()) +
                              memInfo->toPlainText());
}

// Returns false, leaving Import disabled, when the file is missing, no reader exists or the file
// cannot be read. Each account entry's unsuitable records for the area and month are added to its
// counts, which later block Import.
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
    if (f && IstDatevFormat(*f))
        return DatevTest(*f);
    leser = f ? ImportLeserFuer(*f, dm.ADOConnection_Stamm) : nullptr;
    if (!leser) {
        Benutzer().fehler(
            QStringLiteral("Das ausgewählte Importformat konnte nicht gefunden werden!"));
        return false;
    }
    if (!leser->lesen(edDatei->text())) {
        const QStringList fehler = leser->lesefehler();
        memInfo->setPlainText(
            fehler.isEmpty() ? QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!")
                             : fehler.join(u'\n'));
        return false;
    }
    ImportTestErgebnis = leser->testergebnis(merkMonat, merkJahr);
    const tBuchungsbereich erfassungsbereich =
        BuchungsbereichLaden(dm.ADOConnection_Daten, merkBuchungsbereich);
    QStringList unpassend;
    for (tImportTestErgebnisEintrag& e : ImportTestErgebnis) {
        const QStringList u =
            leser->unpassendeSaetze(dm, erfassungsbereich, e.Konto, merkMonat, merkJahr);
        e.Info.AnzahlUnpassendSaetzeMonat += int(u.size());
        unpassend += u;
    }
    // A negative result means no entry matches the area's connections uniquely.
    int gewaehlt = VerbindungWaehlen(ImportTestErgebnis, verbindungen);
    // A file that names no account of its own is the area's.
    if (gewaehlt < 0 && ImportTestErgebnis.size() == 1 && ohneKonto(ImportTestErgebnis[0].Konto))
        gewaehlt = 0;
    {
        // Blocks signals so that setting the initial states does not run clbBankenClick once per
        // entry; the preselected entry is handled at the end.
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
    // The area's name, bank code and account number, or its IBAN when it has no number, help the
    // user choose an entry by hand.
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
    if (!unpassend.isEmpty())
        info += QStringLiteral("\n\nUnpassende Sätze:\n") + unpassend.join(u'\n');
    memInfo->setPlainText(info);
    // With no accounts found, the list and the remember option stay hidden.
    clbBanken->setVisible(!ImportTestErgebnis.empty());
    chkMerken->setVisible(!ImportTestErgebnis.empty());
    // Shows the summary for the preselected account, which may enable Import.
    if (gewaehlt >= 0)
        clbBankenClick(clbBanken->item(gewaehlt));
    return true;
}

// Keeps at most one entry checked; unchecking the checked one sets ImportKontoAuswahl to -1, which
// empties the summary and disables Import.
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

// Also sets merkBeanstandungen and merkBereitsImportiert, which btnImportClick reads for its
// warnings.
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
    // A file already recorded for this month and year only warns at import time; it does not
    // disable Import.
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
    zeile(QStringLiteral("nicht lesbare Sätze:"), QString::number(leser->fehlerhafteSaetze()));
    zeile(QStringLiteral("fehlerhafte Sätze:"), QString::number(info.AnzahlFehlerhafteKontenMonat));
    zeile(QStringLiteral("neue Sachkonten:"), QString::number(info.AnzahlNeueSKontenMonat));
    zeile(QStringLiteral("neue Personenkonten:"), QString::number(info.AnzahlNeuePKontenMonat));
    zeile(QStringLiteral("Belegnummernvergabe:"),
          QStringLiteral("%1 von %2").arg(info.AnzahlBelegnummern).arg(info.AnzahlSaetzeMonat));
    // Import needs at least one importable record and no unsuitable or unreadable ones; objections
    // lead only to a question.
    btnImport->setEnabled(info.AnzahlUnpassendSaetzeMonat == 0 && info.AnzahlSaetzeMonat > 0 &&
                          leser->fehlerhafteSaetze() == 0);
}

// The checks run in order: an account chosen, confirmation of a foreign connection, then the
// objections and already-imported questions. Any No stops without closing the dialog.
void TformImportAuswahl::btnImportClick() {
    if (const tImportFormat* f = gewaehltesFormat(); f && IstDatevFormat(*f)) {
        DatevImport(*f);
        return;
    }
    if (ImportKontoAuswahl < 0) {
        Benutzer().fehler(
            QStringLiteral("Wählen Sie vor dem Import die richtige Bankverbindung aus!"));
        return;
    }
    const tKontoKennung konto = ImportTestErgebnis[size_t(ImportKontoAuswahl)].Konto;
    // Confirmation is needed only for an identified account that matches neither the area's
    // connection nor its remembered one.
    if (!ohneKonto(konto) && !verbindungen.passt(konto) && !FremdeVerbindungBestaetigen(konto))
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
    // Imported elsewhere since the summary was shown: refused, and the summary says so.
    if (!leser->importieren(dm.ADOConnection_Daten, konto,
                            {merkBuchungsbereich, merkKonto, merkMonat, merkJahr},
                            Erfassungstext(cbErfassungstext->currentIndex()),
                            ImportDateiBeschreiben(edDatei->text()), merkBereitsImportiert)) {
        ZusammenfassungZeigen();
        return;
    }
    // The connection is remembered only after a successful import.
    if (chkMerken->isChecked())
        AlternativeVerbindungSpeichern(dm.ADOConnection_Daten, merkBuchungsbereich, konto);
    OKiDO = true;
    accept();
}

// Names the area's main connection, or says none is stored, and asks about remembering when
// chkMerken is checked.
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

// The selected interface ID and text option are written together with the directory set when the
// file was picked.
void TformImportAuswahl::EinstellungenSpeichern() {
    if (const tImportFormat* f = gewaehltesFormat())
        einstellungen.Schnittstelle = f->ID;
    einstellungen.Erfassungstext = cbErfassungstext->currentIndex();
    ::EinstellungenSpeichern(dm.ADOConnection_Daten, merkBuchungsbereich, einstellungen);
}

// After a rejection, lvDatevSelf stays hidden and Import disabled. Groups without an area, with
// BereichID 0 or below, are only counted for the unassigned button.
bool TformImportAuswahl::DatevTest(const tImportFormat& f) {
    lvDatevSelf->clear();
    btnNichtImportierteBuchungen->hide();
    lvZusammenfassung->hide();
    datev = DatevTestlauf(dm, f, edDatei->text(), DatevKontextDerSitzung());
    memInfo->setPlainText(DatevTestlaufText(datev));
    if (!datev.Abgelehnt.isEmpty()) {
        Benutzer().fehler(datev.Abgelehnt);
        return false;
    }
    int unzugeordnet = 0;
    for (const tDatevGruppe& g : datev.Gruppen) {
        if (g.BereichID <= 0) {
            unzugeordnet += g.Anzahl;
            continue;
        }
        // Areas the user may not use are not offered.
        if (!HatRecht(dm.ADOConnection_Bereich, Rechte::Buchungsbereich(g.BereichID)))
            continue;
        const auto tagMonat = [](const QDate& d) {
            return d.toString(QStringLiteral("dd.MM."));
        };
        auto* eintrag = new QTreeWidgetItem(
            lvDatevSelf, {g.Bezeichnung,
                          QStringLiteral("%1/%2").arg(g.Monat, 2, 10, QLatin1Char('0')).arg(g.Jahr),
                          tagMonat(g.DatumVon) + QStringLiteral(" - ") + tagMonat(g.DatumBis),
                          QString::number(g.Anzahl), BetragText(g.Summe)});
        // Stores the group's index in datev.Gruppen; skipped groups leave gaps, so tree row and
        // index can differ.
        eintrag->setData(0, Qt::UserRole, qlonglong(&g - datev.Gruppen.data()));
        // Only the group for the area, month and year the dialog was opened for is preselected.
        eintrag->setCheckState(0, g.BereichID == merkBuchungsbereich && g.Monat == merkMonat &&
                                          g.Jahr == merkJahr
                                      ? Qt::Checked
                                      : Qt::Unchecked);
    }
    lvDatevSelf->show();
    btnNichtImportierteBuchungen->setText(
        QStringLiteral("%1 Erfassungen unzugeordnet").arg(unzugeordnet));
    btnNichtImportierteBuchungen->setVisible(unzugeordnet > 0);
    // Faulty rows are shown, never imported past: the user mends the file first.
    btnImport->setEnabled(lvDatevSelf->topLevelItemCount() > 0 && datev.Staging.Fehler.empty());
    if (lvDatevSelf->topLevelItemCount() > 0)
        memInfo->appendPlainText(QStringLiteral("\nWählen Sie die zu importierenden Bereiche!"));
    return true;
}

// DatevTest enables Import as soon as rows exist, so an empty selection is refused here. The
// already-imported check uses only the first chosen group's month and year.
void TformImportAuswahl::DatevImport(const tImportFormat& f) {
    std::vector<tDatevGruppe> gewaehlt;
    for (int i = 0; i < lvDatevSelf->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* eintrag = lvDatevSelf->topLevelItem(i);
        if (eintrag->checkState(0) == Qt::Checked)
            gewaehlt.push_back(datev.Gruppen[size_t(eintrag->data(0, Qt::UserRole).toLongLong())]);
    }
    if (gewaehlt.empty()) {
        Benutzer().fehler(
            QStringLiteral("Wählen Sie vor dem Import mindestens einen Bereich aus!"));
        return;
    }
    // Self-format data must be released first; a refusal stops the import.
    if (f.DatevSelfFormat && !DatevDatentraegerFreigeben(datev, Sitzung().MNr))
        return;
    const tImportDatei datei = ImportDateiBeschreiben(edDatei->text());
    if (ImportDateiInfoBekommen(dm.ADOConnection_Daten, datei, gewaehlt.front().Monat,
                                gewaehlt.front().Jahr) &&
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert!\r\r"
                                        "Möchten Sie die Datei trotzdem importieren?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    const tDatevUebernahme u = DatevInPoolVerschieben(
        dm.ADOConnection_Daten, dm.ADOConnection_Archiv, DatevKontextDerSitzung(),
        DatevTabelleFuer(f), gewaehlt, Sitzung().Kuerzel, datei);
    // A refusal keeps the dialog open with OKiDO false.
    if (!u.Verweigert.isEmpty()) {
        Benutzer().fehler(u.Verweigert);
        return;
    }
    OKiDO = true;
    accept();
}

// Users whose UserStatus is above StatusAdministrator are refused. The report covers the format's
// DATEV table for this user, with the file name as an extra header line when one is chosen.
void TformImportAuswahl::NichtImportierteBuchungenZeigen() {
    if (Sitzung().UserStatus > StatusAdministrator) {
        Benutzer().fehler(
            QStringLiteral("Sie verfügen nicht über die Berechtigung, sich die Erfassungen "
                           "anzeigen zu lassen.\rBitte wenden Sie sich an den Benutzer \"admin\", "
                           "um die Berechtigungen in \"Stammdaten, Benutzerverwaltung\" zu "
                           "aktivieren."));
        return;
    }
    const tImportFormat* f = gewaehltesFormat();
    if (!f)
        return;
    QStringList zusatz;
    if (const QString datei = QFileInfo(edDatei->text()).fileName(); !datei.isEmpty())
        zusatz << QStringLiteral("Datei: %1").arg(datei);
    TformBerichtsvorschau(
        ErfassungenImportUnzugeordnetDrucken(
            dm.ADOConnection_Daten, DatevTabelleFuer(*f), Sitzung().BenutzerID,
            BerichtsrahmenDerSitzung(QStringLiteral("Nicht zugeordnete Erfassungen"), zusatz)),
        this)
        .exec();
}
