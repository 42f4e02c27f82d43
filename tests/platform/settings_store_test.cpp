#include "faulty_disk.h"
#include "platform/core/file_writing.h"
#include "platform/core/ini_format.h"
#include "platform/core/settings_store.h"
#include "qt_print.h"
#include "settings_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mobrivex;
using namespace mobrivex::test;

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
// loses no value: the file is read where it stands, never from a copy.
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

namespace {

// The store on a file of the test's own, read afresh; what it told is taken
// before and after.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)SettingsStore::takeNotices();
        SettingsStore::setFilePath(path());
    }
    void TearDown() override {
        SettingsStore::setFilePath(kitsOwn_);
        (void)SettingsStore::takeNotices();
    }

    QString path() const { return dir_.filePath(QStringLiteral("settings.ini")); }
    QString inDir(const QString& name) const { return dir_.filePath(name); }

    // Pointing the store at the file again reads it as the program's next run does.
    void startAgain() { SettingsStore::setFilePath(path()); }

    QTemporaryDir dir_{scratchInMemory()};

private:
    const QString kitsOwn_ = SettingsStore::filePath();
};

// The keys the program writes, and one of every odd character.
QList<FormKey> formKeys() {
    return programFormKeys() + QList<FormKey>{{QStringLiteral("Dlg Form"),
                                               text(u"Key %/\u00e4 \U0001F697 [x]=;\"\\,@#")}};
}

void put(const QString& path, QByteArrayView bytes) {
    ASSERT_TRUE(writeWholeFile(path, bytes).ok()) << path.toStdString();
}

QString copyOf(const QString& path, const QString& to) {
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(path, to));
    return to;
}

// Each text under each key the program writes: through the store and back;
// the file read by Qt's QSettings; a file Qt wrote read by the store.
TEST_F(SettingsFileTest, EveryTextComesBackThroughTheStoreAndThroughQt) {
    const QList<QString> texts = hardSettingsTexts();
    const QList<FormKey> keys = formKeys();
    QList<std::pair<FormKey, QString>> cases;
    for (qsizetype i = 0; i < qMax(texts.size(), keys.size()); ++i)
        cases.append({keys[i % keys.size()], texts[(i * 5) % texts.size()]});
    int round = 0;
    for (const auto& [key, value] : cases) {
        ++round;
        QFile::remove(path());
        startAgain();
        FormSettings(key.form).writeString(key.key, value);
        startAgain();
        EXPECT_EQ(FormSettings(key.form).readString(key.key, QStringLiteral("(none)")), value)
            << round;
        const QSettings qtReads(copyOf(path(), inDir(QStringLiteral("qt-%1.ini").arg(round))),
                                QSettings::IniFormat);
        EXPECT_EQ(qtReads.value(wholeKey(key)).toString(), value) << round;

        const QString qtFile = inDir(QStringLiteral("by-qt-%1.ini").arg(round));
        QSettings(qtFile, QSettings::IniFormat).setValue(wholeKey(key), value);
        SettingsStore::setFilePath(qtFile);
        EXPECT_EQ(FormSettings(key.form).readString(key.key, QStringLiteral("(none)")), value)
            << round;
        SettingsStore::setFilePath(path());
    }
    EXPECT_TRUE(SettingsStore::takeNotices().isEmpty());
}

