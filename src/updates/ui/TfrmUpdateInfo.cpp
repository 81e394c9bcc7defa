/*
 * Builds the update page with two tabs: release notes per version and kind of change with a button
 * for the program update, and the changes of chart-of-accounts updates per update date and filter
 * with a button for that update. Each showing reloads the versions and the update dates; changing
 * a combo box refills its tab's table. The dates behind the update-date box are kept in
 * updateDaten at the same indices, so a combo index picks its date.
 */
#include "TfrmUpdateInfo.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datum.h"
#include "KontenUpdateInfo.h"
#include "Kontenupdate.h"
#include "Lesetabelle.h"
#include "Programmupdate.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformUpdate.h"
#include "Updatelader.h"
#include "Versionshinweise.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

void zelle(QTableWidget* t, int zeile, int spalte, const QString& text) {
    t->setItem(zeile, spalte, new QTableWidgetItem(text));
}

// Read-only sessions get an error message and may start neither update.
bool darf() {
    if (!Sitzung().NurLesen)
        return true;
    Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
    return false;
}

} // namespace

TfrmUpdateInfo::TfrmUpdateInfo(TDataModule1& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    setObjectName(QStringLiteral("TfrmUpdateInfo"));
    pcUpdate = new QTabWidget(this);
    pcUpdate->addTab(programmSeite(), QStringLiteral("Programmupdate"));
    pcUpdate->addTab(kontenSeite(), QStringLiteral("Kontenupdate"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcUpdate);
    Verbinden(pcUpdate, &QTabWidget::currentChanged, this, [this](int index) {
        // Tab 1 is the accounts tab; it is filled on switching there while its table is empty,
        // which also covers a date with no rows.
        if (index == 1 && gridKontenUpdate->rowCount() == 0)
            KontenUpdateInfoEintragen();
    });
}

QWidget* TfrmUpdateInfo::programmSeite() {
    auto* seite = new QWidget(this);
    cbVersion = new QComboBox(seite);
    cbAenderungsart = new QComboBox(seite);
    gridUpdateInfo = Lesetabelle(
        seite, {QStringLiteral("Version"), QStringLiteral("Wichtig"), QStringLiteral("Datum"),
                QStringLiteral("Art"), QStringLiteral("Betreff"), QStringLiteral("Beschreibung")});
    btnProgrammupdate = new QPushButton(QStringLiteral("Programmupdate starten"), seite);
    auto* kopf = new QFormLayout;
    kopf->addRow(QStringLiteral("Update-Version:"), cbVersion);
    kopf->addRow(QStringLiteral("Art der Änderung:"), cbAenderungsart);
    auto* layout = new QVBoxLayout(seite);
    layout->addLayout(kopf);
    layout->addWidget(gridUpdateInfo);
    layout->addWidget(btnProgrammupdate, 0, Qt::AlignLeft);
    Verbinden(cbVersion, &QComboBox::currentIndexChanged, this,
              &TfrmUpdateInfo::UpdateInfoEintragen);
    Verbinden(cbAenderungsart, &QComboBox::currentIndexChanged, this,
              &TfrmUpdateInfo::UpdateInfoEintragen);
    Verbinden(btnProgrammupdate, &QPushButton::clicked, this, [this] {
        // The surrounding window closes only when a new version was installed.
        if (darf() && UpdateStarten())
            window()->close();
    });
    return seite;
}

QWidget* TfrmUpdateInfo::kontenSeite() {
    auto* seite = new QWidget(this);
    cbUpdateDatum = new QComboBox(seite);
    cbFilter = new QComboBox(seite);
    cbFilter->addItems(KontenUpdateFilter());
    gridKontenUpdate =
        Lesetabelle(seite, {QStringLiteral("Konto"), QStringLiteral("Bezeichnung"),
                            QStringLiteral("Textschlüssel"), QStringLiteral("Bemerkung")});
    laKeineElemente = new QLabel(QStringLiteral("Keine Elemente vorhanden..."), seite);
    laKeineElemente->setAlignment(Qt::AlignCenter);
    btnKontenupdate = new QPushButton(QStringLiteral("Kontenupdate starten"), seite);
    auto* kopf = new QFormLayout;
    kopf->addRow(QStringLiteral("Update-Datum:"), cbUpdateDatum);
    kopf->addRow(QStringLiteral("Filter:"), cbFilter);
    auto* layout = new QVBoxLayout(seite);
    layout->addLayout(kopf);
    layout->addWidget(gridKontenUpdate);
    layout->addWidget(laKeineElemente);
    layout->addWidget(btnKontenupdate, 0, Qt::AlignLeft);
    Verbinden(cbUpdateDatum, &QComboBox::currentIndexChanged, this,
              &TfrmUpdateInfo::KontenUpdateInfoEintragen);
    Verbinden(cbFilter, &QComboBox::currentIndexChanged, this,
              &TfrmUpdateInfo::KontenUpdateInfoEintragen);
    Verbinden(btnKontenupdate, &QPushButton::clicked, this,
              &TfrmUpdateInfo::KontenUpdateStartenClick);
    return seite;
}

void TfrmUpdateInfo::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // Both lists are rebuilt each time the page is shown, so an update made elsewhere appears.
    Benutzeraktion([this] {
        VersionEintragen();
        UpdateDatumEintragen();
    });
}

