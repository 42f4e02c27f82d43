#pragma once

#include "platform/core/result.h"
#include "shell/data/backup_transfer.h"

#include <QString>

namespace mobrivex {

struct RestoreRequest {
    QString source;
    QString password1;
    QString password2;
};

// The first of RootDir + "TmpDB0" to "TmpDB9" that does not exist or is
// empty, with its trailing separator; "" when all ten hold something.
QString ChooseTmpFolder(const QString& rootDir);

// Replaces the database by a backup: checks the source and its log before
// anything changes, moves the data folder's files aside into a temporary
// folder, copies the backup in group by group, and checks the typed password
// against the restored database. Any failure once the files were moved puts
// them back. The program's connection is closed meanwhile and open after, on
// the restored database or the old one. Every message but the last goes to
// the dialogue; the last one, when the run did not complete, is the failure
// handed back (with no text when the person said No).
Result<> RunRestore(TransferContext& context, const RestoreRequest& request);

} // namespace mobrivex
