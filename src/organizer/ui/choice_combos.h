#pragma once

#include "organizer/data/choice_lists.h"

#include <QString>

class QComboBox;

namespace mobrivex {

class Database;

// Drop-down lists whose items stand for record keys: each item keeps its key
// (a BizId or a ChoiceID) as its data. A list that cannot be read is reported
// and left as far as it was filled.

// The key of an item; -1 for no item.
int ComboItemID(const QComboBox* combo, int index);
// The first item holding id; -1 when none or when id is -1.
int IndexOfComboID(const QComboBox* combo, int id);
// Removes every item with its key.
void FreeComboObjects(QComboBox* combo);

// The businesses of a category in name order; nothing chosen.
void FillBusinessNameCombo(Database& db, QComboBox* combo, int category);
void ClearBusinessNameCombo(QComboBox* combo);
void ReloadBusinessNameCombo(Database& db, QComboBox* combo, int category);
void SelectBusinessInCombo(QComboBox* combo, int bizId);

// The item of a category filter that stands for every category (key -1).
inline const QString AllCategoriesText = QStringLiteral("All Categories");

// The items of a choice list in name order, in place of what the combo held;
// nothing chosen.
void FillCategoryCombo(Database& db, QComboBox* combo, int componentId);
// What an editable category combo shows, for GetCategoryChoiceID.
CategoryEntry CategoryEntryOf(const QComboBox* combo);
// The category the combo names, adding a typed one to the list; -1 for none,
// and -1 after a failure, which is reported.
int GetCategoryChoiceID(Database& db, QComboBox* combo, int componentId = BusinessCategoryList);

} // namespace mobrivex
