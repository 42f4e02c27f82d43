#include "platform/core/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace mobrivex {

namespace {
QString overridePath;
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

FormSettings::FormSettings(const QString& formName, const QString& product, const QString& version)
    : settings_(std::make_unique<QSettings>(SettingsStore::filePath(), QSettings::IniFormat)) {
    settings_->beginGroup(groupPath(product, version, formName));
}

FormSettings::~FormSettings() {
    settings_->endGroup();
    settings_->sync();
}

bool FormSettings::contains(const QString& key) const {
    return settings_->contains(key);
}

QStringList FormSettings::childKeys() const {
    return settings_->childKeys();
}

int FormSettings::readInteger(const QString& key, int fallback) const {
    bool ok = false;
    const int value = settings_->value(key).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString FormSettings::readString(const QString& key, const QString& fallback) const {
    const QVariant v = settings_->value(key);
    return v.isValid() ? v.toString() : fallback;
}

bool FormSettings::readBool(const QString& key, bool fallback) const {
    const QString text = settings_->value(key).toString().trimmed().toLower();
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
    const QVariant stored = settings_->value(key);
    if (stored.isValid() && stored.toString() == value.toString())
        return true;
    if (!settings_->isWritable())
        return false;
    settings_->setValue(key, value);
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
    settings_->remove(key);
}

bool FormSettings::sync() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace mobrivex
