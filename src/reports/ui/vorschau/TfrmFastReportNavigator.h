#pragma once

#include "Bericht.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

// The preview that the printing pages embed: the pages of one report, paged and zoomed, printed
// or saved as a PDF. "Schließen" clears and hides it and tells the page, which shows its
// selection again. Keys: Bild ab/auf next and previous page, Pos1/Ende first and last page,
// Strg++ and Strg+- zoom, Strg+0 100 %.
class TfrmFastReportNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFastReportNavigator(QWidget* parent = nullptr);
    ~TfrmFastReportNavigator() override;

    // Shows the report from its first page at 100 %.
    void BerichtZeigen(tBericht bericht);
    void Leeren();
    bool HatBericht() const { return bericht != nullptr; }
    const tBericht* Bericht() const { return bericht.get(); }

    // Counted from 1, as the label shows them.
    int AktuelleSeite() const;
    int Seitenanzahl() const;
    double Zoom() const;

    void SeiteWaehlen(int seite);
    void ZoomSetzen(double faktor);
    void Drucken();
    void AlsPdfSpeichern();

    QPushButton* btnSchliessen;
    QPushButton* btnDrucken;
    QPushButton* btnPdf;
    QPushButton* btnZoom100;
    QPushButton* btnZoomPlus;
    QPushButton* btnZoomMinus;
    QPushButton* btnErste;
    QPushButton* btnZurueck;
    QPushButton* btnWeiter;
    QPushButton* btnLetzte;
    QLabel* laSeite;
    QPrintPreviewWidget* Vorschau;

Q_SIGNALS:
    void Geschlossen();

private:
    void seitenanzeigeAktualisieren();

    std::unique_ptr<tBericht> bericht;
    std::unique_ptr<QPrinter> drucker;
};
