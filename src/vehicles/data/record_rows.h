#pragma once

#include "platform/core/money.h"

#include <QString>
#include <optional>

namespace mobrivex {

class LiveQuery;
class Query;

// Small readers and writers of the one-row-per-vehicle tables and the record
// rows the vehicle dialogs keep. Database failures raise EDatabaseError.

// The column's value when it is above 0, else none (the dialogs leave such a
// field empty).
std::optional<int> positiveInt(Query& query, const QString& column);
std::optional<Money> positiveMoney(Query& query, const QString& column);
// The column's value unless it is NULL.
std::optional<Money> storedMoney(Query& query, const QString& column);

// Opens the live query and edits its first row, or appends one when it has none.
void editFirstOrAppend(LiveQuery& query);

} // namespace mobrivex
