#pragma once

#include <QString>

namespace mobrivex {

// A file from a place others can write (a backup set, a saved page file, a
// restore's state file) is read only when it is a regular file: the open of
// a named pipe with no writer blocks, and so do its reads; a device such as
// /dev/zero never ends.

// Whether a symbolic link in the file's place is followed to what it names,
// or refused (the program's own files, which a link must never stand in for).
enum class LastLink { Follow, Refuse };

// A file opened for reading, closed with the object.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // The size when it was opened.
    qint64 size() const { return size_; }
    // The system's error number when the open failed (ENOENT, EACCES, ...);
    // 0 when it is open or was refused as no regular file.
    int error() const { return error_; }
    // What lies there when it is not a regular file: "a named pipe", "a
    // device", "a folder", "a socket", "a symbolic link"; empty otherwise.
    const QString& notRegular() const { return notRegular_; }
    // The descriptor, now the caller's to close.
    int release();

private:
    friend RegularFile openRegularFile(const QString& path, LastLink link);
    void close();

    int fd_ = -1;
    qint64 size_ = 0;
    int error_ = 0;
    QString notRegular_;
};

// Opens the file read-only without waiting (a pipe's open would wait for a
// writer), checks on the open file that it is a regular one, and then lets
// its reads wait as usual. Anything else is closed again and refused.
RegularFile openRegularFile(const QString& path, LastLink link = LastLink::Follow);

// "The file <name> in <folder> is a named pipe, not a regular file, so it is
// not read." for a refused file.
QString notRegularFileText(const QString& path, const QString& what);

} // namespace mobrivex
