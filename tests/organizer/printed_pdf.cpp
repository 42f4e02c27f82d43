/*
 * Redirects the report printer's PDF output into a temporary file for a test's lifetime and reads
 * it back with the pdfinfo and pdftotext command-line tools. The constructor saves the current
 * file-request hook and the chosen output file name, then installs a hook that always answers with
 * its own file and clears the output name. The destructor puts both back, so objects must be
 * destroyed in the reverse order of their creation. Page count and page text each run a tool on
 * the file and read its standard output.
 */
#include "printed_pdf.h"

#include "reports/output/report_printer.h"

#include <QProcess>

namespace mobrivex::test {

namespace {

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits with no time limit, and only standard output is read. A missing tool or unreadable
    // file gives empty text.
    process.waitForFinished(-1);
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
    const QString info = runTool(QStringLiteral("pdfinfo"), {file_});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    // Returned when no "Pages:" line is found, for example when pdfinfo could not run or read the
    // file.
    return -1;
}

QString PdfFile::text(int page) const {
    // The same page is given as first and last, and "-" sends the text to standard output for
    // runTool to read.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), file_, QStringLiteral("-")});
}

} // namespace mobrivex::test
