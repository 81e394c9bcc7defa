#pragma once

#include <QWidget>

class QKeyEvent;
class QTableWidget;
class TDataModule1;
class tErfassungsmaske;

// The page "Aufteilung" of the mask: the split list with the remainder in row 0 and a free row
// for input at the end. Enter walks the columns, "B" grosses up a net amount, Insert picks an
// account.
class TframeAufteilung : public QWidget {
    Q_OBJECT
public:
    // anzeigeLaeuft is the mask's flag for a redraw in progress: cell changes meanwhile are
    // not input.
    TframeAufteilung(TDataModule1& dm, tErfassungsmaske& maske, bool& anzeigeLaeuft,
                     QWidget* eltern = nullptr);

    void anzeigen();

    QTableWidget* AufteilungsListe;

Q_SIGNALS:
    // A cell was typed into: the text-key list and the error follow.
    void ZelleGeaendert();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDataModule1& dm;
    tErfassungsmaske& Maske;
    bool& anzeigeLaeuft;

    bool taste(QKeyEvent* k);
    void zelleGeaendert(int zeile, int spalte);
};
