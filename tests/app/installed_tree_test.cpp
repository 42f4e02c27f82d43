// The installed tree: what "cmake --install" lays out, the installed program
// starting, "-uninstall" removing only what was installed, and an update
// leaving the data folder as it was.
#include "event_waits.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "shell/ui/program_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Fixture that gives each test a fresh temporary home. The install prefix and the XDG data, config
// and runtime folders all point into it, so the program's files and the desktop entry land there.
class InstalledTreeTest : public ::testing::Test {
protected:
    // The runtime folder is made owner-only, the 0700 mode the XDG spec asks of XDG_RUNTIME_DIR.
    void SetUp() override {
        QDir().mkpath(share() + QStringLiteral("applications"));
        QDir().mkpath(home.path() + QStringLiteral("/run"));
        QFile::setPermissions(home.path() + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner);
    }
    // Both paths end in a slash, so callers append relative names to them directly.
    QString share() const { return home.path() + QStringLiteral("/share/"); }
    QString prefix() const { return home.path() + QStringLiteral("/opt/mobrivex/"); }
    // Starts from the system environment and moves HOME and the XDG folders into the temporary
    // home. The offscreen platform lets the program open its window without a display.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), share());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // Waits without a timeout (-1). An ASSERT inside a helper returns only from the helper, so
    // after a failed install the calling test goes on.
    void install() {
        QProcess cmake;
        cmake.setProcessEnvironment(environment());
        cmake.start(QStringLiteral(MOBRIVEX_CMAKE),
                    {QStringLiteral("--install"), QStringLiteral(MOBRIVEX_BUILD_DIR),
                     QStringLiteral("--prefix"), prefix()});
        ASSERT_TRUE(cmake.waitForFinished(-1));
        ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
    }
    // One path per line, with empty lines dropped. A missing log gives an empty list.
    QStringList installLog() const {
        QFile log(prefix() + QStringLiteral("bin/install.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Gives an empty array when the file can't be read, so a missing file compares equal to an
    // empty one.
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QTemporaryDir removes its folder when the fixture is destroyed, so each test starts from an
    // empty tree.
    QTemporaryDir home;
};

} // namespace

TEST_F(InstalledTreeTest, LaysOutWhatStartUpExpects) {
    install();
    const QString desktop = share() + QStringLiteral("applications/mobrivex.desktop");
    // The icon theme's sizes, each drawn at its own size.
    QStringList icons;
    // The expected log below lists the icons in this same order, so this list must follow the
    // installer's order, not numeric order.
    for (const int size : {128, 16, 22, 24, 256, 32, 48, 64}) {
        icons << share() + QStringLiteral("icons/hicolor/%1x%1/apps/mobrivex.png").arg(size);
        // A missing or unreadable icon gives a null QImage with an invalid size, so it fails here
        // too.
        EXPECT_EQ(QImage(icons.last()).size(), QSize(size, size)) << size;
    }
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("bin/mobrivex")).isExecutable());
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("bin/uninstall.sh")).isExecutable());
    EXPECT_TRUE(Database::existsIn(prefix() + QStringLiteral("db")));
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("db/mvhelpt.html")).isFile());
    const QByteArray entry = bytesOf(desktop);
    // The closing quote and newline make the match cover the whole quoted path, not just a prefix
    // of it.
    EXPECT_TRUE(
        entry.contains("Exec=\"" + (prefix() + QStringLiteral("bin/mobrivex")).toUtf8() + "\"\n"));
    // Named, so the desktop picks the size it needs from the theme.
    EXPECT_TRUE(entry.contains("\nIcon=mobrivex\n"));
    // The log lists the files in install order, then the log itself, then the folders after the
    // files in them: deepest first, ending with the prefix.
    EXPECT_EQ(installLog(), QStringList({prefix() + QStringLiteral("bin/mobrivex"),
                                         prefix() + QStringLiteral("bin/uninstall.sh"),
                                         prefix() + QStringLiteral("db/mobrivex.db"),
                                         prefix() + QStringLiteral("db/mvhelpt.html"), desktop}) +
                                icons +
                                QStringList({prefix() + QStringLiteral("bin/install.log"),
                                             prefix() + QStringLiteral("db/"),
                                             prefix() + QStringLiteral("bin/"), prefix()}));
    // The installed program starts on its data folder and shows its window
    // (asked to, it ends at its first frame; a message on the way would hold it).
    QProcess program;
    // The extra variable goes only to the program's environment, not to the fixture's.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("MOBRIVEX_EXIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.start(prefix() + QStringLiteral("bin/mobrivex"), {});
    ASSERT_TRUE(program.waitForFinished(-1)) << program.errorString().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

