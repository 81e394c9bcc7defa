#pragma once

#include "Bericht.h"

#include <QDialog>

class TfrmFastReportNavigator;

// A report in a window of its own, for the pages that have no room to embed the preview;
// "Schließen" of the preview closes it.
class TformBerichtsvorschau : public QDialog {
    Q_OBJECT
public:
    TformBerichtsvorschau(tBericht bericht, QWidget* parent = nullptr);

    TfrmFastReportNavigator* Navigator;
};
