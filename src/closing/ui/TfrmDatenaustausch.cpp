/*
 * The page lists the closed months and offers to close the next month, copy or transfer a month's
 * data file, and view the send log. AbschluesseEintragen rebuilds the list from the business
 * database and stores each row's month in the first column's user data. It also selects the first
 * row and recomputes NaechsterAbschlussMonat, which sets the text and enabled state of the close
 * button. Each action reads either NaechsterAbschlussMonat or the selected row's month, and the
 * list is rebuilt after actions that change the closings. Showing the page refreshes it through
 * Benutzeraktion.
 */
#include "TfrmDatenaustausch.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Datensicherung.h"
#include "Datum.h"
#include "Firmendaten.h"
#include "Monatsabschluss.h"
#include "Onlineversand.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformMonatsabschlussFrage.h"
#include "TformOnlineVersandLog.h"
#include "Uhr.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The '\r' separators are turned into line breaks by TformMonatsabschlussFrage::Execute.
const QString AbschlussMeldung = QStringLiteral(
    "Ist Ihre E-Mail Adresse noch aktuell?\r\rIhre aktuelle E-Mail Adresse hilft uns, Sie über "
    "besondere Ereignisse zu informieren. Hierzu zählen zum Beispiel die Bekanntgabe von "
    "Wartungsterminen oder besondere Updateinhalte. Ihre E-Mail Adresse wird ausschließlich für "
    "KIVO-Online verwendet und selbstverständlich nicht weitergegeben.");

} // namespace

TfrmDatenaustausch::TfrmDatenaustausch(TDataModule1& dm, QWidget* parent)
    : QWidget(parent), dm(dm) {
    lvAbschluesse = new QTreeWidget(this);
    lvAbschluesse->setHeaderLabels({QStringLiteral("Jahr"), QStringLiteral("Monat"),
                                    QStringLiteral("Erstellt am"), QStringLiteral("Erstellt von"),
                                    QStringLiteral("Übertragen am")});
    lvAbschluesse->setRootIsDecorated(false);
    lvAbschluesse->header()->setStretchLastSection(true);
    // The close button gets its text in AbschluesseEintragen, from the next month to close.
    btnMonatAbschliessen = new QPushButton(this);
    btnDatenKopieren = new QPushButton(QStringLiteral("Daten kopieren"), this);
    btnDatenOnlineUebertragen = new QPushButton(QStringLiteral("Daten online übertragen"), this);
    btnOnlineVersandLog = new QPushButton(QStringLiteral("Online-Versand-Log"), this);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnMonatAbschliessen);
    knoepfe->addWidget(btnDatenKopieren);
    knoepfe->addWidget(btnDatenOnlineUebertragen);
    knoepfe->addWidget(btnOnlineVersandLog);
    knoepfe->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(knoepfe);
    layout->addWidget(lvAbschluesse);
    Verbinden(btnMonatAbschliessen, &QPushButton::clicked, this,
              &TfrmDatenaustausch::acMonatAbschliessenExecute);
    Verbinden(btnDatenKopieren, &QPushButton::clicked, this,
              &TfrmDatenaustausch::acDatenKopierenExecute);
    Verbinden(btnDatenOnlineUebertragen, &QPushButton::clicked, this,
              &TfrmDatenaustausch::acDatenOnlineUebertragenExecute);
    Verbinden(btnOnlineVersandLog, &QPushButton::clicked, this,
              &TfrmDatenaustausch::acOnlineVersandLogExecute);
}

void TfrmDatenaustausch::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // The list is reloaded each time the page is shown, so changes made meanwhile appear.
    Benutzeraktion([this] { AbschluesseEintragen(); });
}

