#pragma once

#include "reports/output/report_printer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mobrivex::test {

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

// What poppler's tools read in a PDF file: its page count (-1 when it cannot
// be read), and its text laid out as printed, for all pages or a range
// ("-f", "2", "-l", "3").
int pdfPageCount(const QString& file);
QString pdfText(const QString& file, const QStringList& range = {});

} // namespace mobrivex::test
