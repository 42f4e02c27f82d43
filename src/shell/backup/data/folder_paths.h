#pragma once

#include "shell/backup/data/set_lists.h"

#include <QList>
#include <QString>

namespace mobrivex {

// The path with its symbolic links resolved as far as it exists, the rest
// cleaned of "." and "..", without a trailing separator (but "/").
QString CanonicalPath(const QString& path);
// The folder itself or any folder below it, compared by canonical path.
bool IsInsideFolder(const QString& path, const QString& folder);
// The path with one trailing separator.
QString WithTrailingSeparator(const QString& path);
// The files of a folder (not its sub-folders), hidden ones too, by name with
// the database first; their sizes as they are now.
QList<BackupFile> FolderFiles(const QString& folder);
// The engine's own files beside the database (its journal, its write-ahead
// log and that log's index): never part of a backup.
bool IsDatabaseCompanion(const QString& name);

} // namespace mobrivex
