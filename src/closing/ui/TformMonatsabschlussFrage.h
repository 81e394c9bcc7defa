#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The closing question "Monat jetzt abschließen?" with the business's e-mail address to confirm.
class TformMonatsabschlussFrage : public QDialog {
    Q_OBJECT
public:
    explicit TformMonatsabschlussFrage(QWidget* parent = nullptr);

    // Shows the question with the text and the address; true on "Ja" with an acceptable address,
    // which is then in eMail().
    bool Execute(const QString& sMeldung, const QString& adresse);
    QString eMail() const;

    QLabel* laMeldung;
    QLineEdit* edEMail;

private:
    void jaGeklickt();
};
