/*
 * Fills a two-column tree with the backups recorded in the log connection for the session's
 * Bereich, and reads back the path of the selected row. Each row keeps the full path in its user
 * role, so the shown text can be shortened to the file name under Online without losing the path.
 */
#include "Sicherungsliste.h"

#include "DataModule.h"
#include "Datensicherung.h"
#include "Sitzung.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

void SicherungslisteFuellen(QTreeWidget* liste, TDataModule1& dm) {
    // The header is set up only once, since a fresh tree has a different column count; later
    // refills keep it and only clear the rows.
    if (liste->columnCount() != 2) {
        liste->setHeaderLabels({QStringLiteral("Sicherungsdatei"), QStringLiteral("Datum")});
        liste->setRootIsDecorated(false);
        liste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    liste->clear();
    if (!dm.ADOConnection_Log.offen())
        dm.ADOConnection_LogVerbinden();
    const bool online = Sitzung().Optionen.Online;
    for (const tLetzteSicherung& s :
         LetzteSicherungenLaden(dm.ADOConnection_Log, Sitzung().Bereich)) {
        auto* zeile =
            new QTreeWidgetItem(liste, {online ? QFileInfo(s.SicherungsDatei).fileName()
                                               : QDir::toNativeSeparators(s.SicherungsDatei),
                                        ZeitpunktText(s.SicherungsDatum)});
        zeile->setData(0, Qt::UserRole, s.SicherungsDatei);
    }
}

QString GewaehlteSicherung(const QTreeWidget* liste) {
    const QTreeWidgetItem* zeile = liste->currentItem();
    return zeile ? zeile->data(0, Qt::UserRole).toString() : QString();
}
