/*
 * Sends the report printer's PDF output to a file in a temporary folder for as long as a PdfFile
 * lives, and reads the result back by running poppler's pdfinfo and pdftotext as child processes.
 * The constructor saves the printer's file request and its chosen output name before replacing
 * them, and the destructor puts both back.
 */
#include "pdf_output.h"

#include "reports/output/report_printer.h"

#include <QProcess>

namespace mobrivex::test {

namespace {

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits at most a minute; a tool that is missing or fails leaves the output empty, which
    // pdfPageCount turns into -1.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

PdfFile::PdfFile()
    : file_(dir_.filePath(QStringLiteral("out.pdf"))), previous_(RpPdfFileRequest()),
      previousChoice_(RpPrinterChoice().OutputFileName) {
    RpPdfFileRequest() = [this](const QString&) { return file_; };
    RpPrinterChoice().OutputFileName.clear();
}

PdfFile::~PdfFile() {
    RpPdfFileRequest() = previous_;
    RpPrinterChoice().OutputFileName = previousChoice_;
}

int PdfFile::pageCount() const {
    return pdfPageCount(file_);
}

QString PdfFile::text(int page) const {
    const QString number = QString::number(page);
    return pdfText(file_, {QStringLiteral("-f"), number, QStringLiteral("-l"), number});
}

int pdfPageCount(const QString& file) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString pdfText(const QString& file, const QStringList& range) {
    return runTool(QStringLiteral("pdftotext"), QStringList{QStringLiteral("-layout")} + range +
                                                    QStringList{file, QStringLiteral("-")});
}

} // namespace mobrivex::test
