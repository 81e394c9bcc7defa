/*
 * Lists the logged transfers and mails. Execute fills the list through LogsAnzeigen and then runs
 * the dialog modally. LogsAnzeigen loads the entries for the session's MNr and today's date from
 * the log connection. When that connection was closed, it is opened only for the load.
 */
#include "TformOnlineVersandLog.h"

#include "DataModule.h"
#include "Datensicherung.h"
#include "Hilfe.h"
#include "Sitzung.h"
#include "Uhr.h"
#include "Versandlog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TformOnlineVersandLog::TformOnlineVersandLog(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("onlineversandlog"));
    setWindowTitle(QStringLiteral("Online-Versand-Log"));
    resize(760, 420);
    lvLog = new QTreeWidget(this);
    lvLog->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Versandart"),
                            QStringLiteral("Datum"), QStringLiteral("Username"),
                            QStringLiteral("Empfänger"), QStringLiteral("Status")});
    lvLog->setRootIsDecorated(false);
    lvLog->header()->setStretchLastSection(true);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvLog);
    layout->addWidget(knoepfe);
}

void TformOnlineVersandLog::LogsAnzeigen() {
    // The log database is the installation's: opened for the look and closed again.
    const bool warOffen = dm.ADOConnection_Log.offen();
    // Only a connection opened here is closed again; one that was already open for other use stays
    // open.
    if (!warOffen)
        dm.ADOConnection_LogVerbinden();
    const std::vector<tVersandLogEintrag> liste =
        VersandLogLaden(dm.ADOConnection_Log, Sitzung().MNr, Heute());
    if (!warOffen)
        dm.ADOConnection_LogTrennen();
    // Clearing first lets LogsAnzeigen be called again without duplicating rows.
    lvLog->clear();
    for (const tVersandLogEintrag& e : liste) {
        auto* zeile =
            new QTreeWidgetItem(lvLog, {QString::number(e.ID), e.Versandart, ZeitpunktText(e.Datum),
                                        e.Username, e.EMailAdresse, e.Status});
        // The file name of an entry appears only as the tooltip of its Versandart cell.
        zeile->setToolTip(1, e.Dateiname);
    }
    // Every column but the last is fitted to its content; the last one stretches over the
    // remaining width.
    for (int spalte = 0; spalte < lvLog->columnCount() - 1; ++spalte)
        lvLog->resizeColumnToContents(spalte);
}

void TformOnlineVersandLog::Execute() {
    LogsAnzeigen();
    exec();
}
