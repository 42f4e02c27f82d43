#pragma once

#include "platform/core/result.h"
#include "shell/backup/data/transfer_context.h"

#include <QString>

namespace mobrivex {

enum class BackupPasswordChoice { None, Current, Different };

struct BackupRequest {
    QString target;
    BackupPasswordChoice password = BackupPasswordChoice::None;
    QString password1;
    QString password2;
};

// The message for an empty first password box, a failure of the Missing
// kind; the form puts the focus there.
inline const QString EnterBackupPasswordText =
    QStringLiteral("Please enter the password for this backup.");

// Backs up every file of the data folder into the target folder, or onto as
// many removable disks as it takes, with "Backup.log" and "Backup.sum". The
// database is copied as it is at one moment and checked whole, and the chosen
// password is written into that copy only: the data folder's own password is
// never changed. A folder's set replaces the previous one only once whole.
// Every message but the last goes to the dialogue; the last one, when the run
// did not complete, is the failure handed back.
Result<> RunBackup(TransferContext& context, const BackupRequest& request);

} // namespace mobrivex
