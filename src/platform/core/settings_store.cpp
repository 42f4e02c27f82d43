#include "platform/core/settings_store.h"

#include "platform/core/file_writing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <sys/stat.h>

namespace mobrivex {

namespace {

QString overridePath;
int batchDepth = 0;

// What tells that the file changed on the disk since it was read.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, qint64(info.st_size), qint64(info.st_ino),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The settings file's values by their whole key ("group/.../key"), as read
// and as changed since. Read again only when the file changed on the disk
// and nothing is waiting to be written.
struct SettingsFile {
    QString path;
    FileStamp stamp;
    bool loaded = false;
    bool changed = false;
    QMap<QString, QString> values;
};

SettingsFile& settingsFile() {
    static SettingsFile file;
    return file;
}

// Qt's INI reader, on a copy of its own: a reader on the file itself could
// give back what it read before from a file of the same size and time. Where
// no copy can be made (a full temporary folder) the file itself is read: the
// next save writes back every value read, so none may be missing.
QMap<QString, QString> readIni(const QString& path) {
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QTemporaryFile copy(QDir(QDir::tempPath()).filePath(QStringLiteral("mobrivex-ini-XXXXXX.ini")));
    const QByteArray text = file.readAll();
    const bool copied = copy.open() && copy.write(text) == text.size() && copy.flush();
    const QSettings ini(copied ? copy.fileName() : path, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        values.insert(key, ini.value(key).toString());
    return values;
}

SettingsFile& loadedSettings() {
    SettingsFile& file = settingsFile();
    const QString path = SettingsStore::filePath();
    if (file.path != path) {
        file = SettingsFile{path, {}, false, false, {}};
    }
    const FileStamp now = stampOf(path);
    if (!file.loaded || (!file.changed && now != file.stamp)) {
        file.values = readIni(path);
        file.stamp = now;
        file.loaded = true;
    }
    return file;
}

bool isPlainKeyCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.';
}

// A key as Qt's INI format writes it: "/" as "\", other characters outside
// letters, digits, "_", "-" and "." as %XX or %UXXXX.
QByteArray iniKey(const QString& key) {
    QByteArray out;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/')
            out += '\\';
        else if (isPlainKeyCharacter(u))
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A text value as Qt's INI format writes it: escapes for backslash, quote
// and control characters, in quotes when it holds ";", "," or "=" or starts
// or ends with a blank; a leading "@" doubled.
QByteArray iniValue(const QString& value) {
    QByteArray out;
    bool quoted = value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    bool hexBefore = false; // a \x escape takes the hex digits that follow it
    for (QChar c : value) {
        const char16_t u = c.unicode();
        quoted = quoted || u == u';' || u == u',' || u == u'=';
        const bool escaped = u < 0x20 || u == 0x7F || (hexBefore && isHexDigit(u));
        hexBefore = false;
        if (u == u'\\' || u == u'"') {
            out += '\\';
            out += char(u);
        } else if (escaped) {
            out += "\\x" + QByteArray::number(u, 16);
            hexBefore = true;
        } else {
            out += QString(c).toUtf8();
        }
    }
    if (value.startsWith(QLatin1Char('@')))
        out.prepend('@');
    return quoted ? '"' + out + '"' : out;
}

// The whole file: each first part of a key a section, as Qt writes it.
QByteArray iniText(const QMap<QString, QString>& values) {
    QMap<QString, QByteArray> sections;
    for (auto [key, value] : values.asKeyValueRange()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QStringLiteral("General") : key.left(slash);
        sections[section] += iniKey(key.mid(slash + 1)) + '=' + iniValue(value) + '\n';
    }
    QByteArray text;
    for (auto [section, lines] : sections.asKeyValueRange()) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + iniKey(section) + "]\n" + lines;
    }
    return text;
}

// Writes what changed, checked to the end; a failure leaves it waiting.
bool save() {
    SettingsFile& file = settingsFile();
    if (!file.changed)
        return true;
    QDir().mkpath(QFileInfo(file.path).path());
    if (!WriteWholeFile(file.path, iniText(file.values)).ok())
        return false;
    file.changed = false;
    file.stamp = stampOf(file.path);
    return true;
}

} // namespace

SettingsBatch::SettingsBatch() {
    ++batchDepth;
}

SettingsBatch::~SettingsBatch() {
    if (--batchDepth == 0)
        save();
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
    : group_(groupPath(product, version, formName)) {}

// Outside a batch what a form wrote reaches the file when it is done with it.
FormSettings::~FormSettings() {
    if (batchDepth == 0)
        save();
}

QString FormSettings::keyPath(const QString& key) const {
    return group_ + QLatin1Char('/') + key;
}

std::optional<QString> FormSettings::stored(const QString& key) const {
    const QMap<QString, QString>& values = loadedSettings().values;
    const auto found = values.constFind(keyPath(key));
    if (found == values.constEnd())
        return std::nullopt;
    return *found;
}

bool FormSettings::contains(const QString& key) const {
    return stored(key).has_value();
}

QStringList FormSettings::childKeys() const {
    const QString prefix = group_ + QLatin1Char('/');
    QStringList keys;
    for (const QString& key : loadedSettings().values.keys()) {
        if (key.startsWith(prefix) && !key.mid(prefix.size()).contains(QLatin1Char('/')))
            keys << key.mid(prefix.size());
    }
    return keys;
}

int FormSettings::readInteger(const QString& key, int fallback) const {
    bool ok = false;
    const int value = stored(key).value_or(QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString FormSettings::readString(const QString& key, const QString& fallback) const {
    return stored(key).value_or(fallback);
}

bool FormSettings::readBool(const QString& key, bool fallback) const {
    const QString text = stored(key).value_or(QString()).trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

// A value the file holds already is not written again: any write rewrites
// and syncs the whole file, and dialogs save what they opened with at every
// closing.
bool FormSettings::write(const QString& key, const QString& value) {
    SettingsFile& file = loadedSettings();
    const auto found = file.values.constFind(keyPath(key));
    if (found != file.values.constEnd() && *found == value)
        return true;
    file.values.insert(keyPath(key), value);
    file.changed = true;
    return true;
}

bool FormSettings::writeInteger(const QString& key, int value) {
    return write(key, QString::number(value));
}
bool FormSettings::writeString(const QString& key, const QString& value) {
    return write(key, value);
}
bool FormSettings::writeBool(const QString& key, bool value) {
    return write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// The key and every key below it.
void FormSettings::remove(const QString& key) {
    SettingsFile& file = loadedSettings();
    const QString path = keyPath(key);
    const QString below = path + QLatin1Char('/');
    for (auto it = file.values.begin(); it != file.values.end();) {
        if (it.key() == path || it.key().startsWith(below)) {
            it = file.values.erase(it);
            file.changed = true;
        } else {
            ++it;
        }
    }
}

// Inside a batch the file is saved when the batch ends.
bool FormSettings::sync() {
    return batchDepth > 0 || save();
}

} // namespace mobrivex
