// Test main: one offscreen application per test process, with settings, the
// lock folder and the locale of its own, so tests run side by side.
#include "platform/core/locale_provider.h"
#include "platform/core/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    const QString runtime = QDir(scratch.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mobrivex"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    mobrivex::LocaleProvider::setOverride(
        mobrivex::LocaleProvider::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    mobrivex::SettingsStore::setFilePath(
        QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
