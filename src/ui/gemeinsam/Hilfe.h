#pragma once

#include "Hilfekatalog.h"

#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QTreeWidget;

// The chapter of the help that explains this page or dialog; F1 anywhere inside it opens it.
void HilfekapitelSetzen(QWidget* w, const QString& kapitel);
// The chapter of the widget or of the nearest parent that names one; empty when none does.
QString Hilfekapitel(const QWidget* w);

// The help window: the contents beside the chapter, a search field above them, links between
// chapters. One at a time; it belongs to the window it was opened from, so that a modal dialog
// does not block it.
class THilfeFenster : public QWidget {
    Q_OBJECT
public:
    explicit THilfeFenster(QWidget* eltern = nullptr);

    // Shows the chapter; an unknown one shows the overview.
    void kapitelZeigen(const QString& name);
    QString aktuellesKapitel() const { return aktuell; }

    QTreeWidget* Inhalt;
    QLineEdit* Suche;
    QTextBrowser* Text;

private:
    std::vector<tHilfekapitel> kapitel;
    QString aktuell;

    void inhaltFuellen(const std::vector<const tHilfekapitel*>& auswahl);
    void suchen(const QString& text);
};

// Opens the help at the chapter of the focused widget, or of w when nothing in its window has
// the focus. Returns the window shown.
THilfeFenster* HilfeZeigen(QWidget* w);

// F1 opens the help wherever the focus is, in the main window as in any dialog; installed once
// for the application.
void HilfetasteEinrichten();
