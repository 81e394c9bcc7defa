/*
 * Implements the question seam with Qt dialogs parented to the active window: message boxes with
 * German buttons, a notice window, text input, file choice and a progress window. The progress
 * window is one application-modal dialog, created on the first progress call and kept in a member.
 * Every method that shows a dialog deletes it first so it cannot cover the question or take its
 * input, and the next progress call creates it again. Texts pass through Anzeigetext so
 * carriage-return line breaks display.
 */
#include "QtRueckfragen.h"

#include "TformMeldungsFenster.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {

struct Darstellung {
    QMessageBox::Icon symbol;
    const char16_t* titel;
};

// Maps a message kind to icon and German title; confirmation, and any value not listed, falls back
// to a question.
Darstellung darstellung(Meldungsart art) {
    switch (art) {
    case Meldungsart::Fehler:
        return {QMessageBox::Critical, u"Fehler"};
    case Meldungsart::Warnung:
        return {QMessageBox::Warning, u"Warnung"};
    case Meldungsart::Information:
        return {QMessageBox::Information, u"Information"};
    case Meldungsart::Bestaetigung:
        break;
    }
    return {QMessageBox::Question, u"Bestätigen"};
}

} // namespace

QString Anzeigetext(const QString& text) {
    // CR LF pairs collapse first, then each lone CR becomes LF, so "a\r\nb\rc" becomes "a\nb\nc"
    // and no pair turns into two breaks.
    return QString(text)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n');
}

QtRueckfragen::QtRueckfragen() = default;

QtRueckfragen::~QtRueckfragen() {
    // Deletes the progress window if one is still open; delete ignores a null pointer.
    delete fortschrittsanzeige;
}

Antwort QtRueckfragen::frage(Meldungsart art, const QString& text, Knoepfe knoepfe) {
    fortschrittAusblenden();
    const Darstellung d = darstellung(art);
    // Built with no standard buttons, so the German ones can be added with their roles.
    QMessageBox box(d.symbol, QString::fromUtf16(d.titel), Anzeigetext(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, Antwort>> zuordnung;
    // Each added button is stored with its answer, in order, so the click can be mapped back and
    // the last one found.
    auto knopf = [&](const char16_t* beschriftung, QMessageBox::ButtonRole rolle, Antwort a) {
        zuordnung.emplace_back(box.addButton(QString::fromUtf16(beschriftung), rolle), a);
    };
    switch (knoepfe) {
    case Knoepfe::Ok:
        knopf(u"OK", QMessageBox::AcceptRole, Antwort::Ok);
        break;
    case Knoepfe::JaNein:
        knopf(u"Ja", QMessageBox::YesRole, Antwort::Ja);
        knopf(u"Nein", QMessageBox::NoRole, Antwort::Nein);
        break;
    case Knoepfe::JaNeinAbbrechen:
        knopf(u"Ja", QMessageBox::YesRole, Antwort::Ja);
        knopf(u"Nein", QMessageBox::NoRole, Antwort::Nein);
        knopf(u"Abbrechen", QMessageBox::RejectRole, Antwort::Abbrechen);
        break;
    }
    // Escape and closing the box give the most cautious answer.
    box.setEscapeButton(zuordnung.back().first);
    box.exec();
    // Maps the clicked button back to its answer; if none matches, the last button's answer is
    // returned, e.g. Nein for JaNein, Abbrechen for JaNeinAbbrechen.
    for (const auto& [knopfZeiger, antwort] : zuordnung)
        if (box.clickedButton() == knopfZeiger)
            return antwort;
    return zuordnung.back().second;
}

bool QtRueckfragen::hinweis(const QString& titel, const QString& text, bool mitCheckbox) {
    fortschrittAusblenden();
    // Returns whatever MeldungZeigen reports for the notice and its optional checkbox.
    TformMeldungsFenster fenster(QApplication::activeWindow());
    return fenster.MeldungZeigen(titel, text, mitCheckbox);
}

std::optional<QString> QtRueckfragen::eingabe(const QString& titel, const QString& text,
                                              const QString& vorgabe, bool verdeckt) {
    fortschrittAusblenden();
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titel);
    dialog.setLabelText(Anzeigetext(text));
    dialog.setTextValue(vorgabe);
    // Hidden input uses password echo, so typed characters are masked.
    dialog.setTextEchoMode(verdeckt ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // Cancelling or closing gives no value; an accepted empty text is returned as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtRueckfragen::fortschrittAusblenden() {
    delete fortschrittsanzeige;
    fortschrittsanzeige = nullptr;
}

void QtRueckfragen::fortschritt(int wert, int maximum, const QString& text) {
    // A non-positive maximum ends the progress display.
    if (maximum <= 0) {
        delete fortschrittsanzeige;
        fortschrittsanzeige = nullptr;
        return;
    }
    if (!fortschrittsanzeige) {
        fortschrittsanzeige = new QProgressDialog(QApplication::activeWindow());
        fortschrittsanzeige->setWindowModality(Qt::ApplicationModal);
        fortschrittsanzeige->setCancelButton(nullptr);
        // The window appears only when the operation is expected to outlast 300 ms, so short ones
        // flash nothing.
        fortschrittsanzeige->setMinimumDuration(300);
        // A window as narrow as its first text would cut its title (backup, restore).
        fortschrittsanzeige->setWindowTitle(QApplication::applicationName());
        QFont titelschrift = fortschrittsanzeige->font();
        titelschrift.setBold(true);
        // The width is the bold title's width plus 200 pixels, at least 400: a title 320 pixels
        // wide gives 520.
        fortschrittsanzeige->setMinimumWidth(std::max(
            400, QFontMetrics(titelschrift).horizontalAdvance(fortschrittsanzeige->windowTitle()) +
                     200));
    }
    fortschrittsanzeige->setLabelText(Anzeigetext(text));
    fortschrittsanzeige->setMaximum(maximum);
    fortschrittsanzeige->setValue(wert);
    // Long operations run on this thread; let the window breathe between steps.
    QApplication::processEvents();
}

std::optional<QString> QtRueckfragen::dateiWaehlen(Dateiauswahl art, const QString& titel,
                                                   const QString& vorgabe, const QString& filter) {
    fortschrittAusblenden();
    QWidget* eltern = QApplication::activeWindow();
    QString gewaehlt;
    switch (art) {
    case Dateiauswahl::Oeffnen:
        gewaehlt = QFileDialog::getOpenFileName(eltern, titel, vorgabe, filter);
        break;
    case Dateiauswahl::Speichern:
        gewaehlt = QFileDialog::getSaveFileName(eltern, titel, vorgabe, filter);
        break;
    case Dateiauswahl::Ordner:
        gewaehlt = QFileDialog::getExistingDirectory(eltern, titel, vorgabe);
        break;
    }
    // Each of the three Qt dialogs returns an empty string when cancelled, which becomes no value.
    if (gewaehlt.isEmpty())
        return std::nullopt;
    return gewaehlt;
}

void QtRueckfragen::fehlerMitDetails(const QString& text, const QString& details) {
    fortschrittAusblenden();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), Anzeigetext(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    // The single OK button is also the escape button, so Escape closes the box.
    box.setEscapeButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    // The engine's English text and the statement stay folded away for whoever supports the user.
    box.setDetailedText(details);
    box.exec();
}
