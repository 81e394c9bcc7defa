/*
 * The payment tab of the entry mask holds the invoice number, direct debit, the valuta, discount
 * and net terms, and read-only account and mandate data. Leaving a field runs feldVerlassen, which
 * passes the text to a setter of tErfassungsmaske and redraws the whole tab from the mask, so
 * derived dates and amounts follow at once. The flag anzeigeLaeuft is shared by reference with the
 * owning frame and stops writes while a redraw runs. Return is caught by the event filter and
 * moves along the order of felder(); it ends in ZurueckZurZeile, which hands the cursor back to
 * the booking line.
 */
#include "TframeZVDaten.h"

#include "Benutzeraktion.h"
#include "Buchungspruefung.h"
#include "Datum.h"
#include "Erfassungsmaske.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

// anzeige is kept as a reference, so the owner's bool must outlive this frame.
TframeZVDaten::TframeZVDaten(tErfassungsmaske& maske, bool& anzeige, QWidget* eltern)
    : QWidget(eltern), Maske(maske), anzeigeLaeuft(anzeige) {
    auto* zv = new QGridLayout(this);
    cbBankeinzug = new QCheckBox(QStringLiteral("Bankeinzug"), this);
    cbBankeinzug->setObjectName(QStringLiteral("cbBankeinzug"));
    // clicked, unlike toggled, does not fire on setChecked in anzeigen, so a redraw never writes
    // the box back to the mask.
    Verbinden(cbBankeinzug, &QCheckBox::clicked, this,
              [this](bool an) { Maske.BankeinzugSetzen(an); });
    edRechNr = new QLineEdit(this);
    gbZahlung = new QWidget(this);
    edValutaTage = new QLineEdit(gbZahlung);
    edValutaDatum = new QLineEdit(gbZahlung);
    edSkontoTage = new QLineEdit(gbZahlung);
    edSkontoDatum = new QLineEdit(gbZahlung);
    edSkontoSatz = new QLineEdit(gbZahlung);
    edSkontoBetrag = new QLineEdit(gbZahlung);
    edNettoTage = new QLineEdit(gbZahlung);
    edFaelligkeitsDatum = new QLineEdit(gbZahlung);
    laZahlbetrag = new QLabel(gbZahlung);
    const std::pair<QLineEdit*, const char*> namen[] = {
        {edRechNr, "edRechNr"},
        {edValutaTage, "edValutaTage"},
        {edValutaDatum, "edValutaDatum"},
        {edSkontoTage, "edSkontoTage"},
        {edSkontoDatum, "edSkontoDatum"},
        {edSkontoSatz, "edSkontoSatz"},
        {edSkontoBetrag, "edSkontoBetrag"},
        {edNettoTage, "edNettoTage"},
        {edFaelligkeitsDatum, "edFaelligkeitsDatum"}};
    for (const auto& [feld, name] : namen)
        feld->setObjectName(QString::fromLatin1(name));
    // The three day fields take only whole numbers from 0 to 999.
    for (QLineEdit* e : {edValutaTage, edSkontoTage, edNettoTage}) {
        e->setMaxLength(3);
        e->setValidator(new QIntValidator(0, 999, e));
    }
    auto* zahlung = new QGridLayout(gbZahlung);
    zahlung->setContentsMargins(0, 0, 0, 0);
    zahlung->addWidget(new QLabel(QStringLiteral("Valuta:"), gbZahlung), 0, 0);
    zahlung->addWidget(edValutaTage, 0, 1);
    zahlung->addWidget(edValutaDatum, 0, 2);
    zahlung->addWidget(new QLabel(QStringLiteral("Skonto:"), gbZahlung), 1, 0);
    zahlung->addWidget(edSkontoTage, 1, 1);
    zahlung->addWidget(edSkontoDatum, 1, 2);
    zahlung->addWidget(edSkontoSatz, 1, 3);
    zahlung->addWidget(edSkontoBetrag, 1, 4);
    zahlung->addWidget(new QLabel(QStringLiteral("Nettofälligkeit:"), gbZahlung), 2, 0);
    zahlung->addWidget(edNettoTage, 2, 1);
    zahlung->addWidget(edFaelligkeitsDatum, 2, 2);
    zahlung->addWidget(laZahlbetrag, 3, 0, 1, 5);
    zv->addWidget(cbBankeinzug, 0, 1);
    zv->addWidget(new QLabel(QStringLiteral("Rechnungsnummer:"), this), 1, 0);
    zv->addWidget(edRechNr, 1, 1);
    zv->addWidget(gbZahlung, 2, 0, 1, 2);
    laBankeinzugHinweis = new QLabel(this);
    laBankeinzugHinweis->setObjectName(QStringLiteral("laBankeinzugHinweis"));
    laBankeinzugHinweis->setWordWrap(true);
    zv->addWidget(laBankeinzugHinweis, 3, 0, 1, 2);
    laKundennummer = new QLabel(this);
    laIBAN = new QLabel(this);
    laMandatsreferenz = new QLabel(this);
    laMandatsunterschriftDatum = new QLabel(this);
    const std::pair<QLabel*, const char16_t*> kontoZeilen[] = {
        {laKundennummer, u"Kundennummer:"},
        {laIBAN, u"IBAN:"},
        {laMandatsreferenz, u"Mandatsreferenz:"},
        {laMandatsunterschriftDatum, u"Mandatsunterschrift am:"}};
    int zeilenNr = 0;
    // The four account rows fill rows 0 to 3 of columns 2 and 3, leaving zeilenNr at 4 for the two
    // buttons below them.
    for (const auto& [wert, text] : kontoZeilen) {
        zv->addWidget(new QLabel(QString::fromUtf16(text), this), zeilenNr, 2);
        zv->addWidget(wert, zeilenNr++, 3);
    }
    btnFaelligkeitAufteilen = new QPushButton(QStringLiteral("Fälligkeit aufteilen"), this);
    btnKontoBearbeiten = new QPushButton(QStringLiteral("Konto bearbeiten (F10)"), this);
    zv->addWidget(btnFaelligkeitAufteilen, zeilenNr, 2);
    zv->addWidget(btnKontoBearbeiten, zeilenNr, 3);
    memZusatztext = new QPlainTextEdit(this);
    memZusatztext->setObjectName(QStringLiteral("memZusatztext"));
    memZusatztext->setReadOnly(true);
    memZusatztext->setFocusPolicy(Qt::NoFocus);
    memZusatztext->hide();
    // The extra text spans zeilenNr + 2 = 6 rows in column 4, and row 5 takes the spare height.
    zv->addWidget(memZusatztext, 0, 4, zeilenNr + 2, 1);
    zv->setColumnStretch(4, 1);
    zv->setRowStretch(zeilenNr + 1, 1);
    // Each field writes when it loses focus, and its Return key goes through eventFilter.
    for (QLineEdit* e : felder()) {
        Verbinden(e, &QLineEdit::editingFinished, this, [this, e] { feldVerlassen(e); });
        e->installEventFilter(this);
    }
    Verbinden(btnFaelligkeitAufteilen, &QPushButton::clicked, this, [this] {
        Maske.FaelligkeitAufteilen();
        anzeigen();
    });
}

