// Every file the program writes is checked to the end: a full disk, however
// small the file, fails the write with its cause and leaves the file as it was.
#include "faulty_disk.h"
#include "platform/core/file_writing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

TEST(WholeFileWrites, AFullDiskFailsTheWriteAndLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TmpDB.state"));
    struct Case {
        const char* what;
        qint64 size;
        qint64 room; // left on the disk for the file
    } cases[] = {
        // Far below any buffer: a buffered write only finds out when flushed.
        {"a few bytes, no room at all", 20, 0},
        {"a few bytes cut short", 20, 10},
        {"a file larger than a buffer, cut short", 3 << 20, 1 << 20},
        {"cut one byte short", 4096, 4095},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeWholeFile(path, "as it was\n").ok());
        const QByteArray bytes(c.size, 'x');
        Result<> written;
        {
            DiskRoom room(c.room);
            written = writeWholeFile(path, bytes);
        }
        ASSERT_FALSE(written.ok()) << c.what;
        EXPECT_EQ(written.failure().kind, FailureKind::DiskFull) << c.what;
        EXPECT_TRUE(
            written.failure().text.startsWith(QStringLiteral("Cannot write the file ") + path))
            << c.what << ": " << written.failure().text.toStdString();
        EXPECT_FALSE(written.failure().detail.isEmpty()) << c.what << ": the system's words";
        EXPECT_EQ(contentsOf(path), QByteArray("as it was\n")) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"TmpDB.state"}))
            << c.what << ": no temporary file left";
    }
    // With room, the whole file.
    const QByteArray bytes(3 << 20, 'y');
    {
        DiskRoom room(bytes.size());
        ASSERT_TRUE(writeWholeFile(path, bytes).ok());
    }
    EXPECT_EQ(contentsOf(path), bytes);
}

TEST(WholeFileWrites, AFolderThatCannotTakeTheFileIsNamed) {
    QTemporaryDir dir;
    const Result<> written =
        writeWholeFile(dir.filePath(QStringLiteral("missing/settings.ini")), "x");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().kind, FailureKind::Missing);
    EXPECT_TRUE(written.failure().text.startsWith(QStringLiteral("Cannot create the file ")));
}

TEST(WholeFileWrites, TheLeftoversOfAWriteAreKnownByName) {
    struct Case {
        const char* name;
        bool leftover; // of a write of "TmpDB.state"
    } cases[] = {
        {"TmpDB.state.Ab12Yz", true},   {"TmpDB.state", false},
        {"TmpDB.state.Ab12Y", false},   {"TmpDB.state.Ab12Yz9", false},
        {"TmpDB.state.Ab-2Yz", false},  {"TmpDB.stateXAb12Yz", false},
        {"xTmpDB.state.Ab12Yz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLeftoverOfWrite(QString::fromUtf8(c.name), QStringLiteral("TmpDB.state")),
                  c.leftover)
            << c.name;
}
