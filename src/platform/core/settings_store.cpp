#include "platform/core/settings_store.h"

#include "platform/core/file_writing.h"
#include "platform/core/ini_format.h"
#include "platform/core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrivex {

namespace {

QString overridePath;
int batchDepth = 0;
Notices waitingNotices;
std::function<void()> noticeListener;

// A settings file larger than this is not read: no form's values come near
// it, and reading is bounded whatever lies in the file's place.
constexpr qint64 MaxFileSize = 64 << 20;

// Links followed from the settings file's name before giving up, as the system does.
constexpr int MaxLinks = 40;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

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
    if (::stat(encoded(path).constData(), &info) != 0)
        return {};
    return {true, qint64(info.st_size), qint64(info.st_ino),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The settings file's values by their whole key ("group/.../key"), as read
// and as changed since. Read again only when the file changed on the disk
// and nothing is waiting to be written. A file that cannot be read is
// blocked: kept as it is, never written.
struct SettingsFile {
    QString path;
    FileStamp stamp;
    bool loaded = false;
    bool changed = false;
    bool blocked = false;
    bool toldUnreadable = false;
    bool toldSaveFailed = false;
    IniValues values;
};

SettingsFile& settingsFile() {
    static SettingsFile file;
    return file;
}

void tell(const Notice& notice) {
    waitingNotices.append(notice);
    if (noticeListener)
        noticeListener();
}

// The file's bytes, or why there are none: a missing file is an empty one,
// anything else that cannot be read is a cause. Opened without waiting, so a
// pipe in the file's place cannot hold up the start.
struct FileBytes {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    QByteArray bytes;
    QString cause;
};

FileBytes unreadable(const QString& cause) {
    return {FileBytes::State::Unreadable, {}, cause};
}

FileBytes readSettingsBytes(const QString& path) {
    RegularFile opened = openRegularFile(path);
    if (!opened.notRegular().isEmpty())
        return unreadable(QStringLiteral("it is %1, not a regular file").arg(opened.notRegular()));
    if (!opened.isOpen()) {
        if (opened.error() == ENOENT || opened.error() == ENOTDIR)
            return {};
        return unreadable(qt_error_string(opened.error()));
    }
    FileBytes file{FileBytes::State::Read, {}, {}};
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(opened.descriptor(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(qt_error_string(errno));
        if (n == 0)
            return file;
        if (file.bytes.size() + n > MaxFileSize)
            return unreadable(QStringLiteral("it is larger than %1 MB").arg(MaxFileSize >> 20));
        file.bytes.append(buffer, n);
    }
}

// The file a settings path names, through any links: the file a save
// replaces, so that a link stays a link.
Result<QString> linkedFile(const QString& path) {
    QString at = path;
    for (int hop = 0; hop < MaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(encoded(at).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at;
        // A link's size is its target's length, but not on every file system.
        QByteArray target(qMax<qint64>(info.st_size + 1, 256), '\0');
        ssize_t n = 0;
        while ((n = ::readlink(encoded(at).constData(), target.data(), target.size())) ==
               target.size())
            target.resize(target.size() * 2);
        if (n < 0)
            return at; // gone meanwhile: the write names the file as it stands
        target.truncate(n);
        const QString name = QFile::decodeName(target);
        // A relative link is read from the link's own folder, as the system reads it.
        at = name.startsWith(u'/') ? name : QFileInfo(at).path() + u'/' + name;
    }
    const QString cause = qt_error_string(ELOOP);
    return Failure{QStringLiteral("Cannot write the file %1: %2.").arg(path, cause), cause,
                   FailureKind::Other};
}

// What a save killed midway left beside the file: WholeFileWriter's
// temporary names, "<file>.XXXXXX", regular files of the user's own. A name
// whose six characters are all of one kind ("backup", "BACKUP", "202401")
// is taken for a copy a person made, and stays.
bool isOwnLeftover(const QString& folder, const QString& name, const QString& fileName) {
    if (!isLeftoverOfWrite(name, fileName))
        return false;
    const QString suffix = name.right(6);
    const auto allOf = [&](auto test) { return std::all_of(suffix.begin(), suffix.end(), test); };
    if (allOf([](QChar c) { return c.isLower(); }) || allOf([](QChar c) { return c.isUpper(); }) ||
        allOf([](QChar c) { return c.isDigit(); }))
        return false;
    struct stat info {};
    return ::lstat(encoded(folder + u'/' + name).constData(), &info) == 0 &&
           S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

void removeLeftoversOf(const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.path();
    const QStringList names = QDir(folder).entryList({file.fileName() + QStringLiteral(".??????")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (isOwnLeftover(folder, name, file.fileName()))
            ::unlink(encoded(folder + u'/' + name).constData());
    }
}

void removeLeftovers(const QString& path) {
    removeLeftoversOf(path);
    if (const Result<QString> linked = linkedFile(path); linked && linked.value() != path)
        removeLeftoversOf(linked.value());
}

void load(SettingsFile& file, const FileStamp& now) {
    FileBytes read = readSettingsBytes(file.path);
    file.stamp = now;
    file.loaded = true;
    switch (read.state) {
    case FileBytes::State::Read:
        file.values = readIniText(read.bytes);
        file.blocked = false;
        return;
    case FileBytes::State::Missing:
        file.values.clear();
        file.blocked = false;
        return;
    case FileBytes::State::Unreadable:
        // What was read before stays for the run; the file stays as it is.
        file.blocked = true;
        if (!file.toldUnreadable) {
            file.toldUnreadable = true;
            tell(Notice::error(
                {QStringLiteral("The settings file %1 cannot be read (%2); the program runs with "
                                "its default settings and leaves the file as it is.")
                     .arg(file.path, read.cause),
                 {}}));
        }
        return;
    }
}

SettingsFile& loadedSettings() {
    SettingsFile& file = settingsFile();
    const QString path = SettingsStore::filePath();
    if (file.path != path) {
        file = SettingsFile();
        file.path = path;
    }
    const FileStamp now = stampOf(path);
    if (!file.loaded)
        removeLeftovers(path);
    if (!file.loaded || (!file.changed && now != file.stamp))
        load(file, now);
    return file;
}

// A folder that cannot be made is told by the write that then fails, in the system's words.
Result<> writeSettingsFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    const Result<QString> linked = linkedFile(path);
    if (!linked)
        return linked.failure();
    return writeWholeFile(linked.value(), text);
}

// Writes what changed, checked to the end; a failure leaves it waiting.
bool save() {
    SettingsFile& file = settingsFile();
    if (!file.changed)
        return true;
    if (file.blocked)
        return false;
    const Result<> written = writeSettingsFile(file.path, iniText(file.values));
    if (!written) {
        if (!file.toldSaveFailed) {
            file.toldSaveFailed = true;
            const Failure& failure = written.failure();
            const QString cause = failure.detail.isEmpty() ? failure.text : failure.detail;
            tell(Notice::error({QStringLiteral("The settings could not be saved to the file %1 "
                                               "(%2); the file keeps the settings it held.")
                                    .arg(file.path, cause),
                                failure.text}));
        }
        return false;
    }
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
    settingsFile() = SettingsFile();
}

Notices SettingsStore::takeNotices() {
    return std::exchange(waitingNotices, {});
}

void SettingsStore::setNoticeListener(std::function<void()> listener) {
    noticeListener = std::move(listener);
    if (noticeListener && !waitingNotices.isEmpty())
        noticeListener();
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
    const IniValues& values = loadedSettings().values;
    const auto found = values.constFind(keyPath(key));
    if (found == values.constEnd())
        return std::nullopt;
    return found->text;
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
    if (found != file.values.constEnd() && found->text == value)
        return true;
    file.values.insert(keyPath(key), iniValue(value));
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
