#pragma once

#include "platform/core/result.h"

#include <QString>
#include <memory>

class QTemporaryFile;

namespace mobrivex {

// A PDF the printer writes, trusted only once checked: Qt's PDF output says
// it has written a file that a full disk cut short (its painter's end()
// answers true). The printer writes a scratch file in the temporary folder;
// once its painter has ended, the file is checked whole (the header a PDF
// starts with, the trailer a finished one ends with) and copied into place
// through the checked file writer. The target then holds the whole PDF, or
// what it held before, and a failure names its cause.
class CheckedPdfFile {
public:
    explicit CheckedPdfFile(QString target);
    // The scratch file goes with it.
    ~CheckedPdfFile();
    CheckedPdfFile(const CheckedPdfFile&) = delete;
    CheckedPdfFile& operator=(const CheckedPdfFile&) = delete;

    const QString& Target() const { return target_; }
    // Makes the scratch file: the name the printer is to write.
    Result<QString> Open();
    // Checks what the printer wrote and puts it in place of the target.
    Result<> Place();

private:
    QString target_;
    std::unique_ptr<QTemporaryFile> scratch_;
};

} // namespace mobrivex
