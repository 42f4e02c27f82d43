#pragma once

#include "organizer/data/category_names.h"

class QComboBox;

namespace mobrivex {

// The names of the categories a category combo lists, by their ChoiceID;
// items standing for no category (-1) are left out.
CategoryNames CategoryNamesOf(const QComboBox* combo);

} // namespace mobrivex
