/*
 * Builds a map from ChoiceID to item text by walking every item of a category combo, skipping
 * items whose key is negative or unreadable.
 */
#include "organizer/ui/category_names_of.h"

#include "organizer/ui/choice_combos.h"

#include <QComboBox>

namespace mobrivex {

CategoryNames CategoryNamesOf(const QComboBox* combo) {
    CategoryNames names;
    for (int i = 0; i < combo->count(); ++i)
        if (const int id = ComboItemID(combo, i); id >= 0)
            names.insert(id, combo->itemText(i));
    return names;
}

} // namespace mobrivex
