#pragma once

#include <QDate>
#include <QDialog>

class TDataModule1;
class TfrmKontenstatistik;

// "Kontostatistik": the statistics page for one account in a window of its own, opened from
// the booking list for the Konto or Gegenkonto of a booking.
class TformKontostatistik : public QDialog {
    Q_OBJECT
public:
    TformKontostatistik(TDataModule1& dm, qint64 konto, const QDate& von, const QDate& bis,
                        QWidget* eltern = nullptr);

    // Modal, the screen's size less 200 pixels each way, centred on the calling window; the
    // period from January of the working year to the end of the working month.
    static void KontostatistikFenster(TDataModule1& dm, qint64 konto, QWidget* eltern);

    TfrmKontenstatistik* Seite;
};
