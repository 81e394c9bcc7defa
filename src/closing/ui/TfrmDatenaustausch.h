#pragma once

#include <QDate>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class TDataModule1;

// The page "Datenaustausch": the closed months (latest first), the closing of the next month
// and the copy of a month's data file.
class TfrmDatenaustausch : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDatenaustausch(TDataModule1& dm, QWidget* parent = nullptr);

    void AbschluesseEintragen();
    void acMonatAbschliessenExecute();
    void acDatenKopierenExecute();

    QTreeWidget* lvAbschluesse;
    QPushButton* btnMonatAbschliessen;
    QPushButton* btnDatenKopieren;
    QDate NaechsterAbschlussMonat;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TDataModule1& dm;
    QDate gewaehlterMonat() const;
};
