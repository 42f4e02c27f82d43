/*
 * Prints or previews an AddressPrintout. PrintAddressBook reads the records, builds the printout
 * and warns when it has no pages; it then either prints every page through PrintAddressPages or
 * opens TPrintAddressForm. The form shows one page at a time, scaled from printer pixels to screen
 * size, and its buttons step through the pages or send the current page or all pages to
 * PrintAddressPages. ReadPrinterMetrics sets the printer to its minimum margins and reports its
 * resolution, printable size and the printable area's offset from the paper's corner.
 */
#include "organizer/printouts/print_address_form.h"

#include "entryfields/widgets/date_picker.h"
#include "platform/core/clock.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/wait_cursor.h"
#include "reports/output/report_printer.h"
#include "shell/ui/progress_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace mobrivex {

PrinterMetrics ReadPrinterMetrics(QPrinter& printer) {
    // Not full-page, so painting starts at the printable area's corner rather than the paper's.
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
    const int dpi = printer.resolution();
    const QRect paper = printer.pageLayout().fullRectPixels(dpi);
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    // The offsets are the printable corner less the paper corner: a printable left edge at 50
    // pixels on paper starting at 0 gives 50.
    return {dpi, printable.width(), printable.height(), printable.left() - paper.left(),
            printable.top() - paper.top()};
}

namespace {

const QString PrinterError = QStringLiteral(
    "Error in printer. Please check if there is a printer correctly connected to your printer.");

QString nothingText(const AddressPrintJob& job) {
    QString text = job.preview ? QStringLiteral("Sorry!  There is nothing to preview.")
                               : QStringLiteral("Sorry!  There is nothing to print.");
    // Only the current-name range adds the hint to pick an entry first.
    if (job.settings.range == AddressPrintRange::CurrentName)
        text += QStringLiteral(
            " Please select one item from the previous address-book dialog box first.");
    return text;
}

QList<int> allPages(const AddressPrintout& printout) {
    QList<int> pages;
    for (int p = 0; p < printout.PageCount(); ++p)
        pages << p;
    return pages;
}

} // namespace

bool PrintAddressPages(const AddressPrintout& printout, TRpPrinter& device, const QList<int>& pages,
                       QWidget* parent) {
    device.Title = QStringLiteral("Quilvane Zentor");
    // A cancelled output-file choice ends here before any job is begun.
    if (!device.ChooseOutputFile())
        return false;
    WaitCursor wait;
    QPrinter& printer = device.PrinterDevice();
    printer.setDocName(device.Title);
    QPainter painter;
    if (!device.BeginPrintJob(painter)) {
        device.TellPrintOutcome(PrinterError);
        return false;
    }
    TDlgProgress progress(parent);
    progress.setWindowTitle(QStringLiteral("Preparing ..."));
    progress.SetLabel(QStringLiteral("Preparing ..."));
    progress.show();
    // One time is taken for the whole job, so every page's footer shows the same moment.
    const QDateTime printedAt = Clock::now();
    for (int i = 0; i < pages.size(); ++i) {
        // A new page is started between pages only, never before the first; a failure ends the job
        // with true instead of the normal false and stops.
        if (i > 0 && !printer.newPage()) {
            device.EndPrintJob(painter, true);
            showWarning(PrinterError);
            return false;
        }
        printout.DrawPage(painter, pages.at(i), printedAt);
        // Three pages give 33, 66 and 100.
        progress.SetPercent(int((i + 1) * 100 / pages.size()));
        // Paints the meter now: the job holds the event loop until it ends.
        progress.repaint();
    }
    device.EndPrintJob(painter, false);
    progress.hide();
    return device.TellPrintOutcome(PrinterError);
}

