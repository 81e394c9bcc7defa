/*
 * Edits the contacts of the advisor, clerk and payroll clerk and the responsible branch office of
 * the company, read-only until Bearbeiten. KMBDatenEintragen fills the fields from the session's
 * tFirma and the branch list from the database, then returns to read-only mode. Speichern writes
 * the values back, updates the session, refills the form and emits Gespeichert. User edits set
 * geaendert, which AenderungenKlaeren uses to ask before leaving.
 */
#include "TfrmKMBDaten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Feldlaengen.h"
#include "Firmendaten.h"
#include "Hauptfensterdaten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKMBDaten::TfrmKMBDaten(TDataModule1& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    auto* haupt = new QVBoxLayout(this);
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnBearbeiten);
    knoepfe->addWidget(btnSpeichern);
    knoepfe->addStretch();
    haupt->addLayout(knoepfe);
    // Builds one group box with name, extension and e-mail fields and hands the new edits back
    // through the reference parameters. The column names come from the prefix, for example
    // "VBBerater", "VBBeraterTelefon" and "VBBeraterEMail", and these names also set each field's
    // maximum length.
    const auto gruppe = [&](const QString& titel, const QString& praefix, QLineEdit*& name,
                            QLineEdit*& telefon, QLineEdit*& email) {
        auto* g = new QGroupBox(titel, this);
        auto* form = new QFormLayout(g);
        const auto feld = [&](const QString& spalte, const QString& beschriftung) {
            auto* e = new QLineEdit(g);
            if (const int n =
                    Feldlaenge(QStringLiteral("daten"), QStringLiteral("Firmendaten"), spalte);
                n > 0)
                e->setMaxLength(n);
            // Only user edits set the flag; setText while loading does not.
            Verbinden(e, &QLineEdit::textEdited, this, [this] { geaendert = true; });
            textfelder.push_back(e);
            form->addRow(beschriftung, e);
            return e;
        };
        name = feld(praefix, QStringLiteral("Name:"));
        telefon = feld(praefix + QStringLiteral("Telefon"), QStringLiteral("Durchwahl:"));
        email = feld(praefix + QStringLiteral("EMail"), QStringLiteral("E-Mail:"));
        haupt->addWidget(g);
    };
    gruppe(QStringLiteral("Berater"), QStringLiteral("VBBerater"), edBerater, edBeraterTelefon,
           edBeraterEMail);
    gruppe(QStringLiteral("Sachbearbeiter"), QStringLiteral("VBSachbearbeiter"), edSachbearbeiter,
           edSachbearbeiterTelefon, edSachbearbeiterEMail);
    gruppe(QStringLiteral("Lohnsachbearbeiter"), QStringLiteral("VBLohnSachbearbeiter"),
           edLohnSachbearbeiter, edLohnSachbearbeiterTelefon, edLohnSachbearbeiterEMail);
    auto* nl = new QGroupBox(QStringLiteral("Niederlassung"), this);
    cbNiederlassung = new QComboBox(nl);
    (new QVBoxLayout(nl))->addWidget(cbNiederlassung);
    haupt->addWidget(nl);
    haupt->addStretch();
    Verbinden(cbNiederlassung, &QComboBox::activated, this, [this] { geaendert = true; });
    Verbinden(btnBearbeiten, &QPushButton::clicked, this, [this] {
        if (AenderungErlaubt())
            EingabeErlauben(true);
    });
    Verbinden(btnSpeichern, &QPushButton::clicked, this, [this] { Speichern(); });
    KMBDatenEintragen();
}

void TfrmKMBDaten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The form is refreshed on show, except while editing, so unsaved input is kept.
    if (!eingabeModus)
        Benutzeraktion([this] { KMBDatenEintragen(); });
}

void TfrmKMBDaten::KMBDatenEintragen() {
    const tFirma& f = Sitzung().Firma;
    edBerater->setText(f.VBBerater);
    edBeraterTelefon->setText(f.VBBeraterTelefon);
    edBeraterEMail->setText(f.VBBeraterEMail);
    edSachbearbeiter->setText(f.VBSachbearbeiter);
    edSachbearbeiterTelefon->setText(f.VBSachbearbeiterTelefon);
    edSachbearbeiterEMail->setText(f.VBSachbearbeiterEMail);
    edLohnSachbearbeiter->setText(f.VBLohnSachbearbeiter);
    edLohnSachbearbeiterTelefon->setText(f.VBLohnSachbearbeiterTelefon);
    edLohnSachbearbeiterEMail->setText(f.VBLohnSachbearbeiterEMail);
    // Read before the combo is rebuilt, so the stored branch can be selected among the fresh
    // entries.
    const int id = NiederlassungLaden(dm.ADOConnection_Daten, f.MNr);
    cbNiederlassung->clear();
    for (const tNiederlassungsEintrag& n : NiederlassungenLaden(dm.ADOConnection_Stamm))
        cbNiederlassung->addItem(n.Anzeige, n.ID);
    // findData gives -1 when the stored branch is not in the list, which leaves no branch
    // selected.
    cbNiederlassung->setCurrentIndex(cbNiederlassung->findData(id));
    EingabeErlauben(false);
}

void TfrmKMBDaten::EingabeErlauben(bool erlauben) {
    eingabeModus = erlauben;
    geaendert = false;
    for (QLineEdit* e : textfelder)
        e->setReadOnly(!erlauben);
    cbNiederlassung->setEnabled(erlauben);
    btnBearbeiten->setEnabled(!erlauben);
    btnSpeichern->setEnabled(erlauben);
}

bool TfrmKMBDaten::Speichern() {
    if (!eingabeModus || !AenderungErlaubt())
        return false;
    // With no branch selected, for example because the stored one was missing from the list,
    // saving is refused.
    if (cbNiederlassung->currentIndex() < 0) {
        Benutzer().fehler(QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!"));
        cbNiederlassung->setFocus();
        return false;
    }
    tFirma f = Sitzung().Firma;
    f.VBBerater = edBerater->text();
    f.VBBeraterTelefon = edBeraterTelefon->text();
    f.VBBeraterEMail = edBeraterEMail->text();
    f.VBSachbearbeiter = edSachbearbeiter->text();
    f.VBSachbearbeiterTelefon = edSachbearbeiterTelefon->text();
    f.VBSachbearbeiterEMail = edSachbearbeiterEMail->text();
    f.VBLohnSachbearbeiter = edLohnSachbearbeiter->text();
    f.VBLohnSachbearbeiterTelefon = edLohnSachbearbeiterTelefon->text();
    f.VBLohnSachbearbeiterEMail = edLohnSachbearbeiterEMail->text();
    // The branch ID is taken from the combo's item data and passed on its own, outside the tFirma
    // copy.
    KMBDatenSpeichern(dm.ADOConnection_Daten, f, cbNiederlassung->currentData().toInt());
    Sitzung().Firma = f;
    KMBDatenEintragen();
    // Emitted only after the session and the form hold the new values.
    Q_EMIT Gespeichert();
    return true;
}

bool TfrmKMBDaten::AenderungenKlaeren() {
    // Outside edit mode, or without user edits, closing may go on without asking.
    if (!eingabeModus || !geaendert)
        return true;
    // Discarding reloads the session data, which also leaves edit mode.
    return ::AenderungenKlaeren(
        QStringLiteral("Möchten Sie die Änderungen an den Kelmbranddaten speichern?"),
        [this] { return Speichern(); }, [this] { KMBDatenEintragen(); });
}
