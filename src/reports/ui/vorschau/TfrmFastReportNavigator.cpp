/*
 * Builds the report preview widget: a toolbar of buttons above a QPrintPreviewWidget that draws
 * the held report through BerichtAusgeben. BerichtZeigen takes ownership of a report, applies its
 * page layout to the preview printer, and jumps to page 1 at 100 %. Leeren drops the report, and
 * the page and zoom methods then treat the widget as having no pages. seitenanzeigeAktualisieren
 * enables the buttons from the current page, the page count and whether a report is held. The
 * close button clears the report, hides the widget and emits Geschlossen, which the pages use to
 * bring their selection back.
 */
#include "TfrmFastReportNavigator.h"

#include "Benutzeraktion.h"
#include "BerichtZeichnen.h"
#include "Rueckfragen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Each zoom step changes the factor by 0.1, and the factor never drops below 0.1.
constexpr double ZoomSchritt = 0.1;
constexpr double KleinsterZoom = 0.1;

QPushButton* knopf(QWidget* eltern, const QString& text, const QString& tipp = {}) {
    auto* k = new QPushButton(text, eltern);
    k->setToolTip(tipp);
    // The buttons take no focus, so keyboard focus stays on the preview and the page keys keep
    // working after a click.
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}

} // namespace

TfrmFastReportNavigator::TfrmFastReportNavigator(QWidget* parent)
    : QWidget(parent), btnSchliessen(knopf(this, QStringLiteral("Schließen"))),
      btnDrucken(knopf(this, QStringLiteral("Drucken"))),
      btnPdf(knopf(this, QStringLiteral("Als PDF speichern"))),
      btnZoom100(knopf(this, QStringLiteral("100 %"), QStringLiteral("Originalgröße (Strg+0)"))),
      btnZoomPlus(knopf(this, QStringLiteral("+"), QStringLiteral("Vergrößern (Strg++)"))),
      btnZoomMinus(knopf(this, QStringLiteral("-"), QStringLiteral("Verkleinern (Strg+-)"))),
      btnErste(knopf(this, QStringLiteral("|<"), QStringLiteral("Erste Seite (Pos1)"))),
      btnZurueck(knopf(this, QStringLiteral("<"), QStringLiteral("Vorige Seite (Bild auf)"))),
      btnWeiter(knopf(this, QStringLiteral(">"), QStringLiteral("Nächste Seite (Bild ab)"))),
      btnLetzte(knopf(this, QStringLiteral(">|"), QStringLiteral("Letzte Seite (Ende)"))),
      laSeite(new QLabel(this)), drucker(std::make_unique<QPrinter>()) {
    // This printer only feeds the preview with page size and resolution; printing and PDF export
    // each use their own output.
    drucker->setOutputFormat(QPrinter::PdfFormat);
    Vorschau = new QPrintPreviewWidget(drucker.get(), this);
    Vorschau->setViewMode(QPrintPreviewWidget::SinglePageView);
    Vorschau->setZoomMode(QPrintPreviewWidget::CustomZoom);
    Vorschau->setFocusPolicy(Qt::StrongFocus);
    // Focus given to the navigator goes to the preview, where BerichtZeigen also puts it.
    setFocusProxy(Vorschau);

    auto* leiste = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnSchliessen, btnDrucken, btnPdf, btnZoom100,
                                                      btnZoomPlus, btnZoomMinus, btnErste,
                                                      btnZurueck, laSeite, btnWeiter, btnLetzte})
        leiste->addWidget(w);
    leiste->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(leiste);
    layout->addWidget(Vorschau, 1);

    Verbinden(Vorschau, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        // Without a report, the preview paints nothing, which gives an empty page view after
        // Leeren.
        if (bericht)
            BerichtAusgeben(*bericht, *p);
    });
    Verbinden(Vorschau, &QPrintPreviewWidget::previewChanged, this,
              &TfrmFastReportNavigator::seitenanzeigeAktualisieren);
    Verbinden(btnSchliessen, &QPushButton::clicked, this, [this] {
        Leeren();
        hide();
        Q_EMIT Geschlossen();
    });
    Verbinden(btnDrucken, &QPushButton::clicked, this, &TfrmFastReportNavigator::Drucken);
    Verbinden(btnPdf, &QPushButton::clicked, this, &TfrmFastReportNavigator::AlsPdfSpeichern);
    // Links a button to its action and adds a key that clicks the button.
    // WidgetWithChildrenShortcut limits the key to focus inside this navigator, so several
    // embedded previews do not compete for Home or End.
    const auto befehl = [this](QPushButton* k, QKeySequence taste, auto aktion) {
        Verbinden(k, &QPushButton::clicked, this, aktion);
        auto* kurz = new QShortcut(taste, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        Verbinden(kurz, &QShortcut::activated, k, [k] { k->click(); });
    };
    befehl(btnZoom100, QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomSetzen(1.0); });
    befehl(btnZoomPlus, QKeySequence(Qt::CTRL | Qt::Key_Plus),
           [this] { ZoomSetzen(Zoom() + ZoomSchritt); });
    befehl(btnZoomMinus, QKeySequence(Qt::CTRL | Qt::Key_Minus),
           [this] { ZoomSetzen(Zoom() - ZoomSchritt); });
    befehl(btnErste, QKeySequence(Qt::Key_Home), [this] { SeiteWaehlen(1); });
    befehl(btnZurueck, QKeySequence(Qt::Key_PageUp), [this] { SeiteWaehlen(AktuelleSeite() - 1); });
    befehl(btnWeiter, QKeySequence(Qt::Key_PageDown),
           [this] { SeiteWaehlen(AktuelleSeite() + 1); });
    befehl(btnLetzte, QKeySequence(Qt::Key_End), [this] { SeiteWaehlen(Seitenanzahl()); });
    seitenanzeigeAktualisieren();
}

