#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QApplication;

namespace mobrivex {

// The folders every table path is made from. The root is the parent of the
// program folder, and the data folder is the root + "db/".
struct ProgramFolders {
    bool ok = false; // false: the program folder's path is too short to be real
    QString exeDir;
    QString rootDir;
    QString dataDir;
};
ProgramFolders FolderRules(const QString& exeDir);

// The first argument, in any case, is "-uninstall"; later arguments are ignored.
bool IsUninstallSwitch(const QStringList& argumentsAfterProgram);

// Asks whether to uninstall and, on OK, starts the uninstaller that the
// installed tree ships beside the program, with the installation log.
void RunUninstall(const QString& exeDir);

// The program: each module's start-up, the folders, the "-uninstall" switch,
// the splash, the main window and the message loop. Returns the exit code.
int RunProgram(QApplication& app, const std::function<void()>& moduleInits);

} // namespace mobrivex
