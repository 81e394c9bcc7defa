/*
 * Shows the change history of one booking as a read-only tree. ErfassungsVerlauf yields rows, each
 * labelled with an Aenderung text and carrying a tErfassungsZeile. Consecutive rows with the same
 * label are grouped under one top-level node that spans all columns. Each row becomes a child
 * whose sixteen cells come from Spalten, and split rows are drawn in grey.
 * ErfassungsVerlaufOeffnen runs the dialog modally.
 */
#include "TformErfassungsVerlauf.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datum.h"
#include "Erfassungsverlauf.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives an empty cell when that side carries no amount, so a row shows a value under Einnahme or
// Ausgabe but never a zero in the other.
QString BetragOderLeer(const std::optional<Betrag>& b) {
    return b ? BetragText(*b) : QString();
}

// The order of these cells must match the header labels set in the constructor, since cells are
// placed by position.
QStringList Spalten(const tErfassungsZeile& z) {
    const QString zeit = QStringLiteral("dd.MM.yyyy hh:mm");
    // Split rows share the main row's date and text key; they are not repeated.
    return {z.Hauptbuchung ? DatumText(z.Belegdatum) : QString(),
            z.Hauptbuchung ? z.TSName : QString(),
            QString::number(z.Konto),
            QString::number(z.GKonto),
            BetragOderLeer(z.Einnahme()),
            BetragOderLeer(z.Ausgabe()),
            z.Buchungstext,
            z.Steuer,
            z.Belegnummer,
            z.Rechnungsnummer,
            z.Bemerkung,
            z.ErstelltVon,
            z.ErstelltAm.toString(zeit),
            z.AenderungVon,
            z.LetzteAenderung.isValid() ? z.LetzteAenderung.toString(zeit) : QString(),
            QString::number(z.AnzahlAenderungen)};
}

} // namespace

TformErfassungsVerlauf::TformErfassungsVerlauf(TDataModule1& dm, qint64 buchungsId, QWidget* parent)
    : QDialog(parent), tvVerlauf(new QTreeWidget(this)),
      btnSchliessen(new QPushButton(QStringLiteral("Schließen"), this)) {
    setWindowTitle(QStringLiteral("Erfassungsverlauf"));
    resize(1000, 500);
    tvVerlauf->setHeaderLabels(
        {QStringLiteral("Belegdatum"), QStringLiteral("TS"), QStringLiteral("Konto"),
         QStringLiteral("GKonto"), QStringLiteral("Einnahme"), QStringLiteral("Ausgabe"),
         QStringLiteral("Erfassungstext"), QStringLiteral("Steuer"), QStringLiteral("Belegnummer"),
         QStringLiteral("Rechnungsnummer"), QStringLiteral("Bemerkung"),
         QStringLiteral("Erstellt von"), QStringLiteral("Erstellt am"),
         QStringLiteral("Änderung von"), QStringLiteral("Letzte Änderung"),
         QStringLiteral("Anzahl Änderungen")});
    tvVerlauf->setRootIsDecorated(true);
    tvVerlauf->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvVerlauf);
    layout->addLayout(knoepfe);
    Verbinden(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    QTreeWidgetItem* stand = nullptr;
    for (const tVerlaufsZeile& v : ErfassungsVerlauf(dm.ADOConnection_Daten, buchungsId)) {
        // Compares only with the previous group's label, so rows must arrive ordered by change. A
        // label that reappears after a different one starts a new node.
        if (!stand || stand->text(0) != v.Aenderung) {
            stand = new QTreeWidgetItem(tvVerlauf, {v.Aenderung});
            stand->setFirstColumnSpanned(true);
        }
        auto* zeile = new QTreeWidgetItem(stand, Spalten(v.Zeile));
        // Greys every cell of a split row to set it apart from the main booking above it.
        if (!v.Zeile.Hauptbuchung)
            for (int i = 0; i < tvVerlauf->columnCount(); ++i)
                zeile->setForeground(i, Qt::gray);
        // Right-aligns Konto, GKonto, Einnahme, Ausgabe and Anzahl Änderungen; the indices follow
        // the header label order.
        for (const int i : {2, 3, 4, 5, 15})
            zeile->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Expanding first makes the child rows visible, so ResizeToContents also sizes the columns by
    // their contents.
    tvVerlauf->expandAll();
    tvVerlauf->header()->resizeSections(QHeaderView::ResizeToContents);
}

void TformErfassungsVerlauf::ErfassungsVerlaufOeffnen(TDataModule1& dm, qint64 buchungsId,
                                                      QWidget* parent) {
    TformErfassungsVerlauf dialog(dm, buchungsId, parent);
    dialog.exec();
}
