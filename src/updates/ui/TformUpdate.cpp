/*
 * A modal window that shows the progress of an update download and lets the user stop it. While it
 * exists it registers itself through anmeldung as the question handler: it answers progress
 * reports and the stop question itself and forwards every other question to the handler it found
 * at construction. Progress with a positive maximum shows the window, a maximum of 0 or less hides
 * it again.
 */
#include "TformUpdate.h"

#include "Benutzeraktion.h"
#include "Hilfe.h"
#include "Programmupdate.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TformUpdate::TformUpdate(Art art, QWidget* parent)
    : QDialog(parent), weiter(Benutzer()), anmeldung(*this) {
    setObjectName(QStringLiteral("TformUpdate"));
    HilfekapitelSetzen(this, QStringLiteral("updatefenster"));
    setWindowTitle(QStringLiteral("Update..."));
    setWindowModality(Qt::ApplicationModal);
    laZeile = new QLabel(art == Art::Kontenupdate ? QStringLiteral("Konten werden aktualisiert...")
                                                  : QStringLiteral("Programmupdateinfo..."),
                         this);
    laGeladen = new QLabel(this);
    laGesamt = new QLabel(this);
    laRestdauer = new QLabel(this);
    pbFortschritt = new QProgressBar(this);
    btnAbbrechen = new QPushButton(QStringLiteral("Download abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    auto* zahlen = new QFormLayout;
    std::vector<QWidget*> zaehler{btnAbbrechen};
    for (const auto& [titel, wert] :
         {std::pair{"Bisher geladen:", laGeladen}, std::pair{"Gesamtgröße:", laGesamt},
          std::pair{"Restdauer:", laRestdauer}}) {
        auto* beschriftung = new QLabel(QString::fromUtf8(titel), this);
        zahlen->addRow(beschriftung, wert);
        zaehler.insert(zaehler.end(), {beschriftung, wert});
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laZeile);
    layout->addLayout(zahlen);
    layout->addWidget(pbFortschritt);
    layout->addWidget(btnAbbrechen, 0, Qt::AlignRight);
    // The chart update is not a download: no counters, nothing to stop halfway.
    for (QWidget* w : zaehler)
        w->setVisible(art == Art::Programmupdate);
    // The click only sets a flag; the running download learns of it through abgebrochen().
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, [this] {
        abbruch = true;
        btnAbbrechen->setEnabled(false);
    });
    resize(420, sizeHint().height());
}

TformUpdate::~TformUpdate() = default;

Antwort TformUpdate::frage(Meldungsart art, const QString& text, Knoepfe knoepfe) {
    return weiter.frage(art, text, knoepfe);
}

bool TformUpdate::hinweis(const QString& titel, const QString& text, bool mitCheckbox) {
    return weiter.hinweis(titel, text, mitCheckbox);
}

std::optional<QString> TformUpdate::eingabe(const QString& titel, const QString& text,
                                            const QString& vorgabe, bool verdeckt) {
    return weiter.eingabe(titel, text, vorgabe, verdeckt);
}

std::optional<QString> TformUpdate::dateiWaehlen(Dateiauswahl art, const QString& titel,
                                                 const QString& vorgabe, const QString& filter) {
    return weiter.dateiWaehlen(art, titel, vorgabe, filter);
}

void TformUpdate::fehlerMitDetails(const QString& text, const QString& details) {
    weiter.fehlerMitDetails(text, details);
}

void TformUpdate::fortschritt(int wert, int maximum, const QString& text) {
    // A maximum of 0 or less marks the end of a download: the bar and the remembered text are
    // reset so the next download starts a fresh clock.
    if (maximum <= 0) {
        pbFortschritt->reset();
        laufenderText.clear();
        hide();
        return;
    }
    if (!isVisible())
        show();
    // A changed text marks a new download, so the clock for the remaining time restarts.
    if (text != laufenderText) {
        // A new download begins: its own clock for the remaining time.
        laufenderText = text;
        laZeile->setText(text);
        uhr.start();
    }
    pbFortschritt->setRange(0, maximum);
    pbFortschritt->setValue(wert);
    // The network layer reports shares of the whole, not bytes.
    laGeladen->setText(QStringLiteral("%1 %").arg(maximum ? wert * 100 / maximum : 0));
    laGesamt->setText(QStringLiteral("100 %"));
    laRestdauer->setText(UpdateRestdauer(uhr.isValid() ? uhr.elapsed() : 0, wert, maximum));
    // The download runs on this thread, so events are handled here to repaint the window and
    // deliver a click on the stop button.
    QApplication::processEvents();
}

bool TformUpdate::abgebrochen() {
    // Handles pending events first so that a click on the button made since the last report has
    // set abbruch before it is read.
    QApplication::processEvents();
    return abbruch;
}
