#pragma once

#include "platform/core/result.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mobrivex {

// The program's settings: an INI file in the user's configuration folder,
// with the groups "Ostrelle Software Corp/Apps/<product>/<version>/<form>",
// in Qt's INI format, read and written by a reader and writer of our own
// (ini_format). Its values are kept for the run and read again when the file
// changes on the disk; every read falls back to its default when the value is
// missing or does not convert. The file is written whole and checked to the
// end (writeWholeFile), through a link to the file the link names; a write
// that cannot be made is tried again at the next save, and the file on the
// disk stays as it was. A file that is there but cannot be read, or is no
// regular file, is never written: the program runs with the defaults.
class SettingsStore {
public:
    static QString filePath();
    // Tests point the store at a file of their own, read afresh as the next
    // run of the program reads it; an empty path restores the default.
    static void setFilePath(const QString& path);

    // What the user must be told of the settings file, each once a run: that
    // it cannot be read, and that a save failed. Kept until taken.
    static Notices takeNotices();
    // Called when a notice waits to be taken. A hook, since the store has no
    // windows: the window side sets it and shows the notices when it can.
    static void setNoticeListener(std::function<void()> listener);
};

// While one lives, the program's settings are saved once, when the last batch
// ends: closing the program writes several forms' values, and each separate
// save rewrites the whole file and syncs it to the disk.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

class FormSettings {
public:
    // The group of one form under the version key; an empty form name is the
    // version key itself.
    explicit FormSettings(const QString& formName,
                          const QString& product = QStringLiteral("Mobrivex"),
                          const QString& version = QStringLiteral("1.0"));
    ~FormSettings();
    FormSettings(const FormSettings&) = delete;
    FormSettings& operator=(const FormSettings&) = delete;

    static QString groupPath(const QString& product, const QString& version,
                             const QString& formName);

    bool contains(const QString& key) const;
    // The values directly in the group, by name.
    QStringList childKeys() const;
    int readInteger(const QString& key, int fallback) const;
    QString readString(const QString& key, const QString& fallback = QString()) const;
    bool readBool(const QString& key, bool fallback) const;

    bool writeInteger(const QString& key, int value);
    bool writeString(const QString& key, const QString& value);
    bool writeBool(const QString& key, bool value);
    void remove(const QString& key);
    bool sync();

private:
    bool write(const QString& key, const QString& value);
    std::optional<QString> stored(const QString& key) const;
    QString keyPath(const QString& key) const;
    QString group_;
};

} // namespace mobrivex
