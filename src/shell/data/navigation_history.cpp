/*
 * Keeps the visited pages with a cursor. Push cuts off everything after the cursor before
 * appending, so a visit after Back discards the forward pages.
 */
#include "shell/data/navigation_history.h"

namespace mobrivex {

void TNavigateHistoryList::push(const TNavigateHistory& entry) {
    while (entries_.size() > index_ + 1)
        entries_.removeLast();
    // At ten entries the oldest goes first, which shifts every later entry down by one.
    if (entries_.size() >= Capacity)
        entries_.removeFirst();
    entries_.append(entry);
    index_ = entries_.size() - 1;
}

bool TNavigateHistoryList::back(TNavigateHistory& entry) {
    if (index_ <= 0 || entries_.isEmpty())
        return false;
    --index_;
    entry = entries_.at(index_);
    return true;
}

bool TNavigateHistoryList::forward(TNavigateHistory& entry) {
    if (index_ >= entries_.size() - 1)
        return false;
    ++index_;
    entry = entries_.at(index_);
    return true;
}

void TNavigateHistoryList::clear() {
    entries_.clear();
    index_ = 0;
}

} // namespace mobrivex
