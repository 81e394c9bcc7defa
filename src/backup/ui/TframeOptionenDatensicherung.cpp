/*
 * Builds the backup tab of the options dialog and moves its values between the widgets and
 * tOptionen. anzeigen copies the options into the fields and uebernehmen writes the same five
 * values back. OptionsseiteDatensicherung wraps both in the lambdas of a tOptionsseite, so the
 * dialog can create, fill and read the page without knowing its type.
 */
#include "TframeOptionenDatensicherung.h"

#include "Auswahlliste.h"
#include "Benutzeraktion.h"
#include "Rueckfragen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A folder field with its picker button.
QWidget* verzeichnisFeld(QWidget* parent, QLineEdit* feld) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* knopf = new QPushButton(QStringLiteral("..."), w);
    // Enter in the field confirms the dialog, it does not open the folder picker.
    knopf->setAutoDefault(false);
    // The picker starts at the field's current text and writes back only when a folder was
    // returned; a cancel leaves the field unchanged.
    Verbinden(knopf, &QPushButton::clicked, feld, [feld] {
        if (const auto v = Benutzer().dateiWaehlen(Dateiauswahl::Ordner,
                                                   QStringLiteral("Wähle ein Verzeichnis aus:"),
                                                   feld->text(), {}))
            feld->setText(*v);
    });
    l->addWidget(feld);
    l->addWidget(knopf);
    return w;
}

} // namespace

TframeOptionenDatensicherung::TframeOptionenDatensicherung(QWidget* parent)
    : QWidget(parent), edDaSiVerzeichnis(new QLineEdit(this)),
      cbDaSiMaske(Auswahlliste(
          this, {u"Sicherung_%jjjj%_%mm%_%tt%", u"Mandant_#%MNr%", u"Wochentag_%WT%"}, true)),
      gbAutoSicherung(new QGroupBox(
          QStringLiteral("automatische Datensicherung beim Beenden und Benutzerwechsel"), this)),
      cbVorherNachfragen(new QCheckBox(QStringLiteral("Vorher nachfragen"), gbAutoSicherung)),
      edDaSiVerzeichnisAuto(new QLineEdit(gbAutoSicherung)) {
    // Being checkable, the group box itself carries the on/off option. Qt disables its children
    // while it is unchecked, so the ask-first box and the auto folder only take input when the
    // option is on.
    gbAutoSicherung->setCheckable(true);
    auto* hinweis = new QLabel(QStringLiteral("Die automatische Datensicherung wird für jeden "
                                              "Wochentag gespeichert. z. B. für Freitag unter dem "
                                              "Dateinamen AutoSicherung_Fr.dasi"),
                               gbAutoSicherung);
    hinweis->setWordWrap(true);
    auto* g = new QFormLayout(gbAutoSicherung);
    g->addRow(cbVorherNachfragen);
    g->addRow(QStringLiteral("Verzeichnis:"),
              verzeichnisFeld(gbAutoSicherung, edDaSiVerzeichnisAuto));
    g->addRow(hinweis);
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("Verzeichnis:"), verzeichnisFeld(this, edDaSiVerzeichnis));
    f->addRow(QStringLiteral("Dateimaske:"), cbDaSiMaske);
    f->addRow(gbAutoSicherung);
}

void TframeOptionenDatensicherung::anzeigen(const tOptionen& o) {
    edDaSiVerzeichnis->setText(o.DaSiVerzeichnis);
    cbDaSiMaske->setCurrentText(o.DaSiMaske);
    gbAutoSicherung->setChecked(o.AutoSicherungBeimBeenden);
    cbVorherNachfragen->setChecked(o.AutoSicherungVorherNachfragen);
    edDaSiVerzeichnisAuto->setText(o.DaSiVerzeichnisAuto);
}

void TframeOptionenDatensicherung::uebernehmen(tOptionen& o) const {
    o.DaSiVerzeichnis = edDaSiVerzeichnis->text();
    o.DaSiMaske = cbDaSiMaske->currentText();
    // The group box's check state is the option's value; no separate check box holds it.
    o.AutoSicherungBeimBeenden = gbAutoSicherung->isChecked();
    o.AutoSicherungVorherNachfragen = cbVorherNachfragen->isChecked();
    o.DaSiVerzeichnisAuto = edDaSiVerzeichnisAuto->text();
}

tOptionsseite OptionsseiteDatensicherung() {
    return {.Name = QStringLiteral("Datensicherung"),
            .Beschriftung = QStringLiteral("Datensicherung"),
            .Rang = 30,
            .NurLokal = true,
            .Erstellen = [](TDataModule1&, QWidget* eltern) -> tOptionsseitenInhalt {
                // The page is parented to the dialog's widget, and the lambdas capture its
                // pointer; the data module is not used by this tab.
                auto* s = new TframeOptionenDatensicherung(eltern);
                return {.Seite = s,
                        .Anzeigen = [s](const tOptionen& o) { s->anzeigen(o); },
                        .Uebernehmen =
                            [s](tOptionen& o) {
                                s->uebernehmen(o);
                            }};
            }};
}
