#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

using tVerbindung = std::pair<QString, QString>;

// The plain connect() calls of the ui folders that were read and reach no core code: closing a
// dialog, passing a signal on, enabling and showing, cleaning typed text. A slot that reads the
// database or a file, or that may throw, goes through Verbinden instead.
const std::set<tVerbindung> Geprueft = {
    // The boundary itself.
    {"src/ui/gemeinsam/Benutzeraktion.h",
     "connect( sender, signal, kontext, [ziel = std::move(ziel)](const auto&... argumente) "
     "mutable -> void { auto tupel = std::forward_as_tuple(argumente...); Benutzeraktion( [&] { "
     "benutzeraktion_detail::aufrufen<sizeof...(argumente)>(ziel, tupel); }); })"},
    {"src/ui/gemeinsam/TformMeldungsFenster.cpp",
     "connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept)"},
    // Shows the sums the list already holds.
    {"src/openitems/ui/TfrmZahllauf.cpp",
     "connect(Liste, &TfrmZahlungsverkehrNeu::SummenGeaendert, this, &TfrmZahllauf::summenZeigen)"},
    {"src/openitems/ui/TfrmZahllauf.cpp",
     "connect(Liste, &TfrmZahlungsverkehrNeu::OffenePostenGeaendert, this, "
     "&TfrmZahllauf::OffenePostenGeaendert)"},
    // Checking the entry emits itemChanged, which goes through Verbinden.
    {"src/import/ui/TformImportAuswahl.cpp",
     "connect(clbBanken, &QListWidget::itemClicked, this, [](QListWidgetItem* eintrag) { "
     "eintrag->setCheckState(Qt::Checked); })"},
    {"src/import/ui/TformImportAuswahl.cpp",
     "connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject)"},
    // Closes the window; enables the buttons for the selection.
    {"src/import/ui/TformOnlineDaten.cpp",
     "connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject)"},
    {"src/import/ui/TformOnlineDaten.cpp",
     "connect(lvDateien, &QTreeWidget::itemSelectionChanged, this, "
     "&TformOnlineDaten::auswahlGeaendert)"},
    {"src/closing/ui/TformOnlineVersandLog.cpp",
     "connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject)"},
    {"src/reports/ui/TformErfassungenExport.cpp",
     "connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject)"},
    // Checks the typed address as text and asks through the question seam.
    {"src/closing/ui/TformMonatsabschlussFrage.cpp",
     "connect(ja, &QPushButton::clicked, this, &TformMonatsabschlussFrage::jaGeklickt)"},
    {"src/closing/ui/TformMonatsabschlussFrage.cpp",
     "connect(nein, &QPushButton::clicked, this, &QDialog::reject)"},
    // Text functions only: the mask cleaned, the file name formed.
    {"src/backup/ui/TfrmDatensicherung.cpp",
     "connect(edMaske, &QLineEdit::textEdited, this, [this](const QString& text) { const QString "
     "rein = SicherungsMaskeBereinigen(text); if (rein != text) { const int stelle = "
     "edMaske->cursorPosition() - int(text.size() - rein.size()); edMaske->setText(rein); "
     "edMaske->setCursorPosition(qMax(0, stelle)); } dateinameAnzeigen(); })"},
    {"src/backup/ui/SicherungSeiten.cpp",
     "connect(seite, &TfrmDatenruecksicherung::beenden, seite, [] { QCoreApplication::exit(0); "
     "})"},
    // Shows and enables the controls of the chosen kind.
    {"src/backup/ui/TfrmDatenruecksicherung.cpp",
     "connect(rb, &QRadioButton::toggled, this, &TfrmDatenruecksicherung::AnsichtAnpassen)"},
};

// The text without line comments, runs of white space as one blank.
QString ohneKommentare(const QString& quelle) {
    static const QRegularExpression kommentar(QStringLiteral("//[^\n]*"));
    static const QRegularExpression leer(QStringLiteral("\\s+"));
    return QString(quelle).remove(kommentar).replace(leer, QStringLiteral(" "));
}

// Every connect( call of the file up to its closing parenthesis.
std::vector<QString> verbindungen(const QString& text) {
    static const QRegularExpression aufruf(QStringLiteral("\\bconnect\\s*\\("));
    std::vector<QString> liste;
    for (auto it = aufruf.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        qsizetype i = m.capturedEnd();
        for (int tiefe = 1; i < text.size() && tiefe > 0; ++i) {
            if (text[i] == u'(')
                ++tiefe;
            else if (text[i] == u')')
                --tiefe;
        }
        liste.push_back(
            QStringView(text).sliced(m.capturedStart(), i - m.capturedStart()).toString());
    }
    return liste;
}

std::vector<tVerbindung> verbindungenDerUiOrdner() {
    const QString wurzel = QStringLiteral(KIVO_QUELL_DIR "/");
    static const QRegularExpression uiDatei(QStringLiteral("^src/(ui/|[^/]+/ui/[^/]+$)"));
    std::vector<tVerbindung> gefunden;
    QDirIterator it(wurzel + QStringLiteral("src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next().mid(wurzel.size());
        if (!uiDatei.match(pfad).hasMatch())
            continue;
        QFile datei(it.filePath());
        if (!datei.open(QIODevice::ReadOnly))
            ADD_FAILURE() << pfad.toStdString();
        for (const QString& v : verbindungen(ohneKommentare(QString::fromUtf8(datei.readAll()))))
            gefunden.emplace_back(pfad, v);
    }
    return gefunden;
}

// A new plain connect() in a ui folder fails here until it is read: either it goes through
// Verbinden, or it reaches no core code and joins the list above.
TEST(Verbindungen, JedesConnectDerOberflaecheIstGeprueft) {
    const std::vector<tVerbindung> gefunden = verbindungenDerUiOrdner();
    ASSERT_GE(gefunden.size(), Geprueft.size());
    std::set<tVerbindung> gesehen;
    for (const tVerbindung& v : gefunden) {
        gesehen.insert(v);
        EXPECT_TRUE(Geprueft.count(v))
            << "Nicht geprüftes connect() in " << v.first.toStdString() << ":\n"
            << v.second.toStdString();
    }
    for (const tVerbindung& v : Geprueft)
        EXPECT_TRUE(gesehen.count(v)) << "Nicht mehr vorhanden: " << v.second.toStdString();
}

// The scan finds calls across lines and leaves comments and Verbinden alone.
TEST(Verbindungen, SucheFindetMehrzeiligeAufrufe) {
    const QString text = ohneKommentare(
        QStringLiteral("// as connect(a) does\n"
                       "Verbinden(knopf, &QPushButton::clicked, this, &T::f);\n"
                       "QObject::connect(seite, &T::beenden,\n    seite, [] { g(h(1)); });\n"
                       "disconnect(x);\n"));
    EXPECT_EQ(verbindungen(text),
              std::vector<QString>{"connect(seite, &T::beenden, seite, [] { g(h(1)); })"});
}

} // namespace
