#pragma once

#include "platform/core/query.h"

#include <QString>

namespace mobrivex {

class Database;
class LiveQuery;

// Small readers and writers of the one-row-per-vehicle tables and the record
// rows the vehicle dialogs keep. Database failures raise EDatabaseError.

// Opens the live query and edits its first row, or appends one when it has none.
void editFirstOrAppend(LiveQuery& query);

// The first row of a statement with one integer parameter, read by read();
// fallback when there is none.
template <typename T, typename Read>
T firstRowOf(Database& db, const QString& sql, const QString& param, int key, T fallback,
             Read read) {
    Query query(db, sql);
    query.setInteger(param, key);
    query.open();
    return query.eof() ? fallback : read(query);
}

} // namespace mobrivex
