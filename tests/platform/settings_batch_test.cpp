// Settings written while a batch lives reach the file once, when it ends,
// each under its own form's group.
#include "platform/core/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SettingsBatch, FormsShareItsWritesAndTheFileIsWrittenWhenItEnds) {
    QTemporaryDir dir;
    const QString previous = SettingsStore::filePath();
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    SettingsStore::setFilePath(path);
    {
        const SettingsBatch batch;
        {
            // Two forms at once: neither's keys land in the other's group.
            FormSettings tree(QStringLiteral("FormVehMainForm"));
            FormSettings main(QStringLiteral("FormAutoMain"));
            EXPECT_TRUE(tree.writeInteger(QStringLiteral("TreeViewWidth"), 240));
            EXPECT_TRUE(main.writeInteger(QStringLiteral("ModID"), 124));
            EXPECT_TRUE(tree.writeString(QStringLiteral("NodeStates/3"), QStringLiteral("Saab")));
            EXPECT_TRUE(main.sync());
        }
        {
            const SettingsBatch nested;
            FormSettings version(QString{});
            EXPECT_TRUE(
                version.writeString(QStringLiteral("DateLastUsed"), QStringLiteral("2024-03-15")));
        }
        EXPECT_EQ(
            FormSettings(QStringLiteral("FormAutoMain")).readInteger(QStringLiteral("ModID"), 0),
            124);
        EXPECT_FALSE(fileText(path).contains("ModID"));
    }
    const QByteArray written = fileText(path);
    SettingsStore::setFilePath(previous);
    EXPECT_TRUE(written.contains("FormAutoMain\\ModID=124")) << written.toStdString();
    EXPECT_TRUE(written.contains("FormVehMainForm\\TreeViewWidth=240"));
    EXPECT_TRUE(written.contains("FormVehMainForm\\NodeStates\\3=Saab"));
    EXPECT_TRUE(written.contains("1.0\\DateLastUsed=2024-03-15"));
    EXPECT_FALSE(written.contains("FormVehMainForm\\FormAutoMain"));
    SettingsStore::setFilePath(path);
    FormSettings tree(QStringLiteral("FormVehMainForm"));
    EXPECT_EQ(tree.childKeys(), QStringList{QStringLiteral("TreeViewWidth")});
    SettingsStore::setFilePath(previous);
}