void TframeZVDaten::anzeigen() {
    const tMaskenZustand& z = Maske.Z;
    // Without the payment group only the invoice number, the account data and the extra text stay
    // visible.
    cbBankeinzug->setVisible(Maske.ZVGruppeSichtbar);
    gbZahlung->setVisible(Maske.ZVGruppeSichtbar);
    cbBankeinzug->setChecked(z.Bankeinzug);
    cbBankeinzug->setEnabled(!Maske.BankeinzugGesperrt);
    cbBankeinzug->setToolTip(Maske.BankeinzugHinweis);
    laBankeinzugHinweis->setText(Maske.BankeinzugHinweis);
    laBankeinzugHinweis->setVisible(Maske.ZVGruppeSichtbar && Maske.BankeinzugGesperrt);
    edRechNr->setText(z.Rechnungsnummer);
    // When the area uses the booking number as the invoice number, the field cannot be edited.
    edRechNr->setEnabled(!Maske.Bereich().BNrAlsRNr);
    edValutaTage->setText(QString::number(z.Valutatage));
    edValutaDatum->setText(DatumText(Maske.ValutaDatum()));
    edSkontoTage->setText(QString::number(z.Skontotage));
    edSkontoDatum->setText(DatumText(Maske.SkontoDatum()));
    // For example, 2.5 shows as "2,50 %". feldVerlassen strips the sign and the comma again before
    // it parses.
    edSkontoSatz->setText(QString::number(z.SkontoSatz, 'f', 2).replace(u'.', u',') +
                          QStringLiteral(" %"));
    edSkontoBetrag->setText(BetragText(z.SkontoBetrag));
    edNettoTage->setText(QString::number(z.Nettotage));
    edFaelligkeitsDatum->setText(DatumText(Maske.FaelligkeitsDatum()));
    laZahlbetrag->setText(Maske.Zahlbetrag());
    // Instalments replace the discount and net terms.
    const bool offen = !z.Faelligkeitsaufteilung;
    for (QWidget* w :
         std::initializer_list<QWidget*>{edSkontoTage, edSkontoDatum, edSkontoSatz, edSkontoBetrag,
                                         edNettoTage, edFaelligkeitsDatum, laZahlbetrag})
        w->setEnabled(offen);
    laKundennummer->setText(Maske.ZVKundennummer);
    laIBAN->setText(Maske.ZVIBAN);
    laMandatsreferenz->setText(Maske.ZVMandatsreferenz);
    laMandatsunterschriftDatum->setText(Maske.ZVMandatsdatum);
    memZusatztext->setPlainText(Maske.Zusatztext);
    memZusatztext->setVisible(!Maske.Zusatztext.isEmpty());
    // The cursor stays in the line.
    const bool neu = !Maske.Zusatztext.isEmpty() && Maske.Zusatztext != gezeigterZusatztext;
    // ZusatztextErschienen fires only when a non-empty text differs from the one last shown. An
    // empty text clears the memory, so the same text emits again if it comes back later.
    gezeigterZusatztext = Maske.Zusatztext;
    if (neu)
        Q_EMIT ZusatztextErschienen();
}

