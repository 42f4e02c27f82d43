#pragma once

#include "platform/core/result.h"
#include "shell/data/backup_transfer.h"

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
// many removable disks as it takes, with "Backup.log". The chosen password
// is stored in the database for the copy and the old one put back after,
// whatever happened. Every message but the last goes to the dialogue; the
// last one, when the run did not complete, is the failure handed back.
Result<> RunBackup(TransferContext& context, const BackupRequest& request);

} // namespace mobrivex
