/*
 * Reads a folder's database version string, using the program's open connection when the folder is
 * the data folder and a separate read-only connection otherwise; any database error gives an empty
 * string.
 */
#include "genstore.h"

#include "globals.h"
#include "platform/database.h"
#include "platform/query.h"

#include <QDir>
#include <memory>

namespace mobrivex {

namespace {

constexpr int DatabaseVersionProperty = 5;

QString readVersion(Database& db) {
    Query q(db, QStringLiteral(
                    "SELECT * FROM GENERIC WHERE PropertyType = :PropertyType ORDER BY ObjID"));
    q.setInteger(QStringLiteral("PropertyType"), DatabaseVersionProperty);
    q.open();
    // With several rows of the property, the one with the lowest ObjID wins; with none, the result
    // is empty.
    return q.eof() ? QString() : q.field(QStringLiteral("StrProperty")).asString();
}

} // namespace

QString ReadGenericString(const QString& folder) {
    try {
        if (QDir(folder) == QDir(globals().dataDir))
            return readVersion(dataDatabase());
        Database other(folder, Database::Access::ReadOnly);
        return readVersion(other);
    } catch (const EDatabaseError&) {
        return QString();
    }
}

} // namespace mobrivex
