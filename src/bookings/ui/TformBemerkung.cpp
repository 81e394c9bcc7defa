/*
 * Shows or edits one booking's remark in a modal dialog and caps it at 255 characters.
 * BemerkungBearbeiten builds the dialog on the stack and calls Anzeigen, which fills the text box
 * and switches between edit mode (OK and Abbrechen) and read mode (Schließen only). After exec it
 * reads the typed text back through Text. Begrenzen runs on every text change and cuts anything
 * past the limit.
 */
#include "TformBemerkung.h"
#include "Benutzeraktion.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The remark column holds 255 characters.
constexpr int MaxLaenge = 255;
} // namespace

TformBemerkung::TformBemerkung(QWidget* parent)
    : QDialog(parent), memBemerkung(new QPlainTextEdit(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)),
      btnSchliessen(new QPushButton(QStringLiteral("Schließen"), this)) {
    setWindowTitle(QStringLiteral("Bemerkung"));
    memBemerkung->setTabChangesFocus(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    knoepfe->addWidget(btnSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memBemerkung);
    layout->addLayout(knoepfe);
    for (QPushButton* k : {btnOK, btnAbbrechen, btnSchliessen})
        k->setAutoDefault(false);
    Verbinden(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Verbinden(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    Verbinden(memBemerkung, &QPlainTextEdit::textChanged, this, &TformBemerkung::Begrenzen);
    // Starts in edit mode with an empty text, so a dialog that never gets a later Anzeigen call is
    // still in a consistent state.
    Anzeigen(QString(), false);
}

void TformBemerkung::Anzeigen(const QString& sBemerkung, bool Readonly) {
    memBemerkung->setPlainText(sBemerkung);
    memBemerkung->setReadOnly(Readonly);
    btnOK->setVisible(!Readonly);
    btnAbbrechen->setVisible(!Readonly);
    btnSchliessen->setVisible(Readonly);
    memBemerkung->setFocus();
}

QString TformBemerkung::Text() const {
    return memBemerkung->toPlainText();
}

// Pasting 300 characters keeps the first 255 and puts the cursor at the end. setPlainText fires
// textChanged again, but that second run returns early because the size is then exactly 255.
void TformBemerkung::Begrenzen() {
    const QString text = memBemerkung->toPlainText();
    if (text.size() <= MaxLaenge)
        return;
    memBemerkung->setPlainText(text.left(MaxLaenge));
    memBemerkung->moveCursor(QTextCursor::End);
}

bool TformBemerkung::BemerkungBearbeiten(const QString& sBemerkung, bool Readonly, QString& text,
                                         QWidget* parent) {
    TformBemerkung dialog(parent);
    dialog.Anzeigen(sBemerkung, Readonly);
    // Read mode never counts as a change. On cancel, text receives the unchanged remark, so
    // callers can assign it without checking the result first.
    const bool ok = dialog.exec() == QDialog::Accepted && !Readonly;
    text = ok ? dialog.Text() : sBemerkung;
    return ok;
}
