#pragma once

#include <QDate>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class TDataModule1;

// The page "Datenaustausch": the closed months (latest first), the closing of the next month,
// the copy and the online transfer of a month's data file, and the transmission log.
class TfrmDatenaustausch : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDatenaustausch(TDataModule1& dm, QWidget* parent = nullptr);

    void AbschluesseEintragen();
    void acMonatAbschliessenExecute();
    void acDatenKopierenExecute();
    void acDatenOnlineUebertragenExecute();
    void acOnlineVersandLogExecute();

    QTreeWidget* lvAbschluesse;
    QPushButton* btnMonatAbschliessen;
    QPushButton* btnDatenKopieren;
    QPushButton* btnDatenOnlineUebertragen;
    QPushButton* btnOnlineVersandLog;
    QDate NaechsterAbschlussMonat;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TDataModule1& dm;
    QDate gewaehlterMonat() const;
};