void TfrmDatenaustausch::AbschluesseEintragen() {
    lvAbschluesse->clear();
    for (const tAbschluss& a : AbschluesseLaden(dm.ADOConnection_Daten)) {
        auto* zeile = new QTreeWidgetItem(
            lvAbschluesse,
            {QString::number(a.Jahr), Monatsnamen().value(a.Monat - 1),
             DatumText(a.ErstelltAm.date()), a.ErstelltVon, DatumText(a.UebertragenAm.date())});
        // The first day of the row's month is stored so that gewaehlterMonat can hand the month
        // back as a date.
        zeile->setData(0, Qt::UserRole, QDate(a.Jahr, a.Monat, 1));
        if (a.Uebertragen)
            zeile->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
    // An empty list leaves no current item, so gewaehlterMonat then returns an invalid date.
    if (QTreeWidgetItem* erste = lvAbschluesse->topLevelItem(0))
        lvAbschluesse->setCurrentItem(erste);
    // The qualified call reaches the free function that has the same name as the member it
    // assigns.
    NaechsterAbschlussMonat = ::NaechsterAbschlussMonat(dm.ADOConnection_Daten, Sitzung().Firma);
    btnMonatAbschliessen->setText(AbschlussBefehlText(NaechsterAbschlussMonat));
    // The button is usable only when AbschlussMoeglich accepts that month against today's date.
    btnMonatAbschliessen->setEnabled(AbschlussMoeglich(NaechsterAbschlussMonat, Heute()));
}

QDate TfrmDatenaustausch::gewaehlterMonat() const {
    const QTreeWidgetItem* zeile = lvAbschluesse->currentItem();
    return zeile ? zeile->data(0, Qt::UserRole).toDate() : QDate();
}

void TfrmDatenaustausch::acMonatAbschliessenExecute() {
    // The month is copied first because AbschluesseEintragen overwrites NaechsterAbschlussMonat
    // before the transfer below uses it.
    const QDate monat = NaechsterAbschlussMonat;
    // The callback shows the closing question. It returns false on "Nein"; on "Ja" it stores the
    // confirmed address in the business data and returns true.
    const bool geschlossen = MonatAbschliessen(dm, monat, [this] {
        TformMonatsabschlussFrage frage(this);
        if (!frage.Execute(AbschlussMeldung, Sitzung().Firma.eMail))
            return false;
        FirmenEMailSpeichern(dm.ADOConnection_Daten, frage.eMail());
        return true;
    });
    // The list is refreshed before the check, so the page shows the current state whether or not
    // the month was closed.
    AbschluesseEintragen();
    if (!geschlossen)
        return;
    // Only a completed closing is followed by the transfer. The list is refreshed again afterwards
    // so that the transfer mark appears.
    NachAbschlussUebertragen(dm, monat);
    AbschluesseEintragen();
}

void TfrmDatenaustausch::acDatenOnlineUebertragenExecute() {
    // Without a selected row, the invalid date from gewaehlterMonat is passed on unchanged.
    MonatsdateiUebertragen(dm, gewaehlterMonat());
    AbschluesseEintragen();
}

void TfrmDatenaustausch::acOnlineVersandLogExecute() {
    TformOnlineVersandLog log(dm, this);
    log.Execute();
}

void TfrmDatenaustausch::acDatenKopierenExecute() {
    // Read-only sessions are refused before anything is exported.
    if (Sitzung().NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return;
    }
    const QDate monat = gewaehlterMonat();
    if (!monat.isValid()) {
        Benutzer().fehler(QStringLiteral("Wählen Sie bitte einen Monat zum Exportieren aus!"));
        return;
    }
    // An empty name from Datenexportieren ends the action here without a further message.
    const QString datei = Datenexportieren(dm, monat);
    if (datei.isEmpty())
        return;
    // The save dialog proposes the exported file's own name; cancelling it ends the action.
    const std::optional<QString> ziel = Benutzer().dateiWaehlen(
        Dateiauswahl::Speichern, QStringLiteral("Daten kopieren"), QFileInfo(datei).fileName(),
        QStringLiteral("Monatsdaten (*.mdaten)"));
    if (!ziel)
        return;
    // An existing target is kept, and the action ends, on any answer but "Ja".
    if (QFileInfo::exists(*ziel) &&
        Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Die Datei \"") + QFileInfo(*ziel).fileName() +
                             QStringLiteral("\" ist bereit vorhanden!\rMöchten Sie die Datei "
                                            "überschreiben?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    if (DateiKopieren(datei, *ziel, true))
        Benutzer().information(QStringLiteral("Die Monatsdatei wurde erfolgreich kopiert!"));
    else
        Benutzer().fehler(QStringLiteral("Es ist ein Fehler beim kopieren der Monatsdatei "
                                         "aufgetreten!"));
}
