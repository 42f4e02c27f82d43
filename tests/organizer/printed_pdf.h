#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace mobrivex::test {

// While it lives, PDF output goes to one file of a folder of its own, as if
// the user had named it; its pages are read back with poppler's tools.
class PdfFile {
public:
    PdfFile();
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    QString file() const { return file_; }
    int pageCount() const;
    // The text of one page (1-based), laid out as on the page.
    QString text(int page) const;

private:
    QTemporaryDir dir_;
    QString file_;
    std::function<QString(const QString&)> previous_;
    QString previousChoice_;
};

} // namespace mobrivex::test