TEST_F(InstalledTreeTest, UpdateKeepsTheDataAndUninstallRemovesOnlyWhatItListed) {
    install();
    // The database is opened in its own scope so it is closed before its bytes are read. The new
    // row makes the file differ from a fresh copy, so a reinstall that replaced it would be seen.
    const QString database = Database::filePathIn(prefix() + QStringLiteral("db"));
    {
        Database db(prefix() + QStringLiteral("db"));
        db.executeScript(QStringLiteral("INSERT INTO vehicle (VehName) VALUES ('Kept car')"));
    }
    const QByteArray data = bytesOf(database);
    install();
    // The bytes must be unchanged after the second install.
    EXPECT_EQ(bytesOf(database), data);

    const QString notes = prefix() + QStringLiteral("db/my-notes.txt");
    const QString other = share() + QStringLiteral("applications/other.desktop");
    // Opening a QFile for writing creates an empty file, closed when the temporary is destroyed.
    // Neither file is in the log, so both must survive the uninstall.
    QFile(notes).open(QIODevice::WriteOnly);
    QFile(other).open(QIODevice::WriteOnly);
    // The log is read before uninstalling, since it is itself one of the listed entries and gets
    // removed.
    const QStringList listed = installLog();
    // A non-empty list makes sure the loop below checks something.
    ASSERT_FALSE(listed.isEmpty());
    // The uninstaller runs on its own; the program folder goes last but for
    // the install folder itself, which keeps the data folder.
    QFileSystemWatcher installFolder({prefix()});
    {
        // As "-uninstall" does once the person says OK.
        MessageRecorder recorder;
        RunUninstall(prefix() + QStringLiteral("bin/"));
        // Exactly one message is recorded while the uninstall starts.
        EXPECT_EQ(recorder.messages().size(), 1);
    }
    // Only once bin/ is gone are the listed entries checked.
    test::waitUntil([this] { return !QFileInfo::exists(prefix() + QStringLiteral("bin")); });
    for (const QString& path : listed) {
        // db/ stays because it still holds my-notes.txt, and the prefix stays because it holds
        // db/; every other logged path must be gone.
        const bool kept = path == prefix() + QStringLiteral("db/") || path == prefix();
        EXPECT_EQ(QFileInfo::exists(path), kept) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(notes));
    EXPECT_TRUE(QFileInfo::exists(other));
}

