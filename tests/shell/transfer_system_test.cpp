// Paths compared by canonical path, where a path lies, and the file copy.
#include "shell/backup/data/transfer_system.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

// IsInsideFolder compares resolved paths, not text. The link alias/sub resolves into data.
// data/not/yet/made counts as inside though it does not exist yet. database shares the prefix
// "data" yet lies outside, and data/../database resolves out of data. An empty path is never
// inside.
TEST(TransferSystem, InsideAFolderByCanonicalPath) {
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("data/sub"));
    QDir().mkpath(root + QStringLiteral("database"));
    // The link makes alias/sub name the same folder as data/sub, so only a comparison after links
    // are resolved puts it inside.
    QFile::link(root + QStringLiteral("data"), root + QStringLiteral("alias"));
    struct Case {
        const char* path;
        bool inside; // of root/data
    } cases[] = {
        {"data", true},      {"data/", true},
        {"data/sub", true},  {"data/not/yet/made", true},
        {"alias/sub", true}, {"other/../data/sub", true},
        {"database", false}, {"data/../database", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(root + QString::fromUtf8(c.path), root + QStringLiteral("data/")),
                  c.inside)
            << c.path;
}

// A /media path whose device folder is not mounted still counts as removable, with no free space
// known (-1). Its root is the folder one level below the user's folder, here
// /media/nobody/NOSTICK. A path in a temporary folder is mounted and reports free bytes of zero or
// more.
TEST(TransferSystem, AMediaFolderWithNothingMountedIsARemovableDriveWithoutItsDisk) {
    const Medium empty = TransferSystem().mediumOf(QStringLiteral("/media/nobody/NOSTICK/backup"));
    EXPECT_TRUE(empty.removable);
    EXPECT_FALSE(empty.mounted);
    EXPECT_EQ(empty.root, QStringLiteral("/media/nobody/NOSTICK"));
    EXPECT_EQ(empty.freeBytes, -1);
    QTemporaryDir dir;
    const Medium fixed = TransferSystem().mediumOf(dir.path() + QStringLiteral("/backup"));
    EXPECT_TRUE(fixed.mounted);
    EXPECT_GE(fixed.freeBytes, 0);
}

// MediumAt takes the path, the root of the mount that holds it, that mount's free bytes and
// whether its device is removable. For /media/ann/STICK/backup with mount root "/", nothing is
// mounted at STICK, so the result is removable, unmounted, root /media/ann/STICK and -1.
// /mediafiles only looks like /media, so it stays fixed on "/". /mnt/usb is removable only through
// the device flag.
TEST(TransferSystem, WhereAPathLiesFromTheFileSystemThatHoldsIt) {
    struct Case {
        const char* path;
        const char* mountRoot;
        qint64 free;
        bool removableDevice;
        Medium medium; // removable, mounted, root, free bytes
    } cases[] = {
        {"/media/ann/STICK/backup",
         "/media/ann/STICK",
         1000,
         false,
         {true, true, "/media/ann/STICK", 1000}},
        {"/run/media/ann/CARD",
         "/run/media/ann/CARD",
         1000,
         false,
         {true, true, "/run/media/ann/CARD", 1000}},
        // Mounted by the system's own table, one level down.
        {"/media/usb0/backup", "/media/usb0", 500, false, {true, true, "/media/usb0", 500}},
        // Nothing mounted: the folder lies on the root file system.
        {"/media/ann/STICK/backup", "/", 9999, false, {true, false, "/media/ann/STICK", -1}},
        {"/media/usb0", "/", 9999, false, {true, false, "/media/usb0", -1}},
        {"/home/ann/backups", "/home", 100, false, {false, true, "/home", 100}},
        {"/mnt/usb/backup", "/mnt/usb", 100, true, {true, true, "/mnt/usb", 100}},
        {"/mediafiles/backup", "/", 100, false, {false, true, "/", 100}},
    };
    for (const Case& c : cases) {
        const Medium m = MediumAt(QString::fromUtf8(c.path), QString::fromUtf8(c.mountRoot), c.free,
                                  c.removableDevice);
        EXPECT_EQ(m.removable, c.medium.removable) << c.path;
        EXPECT_EQ(m.mounted, c.medium.mounted) << c.path;
        EXPECT_EQ(m.root, c.medium.root) << c.path;
        EXPECT_EQ(m.freeBytes, c.medium.freeBytes) << c.path;
    }
}

// The source of 3 MiB plus 5 bytes replaces a different earlier file at the target. Progress
// reports the running count of bytes copied, ending at the full size after at least four reports.
TEST(TransferSystem, CopyReplacesAnEarlierFileAndTellsItsProgress) {
    QTemporaryDir dir;
    const QString from = dir.path() + QStringLiteral("/new.db");
    const QString to = dir.path() + QStringLiteral("/old.db");
    const QByteArray bytes(3 * 1024 * 1024 + 5, 'n');
    writeFile(from, bytes);
    writeFile(to, QByteArray("an earlier backup that was longer than nothing"));
    QList<qint64> copied;
    ASSERT_TRUE(TransferSystem().copyFile(
        from, to, [&](qint64 n) { copied << n; }, std::nullopt));
    EXPECT_EQ(filesOf(dir.path()).value(QStringLiteral("old.db")), bytes);
    EXPECT_EQ(copied.last(), bytes.size());
    EXPECT_GE(copied.size(), 4);
    // A source that does not exist makes the copy fail, even with an empty progress callback.
    EXPECT_FALSE(
        TransferSystem().copyFile(dir.path() + QStringLiteral("/missing"), to, {}, std::nullopt));
}
