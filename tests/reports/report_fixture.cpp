#include "report_fixture.h"

#include "recording_canvas.h"
#include "reports/pages/page_recording.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace mobrivex::test {

void SetUpPage(TRpReport& report, int width, int length) {
    report.SetUnits(TRpUnit::Native);
    report.ShowProgress = false;
    report.Page.SetPaperSize(TRpPaperSize::Custom);
    report.Page.SetWidth(width);
    report.Page.SetLength(length);
    report.Page.SetTopMargin(100);
    report.Page.SetBottomMargin(100);
    report.Page.SetLeftMargin(100);
    report.Page.SetRightMargin(100);
}

TRpBand& AddLabelBand(TRpReport& report, TRpBandType type, int height, const QString& caption) {
    auto& band = report.Add<TRpBand>(type);
    band.Size.SetHeight(height);
    auto& label = band.Add<TRpLabel>();
    label.Size.SetLeft(0);
    label.Size.SetTop(0);
    label.SetCaption(caption);
    return band;
}

TRpDBText& AddField(TRpCustomBand& band, TRpDataSet& dataSet, const QString& field, int left) {
    auto& text = band.Add<TRpDBText>();
    text.DataSet = &dataSet;
    text.SetDataField(field);
    text.Size.SetLeft(left);
    text.Size.SetTop(0);
    return text;
}

QString RecordRun(TRpReport& report) {
    RecordingCanvas canvas;
    report.ExportToFilter(canvas);
    return canvas.Dump();
}

std::vector<std::unique_ptr<TRpMetafile>> PreparedPages(TRpReport& report) {
    std::vector<std::unique_ptr<TRpMetafile>> pages;
    QTimer poll;
    report.OnPreview = [&](TRpPrinter& printer) {
        printer.SetShowingPreview(true);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (printer.Status() != TRpStatus::Finished)
                return;
            poll.stop();
            for (int n = 1; n <= printer.PageCount(); ++n)
                pages.push_back(printer.GetPage(n));
            printer.SetShowingPreview(false);
        });
        poll.start(0);
    };
    report.Preview();
    report.OnPreview = nullptr;
    return pages;
}

::testing::AssertionResult MatchesRun(const QString& dump, const QString& name) {
    const QString path =
        QStringLiteral(MOBRIVEX_REPORT_RUNS_DIR "/") + name + QStringLiteral(".txt");
    QFile file(path);
    if (qEnvironmentVariableIsSet("MOBRIVEX_UPDATE_RUNS")) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        file.write(dump.toUtf8());
        return ::testing::AssertionSuccess();
    }
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no reference " << path.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == dump)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "run differs from " << path.toStdString() << "\n--- expected\n"
           << expected.toStdString() << "--- actual\n"
           << dump.toStdString();
}

} // namespace mobrivex::test
