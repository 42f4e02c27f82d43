#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

namespace mobrivex {

// The program's settings: an INI file in the user's configuration folder,
// with the groups "Ostrelle Software Corp/Apps/<product>/<version>/<form>".
// Every read falls back to its default when the value is missing or does not
// convert; a write that cannot be made is dropped.
class SettingsStore {
public:
    static QString filePath();
    // Tests point the store at a file of their own; an empty path restores the default.
    static void setFilePath(const QString& path);
};

// While one lives, the program's settings are read and written through one
// shared object and saved once, when the last batch ends: closing the program
// writes several forms' values, and each separate save rewrites the whole
// file and flushes it to disk twice.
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
    bool write(const QString& key, const QVariant& value);
    QString keyPath(const QString& key) const;
    std::unique_ptr<QSettings> owned_; // none inside a batch
    QSettings* settings_;
    QString group_;
};

} // namespace mobrivex
