#pragma once

#include <QHash>
#include <QString>

namespace mobrivex {

// The names of the business categories by their ChoiceID, as the category
// lists of the forms hold them: lists and printouts name a record's category
// from these, so a category the user added shows its name everywhere.
using CategoryNames = QHash<int, QString>;

// The category's name; "" for none (-1) or an id the list does not hold.
inline QString CategoryNameOf(const CategoryNames& names, int categoryNo) {
    return names.value(categoryNo);
}

} // namespace mobrivex
