/*
 * Brings a database's indexes up to the present schema. Each listed vehicle-and-date index is
 * made, and the vehicle-only index it replaces is dropped. UpgradeDatabase reads the index names
 * once and does nothing when upToDate finds every new index and none of the old ones. Otherwise it
 * makes the changes in one transaction inside guardDatabase. FormerIndexes hands out the same
 * table as name pairs with the old SQL.
 */
#include "shell/data/schema_upgrade.h"

#include "platform/core/database.h"
#include "platform/core/query.h"

#include <QSet>

namespace mobrivex {

namespace {

struct AddedIndex {
    const char* name;
    const char* sql; // as db/schema.sql makes it
    // The name of the index that the upgrade drops.
    const char* replaces;
    // Read only by FormerIndexes.
    const char* replacedSql; // as databases made before had it
};

// Each record list's first order, read straight from its index: the vehicle
// and the date. Each replaces the index on the vehicle alone, which it covers.
constexpr AddedIndex AddedIndexes[] = {
    {"vfuelcp_vehicle_date", "CREATE INDEX vfuelcp_vehicle_date ON vfuelcp (VRecKey, PurchaseDate)",
     "vfuelcp_vehicle", "CREATE INDEX vfuelcp_vehicle ON vfuelcp (VRecKey)"},
    {"vehmhist_vehicle_date",
     "CREATE INDEX vehmhist_vehicle_date ON vehmhist (VRecKey, DateDone DESC)", "vehmhist_vehicle",
     "CREATE INDEX vehmhist_vehicle ON vehmhist (VRecKey)"},
    {"vbexrec_vehicle_date", "CREATE INDEX vbexrec_vehicle_date ON vbexrec (VRecKey, ERDate)",
     "vbexrec_vehicle", "CREATE INDEX vbexrec_vehicle ON vbexrec (VRecKey)"},
    {"vbdislog_vehicle_date", "CREATE INDEX vbdislog_vehicle_date ON vbdislog (VRecKey, TripDate)",
     "vbdislog_vehicle", "CREATE INDEX vbdislog_vehicle ON vbdislog (VRecKey)"},
    {"vehrfee_vehicle_date", "CREATE INDEX vehrfee_vehicle_date ON vehrfee (VRecKey, DatePaid)",
     "vehrfee_vehicle", "CREATE INDEX vehrfee_vehicle ON vehrfee (VRecKey)"},
};

QSet<QString> indexNames(Database& db) {
    Query q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    q.open();
    QSet<QString> names;
    for (q.first(); !q.eof(); q.next())
        names.insert(q.field(0).asString());
    return names;
}

bool upToDate(const QSet<QString>& names) {
    for (const AddedIndex& index : AddedIndexes) {
        // A half-upgraded database, where the new index is made but the old one is still there,
        // does not count as up to date.
        if (!names.contains(QLatin1String(index.name)) ||
            names.contains(QLatin1String(index.replaces)))
            return false;
    }
    return true;
}

} // namespace

QList<FormerIndex> FormerIndexes() {
    QList<FormerIndex> indexes;
    for (const AddedIndex& index : AddedIndexes)
        indexes.append({QLatin1String(index.name), QLatin1String(index.replaces),
                        QLatin1String(index.replacedSql)});
    return indexes;
}

Result<> UpgradeDatabase(Database& db) {
    Result<> upgraded = guardDatabase(db, QStringLiteral("update the database"), [&db] {
        const QSet<QString> names = indexNames(db);
        if (upToDate(names))
            return;
        Transaction transaction(db);
        for (const AddedIndex& index : AddedIndexes) {
            // Each half is checked on its own, so only the missing steps run; for example, if
            // vfuelcp_vehicle_date exists but vfuelcp_vehicle is still there, only the DROP runs.
            if (!names.contains(QLatin1String(index.name)))
                db.executeScript(QLatin1String(index.sql));
            if (names.contains(QLatin1String(index.replaces)))
                db.executeScript(
                    QStringLiteral("DROP INDEX %1").arg(QLatin1String(index.replaces)));
        }
        // There is no commit when a script fails partway through, so the changes are kept all
        // together or not at all.
        transaction.commit();
    });
    if (!upgraded) {
        Failure failure = upgraded.failure();
        // Marked as a warning, so that restoreFrom reports it and still completes the restore.
        failure.warning = true;
        return failure;
    }
    return upgraded;
}

} // namespace mobrivex
