#pragma once

#include "platform/core/result.h"
#include "shell/backup/data/transfer_context.h"

#include <QString>

namespace mobrivex {

struct RestoreRequest {
    QString source;
    QString password1;
    QString password2;
};

// Replaces the database by a backup: checks the source, its log and its sum
// before anything changes, copies the backup into the staging folder group by
// group, each file as the sum recorded it, checks the staged database whole
// (its header, pages, constraints and schema, its version, the typed
// password), and only then swaps it in, the current files kept aside until
// it is done. Any failure puts them back. The program's connection is closed
// while the files are swapped and open after, on the restored database or
// the old one. Every message but the last goes to
// the dialogue; the last one, when the run did not complete, is the failure
// handed back (with no text when the person said No).
Result<> RunRestore(TransferContext& context, const RestoreRequest& request);

} // namespace mobrivex
