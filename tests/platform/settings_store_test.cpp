#include "platform/core/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
