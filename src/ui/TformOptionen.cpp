/*
 * A modal options dialog whose tabs come from its own three general pages plus the pages the page
 * register supplies, ordered by rank, with each tab's name, local-only flag and content callbacks
 * kept in reiter at the same index as the tab. Execute checks that changes are allowed and that
 * the user has the right, then fills the widgets from the session options. It shows all tabs or
 * only the requested one, hiding local-only tabs in the online version. On OK, each tab's check
 * can stop the save; otherwise a copy of the session options takes the widget values, is written
 * to the database, replaces the session options and is reported to each tab with the old values.
 */
#include "TformOptionen.h"

#include "Auswahlliste.h"
#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Hilfe.h"
#include "Rueckfragen.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TformFTPOptionen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Index i of cbProgrammupdate stands for the stored UpdateCheckIntervall UpdateIntervalle[i], so
// the two lists must keep the same order and length.
const int UpdateIntervalle[] = {0, 7, 30};

// A right click on the picture of the transfer tab opens the expert settings.
class FtpBild : public QLabel {
public:
    FtpBild(QWidget* parent, std::function<void()> aktion)
        : QLabel(parent), aktion(std::move(aktion)) {
        setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    }

protected:
    // Accepting the event keeps it from travelling on to the parent widgets, so no other context
    // menu opens.
    void contextMenuEvent(QContextMenuEvent* e) override {
        e->accept();
        aktion();
    }

private:
    std::function<void()> aktion;
};

} // namespace

