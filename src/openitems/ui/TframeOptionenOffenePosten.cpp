/*
 * The open-item page of the options dialog shows and edits the open-item switch (OPOS), the
 * mandatory invoice number, two day counts, when to take the discount and the bank-collective
 * printout. anzeigen fills the widgets from a tOptionen. pruefen checks the two day fields.
 * uebernehmen writes the widgets back into a tOptionen. OptionsseiteOffenePosten registers the
 * page through tOptionsseite lambdas and adds a save hook that logs a change of OPOS.
 */
#include "TframeOptionenOffenePosten.h"

#include "Auswahlliste.h"
#include "Benutzeraktion.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TframeOptionenOffenePosten::TframeOptionenOffenePosten(QWidget* parent)
    : QWidget(parent),
      cbOPOS(new QCheckBox(QStringLiteral("Anlage offener Posten akvtivieren (OPOS)"), this)),
      cbRechNrPflicht(new QCheckBox(QStringLiteral("Rechnungsnummer ist Pflicht"), this)),
      edFaelligkeit(new QLineEdit(this)), edSkonto(new QLineEdit(this)),
      cbSkontoZiehen(
          Auswahlliste(this, {u"immer ziehen", u"bis Skontofälligkeit", u"bis Fälligkeit"})),
      cbBankensammler(new QCheckBox(
          QStringLiteral("Bankensammler bei Erstellung der Zahlungsatei drucken"), this)) {
    // Turning OPOS on forces the invoice number to be mandatory and locks that box. Turning it off
    // only unlocks the box and leaves its check as it is.
    Verbinden(cbOPOS, &QCheckBox::toggled, this, [this](bool an) {
        if (an)
            cbRechNrPflicht->setChecked(true);
        cbRechNrPflicht->setEnabled(!an);
    });
    auto* frage = new QLabel(QStringLiteral("Wieviele Tage im Voraus sollen Rechnungen im ZV als "
                                            "fällig markiert werden:"),
                             this);
    frage->setWordWrap(true);
    auto* f = new QFormLayout(this);
    f->addRow(cbOPOS);
    f->addRow(cbRechNrPflicht);
    f->addRow(frage);
    f->addRow(QStringLiteral("Fälligkeit:"), edFaelligkeit);
    f->addRow(QStringLiteral("Skonto:"), edSkonto);
    f->addRow(QStringLiteral("Skonto ziehen (ZV):"), cbSkontoZiehen);
    f->addRow(cbBankensammler);
}

void TframeOptionenOffenePosten::anzeigen(const tOptionen& o) {
    cbRechNrPflicht->setChecked(o.RechNrPflicht);
    cbOPOS->setChecked(o.OPOS);
    // toggled fires only when the state actually changes, so the lock is set here explicitly. If
    // OPOS was already checked, the handler above would not run.
    cbRechNrPflicht->setEnabled(!o.OPOS);
    edFaelligkeit->setText(QString::number(o.ZVFaelligkeitstage));
    edSkonto->setText(QString::number(o.ZVSkontoTage));
    // The index is clamped to the three entries, 0..2. A stored 5 shows "bis Fälligkeit" (2), and
    // -1 shows "immer ziehen" (0).
    cbSkontoZiehen->setCurrentIndex(qBound(0, o.WannSkontoZiehen, 2));
    cbBankensammler->setChecked(o.BankensammlerDrucken);
}

void TframeOptionenOffenePosten::uebernehmen(tOptionen& o) const {
    o.OPOS = cbOPOS->isChecked();
    o.RechNrPflicht = cbRechNrPflicht->isChecked();
    // toInt yields 0 for text that is not a number, such as "abc". The range is enforced only by
    // pruefen.
    o.ZVFaelligkeitstage = edFaelligkeit->text().trimmed().toInt();
    o.ZVSkontoTage = edSkonto->text().trimmed().toInt();
    // The stored value is the entry's position, 0..2, in the order given to Auswahlliste.
    o.WannSkontoZiehen = cbSkontoZiehen->currentIndex();
    o.BankensammlerDrucken = cbBankensammler->isChecked();
}

// The fields are checked in order, Fälligkeit first, and the first failing field is returned.
// Empty text fails because ok stays false, as do "-1" and "256"; "0" and "255" pass.
QWidget* TframeOptionenOffenePosten::pruefen() {
    for (QLineEdit* feld : {edFaelligkeit, edSkonto}) {
        bool ok = false;
        const int tage = feld->text().trimmed().toInt(&ok);
        if (!ok || tage < 0 || tage > 255) {
            Benutzer().fehler(QStringLiteral("Es sind nur Zahlen zwischen 0 und 255 erlaubt!"));
            return feld;
        }
    }
    return nullptr;
}

tOptionsseite OptionsseiteOffenePosten() {
    return {.Name = QStringLiteral("OffenePosten"),
            .Beschriftung = QStringLiteral("Offene Posten/ZV"),
            .Rang = 40,
            .Erstellen = [](TDataModule1&, QWidget* eltern) -> tOptionsseitenInhalt {
                // The page is created as a Qt child of eltern, so eltern owns and deletes it.
                auto* s = new TframeOptionenOffenePosten(eltern);
                // Each lambda captures the raw page pointer s, so it is usable only while the page
                // exists.
                return {.Seite = s,
                        .Anzeigen = [s](const tOptionen& o) { s->anzeigen(o); },
                        .Uebernehmen = [s](tOptionen& o) { s->uebernehmen(o); },
                        .Pruefen = [s] { return s->pruefen(); },
                        .Gespeichert =
                            [](const tOptionen& vorher, const tOptionen& neu) {
                                // The open-item log shows when open items were switched on or
                                // off.
                                if (neu.OPOS != vorher.OPOS)
                                    OPLogSchreiben(
                                        0, QStringLiteral("OPOS-Einstellung wurde auf %1 geändert!")
                                               .arg(neu.OPOS ? QStringLiteral("ja")
                                                             : QStringLiteral("nein")));
                            }};
            }};
}
