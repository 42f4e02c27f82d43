#include "platform/core/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace mobrivex {

namespace {
QString overridePath;
// The shared settings of the batches that live, and how many do.
std::unique_ptr<QSettings> batchSettings;
int batchDepth = 0;
} // namespace

SettingsBatch::SettingsBatch() {
    if (batchDepth++ == 0)
        batchSettings =
            std::make_unique<QSettings>(SettingsStore::filePath(), QSettings::IniFormat);
}

SettingsBatch::~SettingsBatch() {
    if (--batchDepth == 0) {
        batchSettings->sync();
        batchSettings.reset();
    }
}

QString SettingsStore::filePath() {
    if (!overridePath.isEmpty())
        return overridePath;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Ostrelle Software Corp/Mobrivex.ini"));
}

void SettingsStore::setFilePath(const QString& path) {
    overridePath = path;
}

QString FormSettings::groupPath(const QString& product, const QString& version,
                                const QString& formName) {
    QString path = QStringLiteral("Ostrelle Software Corp/Apps/%1/%2").arg(product, version);
    if (!formName.isEmpty())
        path += QLatin1Char('/') + formName;
    return path;
}

// Keys are named by their whole path rather than through a group of the
// settings object, which the forms of a batch share.
FormSettings::FormSettings(const QString& formName, const QString& product, const QString& version)
    : owned_(batchSettings
                 ? nullptr
                 : std::make_unique<QSettings>(SettingsStore::filePath(), QSettings::IniFormat)),
      settings_(batchSettings ? batchSettings.get() : owned_.get()),
      group_(groupPath(product, version, formName)) {}

FormSettings::~FormSettings() {
    if (owned_)
        owned_->sync();
}

QString FormSettings::keyPath(const QString& key) const {
    return group_ + QLatin1Char('/') + key;
}

bool FormSettings::contains(const QString& key) const {
    return settings_->contains(keyPath(key));
}

QStringList FormSettings::childKeys() const {
    settings_->beginGroup(group_);
    const QStringList keys = settings_->childKeys();
    settings_->endGroup();
    return keys;
}

int FormSettings::readInteger(const QString& key, int fallback) const {
    bool ok = false;
    const int value = settings_->value(keyPath(key)).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString FormSettings::readString(const QString& key, const QString& fallback) const {
    const QVariant v = settings_->value(keyPath(key));
    return v.isValid() ? v.toString() : fallback;
}

bool FormSettings::readBool(const QString& key, bool fallback) const {
    const QString text = settings_->value(keyPath(key)).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

// A value the file holds already is not written again: any write rewrites
// and syncs the whole file, and dialogs save what they opened with at every
// closing.
bool FormSettings::write(const QString& key, const QVariant& value) {
    const QVariant stored = settings_->value(keyPath(key));
    if (stored.isValid() && stored.toString() == value.toString())
        return true;
    if (!settings_->isWritable())
        return false;
    settings_->setValue(keyPath(key), value);
    return true;
}

bool FormSettings::writeInteger(const QString& key, int value) {
    return write(key, value);
}
bool FormSettings::writeString(const QString& key, const QString& value) {
    return write(key, value);
}
bool FormSettings::writeBool(const QString& key, bool value) {
    return write(key, value);
}

void FormSettings::remove(const QString& key) {
    settings_->remove(keyPath(key));
}

// Inside a batch the file is saved when the batch ends.
bool FormSettings::sync() {
    if (owned_)
        owned_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace mobrivex
