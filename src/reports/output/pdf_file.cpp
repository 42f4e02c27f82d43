/*
 * Checks a PDF that the printer wrote into a scratch file and copies it over the target only when
 * it is whole. Open makes the scratch file in the temporary folder and hands back its name for the
 * printer. Place, called once the printer's painter has ended, checks the header and trailer, then
 * streams the bytes through WholeFileWriter, whose commit finishes the copy. When the check fails,
 * a probe write at the scratch file's end finds the cause for the failure message.
 */
#include "reports/output/pdf_file.h"

#include "platform/core/file_writing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace mobrivex {

namespace {

// Place copies the scratch file in blocks of this many bytes (1 MiB).
constexpr qint64 CopyBlock = 1024 * 1024;
// The trailer's "%%EOF" stands in the last kilobyte of a PDF.
constexpr qint64 TrailerRoom = 1024;

// Paths in messages use the platform's own separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// An empty file fails the header read. A file shorter than TrailerRoom has its whole content
// checked for the trailer. Trailing whitespace after "%%EOF" is allowed.
bool isWholePdf(QFile& file) {
    const qint64 size = file.size();
    if (!file.seek(0) || file.read(5) != "%PDF-")
        return false;
    const qint64 tail = std::min(size, TrailerRoom);
    if (!file.seek(size - tail))
        return false;
    return file.read(tail).trimmed().endsWith("%%EOF");
}

// Why a file was cut short: the error a write at its end now meets (a full
// disk, a file larger than the disk or its limits take), 0 when it meets none.
int writeErrorAtEnd(const QString& path) {
    // O_APPEND puts the probe after what the printer wrote. A failure to open is itself returned
    // as the cause.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The probe is 64 KiB of zero bytes, enough to meet a full disk or a size limit.
    const QByteArray probe(64 * 1024, '\0');
    qint64 left = probe.size();
    int error = 0;
    while (left > 0 && error == 0) {
        // Partial writes go on from where they stopped. EINTR retries. A write of zero bytes is
        // taken as no space left.
        const ssize_t n = ::write(fd, probe.constData() + (probe.size() - left), size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            left -= n;
    }
    ::close(fd);
    return error;
}

// With a probe error, the message carries the system's text for it and its kind comes from
// failureKindOfError. Otherwise it is a DiskIO failure with no cause.
Failure cutShort(const QString& target, const QString& scratch) {
    const QString folder = shown(QFileInfo(scratch).absolutePath());
    if (const int error = writeErrorAtEnd(scratch); error != 0) {
        const QString cause = qt_error_string(error);
        return Failure{QStringLiteral("Cannot write the PDF for %1 in the folder %2: %3.")
                           .arg(shown(target), folder, cause),
                       cause, failureKindOfError(error)};
    }
    return Failure{
        QStringLiteral("The PDF for %1 was cut short in the folder %2.").arg(shown(target), folder),
        QString(), FailureKind::DiskIO};
}

} // namespace

CheckedPdfFile::CheckedPdfFile(QString target) : target_(std::move(target)) {}

CheckedPdfFile::~CheckedPdfFile() = default;

Result<QString> CheckedPdfFile::Open() {
    // QTemporaryFile replaces the XXXXXX with unique characters, so runs do not share a scratch
    // name.
    scratch_ = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("mobrivex-XXXXXX.pdf")));
    if (!scratch_->open())
        return Failure{QStringLiteral("Cannot create a file in the folder %1: %2.")
                           .arg(shown(QDir::tempPath()), scratch_->errorString()),
                       scratch_->errorString()};
    // The printer opens it by its name.
    scratch_->close();
    return scratch_->fileName();
}

// Open must have succeeded first; otherwise this fails without touching the target.
Result<> CheckedPdfFile::Place() {
    if (!scratch_)
        return Failure{QStringLiteral("No PDF was written for %1.").arg(shown(target_)), QString()};
    QFile written(scratch_->fileName());
    const auto unreadable = [&] {
        return Failure{QStringLiteral("Cannot read the PDF written for %1: %2.")
                           .arg(shown(target_), written.errorString()),
                       written.errorString(), FailureKind::DiskIO};
    };
    if (!written.open(QIODevice::ReadOnly))
        return unreadable();
    if (!isWholePdf(written))
        return cutShort(target_, scratch_->fileName());
    WholeFileWriter writer(target_);
    if (Result<> opened = writer.open(); !opened)
        return opened;
    // isWholePdf left the position at the end, so the copy starts again from byte 0.
    if (!written.seek(0))
        return unreadable();
    while (!written.atEnd()) {
        const QByteArray block = written.read(CopyBlock);
        // An empty read before atEnd means the read failed.
        if (block.isEmpty())
            return unreadable();
        if (Result<> wrote = writer.write(block); !wrote)
            return wrote;
    }
    return writer.commit();
}

} // namespace mobrivex