// A settings file kept in a folder of links (stow, home-manager): the link
// stays, and the file it names gets the values, however the link is made.
TEST_F(SettingsFileTest, ALinkedFileStaysALinkAndItsTargetGetsTheValues) {
    struct Case {
        const char* what;
        QString link;   // what the settings file's link holds
        QString target; // the file the values reach
        bool targetThere = true;
        QString hop; // a link between, to the target
    } cases[] = {
        {"an absolute link",
         inDir(QStringLiteral("dotfiles/Mobrivex.ini")),
         inDir(QStringLiteral("dotfiles/Mobrivex.ini")),
         true,
         {}},
        {"a relative link",
         QStringLiteral("dotfiles/Mobrivex.ini"),
         inDir(QStringLiteral("dotfiles/Mobrivex.ini")),
         true,
         {}},
        {"a link to a link", QStringLiteral("middle.ini"),
         inDir(QStringLiteral("dotfiles/Mobrivex.ini")), true, inDir(QStringLiteral("middle.ini"))},
        {"a link to no file yet",
         QStringLiteral("dotfiles/new.ini"),
         inDir(QStringLiteral("dotfiles/new.ini")),
         false,
         {}},
    };
    const QString caption = text(u"Tankstelle 🚗 Nord");
    const QString captionKey = wholeKey({QStringLiteral("Dlg"), QStringLiteral("Caption")});
    QDir().mkpath(inDir(QStringLiteral("dotfiles")));
    for (const Case& c : cases) {
        QFile::remove(path());
        QFile::remove(c.target);
        if (c.targetThere)
            put(c.target, "[Ostrelle%20Software%20Corp]\nApps\\Mobrivex\\1.0\\Dlg\\Kept=1\n");
        if (!c.hop.isEmpty()) {
            QFile::remove(c.hop);
            ASSERT_EQ(::symlink("dotfiles/Mobrivex.ini", QFile::encodeName(c.hop).constData()), 0);
        }
        ASSERT_EQ(
            ::symlink(QFile::encodeName(c.link).constData(), QFile::encodeName(path()).constData()),
            0);
        startAgain();
        FormSettings settings(QStringLiteral("Dlg"));
        EXPECT_TRUE(settings.writeString(QStringLiteral("Caption"), caption));
        EXPECT_TRUE(settings.sync()) << c.what;

        char link[4096] = {};
        ASSERT_GT(::readlink(QFile::encodeName(path()).constData(), link, sizeof link - 1), 0)
            << c.what << ": still a link";
        EXPECT_EQ(QFile::decodeName(link), c.link) << c.what << ": the link as it was";
        const IniValues target = readIniText(contentsOf(c.target));
        EXPECT_EQ(target.value(captionKey).text, caption) << c.what;
        EXPECT_EQ(target.contains(wholeKey({QStringLiteral("Dlg"), QStringLiteral("Kept")})),
                  c.targetThere)
            << c.what;
        startAgain();
        EXPECT_EQ(FormSettings(QStringLiteral("Dlg")).readString(QStringLiteral("Caption")),
                  caption)
            << c.what;
    }
    EXPECT_TRUE(SettingsStore::takeNotices().isEmpty());
}

// For the scope, this thread opens files as a user who owns nothing here,
// so that a file of mode 000 cannot be read even by root.
class OpenedAsNobody {
public:
    OpenedAsNobody() {
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            switched_ = true;
        }
    }
    ~OpenedAsNobody() {
        if (switched_)
            ::setfsuid(0);
    }
    OpenedAsNobody(const OpenedAsNobody&) = delete;
    OpenedAsNobody& operator=(const OpenedAsNobody&) = delete;

private:
    bool switched_ = false;
};

// What stands in the file's place, as the test left it.
QString shapeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    QString shape = QStringLiteral("mode %1 ").arg(info.st_mode, 0, 8);
    if (S_ISREG(info.st_mode))
        return shape + QString::fromLatin1(contentsOf(path).toHex());
    if (S_ISDIR(info.st_mode))
        return shape + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',');
    return shape;
}

