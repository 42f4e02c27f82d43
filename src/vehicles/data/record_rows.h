#pragma once

namespace mobrivex {

class LiveQuery;

// Small writers of the one-row-per-vehicle tables and the record rows the
// vehicle dialogs keep. Database failures raise EDatabaseError.

// Opens the live query and edits its first row, or appends one when it has none.
void editFirstOrAppend(LiveQuery& query);

} // namespace mobrivex
