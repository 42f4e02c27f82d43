/*
 * Helpers that compare folders by their resolved paths and list a folder's files for a backup set.
 * CanonicalPath resolves symbolic links in the part of a path that exists and appends the rest
 * unchanged, so paths that do not exist yet can still be compared. IsInsideFolder builds on it,
 * and FolderFiles gives the file list whose order later decides which disk each file lands on.
 */
#include "shell/backup/data/folder_paths.h"

#include "platform/core/database.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace mobrivex {

QString CanonicalPath(const QString& path) {
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    // Walks up until a part exists. For "/a/b/c" where only "/a" exists, rest becomes ["b", "c"]
    // and existing becomes "/a". The root check ends the loop even when nothing exists.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath gives an empty string when it cannot resolve the path, so the cleaned path
    // is kept as it stands.
    if (canonical.isEmpty())
        canonical = existing;
    if (!rest.isEmpty())
        canonical += QLatin1Char('/') + rest.join(QLatin1Char('/'));
    return QDir::cleanPath(canonical);
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString inner = CanonicalPath(path);
    const QString outer = CanonicalPath(folder);
    // The separator keeps sibling names apart: "/data2/x" does not start with "/data/", so it is
    // not inside "/data".
    return inner == outer || inner.startsWith(WithTrailingSeparator(outer));
}

QString WithTrailingSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool IsDatabaseCompanion(const QString& name) {
    // Only exact names match: the database's own file name followed by one of the three suffixes.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (name == Database::fileName() + QLatin1String(suffix))
            return true;
    }
    return false;
}

QList<BackupFile> FolderFiles(const QString& folder) {
    QList<BackupFile> files;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    // Only plain files, hidden ones included, already sorted by name.
    for (const QFileInfo& entry : entries)
        files.append({entry.fileName(), entry.size()});
    // The database first, so that the first disk of a set holds it.
    std::stable_partition(files.begin(), files.end(),
                          [](const BackupFile& f) { return f.name == Database::fileName(); });
    return files;
}

} // namespace mobrivex