TformOptionen::TformOptionen(TDataModule1& datenmodul, const Seitenregister& seiten,
                             QWidget* parent)
    : QDialog(parent), pcRegister(new QTabWidget(this)), dm(datenmodul) {
    HilfekapitelSetzen(this, QStringLiteral("optionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    // Every tab caption stays readable: the dialog grows to the tab row instead of scrolling it.
    pcRegister->setUsesScrollButtons(false);
    // eigene is local, and alle points into it, so the pointers are used only inside this
    // constructor, where Erstellen is called at once.
    const std::vector<tOptionsseite> eigene = eigeneSeiten();
    std::vector<const tOptionsseite*> alle;
    for (const tOptionsseite& s : eigene)
        alle.push_back(&s);
    for (const tOptionsseite* s : seiten.optionsseiten())
        alle.push_back(s);
    // Stable sorting keeps equal ranks in insertion order, so an own page comes before a
    // registered page of the same rank. A registered page of rank 30 would land between Erfassen
    // (20) and Onlineuebertragung (60).
    std::stable_sort(alle.begin(), alle.end(),
                     [](const auto* a, const auto* b) { return a->Rang < b->Rang; });
    for (const tOptionsseite* s : alle) {
        tOptionsseitenInhalt inhalt = s->Erstellen(dm, this);
        pcRegister->addTab(inhalt.Seite, s->Beschriftung);
        // Tabs and reiter are appended in the same order, so a tab index is also a reiter index;
        // registerIndex, Execute and okGeklickt rely on this.
        reiter.push_back({s->Name, s->NurLokal, std::move(inhalt)});
    }

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnOK->setDefault(true);
    Verbinden(btnOK, &QPushButton::clicked, this, &TformOptionen::okGeklickt);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcRegister);
    layout->addLayout(knoepfe);
}

// The general tabs, which belong to no subsystem.
std::vector<tOptionsseite> TformOptionen::eigeneSeiten() {
    // Adapts a member function to Erstellen's signature and ignores the data module argument. The
    // lambdas capture this, so they are valid only while the dialog lives.
    const auto seite = [this](tOptionsseitenInhalt (TformOptionen::*erstellen)(QWidget*)) {
        return [this, erstellen](TDataModule1&, QWidget* eltern) {
            return (this->*erstellen)(eltern);
        };
    };
    return {{.Name = QStringLiteral("Allgemein"),
             .Beschriftung = QStringLiteral("Allgemein"),
             .Rang = 10,
             .Erstellen = seite(&TformOptionen::registerAllgemein)},
            {.Name = QStringLiteral("Erfassen"),
             .Beschriftung = QStringLiteral("Erfassen"),
             .Rang = 20,
             .Erstellen = seite(&TformOptionen::registerErfassen)},
            {.Name = QStringLiteral("Onlineuebertragung"),
             .Beschriftung = QStringLiteral("Onlineübertragung"),
             .Rang = 60,
             .NurLokal = true,
             .Erstellen = seite(&TformOptionen::registerOnlineuebertragung)}};
}

tOptionsseitenInhalt TformOptionen::registerAllgemein(QWidget* eltern) {
    auto* w = new QWidget(eltern);
    cbProgrammupdate = Auswahlliste(w, {u"keine Updateprüfung", u"jede Woche", u"jeden Monat"});
    laProgrammupdateOnline = new QLabel(
        QStringLiteral("In der Online-Version werden Programmupdates von der Kelmbrand Nortal GmbH "
                       "direkt durchgeführt!"),
        w);
    laProgrammupdateOnline->setWordWrap(true);
    auto* f = new QFormLayout(w);
    f->addRow(QStringLiteral("Programmupdate:"), cbProgrammupdate);
    f->addRow(laProgrammupdateOnline);
    return {.Seite = w};
}

tOptionsseitenInhalt TformOptionen::registerErfassen(QWidget* eltern) {
    auto* w = new QWidget(eltern);
    cbKontoAnzeige = new QCheckBox(QStringLiteral("Kontoanzeige (Neustart erforderlich)"), w);
    cbKassenminusWarnung = new QCheckBox(QStringLiteral("Warnhinweis bei Kassenminusbestand"), w);
    cbDatenImport = new QCheckBox(QStringLiteral("\"Datenimport\" aktivieren"), w);
    cbWiederkErfassungen =
        new QCheckBox(QStringLiteral("\"Wiederkehrende Erfassungen\" aktivieren"), w);
    // The selected index is stored unchanged as ErstesEingabeFeld, so the order of these four
    // entries is part of the saved data.
    cbErstesEingabefeld =
        Auswahlliste(w, {u"Belegdatum", u"Textschlüssel", u"Gegenkonto", u"Betrag"});
    auto* f = new QFormLayout(w);
    f->addRow(cbKontoAnzeige);
    f->addRow(cbKassenminusWarnung);
    f->addRow(cbDatenImport);
    f->addRow(cbWiederkErfassungen);
    f->addRow(QStringLiteral("Erstes Eingabefeld:"), cbErstesEingabefeld);
    return {.Seite = w};
}

tOptionsseitenInhalt TformOptionen::registerOnlineuebertragung(QWidget* eltern) {
    auto* w = new QWidget(eltern);
    cbPassivModus = new QCheckBox(QStringLiteral("Passive-Modus"), w);
    // The stored ProxyModus is the index plus one, so the third entry, "Kein Proxy", is mode 3,
    // which proxyFelderSchalten checks for.
    cbProxyModus = Auswahlliste(w, {u"Custom Proxy", u"Http Proxy with FTP", u"Kein Proxy",
                                    u"NovellBorder", u"Open", u"Site", u"Transparent",
                                    u"User Host FireWall ID", u"User Pass", u"User Site"});
    edProxyHost = new QLineEdit(w);
    edProxyUser = new QLineEdit(w);
    edProxyPasswort = new QLineEdit(w);
    edProxyPasswort->setEchoMode(QLineEdit::Password);
    edProxyPort = new QLineEdit(w);
    imgFTP = new FtpBild(w, [this] { ftpOptionenBearbeiten(); });
    Verbinden(cbProxyModus, &QComboBox::currentIndexChanged, this,
              &TformOptionen::proxyFelderSchalten);
    auto* f = new QFormLayout(w);
    f->addRow(imgFTP);
    f->addRow(cbPassivModus);
    f->addRow(QStringLiteral("Proxy:"), cbProxyModus);
    f->addRow(QStringLiteral("Host:"), edProxyHost);
    f->addRow(QStringLiteral("Benutzer:"), edProxyUser);
    f->addRow(QStringLiteral("Passwort:"), edProxyPasswort);
    f->addRow(QStringLiteral("Port:"), edProxyPort);
    return {.Seite = w};
}

// Linear search that returns the first tab with this name, or -1 when there is none.
int TformOptionen::registerIndex(const QString& name) const {
    for (std::size_t i = 0; i < reiter.size(); ++i)
        if (reiter[i].Name == name)
            return int(i);
    return -1;
}

bool TformOptionen::Execute(const QString& Seite) {
    if (!AenderungErlaubt())
        return false;
    if (!HatRecht(dm.ADOConnection_Bereich, Rechte::Optionen)) {
        Benutzer().fehler(QStringLiteral("Sie sind nicht berechtigt die Optionen zu ändern!"));
        return false;
    }
    const tOptionen& o = Sitzung().Optionen;
    anzeigen(o);
    // An empty or unknown page name gives -1, which shows every tab and selects the first. A known
    // name shows only that tab.
    const int tab = Seite.isEmpty() ? -1 : registerIndex(Seite);
    for (int i = 0; i < pcRegister->count(); ++i)
        pcRegister->setTabVisible(i, (tab == -1 || tab == i) && !(o.Online && reiter[i].NurLokal));
    pcRegister->setCurrentIndex(tab == -1 ? 0 : tab);
    btnAbbrechen->setFocus();
    return exec() == QDialog::Accepted;
}

void TformOptionen::anzeigen(const tOptionen& o) {
    const auto* intervall =
        std::find(std::begin(UpdateIntervalle), std::end(UpdateIntervalle), o.UpdateCheckIntervall);
    // A stored interval missing from the table, or any online session, shows the first entry. For
    // example, 30 shows index 2, and 14 shows index 0.
    cbProgrammupdate->setCurrentIndex(intervall == std::end(UpdateIntervalle) || o.Online
                                          ? 0
                                          : int(intervall - UpdateIntervalle));
    cbProgrammupdate->setEnabled(!o.Online);
    laProgrammupdateOnline->setVisible(o.Online);

    cbKontoAnzeige->setChecked(o.KontoAnzeige);
    cbKassenminusWarnung->setChecked(!o.KassenminusbestandIgnorieren);
    cbDatenImport->setChecked(o.DatenImportAktiv);
    cbWiederkErfassungen->setChecked(o.WiederkErfassungenAktiv);
    // Stored values out of range are clamped before display: an ErstesEingabeFeld of 7 selects
    // "Betrag".
    cbErstesEingabefeld->setCurrentIndex(qBound(0, o.ErstesEingabeFeld, 3));

    for (const Register& r : reiter)
        if (r.Inhalt.Anzeigen)
            r.Inhalt.Anzeigen(o);

    // The FTP settings are held in a member so that the expert dialog and uebernehmen work on the
    // same copy, including fields this tab does not show.
    FTPUebertragung = o.FTPUebertragung;
    cbPassivModus->setChecked(FTPUebertragung.PassiveModus);
    // ProxyModus is clamped to 1..10 and shifted to a zero-based index: 0 shows "Custom Proxy", 3
    // shows "Kein Proxy".
    cbProxyModus->setCurrentIndex(qBound(1, FTPUebertragung.ProxyModus, 10) - 1);
    edProxyHost->setText(FTPUebertragung.ProxyHost);
    edProxyUser->setText(FTPUebertragung.ProxyUser);
    edProxyPasswort->setText(FTPUebertragung.ProxyPasswort);
    edProxyPort->setText(QString::number(FTPUebertragung.ProxyPort));
    // Called directly because the index-changed signal fires only when the index actually differs
    // from the previous one.
    proxyFelderSchalten();
}

void TformOptionen::uebernehmen(tOptionen& o) const {
    o.UpdateCheckIntervall = UpdateIntervalle[cbProgrammupdate->currentIndex()];
    o.KontoAnzeige = cbKontoAnzeige->isChecked();
    o.KassenminusbestandIgnorieren = !cbKassenminusWarnung->isChecked();
    o.DatenImportAktiv = cbDatenImport->isChecked();
    o.WiederkErfassungenAktiv = cbWiederkErfassungen->isChecked();
    o.ErstesEingabeFeld = cbErstesEingabefeld->currentIndex();
    for (const Register& r : reiter)
        if (r.Inhalt.Uebernehmen)
            r.Inhalt.Uebernehmen(o);
    // Starting from the member copy keeps every FTP field not edited here; only the fields below
    // are taken from the widgets.
    o.FTPUebertragung = FTPUebertragung;
    o.FTPUebertragung.PassiveModus = cbPassivModus->isChecked();
    o.FTPUebertragung.ProxyModus = cbProxyModus->currentIndex() + 1;
    o.FTPUebertragung.ProxyHost = edProxyHost->text();
    o.FTPUebertragung.ProxyUser = edProxyUser->text();
    o.FTPUebertragung.ProxyPasswort = edProxyPasswort->text();
    // Text that is not a number yields port 0.
    o.FTPUebertragung.ProxyPort = edProxyPort->text().trimmed().toInt();
}

void TformOptionen::okGeklickt() {
    for (std::size_t i = 0; i < reiter.size(); ++i) {
        if (!reiter[i].Inhalt.Pruefen)
            continue;
        // Pruefen returns the widget that needs correcting, or null. The first failing tab is
        // brought forward, its field is focused, and nothing is saved.
        if (QWidget* feld = reiter[i].Inhalt.Pruefen()) {
            pcRegister->setCurrentIndex(int(i));
            feld->setFocus();
            return;
        }
    }
    tOptionen neu = Sitzung().Optionen;
    uebernehmen(neu);
    try {
        OptionenSpeichern(dm, neu);
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
        return;
    }
    // The old options are copied before the overwrite, so each Gespeichert callback can compare
    // them with the new ones.
    const tOptionen vorher = Sitzung().Optionen;
    Sitzung().Optionen = neu;
    for (const Register& r : reiter)
        if (r.Inhalt.Gespeichert)
            r.Inhalt.Gespeichert(vorher, neu);
    accept();
}

void TformOptionen::proxyFelderSchalten() {
    // Mode 3 is "Kein Proxy". The host, user, password and port fields are disabled only for that
    // mode.
    const bool mitProxy = cbProxyModus->currentIndex() + 1 != 3;
    for (QWidget* w :
         std::initializer_list<QWidget*>{edProxyHost, edProxyUser, edProxyPasswort, edProxyPort})
        w->setEnabled(mitProxy);
}

void TformOptionen::ftpOptionenBearbeiten() {
    // Runs the expert dialog on the member copy. Its values reach the database only if OK is
    // pressed later, through uebernehmen.
    TformFTPOptionen dialog(this);
    dialog.Execute(FTPUebertragung);
}
