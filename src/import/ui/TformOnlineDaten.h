#pragma once

#include "OnlineDaten.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Onlinedaten": fetches the packages the firm left on its server into the business's import
// folder and lists the files there to choose one for the import.
class TformOnlineDaten : public QDialog {
    Q_OBJECT
public:
    // abrufen fetches into the folder; it is left out when the server is not configured.
    using Abruf = std::function<tAbrufErgebnis(const QString& importverzeichnis)>;
    TformOnlineDaten(const QString& importverzeichnis, Abruf abrufen, QWidget* eltern = nullptr);

    // Fetches, lists and shows the window; true with the chosen file's full path when the user
    // opened one, false when she cancelled.
    bool Execute(QString& dateiname);
    // The same for the session's business and area with the firm's server from the
    // installation's configuration.
    static bool Ausfuehren(QString& dateiname, QWidget* eltern = nullptr);

    QLabel* laStatus;
    QTreeWidget* lvDateien;
    QPushButton* btnOeffnen;
    QPushButton* btnAktualisieren;
    QPushButton* btnEntfernen;
    QPushButton* btnAbbrechen;

private:
    QString importverzeichnis;
    Abruf abrufen;
    QString gewaehlt;

    void OnlineDatenHolen();
    void ImportVerzeichnisLaden();
    void btnOeffnenClick();
    void btnEntfernenClick();
    void auswahlGeaendert();
};
