/*
 * Dialog that sends one or more files, or the clerk's notice, by mail through the firm's mail
 * route. Execute and ExecuteBenachrichtigung fill a tDateiVersand, and anzeigen puts it into the
 * widgets. ausfuehren then runs the modal loop, reads the edited value back through wert and hands
 * it to DateiVersandAbschliessen, together with a callback that logs each send. Two stacked pages
 * alternate: password protection for files, or the notice's subject and texts. Versenden and
 * Anmelden are the entry points; both look up the mail route first and show nothing when there is
 * none.
 */
#include "TFormDateiVersand.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Hilfe.h"
#include "Kanzleimailweg.h"
#include "Onlineversand.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Versandprotokoll.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shown under the password fields when the user may protect the file.
const QString Schutzhinweis =
    QStringLiteral("Es ist empfehlenswert die Datei mit einem Passwort zu schützen. Dadurch wird "
                   "eine passwortgeschützte ZIP-Datei erstellt.\n\nDie Datei wird mit AES-256 "
                   "verschlüsselt: Zum Öffnen braucht der Empfänger ein Programm, das "
                   "AES-verschlüsselte ZIP-Archive liest (z. B. 7-Zip).");

// Replaces the password hint when protection is hidden; no password of the user's own is asked for
// then.
const QString Kanzleiverschluesselung = QStringLiteral(
    "Jede E-Mail der Kanzlei erreicht Sie als verschlüsseltes PDF, das den Text und die "
    "Anhänge der E-Mail enthält und sich nur mit Ihrem persönlichen Passwort öffnen lässt. "
    "Ihr Passwort ändern Sie im Mandantenportal der Kanzlei; bei Fragen hilft Ihnen Ihr "
    "Kelmbrand-Sachbearbeiter.");

} // namespace

