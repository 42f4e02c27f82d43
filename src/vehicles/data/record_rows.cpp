/*
 * Puts a live query into edit mode on its first row, or appends one when empty.
 */
#include "vehicles/data/record_rows.h"

#include "platform/core/query.h"

namespace mobrivex {

void editFirstOrAppend(LiveQuery& query) {
    query.open();
    if (query.eof())
        query.append();
    else
        query.edit();
}

} // namespace mobrivex