TPrintAddressForm::TPrintAddressForm(const AddressPrintout& printout, TRpPrinter& printer,
                                     QWidget* parent)
    : QDialog(parent), printout_(printout), printer_(printer), printedAt_(Clock::now()) {
    setObjectName(QStringLiteral("PrintAddressForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    buildForm();
    const int screenDpi = std::max(1, logicalDpiY());
    // Printer pixels per screen pixel: 600 dpi on a 96 dpi screen gives 6.25; the dpi is held at
    // least 1 so the division never takes zero.
    scale_ = double(printout_.Job().printer.logPixelsY) / screenDpi;
    // The sheet shown is the whole paper divided by that scale, so it appears at screen size.
    PaintBox1->setFixedSize(int(printout_.Job().printer.physicalWidth() / scale_),
                            int(printout_.Job().printer.physicalHeight() / scale_));
    showPage();
}

void TPrintAddressForm::buildForm() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("PanelTop"));
    auto* bar = new QHBoxLayout(top);
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        // Buttons are not auto-default, so Enter triggers only the default set below.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton* exit = button(QStringLiteral("BtnExit"), QStringLiteral("Exit"));
    QPushButton* current =
        button(QStringLiteral("BtnPrintCurrent"), QStringLiteral("Print Current"));
    QPushButton* all = button(QStringLiteral("BtnPrintAll"), QStringLiteral("Print All"));
    auto* spin = new TSpinButton;
    spin->setObjectName(QStringLiteral("SpinButton1"));
    bar->addWidget(spin);
    DateShown = new QLabel;
    DateShown->setObjectName(QStringLiteral("DateShown"));
    bar->addWidget(DateShown);
    bar->addStretch();
    layout->addWidget(top);

    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    PaintBox1 = new QWidget;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // The dialog paints this widget itself through eventFilter.
    PaintBox1->installEventFilter(this);
    ScrollBox1->setWidget(PaintBox1);
    ScrollBox1->setAlignment(Qt::AlignHCenter);
    layout->addWidget(ScrollBox1, 1);

    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(current, &QPushButton::clicked, this, [this] { printPages({current_}); });
    connect(all, &QPushButton::clicked, this, [this] { printPages(allPages(printout_)); });
    connect(spin, &TSpinButton::upClick, this, [this] { SetCurrentPage(current_ + 1); });
    connect(spin, &TSpinButton::downClick, this, [this] { SetCurrentPage(current_ - 1); });
    makeDialogDefault(exit);
}

void TPrintAddressForm::SetCurrentPage(int page) {
    // Holds the page within 0 to PageCount() - 1; with no pages it stays 0.
    current_ = std::clamp(page, 0, std::max(0, printout_.PageCount() - 1));
    showPage();
}

void TPrintAddressForm::showPage() {
    DateShown->setText(
        QStringLiteral("page %1 of %2").arg(current_ + 1).arg(printout_.PageCount()));
    PaintBox1->update();
}

bool TPrintAddressForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintBox1 && event->type() == QEvent::Paint) {
        paintPage(*PaintBox1);
        // Returning true means the widget's own paint handling never runs.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPrintAddressForm::paintPage(QWidget& box) {
    QPainter painter(&box);
    painter.fillRect(box.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // The printout is laid out in printer pixels from the printable area's
    // corner; the sheet shown is the whole paper at screen size.
    painter.scale(1 / scale_, 1 / scale_);
    // Applied after the scale, so the offset is in printer pixels and moves the origin from the
    // paper's corner to the printable corner.
    painter.translate(printout_.Job().printer.offsetX, printout_.Job().printer.offsetY);
    printout_.DrawPage(painter, current_, printedAt_);
}

void TPrintAddressForm::printPages(const QList<int>& pages) {
    // printed_ is set only when printing succeeds and is never cleared.
    if (PrintAddressPages(printout_, printer_, pages, this))
        printed_ = true;
}

bool PrintAddressBook(Database& db, const AddressPrintJob& job, TRpPrinter& printer,
                      QWidget* parent) {
    // An index range is used only for a selection of personal addresses.
    const bool indexRange = job.settings.range == AddressPrintRange::Selection &&
                            job.settings.printType == AddressPrintType::Personal;
    auto records = ReadAddressPrintRecords(db, job.settings, indexRange);
    if (!records) {
        showFailure(records.failure());
        return false;
    }
    const AddressPrintout printout(job, std::move(records).value());
    if (printout.PageCount() == 0) {
        showWarning(nothingText(job));
        return false;
    }
    // Without a preview, every page goes straight to the printer and that outcome is returned.
    if (!job.preview)
        return PrintAddressPages(printout, printer, allPages(printout), parent);
    TPrintAddressForm form(printout, printer, parent);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    // Returns true once the preview has been shown, whether or not anything was printed from it.
    return true;
}

} // namespace mobrivex
