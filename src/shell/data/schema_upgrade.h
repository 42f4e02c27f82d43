#pragma once

#include "platform/core/result.h"

#include <QList>
#include <QString>

namespace mobrivex {

class Database;

// Brings a database made before the present schema (an old one, or a restored
// backup of one) up to it: the indexes added since are made and those they
// replace dropped, in one transaction. A database already up to date is only
// read. A failure leaves it as it was, its records read the same, only slower:
// it comes back as a warning.
Result<> UpgradeDatabase(Database& db);

// An index of the present schema and the one a database made before has in
// its place, which the upgrade drops.
struct FormerIndex {
    QString name;
    QString formerName;
    QString formerSql;
};
QList<FormerIndex> FormerIndexes();

} // namespace mobrivex
