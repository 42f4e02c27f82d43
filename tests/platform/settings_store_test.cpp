#include "faulty_disk.h"
#include "platform/core/settings_store.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// TMPDIR set for a scope.
class TemporaryFolderSet {
public:
    explicit TemporaryFolderSet(const QString& folder) : kept_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", folder.toUtf8());
    }
    ~TemporaryFolderSet() { qputenv("TMPDIR", kept_); }

private:
    QByteArray kept_;
};

void append(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(text);
}

} // namespace

// The file is rewritten only for a change: a comment the settings parser
// drops on a rewrite stays while the same values are written again.
TEST(FormSettingsWrites, TheSameValuesLeaveTheFileAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString kitsOwn = SettingsStore::filePath();
    SettingsStore::setFilePath(path);
    {
        FormSettings s(QStringLiteral("Dlg"));
        s.writeInteger(QStringLiteral("Page"), 2);
        s.writeString(QStringLiteral("Name"), QStringLiteral("a, b"));
        s.writeBool(QStringLiteral("Shown"), true);
    }
    append(path, "; kept\n");
    const QByteArray before = contentsOf(path);
    {
        FormSettings s(QStringLiteral("Dlg"));
        EXPECT_TRUE(s.writeInteger(QStringLiteral("Page"), 2));
        EXPECT_TRUE(s.writeString(QStringLiteral("Name"), QStringLiteral("a, b")));
        EXPECT_TRUE(s.writeBool(QStringLiteral("Shown"), true));
    }
    EXPECT_EQ(contentsOf(path), before);
    {
        FormSettings s(QStringLiteral("Dlg"));
        EXPECT_TRUE(s.writeInteger(QStringLiteral("Page"), 1));
    }
    EXPECT_FALSE(contentsOf(path).contains("; kept"));
    FormSettings s(QStringLiteral("Dlg"));
    EXPECT_EQ(s.readInteger(QStringLiteral("Page"), 0), 1);
    EXPECT_EQ(s.readString(QStringLiteral("Name")), QStringLiteral("a, b"));
    EXPECT_TRUE(s.readBool(QStringLiteral("Shown"), false));
    SettingsStore::setFilePath(kitsOwn);
}

// Each value comes back as written, through Qt's own reader of the format.
TEST(FormSettingsWrites, EveryTextComesBackAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString kitsOwn = SettingsStore::filePath();
    SettingsStore::setFilePath(path);
    const QString values[] = {
        QStringLiteral("a, b"),
        QStringLiteral(" blank first"),
        QStringLiteral("blank last "),
        QStringLiteral("@at first"),
        QStringLiteral("quote \" and \\ backslash"),
        QStringLiteral("line\nbreak\ttab\x01"
                       "a1"),
        QStringLiteral("semi;colon=equals"),
        QString::fromUtf8("\xc3\xbc"
                          "ber 5 \xe2\x82\xac"),
        QString(),
    };
    {
        FormSettings s(QStringLiteral("Dlg Form"));
        for (int i = 0; i < int(std::size(values)); ++i)
            s.writeString(QStringLiteral("Key %1/\xc3\xa4").arg(i), values[i]);
    }
    const QSettings qt(path, QSettings::IniFormat);
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("other.ini")));
    SettingsStore::setFilePath(path);
    FormSettings read(QStringLiteral("Dlg Form"));
    for (int i = 0; i < int(std::size(values)); ++i) {
        const QString key = QStringLiteral("Key %1/\xc3\xa4").arg(i);
        EXPECT_EQ(read.readString(key, QStringLiteral("none")), values[i]) << i;
        EXPECT_EQ(
            qt.value(FormSettings::groupPath(QStringLiteral("Mobrivex"), QStringLiteral("1.0"),
                                             QStringLiteral("Dlg Form")) +
                     QLatin1Char('/') + key)
                .toString(),
            values[i])
            << i;
    }
    SettingsStore::setFilePath(kitsOwn);
}

// A full disk leaves the file as it was; the value waits for the next save.
TEST(FormSettingsWrites, AFullDiskLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString kitsOwn = SettingsStore::filePath();
    SettingsStore::setFilePath(path);
    FormSettings(QStringLiteral("Dlg")).writeInteger(QStringLiteral("Page"), 1);
    const QByteArray before = contentsOf(path);
    {
        test::DiskRoom full(0);
        FormSettings s(QStringLiteral("Dlg"));
        s.writeInteger(QStringLiteral("Page"), 2);
        EXPECT_FALSE(s.sync());
    }
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(FormSettings(QStringLiteral("Dlg")).readInteger(QStringLiteral("Page"), 0), 2);
    EXPECT_TRUE(FormSettings(QStringLiteral("Dlg")).sync());
    EXPECT_NE(contentsOf(path), before);
    SettingsStore::setFilePath(kitsOwn);
}

// A temporary folder that takes no file (here a plain file in its place)
// loses no value: a file read again then is read where it stands.
TEST(FormSettingsWrites, AnUnusableTemporaryFolderLosesNoValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString kitsOwn = SettingsStore::filePath();
    SettingsStore::setFilePath(path);
    FormSettings(QStringLiteral("Dlg")).writeInteger(QStringLiteral("Page"), 1);
    const QString notAFolder = dir.filePath(QStringLiteral("not a folder"));
    append(notAFolder, "x");
    {
        const TemporaryFolderSet unusable(notAFolder);
        append(path, "; another copy wrote\n"); // read again at the next write
        FormSettings(QStringLiteral("Dlg")).writeInteger(QStringLiteral("Width"), 5);
    }
    append(path, "; read again\n");
    const FormSettings s(QStringLiteral("Dlg"));
    EXPECT_EQ(s.readInteger(QStringLiteral("Page"), 0), 1);
    EXPECT_EQ(s.readInteger(QStringLiteral("Width"), 0), 5);
    SettingsStore::setFilePath(kitsOwn);
}