// The mail route is kept for the test mail and the final send. dm serves the log and the
// remembered protection choice.
TFormDateiVersand::TFormDateiVersand(TDataModule1& dm, tMailweg weg, QWidget* parent)
    : QDialog(parent), dm(dm), weg(std::move(weg)) {
    setObjectName(QStringLiteral("TFormDateiVersand"));
    HilfekapitelSetzen(this, QStringLiteral("dateiversand"));
    edEMail = new QLineEdit(this);
    edEMail->setObjectName(QStringLiteral("edEMail"));
    auto* laWarnung = new QLabel(QStringLiteral("Achten Sie unbedingt darauf, dass die "
                                                "E-Mail-Adresse korrekt eingegeben ist. Im "
                                                "Zweifelsfall schicken Sie eine Testmail."),
                                 this);
    laWarnung->setWordWrap(true);
    laZahlungstraeger = new QLabel(QStringLiteral("Zahlungsträgerdatei wird zugesendet"), this);
    laDatei = new QLabel(QStringLiteral("Datei:"), this);
    laDateinamen = new QLabel(this);
    laDateinamen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    laVom = new QLabel(QStringLiteral("vom:"), this);
    laDatum = new QLabel(this);

    auto* kopf = new QGridLayout;
    kopf->addWidget(new QLabel(QStringLiteral("E-Mail-Adresse:"), this), 0, 0);
    kopf->addWidget(edEMail, 0, 1);
    kopf->addWidget(laWarnung, 1, 0, 1, 2);
    kopf->addWidget(laZahlungstraeger, 2, 0, 1, 2);
    kopf->addWidget(laDatei, 3, 0);
    kopf->addWidget(laDateinamen, 3, 1);
    kopf->addWidget(laVom, 4, 0);
    kopf->addWidget(laDatum, 4, 1);

    // Page 0 is the protection page and page 1 the notice page, and anzeigen picks one by that
    // index, so the order of these two calls matters. Building the pages here also creates
    // cbSchuetzen, which the connections below need.
    pcSeiten = new QStackedWidget(this);
    pcSeiten->addWidget(dateischutzSeite());
    pcSeiten->addWidget(benachrichtigungsSeite());

    btnSenden = new QPushButton(QStringLiteral("senden"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnTestmail = new QPushButton(QStringLiteral("Testmail"), this);
    btnSenden->setDefault(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnTestmail);
    knoepfe->addStretch();
    knoepfe->addWidget(btnSenden);
    knoepfe->addWidget(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(pcSeiten);
    layout->addLayout(knoepfe);
    // Fixed width, with the height the layout asks for.
    resize(520, sizeHint().height());

    // Each toggle enables or disables the password fields.
    Verbinden(cbSchuetzen, &QCheckBox::toggled, this, &TFormDateiVersand::schutzGeklickt);
    Verbinden(btnSenden, &QPushButton::clicked, this, &TFormDateiVersand::sendenKlick);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Verbinden(btnTestmail, &QPushButton::clicked, this, &TFormDateiVersand::testmailKlick);
}

QWidget* TFormDateiVersand::dateischutzSeite() {
    auto* seite = new QWidget(this);
    seite->setObjectName(QStringLiteral("tsDateischutz"));
    cbSchuetzen = new QCheckBox(QStringLiteral("Datei schützen"), seite);
    laPasswort = new QLabel(QStringLiteral("Passwort (mind. 6 Stellen):"), seite);
    edPasswort = new QLineEdit(seite);
    laPasswort2 = new QLabel(QStringLiteral("Passwort (Wiederholung):"), seite);
    edPasswort2 = new QLineEdit(seite);
    // Both password fields hide their input.
    for (QLineEdit* e : {edPasswort, edPasswort2})
        e->setEchoMode(QLineEdit::Password);
    laHinweis = new QLabel(Schutzhinweis, seite);
    laHinweis->setWordWrap(true);
    auto* formular = new QFormLayout;
    formular->addRow(laPasswort, edPasswort);
    formular->addRow(laPasswort2, edPasswort2);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(cbSchuetzen);
    layout->addLayout(formular);
    layout->addWidget(laHinweis);
    layout->addStretch();
    return seite;
}

QWidget* TFormDateiVersand::benachrichtigungsSeite() {
    auto* seite = new QWidget(this);
    seite->setObjectName(QStringLiteral("tsBenachrichtigung"));
    laBetreff = new QLabel(seite);
    laBetreff->setWordWrap(true);
    meFesterText = new QPlainTextEdit(seite);
    meFesterText->setReadOnly(true);
    meZusatztext = new QPlainTextEdit(seite);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(laBetreff);
    layout->addWidget(new QLabel(QStringLiteral("fester Text:"), seite));
    layout->addWidget(meFesterText);
    layout->addWidget(new QLabel(QStringLiteral("Zusatztext:"), seite));
    layout->addWidget(meZusatztext);
    return seite;
}

// Keeps the whole value, so the fields without a widget (title, files, kind, flags) reach wert()
// unchanged.
void TFormDateiVersand::anzeigen(const tDateiVersand& v) {
    wertOhneFelder = v;
    setWindowTitle(v.Titel);
    edEMail->setText(v.EMail);
    // Without files, the file name and date rows are hidden. The kind still replaces the "Datei:"
    // label text.
    const bool mitDatei = !v.Dateien.isEmpty();
    laZahlungstraeger->setVisible(mitDatei);
    laVom->setVisible(mitDatei);
    laDatum->setVisible(mitDatei);
    laDatei->setVisible(mitDatei);
    laDateinamen->setVisible(mitDatei);
    laDatei->setText(v.Versandart + u':');
    QStringList namen;
    for (const QString& d : v.Dateien)
        namen << QDir::toNativeSeparators(d);
    laDateinamen->setText(namen.join(u'\n'));
    laDatum->setText(v.Dateidatum.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // Dateischutz picks the protection page; otherwise the notice page is shown.
    pcSeiten->setCurrentIndex(v.Dateischutz ? 0 : 1);
    cbSchuetzen->setChecked(v.Schuetzen);
    edPasswort->setText(v.Passwort);
    edPasswort2->setText(v.PasswortWiederholung);
    // SchutzVerborgen hides the check box and the password fields, and turns the hint into a
    // centred red banner with the firm's encryption note.
    for (QWidget* w : std::initializer_list<QWidget*>{cbSchuetzen, laPasswort, edPasswort,
                                                      laPasswort2, edPasswort2})
        w->setHidden(v.SchutzVerborgen);
    laHinweis->setText(v.SchutzVerborgen ? Kanzleiverschluesselung : Schutzhinweis);
    laHinweis->setAlignment(v.SchutzVerborgen ? Qt::AlignCenter : Qt::AlignLeft);
    laHinweis->setAutoFillBackground(v.SchutzVerborgen);
    laHinweis->setStyleSheet(v.SchutzVerborgen
                                 ? QStringLiteral("background: #c00000; color: white; padding: 8px")
                                 : QString());
    laBetreff->setText(v.Betreff);
    meFesterText->setPlainText(v.FesterText.join(u'\n'));
    meZusatztext->setPlainText(v.Zusatztext);
    // Called directly because setChecked emits toggled only when the state changes. Without this
    // call, the fields' enabled state could stay stale.
    schutzGeklickt();
}

// Starts from the value given to anzeigen and overlays what the user can edit. Schuetzen is false
// whenever protection is hidden, even with the box checked. The address is trimmed; the passwords
// are not.
tDateiVersand TFormDateiVersand::wert() const {
    tDateiVersand v = wertOhneFelder;
    v.EMail = edEMail->text().trimmed();
    v.Schuetzen = cbSchuetzen->isChecked() && !v.SchutzVerborgen;
    v.Passwort = edPasswort->text();
    v.PasswortWiederholung = edPasswort2->text();
    v.Zusatztext = meZusatztext->toPlainText();
    return v;
}

void TFormDateiVersand::schutzGeklickt() {
    const bool an = cbSchuetzen->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{laPasswort, edPasswort, laPasswort2, edPasswort2})
        w->setEnabled(an);
}

void TFormDateiVersand::sendenKlick() {
    // On success the dialog is accepted. On failure it stays open, shows the message and puts the
    // cursor in the field named by the check; any field other than the two passwords sends focus
    // to the address.
    const tDateiVersandFehler f = DateiVersandPruefen(wert());
    if (f.ok()) {
        accept();
        return;
    }
    Benutzer().fehler(f.Text);
    QLineEdit* feld = f.Feld == DateiVersandFeld::Passwort               ? edPasswort
                      : f.Feld == DateiVersandFeld::PasswortWiederholung ? edPasswort2
                                                                         : edEMail;
    feld->setFocus();
}

void TFormDateiVersand::testmailKlick() {
    if (!EMailPruefen(edEMail->text()))
        edEMail->setFocus();
    // Sends a test mail to the typed address through the dialog's mail route, using the route's
    // sender.
    TestmailSenden(edEMail->text(), weg.Absender, weg.Transport);
}

bool TFormDateiVersand::Execute(const QString& Titel, const QString& eMailAdresse,
                                bool SchuetzenErlauben, const QString& Versandart,
                                const QStringList& Dateien) {
    // The session's two encryption options go into the preparation. When it yields no value, no
    // dialog is shown and the result is false.
    const tOptionen& o = Sitzung().Optionen;
    const std::optional<tDateiVersand> v =
        DateiVersandVorbereiten(Titel, eMailAdresse, SchuetzenErlauben, Versandart, Dateien,
                                o.DTAUSVerschluesselung, o.KelmbrandMailVerschluesselung);
    if (!v)
        return false;
    anzeigen(*v);
    // The cancel button is always offered here; ExecuteBenachrichtigung may hide it.
    btnAbbrechen->show();
    return ausfuehren();
}

bool TFormDateiVersand::ExecuteBenachrichtigung(const QString& Versandart,
                                                const QString& eMailAdresse, int Jahr, int Monat) {
    tDateiVersand v;
    v.Titel = QStringLiteral("Benachrichtigung Kelmbrand-Sachbearbeiter");
    v.Versandart = Versandart;
    v.EMail = eMailAdresse;
    // No protection page and no files, so the file rows stay hidden.
    v.Dateischutz = false;
    // The first day of the month is passed, as the header of BenachrichtigungBetreff asks.
    v.Betreff = BenachrichtigungBetreff(QDate(Jahr, Monat, 1));
    v.FesterText = BenachrichtigungText();
    anzeigen(v);
    // Set after anzeigen, which wrote the bare subject. The label shows the prefix, while the
    // value keeps the subject without it.
    laBetreff->setText(QStringLiteral("Betreff: ") + v.Betreff);
    // Cancel is offered only when no address was given; with an address the button is hidden.
    btnAbbrechen->setVisible(eMailAdresse.isEmpty());
    return ausfuehren();
}

bool TFormDateiVersand::ausfuehren() {
    edEMail->setFocus();
    // okido is false both for cancel and for closing the window, and the value is read afterwards
    // in either case.
    const bool okido = exec() == QDialog::Accepted;
    const tDateiVersand ergebnis = wert();
    // The protection choice is remembered only when the protection page was in use and visible,
    // and this happens after a cancel as well.
    if (ergebnis.Dateischutz && !ergebnis.SchutzVerborgen)
        DateischutzMerken(dm.ADOConnection_Daten, cbSchuetzen->isChecked());
    // DateiVersandAbschliessen gets the outcome of the dialog and the mail route. Each send it
    // reports is logged through the callback against the same dm.
    return DateiVersandAbschliessen(ergebnis, okido, weg.Absender, weg.Transport,
                                    [this](bool erfolg, const QString& art, const QString& mail,
                                           bool passwort, const QString& datei) {
                                        VersandProtokollieren(dm, erfolg, art, mail, passwort,
                                                              datei);
                                    });
}

bool TFormDateiVersand::Versenden(TDataModule1& dm, QWidget* eltern, const QString& Titel,
                                  const QString& eMailAdresse, const QString& Versandart,
                                  const QStringList& Dateien) {
    // No mail route means no dialog and a false result.
    const std::optional<tMailweg> weg = KanzleiMailweg(dm.datenverzeichnis());
    if (!weg)
        return false;
    TFormDateiVersand dialog(dm, *weg, eltern);
    // Protection is always allowed on this path.
    return dialog.Execute(Titel, eMailAdresse, true, Versandart, Dateien);
}

std::shared_ptr<void> TFormDateiVersand::Anmelden(TDataModule1& dm, QWidget* fenster) {
    // The registration holds a function that builds a fresh route and dialog for each notice. It
    // captures dm by reference and the window pointer, so both must outlive the returned handle.
    return std::make_shared<BenachrichtigungsHaken::Anmeldung>(
        [&dm, fenster](const QString& versandart, const QString& eMail, int jahr, int monat) {
            const std::optional<tMailweg> weg = KanzleiMailweg(dm.datenverzeichnis());
            // Without a mail route the notice is not shown and the function returns false.
            if (!weg)
                return false;
            TFormDateiVersand dialog(dm, *weg, fenster);
            return dialog.ExecuteBenachrichtigung(versandart, eMail, jahr, monat);
        });
}