// A file that is there but cannot be read, or is no file at all, is never
// written: the program runs with the defaults, and the user is told once,
// by the file's name and the cause. A pipe would hold up a reader that waits.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAsItIsAndToldOnce) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        QString cause; // in the system's words where the system gives it
        bool asNobody = false;
    } cases[] = {
        {"a folder",
         [](const QString& p) {
             QDir().mkpath(p);
             put(p + QStringLiteral("/inside"), "kept");
         },
         QStringLiteral("it is a folder, not a regular file")},
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0644); },
         QStringLiteral("it is a named pipe, not a regular file")},
        // Never a link to a real device: a store that wrote through it would replace it.
        {"a link to a pipe",
         [](const QString& p) {
             ::mkfifo(QFile::encodeName(p + QStringLiteral(".fifo")).constData(), 0644);
             ::symlink(
                 QFile::encodeName(QFileInfo(p).fileName() + QStringLiteral(".fifo")).constData(),
                 QFile::encodeName(p).constData());
         },
         QStringLiteral("it is a named pipe, not a regular file")},
        {"a file of mode 000",
         [](const QString& p) {
             put(p, "[Ostrelle%20Software%20Corp]\nApps\\Mobrivex\\1.0\\Dlg\\Page=3\n");
             ::chmod(QFile::encodeName(p).constData(), 0);
         },
         qt_error_string(EACCES), true},
    };
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    for (const Case& c : cases) {
        const QString p = inDir(QString::fromLatin1(c.what).replace(u' ', u'-'));
        c.make(p);
        const QString before = shapeOf(p);
        {
            const OpenedAsNobody nobody;
            if (c.asNobody && QFile(p).open(QIODevice::ReadOnly)) {
                GTEST_SKIP() << "this user reads a file of mode 000 and cannot open files as "
                                "another user, so a file that cannot be read cannot be made";
            }
            SettingsStore::setFilePath(p);
            EXPECT_EQ(FormSettings(QStringLiteral("Dlg")).readInteger(QStringLiteral("Page"), 7), 7)
                << c.what;
            FormSettings settings(QStringLiteral("Dlg"));
            EXPECT_TRUE(settings.writeInteger(QStringLiteral("Page"), 4));
            EXPECT_EQ(settings.readInteger(QStringLiteral("Page"), 7), 4) << c.what;
            EXPECT_FALSE(settings.sync()) << c.what;
            EXPECT_TRUE(
                FormSettings(QStringLiteral("Dlg")).writeInteger(QStringLiteral("Width"), 5));
        }
        {
            const SettingsBatch batch;
            FormSettings(QStringLiteral("Dlg")).writeInteger(QStringLiteral("Height"), 6);
        }
        EXPECT_EQ(shapeOf(p), before) << c.what;
        const Notices told = SettingsStore::takeNotices();
        ASSERT_EQ(told.size(), 1) << c.what;
        EXPECT_EQ(told.first().text,
                  QStringLiteral("The settings file %1 cannot be read (%2); the program runs with "
                                 "its default settings and leaves the file as it is.")
                      .arg(p, c.cause))
            << c.what;
    }
}

// Bytes of damage around the lines a save wrote: junk of every kind (nulls,
// bytes that are no UTF-8, open quotes, broken sections, a backslash at a
// line's end), 4 KB before and after. Every intact value is read, and kept
// through the next save.
TEST_F(SettingsFileTest, DamagedBytesAroundIntactLinesLoseNoValue) {
    const QList<QString> texts = hardSettingsTexts();
    {
        FormSettings settings(QStringLiteral("Dlg"));
        for (int i = 0; i < 50; ++i)
            settings.writeString(QStringLiteral("Key%1").arg(i), texts[i % texts.size()]);
    }
    const QByteArray intact = contentsOf(path());
    QRandomGenerator random(45);
    // Random bytes, then lines that make a reader of the whole file lose its
    // way: a section never closed, a backslash that joins the next line, a
    // quote that runs on into the lines after it.
    const auto junk = [&random] {
        QByteArray bytes = QByteArray("\0nul\0", 5);
        while (bytes.size() < 4000)
            bytes += char(random.bounded(256));
        bytes.replace('"', 'q');
        return bytes + "\n[a broken section\nends in a backslash\\\n\"an open quote, \xFF\n";
    };
    put(path(), junk() + intact + junk());
    startAgain();
    const auto expectEveryValue = [&](const char* when) {
        const FormSettings settings(QStringLiteral("Dlg"));
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(settings.readString(QStringLiteral("Key%1").arg(i), QStringLiteral("(none)")),
                      texts[i % texts.size()])
                << when << ": Key" << i;
    };
    expectEveryValue("read");
    {
        FormSettings settings(QStringLiteral("Dlg"));
        settings.writeInteger(QStringLiteral("Page"), 2);
        EXPECT_TRUE(settings.sync());
    }
    startAgain();
    expectEveryValue("after a save");
    EXPECT_EQ(FormSettings(QStringLiteral("Dlg")).readInteger(QStringLiteral("Page"), 0), 2);
    EXPECT_TRUE(SettingsStore::takeNotices().isEmpty());
}