TfrmFastReportNavigator::~TfrmFastReportNavigator() = default;

void TfrmFastReportNavigator::BerichtZeigen(tBericht neu) {
    // The report is moved into a heap copy held by the navigator; any previously shown report is
    // released.
    bericht = std::make_unique<tBericht>(std::move(neu));
    // The page layout is set before updatePreview, so the preview is drawn on the report's own
    // paper format.
    drucker->setPageLayout(BerichtsSeitenlayout(*bericht));
    drucker->setDocName(bericht->Rahmen.Berichtsname);
    Vorschau->updatePreview();
    ZoomSetzen(1.0);
    SeiteWaehlen(1);
    show();
    Vorschau->setFocus();
}

void TfrmFastReportNavigator::Leeren() {
    bericht.reset();
    Vorschau->updatePreview();
    seitenanzeigeAktualisieren();
}

int TfrmFastReportNavigator::AktuelleSeite() const {
    return bericht ? Vorschau->currentPage() : 0;
}

int TfrmFastReportNavigator::Seitenanzahl() const {
    return bericht ? Vorschau->pageCount() : 0;
}

double TfrmFastReportNavigator::Zoom() const {
    return Vorschau->zoomFactor();
}

void TfrmFastReportNavigator::SeiteWaehlen(int seite) {
    if (!bericht)
        return;
    // Clamps to the existing pages. With 5 pages, 0 becomes 1 and 7 becomes 5; max(1, …) keeps the
    // range valid while the page count is 0.
    Vorschau->setCurrentPage(std::clamp(seite, 1, std::max(1, Seitenanzahl())));
    seitenanzeigeAktualisieren();
}

void TfrmFastReportNavigator::ZoomSetzen(double faktor) {
    // Custom mode is set first, because in a fit mode the preview would not keep a fixed factor.
    Vorschau->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // For example, zooming out from 0.15 asks for 0.05 and is held at 0.1.
    Vorschau->setZoomFactor(std::max(KleinsterZoom, faktor));
}

void TfrmFastReportNavigator::Drucken() {
    if (!bericht)
        return;
    // A separate high-resolution printer is used, so the dialog's choices do not change the PDF
    // printer behind the preview.
    QPrinter p(QPrinter::HighResolution);
    p.setPageLayout(BerichtsSeitenlayout(*bericht));
    p.setDocName(bericht->Rahmen.Berichtsname);
    QPrintDialog dialog(&p, this);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // A cancelled dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!BerichtAusgeben(*bericht, p))
        Benutzer().fehler(QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

void TfrmFastReportNavigator::AlsPdfSpeichern() {
    if (!bericht)
        return;
    const std::optional<QString> datei =
        Benutzer().dateiWaehlen(Dateiauswahl::Speichern, QStringLiteral("Als PDF speichern"),
                                bericht->Rahmen.Berichtsname + QStringLiteral(".pdf"),
                                QStringLiteral("PDF-Dokumente (*.pdf)"));
    // A nullopt or an empty name means the user cancelled.
    if (!datei || datei->isEmpty())
        return;
    QString ziel = *datei;
    // The check ignores case, so "Bericht.PDF" is kept as it is and "Bericht" becomes
    // "Bericht.pdf".
    if (!ziel.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        ziel += QStringLiteral(".pdf");
    // BerichtAlsPdf returns an error text, and empty means success.
    if (const QString fehler = BerichtAlsPdf(*bericht, ziel); !fehler.isEmpty())
        Benutzer().fehler(fehler);
}

void TfrmFastReportNavigator::seitenanzeigeAktualisieren() {
    // Without a report, both values are 0, which gives "Seite 0 von 0" with every page button
    // disabled; on page 1 of 3, only the forward buttons are enabled.
    const int anzahl = Seitenanzahl();
    const int seite = AktuelleSeite();
    laSeite->setText(QStringLiteral("Seite %1 von %2").arg(seite).arg(anzahl));
    btnErste->setEnabled(seite > 1);
    btnZurueck->setEnabled(seite > 1);
    btnWeiter->setEnabled(seite < anzahl);
    btnLetzte->setEnabled(seite < anzahl);
    for (QPushButton* k : {btnDrucken, btnPdf, btnZoom100, btnZoomPlus, btnZoomMinus})
        k->setEnabled(bericht != nullptr);
}
