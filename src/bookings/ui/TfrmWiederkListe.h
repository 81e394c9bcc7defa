#pragma once

#include "Erfassungstabellen.h"

#include <QWidget>
#include <vector>

class QPushButton;
class QTreeWidget;
class TDataModule1;

// A list of the pseudo area "Wiederk. Erfassungen": on the tab "Wiederk. Erfassungen (Pool)" the
// due occurrences of all dates, posted one by one through the entry mask or deleted; on the tab
// "Wiederk. Erfassungen (Vorgabe)" the templates with their next date, which can be changed in
// the entry mask (double click) or deleted.
class TfrmWiederkListe : public QWidget {
    Q_OBJECT
public:
    // tabelle: Erfassungstabelle::DauerPool or Erfassungstabelle::Dauer.
    TfrmWiederkListe(TDataModule1& dm, Erfassungstabelle tabelle, QWidget* eltern = nullptr);

    void Aktualisieren();

    QTreeWidget* Liste;
    // Only in the pool.
    QPushButton* btnVerbuchen;
    QPushButton* btnLoeschen;

Q_SIGNALS:
    // The user starts posting these occurrences, the first one first.
    void Verbuchen(const std::vector<qint64>& buchungsIds);
    // The user opens a template to change it.
    void Bearbeiten(qint64 buchungsId);

private:
    TDataModule1& dm;
    Erfassungstabelle tabelle;
    // The selected rows in the list's order; with alleOhneAuswahl every row when none is.
    std::vector<qint64> auswahl(bool alleOhneAuswahl) const;
    void loeschen();
};
