#pragma once

#include "reports/engine/bands.h"
#include "reports/engine/printables.h"
#include "reports/engine/report.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace mobrivex {
class TRpStandardPreview;
}

namespace mobrivex::test {

// A report in Native units on a custom page of the given size (tenths of
// a millimetre) with margins of 100 all round.
void SetUpPage(TRpReport& report, int width, int length);
// A band on the report showing its caption in a label at its top left.
TRpBand& AddLabelBand(TRpReport& report, TRpBandType type, int height, const QString& caption);
// A label showing a field of the dataset.
TRpDBText& AddField(TRpCustomBand& band, TRpDataSet& dataSet, const QString& field, int left = 0);

// While it lives, PDF output goes to `file` in a folder of its own, as if
// the user had named it.
class PdfOutput {
public:
    PdfOutput();
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    QTemporaryDir dir;
    QString file;

private:
    TRpPdfFileRequest previous_;
};

// The preview window on the screen, if one is shown.
TRpStandardPreview* VisiblePreviewWindow();

// While it lives, each preview window a report opens is, once its run has
// finished, printed from its Print button as a user would, to a PDF file of
// its own, and closed. The texts of the files printed, in order.
class PreviewPrinter {
public:
    PreviewPrinter();
    ~PreviewPrinter();
    PreviewPrinter(const PreviewPrinter&) = delete;
    PreviewPrinter& operator=(const PreviewPrinter&) = delete;

    const QStringList& printed() const { return printed_; }
    // The file the last preview was printed to; the next print replaces it.
    const QString& file() const { return output_.file; }

private:
    void poll();

    PdfOutput output_;
    QTimer poll_;
    QStringList printed_;
};

// The number of pages of a PDF file (pdfinfo), -1 when it cannot be read.
int PdfPageCount(const QString& file);
// Its page size as pdfinfo names it ("595 x 842 pts (A4)"); empty when unread.
QString PdfPageSize(const QString& file);
// The text of a PDF file laid out as on its pages (pdftotext -layout); the
// range picks pages ("-f", "3", "-l", "4").
QString PdfText(const QString& file, const QStringList& range = {});

// The text runs of a run of the report, as a recording canvas dumps them.
QString RecordRun(TRpReport& report);
// The pages of a preview run, taken when the run is finished.
std::vector<std::unique_ptr<TRpMetafile>> PreparedPages(TRpReport& report);

// Compares the dump with tests/reports/runs/<name>.txt; with the variable
// MOBRIVEX_UPDATE_RUNS set the file is written instead.
::testing::AssertionResult MatchesRun(const QString& dump, const QString& name);

} // namespace mobrivex::test
