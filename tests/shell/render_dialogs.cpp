// Renders each backup and restore window to a PNG over a fixture database, to
// look at them as a person would:
//   xvfb-run -a build-test/tests/render_shell_dialogs <folder>
#include "shell/backup/data/transfer_context.h"
#include "shell/backup/data/transfer_system.h"
#include "shell/backup/ui/backup_dialog.h"
#include "shell/backup/ui/directory_dialog.h"
#include "shell/backup/ui/restore_dialog.h"
#include "shell/data/program_state.h"
#include "shell/ui/progress_dialog.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>

using namespace mobrivex;

// Builds each window over a temporary data folder and saves one image per window state into the
// folder named on the command line.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = test::RenderFolder(argc, argv, "render_shell_dialogs <folder>");
    // An empty folder means no usable argument was given, so the run stops with 2 before any
    // window is made.
    if (out.isEmpty())
        return 2;
    test::TempDataFolder data;
    QTemporaryDir root;
    // Root and executable folders are pointed inside a temporary folder, so every path a window
    // shows lies under it; startupComplete is set before any window is built.
    globals().rootDir = root.path() + QLatin1Char('/');
    globals().exeDir = globals().rootDir + QStringLiteral("bin/");
    globals().startupComplete = true;
    // A real TransferSystem backs both the backup and the restore windows.
    TransferSystem system;

    TDlgNPBackup backup(data.database(), system);
    test::SaveWindowImage(backup, out, QStringLiteral("backup"));
    // Checking the different-password button before the second image shows the window as that
    // choice leaves it.
    backup.findChild<QRadioButton*>(QStringLiteral("RBDiffPasswd"))->setChecked(true);
    test::SaveWindowImage(backup, out, QStringLiteral("backup_different_password"));

    TDlgNPRestore restore(data.database(), system);
    test::SaveWindowImage(restore, out, QStringLiteral("restore"));

    // The folder is made first so the path handed to the picker exists.
    QDir(root.path()).mkpath(QStringLiteral("backups/weekly"));
    TDlgDirectory picker;
    picker.SetDirectory(root.path() + QStringLiteral("/backups/weekly"));
    test::SaveWindowImage(picker, out, QStringLiteral("select_directory"));

    TDlgProgress progress;
    progress.SetLabel(QStringLiteral("Copying files ..."));
    progress.SetPercent(42);
    test::SaveWindowImage(progress, out, QStringLiteral("progress"));
    // The second progress image uses the label of the backup check, with the bar back at zero.
    progress.SetLabel(CheckingBackupLabel);
    progress.SetPercent(0);
    test::SaveWindowImage(progress, out, QStringLiteral("progress_checking"));
    return 0;
}
