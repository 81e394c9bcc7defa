#include "TfrmErfassungenImport.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "ImportPool.h"
#include "ImportVerbuchung.h"
#include "LernEintraege.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "TformImportAuswahl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Spalte { Datum, Empfaenger, Verwendung, Betrag, Seite, Gegenkonto, Text, Saldo, Anzahl };

} // namespace

TfrmErfassungenImport::TfrmErfassungenImport(TDataModule1& dm, QWidget* eltern)
    : QWidget(eltern), dm(dm) {
    cbBereich = new QComboBox;
    laPool = new QLabel;
    btnDatenimport = new QPushButton(QStringLiteral("Datenimport..."));
    btnVerbuchungAutomatisch = new QPushButton(QStringLiteral("Verbuchung automatisch"));
    btnVerbuchungEinzelschritt = new QPushButton(QStringLiteral("Verbuchung Einzelschritt"));
    btnSammlerbuchung = new QPushButton(QStringLiteral("Sammlerbuchung"));
    btnLoeschen = new QPushButton(QStringLiteral("löschen"));
    btnHalten = new QPushButton(QStringLiteral("Halte-Markierung setzen"));
    btnLernEintrag = new QPushButton(QStringLiteral("Lerneintrag anlegen"));
    Liste = new QTableWidget(0, Anzahl);
    Liste->setObjectName(QStringLiteral("ImportPoolListe"));
    Liste->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Empfänger"),
                                      QStringLiteral("Verwendung"), QStringLiteral("Betrag"),
                                      QStringLiteral("E/A"), QStringLiteral("Konto/TS"),
                                      QStringLiteral("Buchungstext"), QStringLiteral("Saldo")});
    Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    Liste->verticalHeader()->hide();
    Liste->horizontalHeader()->setStretchLastSection(true);
    BuchungFehlerLabel = new QLabel;
    BuchungFehlerLabel->setStyleSheet(QStringLiteral("color: red"));

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Erfassungsbereich:")));
    kopf->addWidget(cbBereich);
    kopf->addWidget(laPool);
    kopf->addStretch();
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* k : {btnDatenimport, btnVerbuchungAutomatisch, btnVerbuchungEinzelschritt,
                           btnSammlerbuchung, btnLernEintrag, btnHalten, btnLoeschen})
        knoepfe->addWidget(k);
    knoepfe->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(knoepfe);
    layout->addWidget(Liste, 1);
    layout->addWidget(BuchungFehlerLabel);

    Verbinden(cbBereich, &QComboBox::activated, this, [this] { ImportBuchungenNeuLaden(true); });
    Verbinden(btnDatenimport, &QPushButton::clicked, this, &TfrmErfassungenImport::Datenimport);
    Verbinden(btnVerbuchungAutomatisch, &QPushButton::clicked, this,
              [this] { VerbuchungStarten(true); });
    Verbinden(btnVerbuchungEinzelschritt, &QPushButton::clicked, this,
              [this] { VerbuchungStarten(false); });
    Verbinden(btnSammlerbuchung, &QPushButton::clicked, this, [this] {
        if (Sammlerbuchung(this->dm, markierteZeilen()))
            ImportBuchungenNeuLaden(false);
    });
    Verbinden(btnLoeschen, &QPushButton::clicked, this, &TfrmErfassungenImport::Loeschen);
    Verbinden(btnHalten, &QPushButton::clicked, this, &TfrmErfassungenImport::HaltenUmschalten);
    Verbinden(btnLernEintrag, &QPushButton::clicked, this,
              &TfrmErfassungenImport::LernEintragAnlegen);
}

void TfrmErfassungenImport::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Benutzeraktion([this] {
        bereicheLaden();
        ImportBuchungenNeuLaden(true);
    });
}

int TfrmErfassungenImport::bereichId() const {
    return cbBereich->currentIndex() < 0 ? -1 : cbBereich->currentData().toInt();
}

void TfrmErfassungenImport::bereicheLaden() {
    const tSitzung& s = Sitzung();
    const int bisher = bereichId();
    cbBereich->clear();
    for (const tBuchungsbereich& b :
         BuchungsbereicheLaden(dm.ADOConnection_Daten, s.Monat, s.Jahr, false, [this](int id) {
             return HatRecht(dm.ADOConnection_Bereich, Rechte::Buchungsbereich(id));
         }))
        if (b.Bereichsart == Bereichsart::Bank)
            cbBereich->addItem(b.Bezeichnung, b.BereichID);
    const int index = cbBereich->findData(bisher);
    cbBereich->setCurrentIndex(index >= 0 ? index : 0);
}

