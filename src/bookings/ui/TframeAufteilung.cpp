/*
 * Shows the mask's split lines in a four-column table and sends edits and cursor moves back to the
 * mask, which holds the data. After every change the whole table is redrawn from
 * Maske.Z.Aufteilung. The shared anzeigeLaeuft flag is set while redrawing, so the cellChanged and
 * currentCellChanged signals raised by the redraw itself are not taken as input. Keys reach the
 * table through an event filter that runs taste inside Benutzeraktion and swallows the keys taste
 * reports as handled.
 */
#include "TframeAufteilung.h"

#include "Benutzeraktion.h"
#include "Erfassungsmaske.h"
#include "TformKontoauswahl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TframeAufteilung::TframeAufteilung(TDataModule1& d, tErfassungsmaske& maske, bool& anzeige,
                                   QWidget* eltern)
    : QWidget(eltern), dm(d), Maske(maske), anzeigeLaeuft(anzeige) {
    auto* aufteilung = new QVBoxLayout(this);
    AufteilungsListe = new QTableWidget(0, 4, this);
    AufteilungsListe->setObjectName(QStringLiteral("AufteilungsListe"));
    AufteilungsListe->setHorizontalHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Betrag"),
                                                 QStringLiteral("Steuer"), QStringLiteral("Text")});
    AufteilungsListe->horizontalHeader()->setStretchLastSection(true);
    AufteilungsListe->verticalHeader()->hide();
    // Key presses on the table reach eventFilter before the table handles them.
    AufteilungsListe->installEventFilter(this);
    aufteilung->addWidget(AufteilungsListe);
    Verbinden(AufteilungsListe, &QTableWidget::currentCellChanged, this,
              [this](int zeile, int spalte, int, int) {
                  // A row of -1 means the table has no current cell, so there is nothing to pass
                  // on.
                  if (anzeigeLaeuft || zeile < 0)
                      return;
                  Maske.SplitWechseln(zeile, spalte);
                  anzeigen();
              });
    Verbinden(AufteilungsListe, &QTableWidget::cellChanged, this,
              &TframeAufteilung::zelleGeaendert);
}

void TframeAufteilung::anzeigen() {
    // The previous value is restored instead of false because this may run inside the mask's own
    // redraw, which must stay flagged until that redraw ends.
    const bool war = anzeigeLaeuft;
    anzeigeLaeuft = true;
    const auto& liste = Maske.Z.Aufteilung;
    AufteilungsListe->setRowCount(int(liste.size()));
    for (int r = 0; r < int(liste.size()); ++r) {
        const auto& z = liste[size_t(r)];
        const QString texte[4] = {z.Konto, z.Betrag, z.Steuer, z.Text};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = AufteilungsListe->item(r, c);
            // Items are reused across redraws and are only created for rows that setRowCount has
            // just added.
            if (!item) {
                item = new QTableWidgetItem;
                AufteilungsListe->setItem(r, c, item);
            }
            item->setText(texte[c]);
            item->setTextAlignment(c < 2    ? Qt::AlignRight | Qt::AlignVCenter
                                   : c == 2 ? Qt::AlignCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
            // Row 0 holds the remainder and is made read-only and shaded; because items are
            // reused, its flags stay as they are.
            if (r == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(QColor(232, 232, 240));
            }
            // Amounts whose text starts with a minus are shown in red, all others in black.
            if (c == 1)
                item->setForeground(texte[c].startsWith(u'-') ? Qt::red : Qt::black);
        }
    }
    // The cursor is restored only while splitting is active and the mask's split row still exists
    // in the table.
    if (Maske.Z.AufteilungAktiv && Maske.SplitZeile < AufteilungsListe->rowCount())
        AufteilungsListe->setCurrentCell(Maske.SplitZeile, Maske.SplitSpalte);
    anzeigeLaeuft = war;
}

void TframeAufteilung::zelleGeaendert(int zeile, int spalte) {
    // Changes in rows beyond the end of the mask's list are ignored.
    if (anzeigeLaeuft || zeile < 0 || size_t(zeile) >= Maske.Z.Aufteilung.size())
        return;
    // The mask takes the typed text first. The redraw then shows the list as the mask now holds
    // it, and the signal lets the page refresh the text-key list and the error.
    Maske.SplitZelleSetzen(zeile, spalte, AufteilungsListe->item(zeile, spalte)->text());
    anzeigen();
    Q_EMIT ZelleGeaendert();
}

bool TframeAufteilung::taste(QKeyEvent* k) {
    const int r = AufteilungsListe->currentRow();
    const int c = AufteilungsListe->currentColumn();
    // With no current row (-1), or on the read-only remainder row 0, every key is left to the
    // table.
    if (r < 1)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter reaches the list before the cell's editor has handed over its text (Tab commits
        // at once): take the text now, as Tab would.
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            editor && AufteilungsListe->isAncestorOf(editor))
            AufteilungsListe->item(r, c)->setText(editor->text());
        // SplitEnter decides where the split cursor goes next; the key is then consumed, so the
        // table does not move on a second time.
        Maske.SplitEnter();
        anzeigen();
        return true;
    }
    if (k->key() == Qt::Key_Insert && c == 0) {
        // Written like a typed number, so the cell's own update runs.
        if (const auto n = TformKontoauswahl::KontoWaehlen(dm, Kontoauswahl::Alle, this))
            AufteilungsListe->item(r, 0)->setText(QString::number(*n));
        return true;
    }
    // Down on the last row first appends an empty row, then returns false so the table's own
    // handling moves the cursor into it.
    if (k->key() == Qt::Key_Down && r == AufteilungsListe->rowCount() - 1) {
        Maske.SplitZeileAnhaengen();
        anzeigen();
        return false;
    }
    // "B" in the amount column asks the mask to gross up row r; only when that succeeds is the row
    // confirmed as with Enter.
    if (c == 1 && (k->text() == u"B" || k->text() == u"b")) {
        if (Maske.Hochrechnen(r))
            Maske.SplitEnter();
        anzeigen();
        return true;
    }
    // Among printable single characters, only digits and the comma get into an amount cell; any
    // other is swallowed here.
    if (c == 1 && k->text().size() == 1 && k->text().front().isPrint() &&
        !k->text().front().isDigit() && k->text() != u",")
        return true;
    return false;
}

bool TframeAufteilung::eventFilter(QObject* o, QEvent* e) {
    if (o == AufteilungsListe && e->type() == QEvent::KeyPress) {
        bool verbraucht = false;
        // The key is handled inside Benutzeraktion; the table only sees the keys that taste leaves
        // unhandled.
        Benutzeraktion([&] { verbraucht = taste(static_cast<QKeyEvent*>(e)); });
        return verbraucht;
    }
    return QWidget::eventFilter(o, e);
}
