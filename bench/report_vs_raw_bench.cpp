// A list of rows printed to PDF two ways, one way per process, so that
// whole processes can be timed side by side:
//   report_vs_raw_bench engine ROWS FILE.pdf   through the report engine, as
//                                              the report forms print
//   report_vs_raw_bench raw ROWS FILE.pdf      the same rows, layout and font
//                                              drawn with QPainter on a QPdfWriter
// Both print five text cells a row on A4, with a header on every page, and
// make each row when it is asked for, so memory should not grow with the
// rows. Each run prints its wall time and peak memory; time them from
// outside with /usr/bin/time -v, the two commands in turn, and compare
// medians.
#include "reports/engine/bands.h"
#include "reports/engine/printables.h"
#include "reports/engine/report.h"
#include "reports/output/report_printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <array>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

using namespace mobrivex;

namespace {

constexpr int Cells = 5;
// Millimetres.
constexpr double Margin = 15;
constexpr double CellWidth = 36;
constexpr double CellTextWidth = 34;
constexpr double CellTop = 0.5;
constexpr double HeaderHeight = 7;
constexpr double RowHeight = 5;
constexpr double PageHeight = 297;
constexpr int Dpi = 1200;

QFont listFont() {
    return QFont(QStringLiteral("Liberation Sans"), 9);
}

QString columnName(int cell) {
    static const std::array<QString, Cells> names = {
        QStringLiteral("Vehicle"), QStringLiteral("Service"), QStringLiteral("Date"),
        QStringLiteral("Garage"), QStringLiteral("Cost")};
    return names.at(cell);
}

// The text of a cell, made when asked for: short of its column, as list
// cells mostly are (a cell near its column's width is measured exactly).
QString cellText(int row, int cell) {
    static const std::array<QString, 3> services = {QStringLiteral("Oil change"),
                                                    QStringLiteral("Tyre rotation"),
                                                    QStringLiteral("Brake pads")};
    switch (cell) {
    case 0:
        return QStringLiteral("Car %1").arg(row + 1);
    case 1:
        return services.at(row % 3);
    case 2:
        return QStringLiteral("%1/%2/2024").arg(row % 12 + 1).arg(row % 28 + 1);
    case 3:
        return QStringLiteral("Garage %1").arg(row % 97);
    default:
        return QStringLiteral("$%1.%2").arg(row % 900 + 20).arg(row % 100, 2, 10, QLatin1Char('0'));
    }
}

// Rows made on demand, never held.
class GeneratedRows : public TRpDataSet {
public:
    explicit GeneratedRows(int count) : count_(count) {}

    QString Name() const override { return QStringLiteral("QueryRows"); }
    bool Active() const override { return true; }
    void First() override { row_ = 0; }
    void Next() override {
        if (row_ < count_ - 1)
            ++row_;
        else
            eof_ = true;
    }
    void Prior() override {
        eof_ = false;
        row_ = std::max(0, row_ - 1);
    }
    bool Eof() const override { return eof_ || count_ == 0; }
    int RecordCount() const override { return count_; }
    int FieldCount() const override { return Cells; }
    QString FieldName(int index) const override { return QStringLiteral("Cell%1").arg(index); }
    TRpFieldType FieldType(int) const override { return TRpFieldType::String; }
    QVariant FieldValue(int index) const override { return cellText(row_, index); }

private:
    int count_;
    int row_ = 0;
    bool eof_ = false;
};

template <typename T> T& cell(TRpCustomBand& band, int index) {
    auto& printable = band.Add<T>();
    printable.SetAutoSize(false);
    printable.Size.SetLeft(index * CellWidth);
    printable.Size.SetTop(CellTop);
    printable.Size.SetWidth(CellTextWidth);
    return printable;
}

void printThroughEngine(int rows, const QString& file) {
    GeneratedRows data(rows);
    TRpReport report;
    report.SetUnits(TRpUnit::MM);
    report.Page.SetPaperSize(TRpPaperSize::A4);
    report.Page.SetTopMargin(Margin);
    report.Page.SetBottomMargin(Margin);
    report.Page.SetLeftMargin(Margin);
    report.Page.SetRightMargin(Margin);
    report.Font = listFont();
    report.ShowProgress = false;
    report.SetDataSet(&data);
    auto& header = report.Add<TRpBand>(TRpBandType::rbPageHeader);
    header.Size.SetHeight(HeaderHeight);
    auto& detail = report.Add<TRpBand>(TRpBandType::rbDetail);
    detail.Size.SetHeight(RowHeight);
    for (int i = 0; i < Cells; ++i) {
        cell<TRpLabel>(header, i).SetCaption(columnName(i));
        auto& field = cell<TRpDBText>(detail, i);
        field.DataSet = &data;
        field.SetDataField(data.FieldName(i));
    }
    RpPdfFileRequest() = [&file](const QString&) { return file; };
    report.Print();
}

// The same page, drawn directly.
void printRaw(int rows, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(Dpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&writer);
    painter.setFont(listFont());
    const double ascent = QFontMetricsF(painter.font(), &writer).ascent();
    auto px = [](double mm) { return qRound(mm * Dpi / 25.4); };
    auto drawRow = [&](double top, auto text) {
        for (int i = 0; i < Cells; ++i)
            painter.drawText(QPointF(px(Margin + i * CellWidth), px(top + CellTop) + ascent),
                             text(i));
    };
    // A row that exactly fills the space left goes to the next page, as in the engine.
    const int rowsPerPage =
        static_cast<int>(std::ceil((PageHeight - 2 * Margin - HeaderHeight) / RowHeight)) - 1;
    for (int row = 0; row < rows; ++row) {
        const int onPage = row % rowsPerPage;
        if (onPage == 0) {
            if (row > 0)
                writer.newPage();
            drawRow(Margin, columnName);
        }
        drawRow(Margin + HeaderHeight + onPage * RowHeight,
                [row](int i) { return cellText(row, i); });
    }
}

double peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RpPdfWrittenNotice() = {}; // no message box saying where the PDF went
    const QStringList args = app.arguments();
    const bool engine = args.value(1) == QLatin1String("engine");
    bool counted = false;
    const int rows = args.value(2).toInt(&counted);
    if (args.size() != 4 || (!engine && args.value(1) != QLatin1String("raw")) || !counted ||
        rows < 0) {
        std::fputs("usage: report_vs_raw_bench engine|raw ROWS FILE.pdf\n", stderr);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    if (engine)
        printThroughEngine(rows, args.at(3));
    else
        printRaw(rows, args.at(3));
    std::printf("%s rows=%d wall_ms=%lld peak_memory_MB=%.1f\n", engine ? "engine" : "raw", rows,
                static_cast<long long>(timer.elapsed()), peakMemoryMegabytes());
    return 0;
}