std::vector<QLineEdit*> TframeZVDaten::felder() const {
    return {edRechNr,     edValutaTage,   edValutaDatum, edSkontoTage,       edSkontoDatum,
            edSkontoSatz, edSkontoBetrag, edNettoTage,   edFaelligkeitsDatum};
}

// Commits the payment field that has focus. It returns true when focus is outside these fields or
// the mask accepts the value.
bool TframeZVDaten::FokusFeldVerlassen() {
    const std::vector<QLineEdit*> f = felder();
    const auto it = std::find(f.begin(), f.end(), QApplication::focusWidget());
    return it == f.end() || feldVerlassen(*it);
}

// Maps a check code to the field that shows the error. Codes outside this tab give nullptr, and so
// do the date fields.
QLineEdit* TframeZVDaten::FehlerFeld(int pruefcode) const {
    const std::pair<int, QLineEdit*> zvFehler[] = {
        {Pruefcode::Rechnungsnummer, edRechNr},    {Pruefcode::Valutatage, edValutaTage},
        {Pruefcode::Skontotage, edSkontoTage},     {Pruefcode::Nettotage, edNettoTage},
        {Pruefcode::Skontobetrag, edSkontoBetrag}, {Pruefcode::Skontosatz, edSkontoSatz}};
    for (const auto& [code, feld] : zvFehler)
        if (pruefcode == code)
            return feld;
    return nullptr;
}

// While anzeigeLaeuft is set, whether by this frame or by the owner, a leave is accepted and
// nothing is written.
bool TframeZVDaten::feldVerlassen(QLineEdit* e) {
    if (anzeigeLaeuft)
        return true;
    const QString text = e->text();
    bool gueltig = true;
    if (e == edRechNr) {
        Maske.RechnungsnummerSetzen(text);
    } else if (e == edValutaTage || e == edSkontoTage) {
        if (e == edValutaTage)
            Maske.ValutatageSetzen(text.toInt());
        else
            Maske.SkontotageSetzen(text.toInt());
        Maske.NettotageAnheben();
    } else if (e == edNettoTage) {
        Maske.NettotageSetzen(text.toInt());
    } else if (e == edSkontoSatz) {
        QString satz = text;
        satz.remove(u'%').replace(u',', u'.');
        // "2,50 %" becomes "2.50", which parses as 2.5. Text that does not parse gives 0.
        Maske.SkontoSatzSetzen(satz.trimmed().toDouble());
    } else if (e == edSkontoBetrag) {
        // Text that is not an amount stores a default Betrag.
        Maske.SkontoBetragSetzen(BetragAusText(text).value_or(Betrag()));
    } else if (e == edValutaDatum) {
        // Only the three date fields can be refused, and the mask's Verlassen methods decide.
        gueltig = Maske.ValutaDatumVerlassen(text);
    } else if (e == edSkontoDatum) {
        gueltig = Maske.SkontoDatumVerlassen(text);
    } else if (e == edFaelligkeitsDatum) {
        gueltig = Maske.FaelligkeitsDatumVerlassen(text);
    }
    // The flag is set so that focus moves during the redraw do not feed the old text back in.
    anzeigeLaeuft = true;
    // The redraw runs even after a refusal, so the field shows the mask's date again. That text is
    // then selected so it can be typed over.
    anzeigen();
    anzeigeLaeuft = false;
    if (!gueltig) {
        e->setFocus();
        e->selectAll();
    }
    return gueltig;
}

void TframeZVDaten::enter(QLineEdit* e) {
    if (!feldVerlassen(e))
        return;
    // Return on the due date, or on the invoice number while the payment group is hidden, goes
    // back to the booking line.
    if (e == edFaelligkeitsDatum || (e == edRechNr && !gbZahlung->isVisible())) {
        Q_EMIT ZurueckZurZeile();
        return;
    }
    // From the valuta date Enter passes over the discount days to the discount date.
    int schritte = e == edValutaDatum ? 2 : 1;
    // Only enabled fields are counted. For example, from edValutaDatum with schritte 2, the loop
    // passes edSkontoTage and lands on edSkontoDatum. Under instalments all later fields are
    // disabled, so no field is found and focus stays where it is.
    const std::vector<QLineEdit*> f = felder();
    for (auto it = std::find(f.begin(), f.end(), e) + 1; it != f.end(); ++it)
        if ((*it)->isEnabled() && --schritte == 0) {
            (*it)->setFocus();
            (*it)->selectAll();
            return;
        }
}

bool TframeZVDaten::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        const std::vector<QLineEdit*> f = felder();
        const auto it = std::find(f.begin(), f.end(), o);
        // Return or Enter on one of the nine fields is consumed, so the line edit never sees it.
        // Other keys and other widgets go on to QWidget.
        if (it != f.end() && (taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
            Benutzeraktion([&] { enter(*it); });
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
