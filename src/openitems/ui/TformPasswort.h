#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The password question before a maintenance action of the open-item list.
class TformPasswort : public QDialog {
    Q_OBJECT
public:
    explicit TformPasswort(QWidget* parent = nullptr);

    // Whether the user entered the expected password; false when it was wrong or cancelled.
    bool Pruefen(const QString& erwartet);

    QLineEdit* edPasswort;
    QPushButton* btnOK;
    QPushButton* btnAbbrechen;
};
