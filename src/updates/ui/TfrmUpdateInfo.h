#pragma once

#include <QDate>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDataModule1;

// The page "Programm-/Kontenupdate": the release notes of the program versions with the program
// update, and on its second tab what the chart-of-accounts updates changed.
class TfrmUpdateInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmUpdateInfo(TDataModule1& dm, QWidget* parent = nullptr);

    void VersionEintragen();
    void UpdateInfoEintragen();
    void UpdateDatumEintragen();
    void KontenUpdateInfoEintragen();
    // The whole program update; true when a new version was installed (the program then ends).
    bool UpdateStarten();
    void KontenUpdateStartenClick();

    QTabWidget* pcUpdate;
    QComboBox* cbVersion;
    QComboBox* cbAenderungsart;
    QTableWidget* gridUpdateInfo;
    QPushButton* btnProgrammupdate;
    QComboBox* cbUpdateDatum;
    QComboBox* cbFilter;
    QTableWidget* gridKontenUpdate;
    QLabel* laKeineElemente;
    QPushButton* btnKontenupdate;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TDataModule1& dm;
    std::vector<QDate> updateDaten;

    QWidget* programmSeite();
    QWidget* kontenSeite();
};
