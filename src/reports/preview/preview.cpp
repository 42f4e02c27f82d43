/*
 * Shows a printer's prepared pages one at a time and puts that view in a window with a toolbar, a
 * status line and a gauge. TRpPreviewImage fetches one page from the printer and paints it inside
 * an outline and a shadow. TRpPreview sizes that image from the page size and the zoom mode, and
 * passes the printer's page, progress and state notices to its callbacks. TRpStandardPreview ties
 * those callbacks to its status text, gauge and buttons, and sends clicks and page keys to the
 * preview or the printer. Setting a printer makes the preview its progress window, and closing the
 * window releases the printer.
 */
#include "reports/preview/preview.h"

#include "platform/core/event_types.h"
#include "platform/core/rounding.h"
#include "platform/ui/message_dialogs.h"
#include "reports/output/export_filter.h"
#include "reports/output/report_printer.h"
#include "reports/output/text_metrics.h"
#include "reports/pages/page_recording.h"
#include "reports/preview/progress_gauge.h"
#include "reports/preview/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace mobrivex {

namespace {

// Of the 4 pixels each way, 1 is the outline on the left or top, 1 is the outline on the right or
// bottom, and 2 are the shadow beyond it; paintEvent and ImageSizeAt both rely on this split.
constexpr int ImageBorder = 4; // outline and shadow round the page
// ZoomToFit aims at 95 percent of the room, and so does ZoomToWidth when there is no printer.
constexpr int FitPercent = 95;
// ZoomToWidth aims at 90 percent of the room's width when a printer gives the page size.
constexpr int WidthPercent = 90;
// Without a printer, these millimetre figures are used directly as the page's pixel size at zoom
// 100.
constexpr double LetterWidthMm = 215.9;
constexpr double LetterLengthMm = 279.4;
// The side of every toolbar picture, and the icon size the buttons are given.
constexpr int IconSize = 24;

// The toolbar pictures, drawn rather than loaded.
QIcon buttonIcon(const QString& name) {
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    const QRectF page(6, 3, 12, 17);
    // Each arrow is a filled triangle 6 pixels wide, running from y 6 to y 18; a left arrow has
    // its tip at x and its base at x + 6, so arrow(9, true) spans 9 to 15.
    auto arrow = [&painter](qreal x, bool left) {
        QPainterPath path;
        path.moveTo(x + (left ? 6 : 0), 6);
        path.lineTo(x + (left ? 0 : 6), 12);
        path.lineTo(x + (left ? 6 : 0), 18);
        path.closeSubpath();
        painter.fillPath(path, Qt::black);
    };
    // Each branch draws the picture for one button name; the page rectangle set up above is used
    // only by the last branch.
    if (name == QLatin1String("FirstPage")) {
        painter.drawLine(QPointF(6, 6), QPointF(6, 18));
        arrow(8, true);
        arrow(14, true);
    } else if (name == QLatin1String("PrevPage")) {
        arrow(9, true);
    } else if (name == QLatin1String("NextPage")) {
        arrow(9, false);
    } else if (name == QLatin1String("LastPage")) {
        arrow(4, false);
        arrow(10, false);
        painter.drawLine(QPointF(18, 6), QPointF(18, 18));
    } else if (name == QLatin1String("Print") || name == QLatin1String("PrintSetup")) {
        painter.drawRect(QRectF(3, 9, 18, 9));
        painter.drawRect(QRectF(7, 3, 10, 6));
        painter.fillRect(QRectF(7, 15, 10, 6), Qt::white);
        painter.drawRect(QRectF(7, 15, 10, 6));
        if (name == QLatin1String("PrintSetup"))
            painter.drawEllipse(QPointF(18, 12), 2, 2);
    } else if (name == QLatin1String("Save")) {
        painter.drawRect(QRectF(4, 4, 16, 16));
        painter.fillRect(QRectF(8, 4, 8, 6), Qt::black);
        painter.drawRect(QRectF(7, 13, 10, 7));
    } else if (name == QLatin1String("Load")) {
        painter.drawRect(QRectF(3, 8, 18, 12));
        painter.drawLine(QPointF(3, 8), QPointF(8, 4));
        painter.drawLine(QPointF(8, 4), QPointF(13, 4));
    } else {
        painter.fillRect(page, Qt::white);
        painter.drawRect(page);
        QFont font = painter.font();
        font.setPixelSize(7);
        font.setBold(true);
        painter.setFont(font);
        // ZoomToFit shows [ ], ZoomTo100 shows 1:1, and every other name, such as ZoomToWidth,
        // gets <->.
        const QString glyph = name == QLatin1String("ZoomToFit")   ? QStringLiteral("[ ]")
                              : name == QLatin1String("ZoomTo100") ? QStringLiteral("1:1")
                                                                   : QStringLiteral("<->");
        painter.drawText(page, Qt::AlignCenter, glyph);
    }
    return QIcon(pixmap);
}

// The dialog starts on the first file type. The type it hands back is returned through
// filterIndex, and a type not in the list (indexOf gives -1) counts as 0, the page file.
QString defaultSaveDialog(QWidget* parent, const QStringList& filters, int& filterIndex) {
    QString selected = filters.value(0);
    const QString fileName = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Save"), QString(), filters.join(QStringLiteral(";;")), &selected);
    filterIndex = std::max(0, static_cast<int>(filters.indexOf(selected)));
    return fileName;
}

QString defaultOpenDialog(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Load"), QString(), filter);
}

// The save dialog's file types from the filter library's "title|pattern"
// pairs.
QStringList saveFilters() {
    const QStringList parts = ExportFilterLibrary().SaveDialogFilter().split(QLatin1Char('|'));
    QStringList filters;
    // From "A|*.a|B|*.b" only the titles A and B are kept; the i + 1 bound skips a last part that
    // has no partner.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    return filters;
}

} // namespace