void TfrmUpdateInfo::VersionEintragen() {
    // The blockers keep clear() and addItems() from refilling the table at each step; it is filled
    // once at the end.
    const QSignalBlocker b1(cbVersion), b2(cbAenderungsart);
    cbVersion->clear();
    cbVersion->addItems(UpdateinfoVersionen(dm.ADOConnection_Stamm));
    cbAenderungsart->clear();
    cbAenderungsart->addItems(UpdateinfoAenderungsarten(dm.ADOConnection_Stamm));
    // With no versions the index is -1 and currentText is empty.
    cbVersion->setCurrentIndex(cbVersion->count() ? 0 : -1);
    cbAenderungsart->setCurrentIndex(0);
    UpdateInfoEintragen();
}

void TfrmUpdateInfo::UpdateInfoEintragen() {
    // Index 0 is "alle Änderungen" and maps to an empty art, which disables the filter.
    const QString art =
        cbAenderungsart->currentIndex() > 0 ? cbAenderungsart->currentText() : QString();
    const auto zeilen = UpdateinfoZeilen(dm.ADOConnection_Stamm, cbVersion->currentText(), art);
    gridUpdateInfo->setRowCount(int(zeilen.size()));
    for (int i = 0; i < int(zeilen.size()); ++i) {
        const tVersionshinweis& z = zeilen[size_t(i)];
        zelle(gridUpdateInfo, i, 0, z.Version);
        zelle(gridUpdateInfo, i, 1, z.Wichtig ? QStringLiteral("✓") : QString());
        zelle(gridUpdateInfo, i, 2, DatumText(z.Datum));
        zelle(gridUpdateInfo, i, 3, z.Art);
        zelle(gridUpdateInfo, i, 4, z.Betreff);
        zelle(gridUpdateInfo, i, 5, z.Beschreibung);
    }
}

void TfrmUpdateInfo::UpdateDatumEintragen() {
    const QSignalBlocker b(cbUpdateDatum);
    // updateDaten and the combo entries are filled in the same order, so entry i shows
    // updateDaten[i].
    updateDaten = KontenUpdateDaten(dm.ADOConnection_Archiv);
    cbUpdateDatum->clear();
    for (const QDate& d : updateDaten)
        cbUpdateDatum->addItem(DatumText(d));
    cbUpdateDatum->setCurrentIndex(updateDaten.empty() ? -1 : 0);
    KontenUpdateInfoEintragen();
}

void TfrmUpdateInfo::KontenUpdateInfoEintragen() {
    const int i = cbUpdateDatum->currentIndex();
    // Index -1 means no update date exists; the table is then emptied and the "Keine Elemente"
    // label shown.
    const auto zeilen = i < 0 ? std::vector<tKontenUpdateZeile>()
                              : KontenUpdateZeilen(dm.ADOConnection_Archiv, updateDaten[size_t(i)],
                                                   cbFilter->currentIndex());
    gridKontenUpdate->setRowCount(int(zeilen.size()));
    for (int z = 0; z < int(zeilen.size()); ++z) {
        const tKontenUpdateZeile& k = zeilen[size_t(z)];
        zelle(gridKontenUpdate, z, 0, QString::number(k.Konto));
        zelle(gridKontenUpdate, z, 1, k.Bezeichnung);
        zelle(gridKontenUpdate, z, 2, k.Textschluessel);
        zelle(gridKontenUpdate, z, 3, k.Bemerkung);
    }
    laKeineElemente->setVisible(zeilen.empty());
}

bool TfrmUpdateInfo::UpdateStarten() {
    const tUpdateAuftrag auftrag = UpdateAuftragSitzung(dm);
    // fenster is never called here; it exists only for the duration of the update so that the
    // progress and stop questions reach it.
    TformUpdate fenster(TformUpdate::Art::Programmupdate, this);
    return ::UpdateStarten(auftrag) == UpdateAusgang::Installiert;
}

void TfrmUpdateInfo::KontenUpdateStartenClick() {
    if (!darf())
        return;
    {
        TformUpdate fenster(TformUpdate::Art::Kontenupdate, this);
        KontenUpdateStarten(dm);
    }
    UpdateDatumEintragen();
}
