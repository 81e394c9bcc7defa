#pragma once

#include <QDialog>

class QTreeWidget;
class TDataModule1;

// "Online-Versand-Log": the transfers and mails of the business in the last year.
class TformOnlineVersandLog : public QDialog {
    Q_OBJECT
public:
    explicit TformOnlineVersandLog(TDataModule1& dm, QWidget* parent = nullptr);

    // Fills the list and shows it modally.
    void Execute();
    void LogsAnzeigen();

    QTreeWidget* lvLog;

private:
    TDataModule1& dm;
};