// Runs the uninstall script straight under bash on a hand-written log, with no install involved.
TEST(UninstallerTest, RemovesOnlyWhatLiesInItsTreeAndItsOwnDesktopEntry) {
    QTemporaryDir home;
    const QString prefix = home.path() + QStringLiteral("/opt/mobrivex");
    const QString outside = home.path() + QStringLiteral("/outside/");
    const QString share = home.path() + QStringLiteral("/share/");
    for (const QString& folder :
         {prefix + QStringLiteral("/bin"), prefix + QStringLiteral("/db"),
          outside + QStringLiteral("linked"), share + QStringLiteral("applications"),
          share + QStringLiteral("elsewhere")})
        QDir().mkpath(folder);
    const QString uninstaller = prefix + QStringLiteral("/bin/uninstall.sh");
    // The script is copied into bin/ so that it sits inside its own tree, as it does once
    // installed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOBRIVEX_UNINSTALLER), uninstaller));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    };
    const QString icon = share + QStringLiteral("mobrivex.png");
    // Names the program of this prefix. Its Icon line is the absolute path of the icon file.
    const QByteArray ourEntry = "[Desktop Entry]\nExec=\"" + prefix.toUtf8() +
                                "/bin/mobrivex\"\nIcon=" + icon.toUtf8() + "\n";
    // QFile::link(target, name) is used here. db/link points at a file outside and db/linked at a
    // folder outside, so paths through them lie in the tree by name but outside it once resolved.
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("by-link"), prefix + QStringLiteral("/db/link")));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("linked"), prefix + QStringLiteral("/db/linked")));
    // Each file's contents, and whether the uninstaller must remove it.
    const struct {
        QString path;
        QByteArray bytes;
        bool removed;
    } files[] = {
        {prefix + QStringLiteral("/bin/mobrivex"), "program", true},
        {prefix + QStringLiteral("/db/mobrivex.db"), "data", true},
        {share + QStringLiteral("applications/mobrivex.desktop"), ourEntry, true},
        {icon, "icon", true},
        // Outside the tree, by name, by "..", through a link and a linked folder.
        {outside + QStringLiteral("by-name"), "kept", false},
        {outside + QStringLiteral("by-dots"), "kept", false},
        {outside + QStringLiteral("by-link"), "kept", false},
        {outside + QStringLiteral("linked/file"), "kept", false},
        // A desktop entry of another program, and one named as ours that
        // starts another tree's program.
        {share + QStringLiteral("applications/other.desktop"), ourEntry, false},
        {share + QStringLiteral("elsewhere/mobrivex.desktop"),
         "[Desktop Entry]\nExec=\"/usr/bin/mobrivex\"\n", false},
    };
    for (const auto& f : files)
        write(f.path, f.bytes);
    // Entries 0 to 3 must be removed and entries 4 to 11 refused. db/ comes last and stays, since
    // the refused links remain in it.
    const QStringList log = {
        prefix + QStringLiteral("/bin/mobrivex"),
        prefix + QStringLiteral("/db/mobrivex.db"),
        share + QStringLiteral("applications/mobrivex.desktop"),
        icon,
        outside + QStringLiteral("by-name"),
        prefix + QStringLiteral("/bin/../../../outside/by-dots"),
        prefix + QStringLiteral("/db/link"),
        prefix + QStringLiteral("/db/linked/file"),
        share + QStringLiteral("applications/other.desktop"),
        share + QStringLiteral("elsewhere/mobrivex.desktop"),
        outside,
        prefix + QStringLiteral("/db/linked/"),
        prefix + QStringLiteral("/db/"),
    };
    const QString logFile = prefix + QStringLiteral("/bin/install.log");
    // One path per line, with a trailing newline after the last.
    write(logFile, (log.join(u'\n') + u'\n').toUtf8());

    QProcess run;
    run.start(QStringLiteral("/bin/bash"), {uninstaller, logFile});
    ASSERT_TRUE(run.waitForFinished(-1));
    // Exit code 2 is expected because at least one entry is refused.
    EXPECT_EQ(run.exitCode(), 2) << "refusals are told by the exit code";
    const QString refused = QString::fromUtf8(run.readAllStandardError());
    for (const auto& f : files) {
        EXPECT_EQ(QFileInfo::exists(f.path), !f.removed) << f.path.toStdString();
    }
    // The link itself stays, not just its target.
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/db/link")).isSymLink())
        << "the link is refused";
    EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/db/")));
    // The linked folder outside survives along with its file, which the loop above checked.
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("linked")));
    // mid(4, 8) takes entries 4 to 11, the eight refusals. Each refusal names the prefix with a
    // trailing slash and the entry as the log wrote it, so by-dots shows up with its unresolved
    // "..".
    for (const QString& entry : log.mid(4, 8)) {
        EXPECT_TRUE(refused.contains(QStringLiteral("not removed, outside ") + prefix +
                                     QStringLiteral("/: ") + entry))
            << entry.toStdString() << "\n"
            << refused.toStdString();
    }
}