// ---- TRpPreviewImage ------------------------------------------------------------

TRpPreviewImage::TRpPreviewImage(QWidget* parent) : QWidget(parent) {
    // A starting size only; UpdateImage sets the real one.
    resize(100, 50);
}

TRpPreviewImage::~TRpPreviewImage() = default;

void TRpPreviewImage::ClearPage() {
    // With no page, the next paint draws nothing and leaves the scroll area's background showing.
    page_.reset();
    update();
}

void TRpPreviewImage::LoadPage(int n) {
    // Reset before fetching, so a fetch that gives nothing never leaves the previous page on show.
    page_.reset();
    if (printer_)
        page_ = printer_->GetPage(n);
    // The number is kept even when no page came, so PageFinished can recognise this page when its
    // notice arrives.
    pageNumber_ = n;
    update();
}

void TRpPreviewImage::paintEvent(QPaintEvent* event) {
    if (!page_)
        return;
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setPen(Qt::white);
    painter.setBrush(Qt::white);
    // The page area is w - 4 wide, starting at 1 inside the outline; for example, a 220-pixel-wide
    // image gets a 216-pixel page.
    painter.drawRect(1, 1, w - ImageBorder, h - ImageBorder);
    // The whole part in sight decides how the page is drawn, so that every
    // piece a paint brings is drawn alike.
    const QRect inSight = visibleRegion().boundingRect();
    // lastDrawing_ keeps the result for LastDrawing. When the visible region is empty, the paint's
    // own rectangle is used instead.
    lastDrawing_ = page_->DrawOnScreen(painter, QRect(1, 1, w - ImageBorder, h - ImageBorder),
                                       inSight.isEmpty() ? event->rect() : inSight);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The outline runs along x 0 and w - 3 and along y 0 and h - 3, then a 2-pixel shadow is drawn
    // on the right and bottom, offset by 2 from the corner.
    const QPoint outline[] = {{0, 0}, {0, h - 3}, {w - 3, h - 3}, {w - 3, 0}, {0, 0}};
    painter.drawPolyline(outline, 5);
    painter.fillRect(w - 2, 2, 2, h - 2, Qt::black);
    painter.fillRect(2, h - 2, w - 2, 2, Qt::black);
}

// ---- TRpPreview -----------------------------------------------------------------

