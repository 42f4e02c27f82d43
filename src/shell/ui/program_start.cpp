/*
 * Runs the program from module start-up to the message loop. The folders are worked out from the
 * executable's folder and stored in the shared globals. Then comes either the uninstall path or
 * the splash, the main window and the event loop. globals().startupComplete stays false until the
 * main window reports that it started.
 */
#include "shell/ui/program_start.h"

#include "platform/core/database.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_screen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace mobrivex {

namespace {
const QString UninstallerName = QStringLiteral("uninstall.sh");
const QString InstallLogName = QStringLiteral("install.log");
} // namespace

ProgramFolders FolderRules(const QString& exeDir) {
    ProgramFolders folders;
    folders.exeDir = exeDir;
    // A path shorter than seven characters returns with ok false and only exeDir set.
    if (exeDir.size() < 7)
        return folders;
    // Trailing slashes are chopped, keeping at least one character, so that the last '/' precedes
    // the program folder's name: "/opt/app/bin/" becomes "/opt/app/bin", cut is 8, root is
    // "/opt/app/" and data is "/opt/app/db/".
    QString withoutSeparator = exeDir;
    while (withoutSeparator.endsWith(QLatin1Char('/')) && withoutSeparator.size() > 1)
        withoutSeparator.chop(1);
    const int cut = withoutSeparator.lastIndexOf(QLatin1Char('/'));
    folders.rootDir = withoutSeparator.left(cut + 1);
    folders.dataDir = folders.rootDir + QStringLiteral("db/");
    folders.ok = true;
    return folders;
}

bool IsUninstallSwitch(const QStringList& argumentsAfterProgram) {
    return !argumentsAfterProgram.isEmpty() &&
           argumentsAfterProgram.first().toLower() == QLatin1String("-uninstall");
}

void RunUninstall(const QString& exeDir) {
    const QString question = QStringLiteral("If you would like to save your data for future use, "
                                            "please click \"Cancel\" to abort uninstallation, "
                                            "run Mobrivex, and then select Backup from the File "
                                            "menu. Otherwise, click \"OK\" to uninstall Mobrivex.");
    // Any reply but OK leaves everything untouched.
    if (showMessage(MsgKind::Confirmation, question, MsgButtons::OkCancel) != MsgReply::Ok)
        return;
    const QString log = exeDir + InstallLogName;
    const QString uninstaller = exeDir + UninstallerName;
    // If the log is not a file, the uninstaller is not executable or the detached start fails, the
    // user is told to run it by hand; the log's absolute path is the only argument.
    if (!QFileInfo(log).isFile() || !QFileInfo(uninstaller).isExecutable() ||
        !QProcess::startDetached(uninstaller, {QFileInfo(log).absoluteFilePath()})) {
        showError(
            QStringLiteral(
                "Unable to find the installation log.  Please uninstall manually by invoking the "
                "following executable file: ") +
            uninstaller + QStringLiteral("."));
    }
}

int RunProgram(QApplication& app, const std::function<void()>& moduleInits) {
    if (moduleInits)
        moduleInits();
    // applicationDirPath has no trailing separator, so one is added; file names are joined
    // straight onto exeDir.
    const ProgramFolders folders =
        FolderRules(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!folders.ok) {
        showError(QStringLiteral("Cannot find the directory for the executable files."));
        return 1;
    }
    globals().exeDir = folders.exeDir;
    globals().rootDir = folders.rootDir;

    // mid(1) drops the program's own path, and uninstalling returns before any splash or database
    // is made.
    if (IsUninstallSwitch(app.arguments().mid(1))) {
        RunUninstall(folders.exeDir);
        return 0;
    }

    globals().startupComplete = false;
    QApplication::setApplicationDisplayName(ProductName);

    // A QPointer, so each close below is skipped if the splash has been deleted meanwhile.
    QPointer<TFormSplash> splash = new TFormSplash;
    splash->show();
    // The message loop runs only once the main window is up; the splash is
    // painted now so that it shows while the main window is being made.
    QApplication::processEvents();

    // The data folder's database, for the whole run. The main window opens it
    // once the single-instance guard holds: a second copy never touches it.
    Database data(folders.dataDir, Database::Access::ReadWrite, Database::Opening::Later);
    TFormAutoMain main(data);
    // A second copy, or a data folder held by another program, ends here with exit code 0.
    if (!main.started()) {
        if (splash)
            splash->close();
        return 0;
    }
    globals().startupComplete = true;
    if (splash)
        splash->close();
    main.show();
    exitAtFirstFrameWhenAsked(&main);
    return app.exec();
}

} // namespace mobrivex
