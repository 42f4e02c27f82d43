#include "pdf_output.h"

#include <QProcess>

namespace mobrivex::test {

namespace {

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

PdfOutput::PdfOutput()
    : file(dir.filePath(QStringLiteral("out.pdf"))), previous_(RpPdfFileRequest()) {
    RpPdfFileRequest() = [this](const QString&) { return file; };
}

PdfOutput::~PdfOutput() {
    RpPdfFileRequest() = previous_;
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