TRpPreview::TRpPreview(QWidget* parent) : QScrollArea(parent), image_(new TRpPreviewImage) {
    resize(250, 250);
    // The largest page a page file may hold shows whole at the smallest zoom.
    const int largest =
        roundToInt(TRpMetafile::LargestSideMm / 25.4 * RpReferenceDpi * MinZoom / 100.0) +
        ImageBorder + 2 * frameWidth();
    // The largest side is turned from millimetres into inches (/25.4), then into reference pixels
    // at zoom 2 percent, and then the image border and the frame on both sides are added.
    setMinimumSize(largest, largest);
    setObjectName(QStringLiteral("PreviewControl"));
    setWidget(image_);
    // The image keeps the size UpdateImage gives it instead of filling the viewport, so a large
    // zoom brings up scroll bars.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // With tracking, the view moves while a scroll bar is dragged, not only when it is released.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

TRpPreview::~TRpPreview() {
    // Releases the printer as SetPrinter does, so the printer stops naming this preview as its
    // progress window.
    SetPrinter(nullptr);
}

void TRpPreview::SetPrinter(TRpPrinter* printer) {
    TRpPrinter* old = printer_;
    // Only a printer that still names this preview as its progress window is detached; a printer
    // another window has taken over is left alone. QPointer makes old null if the printer was
    // already deleted.
    if (old && old->ProgressWindow() == this) {
        old->SetProgressWindow(nullptr);
        old->SetShowingPreview(false);
    }
    printer_ = printer;
    image_->SetPrinter(printer);
    if (printer) {
        printer->SetProgressWindow(this);
        printer->SetShowingPreview(true);
    }
    // Fetches page 1 of the new printer; with no printer the image stays empty and UpdateImage
    // sizes it as a Letter page.
    image_->LoadPage(1);
    UpdateImage();
}

int TRpPreview::PageNumber() const {
    return image_->PageNumber();
}

void TRpPreview::SetPageNumber(int n) {
    // Asking for the page already on show does nothing and keeps the scroll position. The same
    // number with no page loaded (not finished yet) is fetched again.
    if (n == image_->PageNumber() && image_->HasPage())
        return;
    // Out-of-range numbers are ignored, such as 0 from Previous on page 1 or count + 1 from Next
    // on the last page.
    if (!printer_ || n < 1 || n > printer_->PageCount())
        return;
    image_->LoadPage(n);
    // A new page is shown from its top-left corner.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// The page loaded may be of another size: the zoom follows it before the
// page is drawn, so that the page is drawn once, at its own size.
void TRpPreview::ReloadFirstPage() {
    // Without ClearPage, SetPageNumber(1) would return early while page 1 is shown and keep the
    // old page.
    image_->ClearPage();
    FollowZoomMode();
    SetPageNumber(1);
}

void TRpPreview::SetZoom(int zoom) {
    // An out-of-range zoom changes neither the zoom nor the mode.
    if (zoom < MinZoom || zoom > MaxZoom)
        return;
    zoomMode_ = TRpZoomMode::Fixed;
    zoom_ = zoom;
    UpdateImage();
}

// The page at zoom 100 in screen pixels; a Letter page without a printer.
QSizeF TRpPreview::PageScreenSize() const {
    if (!printer_)
        return {LetterWidthMm, LetterLengthMm};
    return QSizeF(printer_->XSize(printer_->PageWidth()), printer_->YSize(printer_->PageLength()));
}

QSize TRpPreview::ImageSizeAt(int zoom) const {
    // The page size is scaled before XSize and YSize convert it, in long double. Without a
    // printer, zoom 50 gives round(107.95) = 108 by round(139.7) = 140, plus the border: 112 by
    // 144.
    if (printer_)
        return QSize(printer_->XSize(printer_->PageWidth() * 0.01L * zoom),
                     printer_->YSize(printer_->PageLength() * 0.01L * zoom)) +
               QSize(ImageBorder, ImageBorder);
    return QSize(roundToInt(LetterWidthMm * 0.01 * zoom),
                 roundToInt(LetterLengthMm * 0.01 * zoom)) +
           QSize(ImageBorder, ImageBorder);
}

// Rounding may take a zoom past what shows the page (on a page far larger
// than the preview), and a page far smaller than the preview past the
// largest zoom: either would leave the zoom as it was.
int TRpPreview::ZoomShowing(double zoom, bool wholeLength) const {
    // maximumViewportSize is the room with no scroll bars shown, so the result does not depend on
    // whether bars are showing right now.
    const QSize room = maximumViewportSize();
    // A NaN ratio, as 0 / 0 gives, starts from 2000, and an infinite ratio is clamped to 2000; the
    // search then steps down from there.
    int shows = std::isnan(zoom) ? MaxZoom : roundToInt(std::clamp<double>(zoom, MinZoom, MaxZoom));
    // Steps down one percent at a time until the image fits the room's width (and its height when
    // wholeLength), stopping at 2 even if it still does not fit. For example, with a 500-pixel
    // room and no printer, 500 / 215.9 × 95 rounds to 220, and at 220 the image is 475 + 4 = 479
    // wide, so 220 stays.
    for (; shows > MinZoom; --shows) {
        const QSize image = ImageSizeAt(shows);
        if (image.width() <= room.width() && (!wholeLength || image.height() <= room.height()))
            break;
    }
    return shows;
}

void TRpPreview::UpdateImage() {
    // paintEvent scales the page to the image's own size; SetZoom on the image only records the
    // figure.
    image_->resize(ImageSizeAt(zoom_));
    image_->SetZoom(zoom_);
    // Every zoom change, including each resize in Fit or Width mode, returns the view to the
    // top-left.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    image_->update();
}

void TRpPreview::ZoomToFit() {
    const QSizeF page = PageScreenSize();
    const QSize room = maximumViewportSize();
    // Room over page size, times 95, gives the percent that leaves a 5% margin, and the smaller
    // ratio fits both ways. For example, an 800 by 600 room with no printer gives 352 across and
    // 204 down, and at 204 the image is 444 by 574, inside the room.
    const double across = room.width() / page.width() * FitPercent;
    const double down = room.height() / page.height() * FitPercent;
    SetZoom(ZoomShowing(std::min(across, down), true));
    // Set after SetZoom, which always leaves the mode Fixed.
    zoomMode_ = TRpZoomMode::Fit;
}

void TRpPreview::ZoomToWidth() {
    const QSize room = maximumViewportSize();
    // With a printer the width aims at 90 percent, without one at 95 percent; ZoomShowing then
    // checks only the width.
    const double zoom = printer_ ? room.width() / PageScreenSize().width() * WidthPercent
                                 : room.width() / LetterWidthMm * FitPercent;
    SetZoom(ZoomShowing(zoom, false));
    zoomMode_ = TRpZoomMode::Width;
}

// Fixed mode only resizes the image at the current zoom.
void TRpPreview::FollowZoomMode() {
    if (zoomMode_ == TRpZoomMode::Fit)
        ZoomToFit();
    else if (zoomMode_ == TRpZoomMode::Width)
        ZoomToWidth();
    else
        UpdateImage();
}

void TRpPreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Once the base class has taken the new size, Fit and Width work out the zoom for the new
    // room.
    FollowZoomMode();
}

// The page shown is loaded, at the page width, as soon as it is finished.
void TRpPreview::PageFinished(int n) {
    // Loads only when there is a printer, the notice is for the page shown, that page is not
    // loaded yet, and the printer has that many pages ready.
    if (printer_ && n == image_->PageNumber() && !image_->HasPage() &&
        image_->PageNumber() <= printer_->AvailablePages()) {
        // This switches the mode to Width, replacing any fixed zoom set before, such as
        // StoredZoom, and sizes the image before the page is fetched.
        ZoomToWidth();
        image_->LoadPage(n);
    }
    // The callback hears every page notice, whether or not it is for the page shown.
    if (OnPageAvailable)
        OnPageAvailable(*this, n);
}

bool TRpPreview::event(QEvent* event) {
    // Only printer notices, a custom event type, are handled here; every other event goes to the
    // scroll area.
    if (event->type() != EventTypes::printerNotice())
        return QScrollArea::event(event);
    const auto* printerEvent = static_cast<TRpPrinterEvent*>(event);
    switch (printerEvent->EventKind()) {
    case TRpPrinterEvent::Kind::PageAvailable:
        PageFinished(printerEvent->Value());
        break;
    case TRpPrinterEvent::Kind::Progress:
        if (OnProgressUpdate)
            OnProgressUpdate(*this, printerEvent->Value());
        break;
    case TRpPrinterEvent::Kind::StateChanged:
        if (OnStateChanged)
            OnStateChanged(*this);
        break;
    }
    // A printer notice is consumed even when no callback is set.
    return true;
}

// ---- TRpStandardPreview ---------------------------------------------------------

TRpStandardPreview::TRpStandardPreview(TRpPrinter& printer, QWidget* parent)
    : QWidget(parent, Qt::Window), SaveDialog(defaultSaveDialog), OpenDialog(defaultOpenDialog),
      printer_(&printer), preview_(new TRpPreview), status_(new QLabel), gauge_(new TRpGauge),
      toolbar_(new QWidget) {
    setObjectName(QStringLiteral("RpStandardPreview"));
    // Closing deletes the window, so Show does not need to keep it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(printer.Title);
    // The buttons go into this layout, which AddButton reaches through toolbar_->layout().
    auto* buttons = new QHBoxLayout(toolbar_);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(1);
    AddButton(QStringLiteral("ZoomToFit"), QStringLiteral("Zoom to fit"),
              &TRpStandardPreview::ZoomToFitClick);
    AddButton(QStringLiteral("ZoomTo100"), QStringLiteral("Zoom to 100%"),
              &TRpStandardPreview::ZoomTo100Click);
    AddButton(QStringLiteral("ZoomToWidth"), QStringLiteral("Zoom to page width"),
              &TRpStandardPreview::ZoomToWidthClick);
    AddButton(QStringLiteral("FirstPage"), QStringLiteral("First Page"),
              &TRpStandardPreview::FirstPageClick);
    AddButton(QStringLiteral("PrevPage"), QStringLiteral("Previous page"),
              &TRpStandardPreview::PrevPageClick);
    AddButton(QStringLiteral("NextPage"), QStringLiteral("Next page"),
              &TRpStandardPreview::NextPageClick);
    AddButton(QStringLiteral("LastPage"), QStringLiteral("Last page"),
              &TRpStandardPreview::LastPageClick);
    // The buttons that act on the whole report carry their words beside
    // their pictures, which alone look too much alike.
    for (QToolButton* button :
         {AddButton(QStringLiteral("PrintSetup"), QStringLiteral("Printer setup"),
                    &TRpStandardPreview::PrintSetupClick),
          AddButton(QStringLiteral("Print"), QStringLiteral("Print"),
                    &TRpStandardPreview::PrintClick),
          AddButton(QStringLiteral("Save"), QStringLiteral("Save"), &TRpStandardPreview::SaveClick),
          AddButton(QStringLiteral("Load"), QStringLiteral("Load"),
                    &TRpStandardPreview::LoadClick)}) {
        // The tooltip given to AddButton doubles as the caption.
        button->setText(button->toolTip());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    auto* exit = new QPushButton(QStringLiteral("&Close"));
    exit->setObjectName(QStringLiteral("Exit"));
    // Close goes through closeEvent, which releases the printer.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(exit);
    buttons->addStretch();

    auto* statusBar = new QStatusBar;
    statusBar->setSizeGripEnabled(false);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    // The gauge is 3 pixels shorter than the status bar.
    gauge_->setFixedSize(100, statusBar->sizeHint().height() - 3);
    gauge_->setTextVisible(false);
    gauge_->setVisible(false);
    status_->setObjectName(QStringLiteral("StatusText"));
    // Stays until the first page notice calls UpdateStatus.
    status_->setText(QStringLiteral("Working..."));
    statusBar->addWidget(gauge_);
    statusBar->addPermanentWidget(status_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(preview_, 1);
    layout->addWidget(statusBar);

    // The callbacks are in place before SetPrinter makes the preview the printer's progress
    // window.
    preview_->OnPageAvailable = [this](TRpPreview&, int) { UpdateStatus(); };
    preview_->OnProgressUpdate = [this](TRpPreview&, int progress) { ShowProgress(progress); };
    preview_->OnStateChanged = [this](TRpPreview&) { UpdateButtons(); };
    // A fixed 218 percent, until a finished page makes PageFinished switch to the page width.
    preview_->SetZoom(StoredZoom);
    preview_->SetPrinter(&printer);
    // Only the children that exist now are filtered, including the scroll area's viewport and
    // bars, so page keys are taken before they would scroll; widgets added later are not filtered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    UpdateButtons();
    resize(800, 600);
}

TRpStandardPreview::~TRpStandardPreview() = default;

void TRpStandardPreview::Show(TRpPrinter& printer) {
    // No owner is kept; WA_DeleteOnClose deletes the window when it is closed.
    auto* window = new TRpStandardPreview(printer);
    window->showMaximized();
}

QToolButton* TRpStandardPreview::AddButton(const QString& name, const QString& hint,
                                           void (TRpStandardPreview::*click)()) {
    auto* button = new QToolButton;
    // The object name picks the icon in buttonIcon, and UpdateButtons uses it to find the button
    // again.
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(buttonIcon(name));
    button->setIconSize(QSize(IconSize, IconSize));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, click);
    toolbar_->layout()->addWidget(button);
    return button;
}

QString TRpStandardPreview::StatusText() const {
    return status_->text();
}

void TRpStandardPreview::UpdateStatus() {
    // After closing, printer_ is null and the text stays as it was.
    if (!printer_)
        return;
    // For example, page 3 of a 10-page report reads "Page 3 of 10".
    status_->setText(QStringLiteral("Page") + QLatin1Char(' ') +
                     QString::number(preview_->PageNumber()) + QLatin1Char(' ') +
                     QStringLiteral("of") + QLatin1Char(' ') +
                     QString::number(printer_->PageCount()));
}

// Nothing that needs the finished pages works while a run is producing them.
void TRpStandardPreview::UpdateButtons() {
    // A closed window, which has no printer, disables them as well.
    const bool idle = printer_ && !printer_->Working();
    // Each name is an object name given to AddButton in the constructor.
    for (const char* name : {"Print", "PrintSetup", "Save", "Load"})
        findChild<QToolButton*>(QLatin1String(name))->setEnabled(idle);
}

void TRpStandardPreview::ShowProgress(int progress) {
    gauge_->setValue(progress);
    // The gauge is hidden at 0 and at 100, so it shows only while a run is under way.
    gauge_->setVisible(progress > 0 && progress < 100);
}

// A resize still queued (the window being maximized) reaches the preview
// first, so the zoom is taken from the preview's final size.
void TRpStandardPreview::ZoomToFitClick() {
    QCoreApplication::processEvents();
    preview_->ZoomToFit();
}

// As ZoomToFitClick.
void TRpStandardPreview::ZoomTo100Click() {
    QCoreApplication::processEvents();
    preview_->SetZoom(100);
}

// As ZoomToFitClick.
void TRpStandardPreview::ZoomToWidthClick() {
    QCoreApplication::processEvents();
    preview_->ZoomToWidth();
}

void TRpStandardPreview::FirstPageClick() {
    preview_->SetPageNumber(1);
    // An ignored move leaves the page number shown unchanged.
    UpdateStatus();
}

void TRpStandardPreview::PrevPageClick() {
    preview_->SetPageNumber(preview_->PageNumber() - 1);
    UpdateStatus();
}

void TRpStandardPreview::NextPageClick() {
    preview_->SetPageNumber(preview_->PageNumber() + 1);
    UpdateStatus();
}

void TRpStandardPreview::LastPageClick() {
    if (printer_)
        preview_->SetPageNumber(printer_->PageCount());
    UpdateStatus();
}

void TRpStandardPreview::PrintSetupClick() {
    if (printer_ && !printer_->Working())
        printer_->PrinterSetup();
}

void TRpStandardPreview::PrintClick() {
    if (!printer_ || printer_->Working())
        return;
    // Any std::exception from printing is shown as an error message.
    try {
        // A report's preview runs the report again, with its own progress window.
        if (printer_->PrintCallback)
            printer_->PrintStoredPages();
        else
            PrintWithProgress();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// The stored pages go out under the progress window, as a report's run to
// the printer does; the preview takes the printer's notices again after.
void TRpStandardPreview::PrintWithProgress() {
    // Nothing is printed unless the run has finished with at least one page and an output has been
    // chosen.
    if (printer_->Status() != TRpStatus::Finished || printer_->PageCount() < 1 ||
        !printer_->ChooseOutputFile())
        return;
    {
        // The block is scoped so the form is gone before the buttons and the outcome are updated.
        TRpProgressForm progress(*printer_, this);
        // The window that takes notices now, normally this window's preview, is put back once the
        // pages are out.
        QObject* const shown = printer_->ProgressWindow();
        // While printing, progress notices go to the form's gauge instead of the preview.
        printer_->SetProgressWindow(&progress);
        progress.show();
        printer_->PrintStoredPages();
        // Restored before the form is destroyed at the end of the block, so the printer is never
        // left pointing at it.
        printer_->SetProgressWindow(shown);
    }
    // Buttons disabled while the printer was working are enabled again.
    UpdateButtons();
    printer_->TellPrintOutcome();
}

void TRpStandardPreview::SaveClick() {
    if (!printer_ || printer_->Working())
        return;
    int filterIndex = 0;
    const QString fileName = SaveDialog(this, saveFilters(), filterIndex);
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // Index 0 is the page file, written by the printer's Save; a failure is shown with its reason.
    if (filterIndex == 0) {
        if (const Result<> saved = printer_->Save(fileName); !saved)
            showFailure(saved.failure());
        return;
    }
    ExportTo(filterIndex, fileName);
}

void TRpStandardPreview::ExportTo(int filterIndex, const QString& fileName) {
    const auto& entries = ExportFilterLibrary().Entries();
    // Indexes 1 to count map to entries 0 to count - 1, since index 0 is the page file; any other
    // index is ignored.
    if (filterIndex < 1 || filterIndex > static_cast<int>(entries.size()))
        return;
    // The entry's FilterClass makes the filter for this file name, and the printer exports its
    // pages through it.
    const auto filter = entries.at(static_cast<size_t>(filterIndex) - 1).FilterClass(fileName);
    printer_->Export(*filter);
}

void TRpStandardPreview::LoadClick() {
    if (!printer_ || printer_->Working())
        return;
    // For example, title T and extension x give the filter T(*.x).
    const QString fileName = OpenDialog(this, PageFileTitle() + QStringLiteral("(*.") +
                                                  PageFileExtension() + QLatin1Char(')'));
    if (fileName.isEmpty())
        return;
    // A name the dialog gives for a file that is not there is refused with a warning before Load
    // is called.
    if (!QFileInfo::exists(fileName)) {
        showWarning(QStringLiteral("File does not exist"));
        return;
    }
    // On failure the preview is not reloaded.
    if (const Result<> loaded = printer_->Load(fileName); !loaded) {
        showFailure(loaded.failure());
        return;
    }
    // A loaded file may have another page count and page size, so page 1, the status and the
    // buttons are all refreshed.
    preview_->ReloadFirstPage();
    UpdateStatus();
    UpdateButtons();
}

bool TRpStandardPreview::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    // With Control held, PageUp goes to the first page and PageDown to the last.
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_PageUp:
        control ? FirstPageClick() : PrevPageClick();
        return true;
    case Qt::Key_PageDown:
        control ? LastPageClick() : NextPageClick();
        return true;
    case Qt::Key_Home:
        FirstPageClick();
        return true;
    case Qt::Key_End:
        LastPageClick();
        return true;
    case Qt::Key_Escape:
        // Escape leaves the preview as it leaves a dialog.
        close();
        return true;
    // False lets the key go on to its normal handling.
    default:
        return false;
    }
}

void TRpStandardPreview::keyPressEvent(QKeyEvent* event) {
    // Handles keys the window receives itself; keys sent to its children arrive through
    // eventFilter.
    if (!HandleKey(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

// The window sees the page keys before any of its controls.
bool TRpStandardPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A handled key stops here, so a focused control never sees it; any other key continues.
        if (HandleKey(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Closing lets the printer go at once: a run still in progress is cancelled
// and the report's Preview returns.
void TRpStandardPreview::closeEvent(QCloseEvent* event) {
    // The preview releases the printer first, while printer_ still points to it. With printer_
    // null afterwards, the status, button and click handlers do nothing.
    preview_->SetPrinter(nullptr);
    printer_ = nullptr;
    QWidget::closeEvent(event);
}

} // namespace mobrivex