// A kill in the middle of a save leaves "<file>.XXXXXX" beside the file (or
// beside the file a link names); the first read removes those, and nothing
// else.
TEST_F(SettingsFileTest, LeftoversOfKilledSavesAreRemovedAtTheFirstRead) {
    QDir().mkpath(inDir(QStringLiteral("dotfiles")));
    put(inDir(QStringLiteral("dotfiles/Mobrivex.ini")), "");
    ASSERT_EQ(::symlink("dotfiles/Mobrivex.ini", QFile::encodeName(path()).constData()), 0);
    const QStringList leftovers = {
        QStringLiteral("settings.ini.Ab12Yz"),
        QStringLiteral("settings.ini.x9K2mQ"),
        QStringLiteral("dotfiles/Mobrivex.ini.Qr7sT1"),
    };
    const QStringList kept = {
        QStringLiteral("settings.ini.backup"),   QStringLiteral("settings.ini.BACKUP"),
        QStringLiteral("settings.ini.202401"),   QStringLiteral("settings.ini.Ab12Y"),
        QStringLiteral("settings.ini.Ab12Yz.1"), QStringLiteral("other.ini.Ab12Yz"),
        QStringLiteral("settings.iniAb12Yz"),    QStringLiteral("dotfiles/settings.ini.Ab12Yz"),
    };
    for (const QString& name : leftovers + kept)
        put(inDir(name), "[Ostrelle%20Software%20Corp]\n");
    QDir().mkpath(inDir(QStringLiteral("settings.ini.Cd34Ef")));
    ASSERT_EQ(
        ::symlink("other.ini.Ab12Yz",
                  QFile::encodeName(inDir(QStringLiteral("settings.ini.Gh56Ij"))).constData()),
        0);

    startAgain();
    EXPECT_FALSE(FormSettings(QStringLiteral("Dlg")).contains(QStringLiteral("Page")));
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(inDir(name))) << name.toStdString();
    for (const QString& name : kept + QStringList{QStringLiteral("settings.ini.Cd34Ef"),
                                                  QStringLiteral("settings.ini.Gh56Ij")})
        EXPECT_TRUE(QFileInfo(inDir(name)).exists() || QFileInfo(inDir(name)).isSymLink())
            << name.toStdString();
}

// A full disk: the save fails, the file stays as it was, and the user is
// told once, with the cause, however many saves fail.
TEST_F(SettingsFileTest, AFullDiskIsToldOnceAndKeepsTheFile) {
    FormSettings(QStringLiteral("Dlg")).writeInteger(QStringLiteral("Page"), 1);
    const QByteArray before = contentsOf(path());
    {
        test::DiskRoom full(0);
        for (int page = 2; page < 5; ++page) {
            FormSettings s(QStringLiteral("Dlg"));
            s.writeInteger(QStringLiteral("Page"), page);
            EXPECT_FALSE(s.sync());
        }
    }
    EXPECT_EQ(contentsOf(path()), before);
    const Notices told = SettingsStore::takeNotices();
    ASSERT_EQ(told.size(), 1);
    // The test's full disk is the limit on a file's size.
    EXPECT_EQ(told.first().text, QStringLiteral("The settings could not be saved to the file %1 "
                                                "(%2); the file keeps the settings it held.")
                                     .arg(path(), qt_error_string(EFBIG)));
    EXPECT_TRUE(told.first().detail.startsWith(QStringLiteral("Cannot write the file ")));
}

} // namespace
