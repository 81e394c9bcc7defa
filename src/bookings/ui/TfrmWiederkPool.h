#pragma once

#include <QWidget>
#include <vector>

class QPushButton;
class QTreeWidget;
class TDataModule1;

// The tab "Wiederk. Erfassungen (Pool)" of the pseudo area "Wiederk. Erfassungen": the due
// occurrences of all dates, posted one by one through the entry mask or deleted.
class TfrmWiederkPool : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWiederkPool(TDataModule1& dm, QWidget* eltern = nullptr);

    void Aktualisieren();
    // The selected occurrences in the list's order, or all of them when none is selected.
    std::vector<qint64> Auswahl() const;

    QTreeWidget* Liste;
    QPushButton* btnVerbuchen;
    QPushButton* btnLoeschen;

Q_SIGNALS:
    // The user starts posting these occurrences, the first one first.
    void Verbuchen(const std::vector<qint64>& buchungsIds);

private:
    TDataModule1& dm;
    void loeschen();
};