void TfrmErfassungenImport::ImportBuchungenNeuLaden(bool kontieren) {
    const tSitzung& s = Sitzung();
    const int bereich = bereichId();
    Liste->setRowCount(0);
    const bool aktiv = bereich >= 0 && !s.NurLesen;
    for (QPushButton* k : {btnDatenimport, btnVerbuchungAutomatisch, btnVerbuchungEinzelschritt,
                           btnSammlerbuchung, btnLernEintrag, btnHalten, btnLoeschen})
        k->setEnabled(aktiv);
    if (bereich < 0) {
        laPool->clear();
        return;
    }
    if (kontieren && !s.NurLesen)
        ImportBuchungenKontieren(dm, bereich, s.Monat, s.Jahr);
    const std::vector<tPoolListenzeile> zeilen =
        PoolListeLaden(dm.ADOConnection_Daten, bereich, s.Monat, s.Jahr);
    Liste->setRowCount(int(zeilen.size()));
    for (int i = 0; i < int(zeilen.size()); ++i) {
        const tPoolListenzeile& z = zeilen[size_t(i)];
        const QString konto = !z.TSName.isEmpty() ? z.TSName
                              : z.GKonto          ? QString::number(z.GKonto)
                                                  : QString();
        const QString texte[Anzahl] = {
            DatumText(z.Belegdatum),
            z.Empfaenger,
            QString(z.Verwendung).replace(QStringLiteral("\r\n"), QStringLiteral(" ")),
            BetragText(z.Betrag),
            z.Buchungsseite,
            konto,
            z.Buchungstext,
            BetragText(z.Saldo)};
        // Assigned rows in lime, rows several entries match in light orange, held rows grey.
        const QColor farbe = z.StopMarkierung            ? QColor(Qt::lightGray)
                             : z.AnzahlLerneintraege > 1 ? QColor(255, 201, 147)
                             : !konto.isEmpty()          ? QColor(Qt::green).lighter(160)
                                                         : QColor();
        for (int sp = 0; sp < Anzahl; ++sp) {
            auto* zelle = new QTableWidgetItem(texte[sp]);
            if (farbe.isValid())
                zelle->setBackground(farbe);
            if (sp == Datum) {
                zelle->setData(Qt::UserRole, z.ID);
                zelle->setData(Qt::UserRole + 1, z.StopMarkierung);
            }
            Liste->setItem(i, sp, zelle);
        }
    }
    laPool->setText(QStringLiteral("Import-Pool (%1)").arg(zeilen.size()));
}

std::vector<qint64> TfrmErfassungenImport::markierteZeilen() const {
    std::vector<qint64> ids;
    for (const QModelIndex& i : Liste->selectionModel()->selectedRows())
        ids.push_back(Liste->item(i.row(), Datum)->data(Qt::UserRole).toLongLong());
    return ids;
}

void TfrmErfassungenImport::Datenimport() {
    const tBuchungsbereich b = BuchungsbereichLaden(dm.ADOConnection_Daten, bereichId());
    if (b.BereichID < 0)
        return;
    if (TformImportAuswahl::DatenImportieren(dm, Sitzung().Monat, Sitzung().Jahr, b.Bereichsart,
                                             b.BereichID, b.Konto, this))
        ImportBuchungenNeuLaden(true);
}

void TfrmErfassungenImport::VerbuchungStarten(bool naechste) {
    BuchungFehlerLabel->clear();
    const int bereich = bereichId();
    if (bereich < 0 || !AnfangsSaldoPruefen(dm, bereich))
        return;
    const tVerbuchungsErgebnis e = ::VerbuchungStarten(dm, bereich, true, naechste);
    ImportBuchungenNeuLaden(false);
    if (e.HaltZeile < 0)
        return;
    BuchungFehlerLabel->setText(e.Fehlertext);
    for (int i = 0; i < Liste->rowCount(); ++i)
        if (Liste->item(i, Datum)->data(Qt::UserRole).toLongLong() == e.HaltZeile)
            Liste->selectRow(i);
}

void TfrmErfassungenImport::Loeschen() {
    const std::vector<qint64> ids = markierteZeilen();
    if (ids.empty() ||
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Möchten Sie wirklich die ausgewählten Erfassungen aus dem "
                                        "Import-Pool löschen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    PoolzeilenLoeschen(dm.ADOConnection_Daten, ids);
    ImportBuchungenNeuLaden(false);
}

void TfrmErfassungenImport::HaltenUmschalten() {
    const std::vector<qint64> ids = markierteZeilen();
    if (ids.empty())
        return;
    const int zeile = Liste->selectionModel()->selectedRows().front().row();
    const bool gehalten = Liste->item(zeile, Datum)->data(Qt::UserRole + 1).toBool();
    HalteMarkierungSetzen(dm.ADOConnection_Daten, ids.front(), !gehalten);
    ImportBuchungenNeuLaden(false);
}

// A learning entry for the selected row's payee: the account or text key the user names.
void TfrmErfassungenImport::LernEintragAnlegen() {
    const QList<QModelIndex> zeilen = Liste->selectionModel()->selectedRows();
    if (zeilen.isEmpty())
        return;
    tLernRegel r;
    r.Suchart = Suchart::Empfaenger;
    r.Suchtext = Liste->item(zeilen.front().row(), Spalte::Empfaenger)->text().trimmed();
    if (r.Suchtext.isEmpty()) {
        Benutzer().fehler(QStringLiteral("Geben Sie bitte einen Suchtext bzw. Suchbetrag ein!"));
        return;
    }
    if (r.Suchtext.contains(u'"')) {
        Benutzer().fehler(QStringLiteral("Das Zeichen (\") ist im Suchtext nicht erlaubt!"));
        return;
    }
    const std::optional<QString> eingabe = Benutzer().eingabe(
        QStringLiteral("Lerneintrag"),
        QStringLiteral("Konto bzw. Textschlüssel für \"%1\":").arg(r.Suchtext), QString(), false);
    if (!eingabe || eingabe->trimmed().isEmpty())
        return;
    bool zahl = false;
    r.Konto = eingabe->trimmed().toLongLong(&zahl);
    if (!zahl) {
        const std::optional<tTextschluessel> ts =
            TextschluesselHolen(dm.ADOConnection_Archiv, Sitzung().MNr, eingabe->trimmed());
        if (!ts) {
            Benutzer().fehler(
                QStringLiteral("Konto bzw. Textschlüssel konnte nicht gefunden werden!"));
            return;
        }
        r.Konto = 0;
        r.TSID = ts->ID;
    }
    if (LernEintragSchreiben(dm.ADOConnection_Archiv, r, false, true))
        ImportBuchungenNeuLaden(true);
}
