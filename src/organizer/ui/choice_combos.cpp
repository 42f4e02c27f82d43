/*
 * Keeps record keys in the item data of combo items, reads them back, and fills business-name and
 * category combos from database lists. The fill functions leave no item chosen. When a list cannot
 * be read, showFailure reports it and nothing is added.
 */
#include "organizer/ui/choice_combos.h"

#include "platform/ui/message_dialogs.h"

#include <QComboBox>

namespace mobrivex {

namespace {

// addItem stores its second argument under Qt::UserRole, so ComboItemID and IndexOfComboID read
// the slot fillCombo writes.
constexpr int KeyRole = Qt::UserRole;

void fillCombo(QComboBox* combo, const Result<QList<ChoiceItem>>& items) {
    if (!items) {
        showFailure(items.failure());
        return;
    }
    for (const ChoiceItem& item : items.value())
        combo->addItem(item.name, item.id);
}

} // namespace

int ComboItemID(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count())
        return -1;
    // An item without data, or with data that does not convert to int, gives -1, the same as an
    // index out of range.
    bool ok = false;
    const int id = combo->itemData(index, KeyRole).toInt(&ok);
    return ok ? id : -1;
}

int IndexOfComboID(const QComboBox* combo, int id) {
    // -1 is the no-item key, so it never matches, not even an item whose data is -1.
    if (id == -1)
        return -1;
    return combo->findData(id, KeyRole);
}

void FreeComboObjects(QComboBox* combo) {
    combo->clear();
}

void FillBusinessNameCombo(Database& db, QComboBox* combo, int category) {
    combo->setCurrentIndex(-1);
    fillCombo(combo, ListBusinessNames(db, category));
    // Adding items to an empty combo makes the first one current, so the index is reset
    // afterwards.
    combo->setCurrentIndex(-1);
}

void ClearBusinessNameCombo(QComboBox* combo) {
    FreeComboObjects(combo);
}

void ReloadBusinessNameCombo(Database& db, QComboBox* combo, int category) {
    // Clearing first keeps the old names from staying in front of the fresh list.
    ClearBusinessNameCombo(combo);
    FillBusinessNameCombo(db, combo, category);
}

void SelectBusinessInCombo(QComboBox* combo, int bizId) {
    combo->setCurrentIndex(IndexOfComboID(combo, bizId));
}

void FillCategoryCombo(Database& db, QComboBox* combo, int componentId) {
    combo->setCurrentIndex(-1);
    FreeComboObjects(combo);
    fillCombo(combo, ListChoices(db, componentId));
    combo->setCurrentIndex(-1);
}

CategoryEntry CategoryEntryOf(const QComboBox* combo) {
    CategoryEntry entry;
    for (int i = 0; i < combo->count(); ++i)
        entry.items.append({ComboItemID(combo, i), combo->itemText(i)});
    // selected is -1 when nothing is chosen; text is what an editable combo shows, which may be
    // typed and absent from the list.
    entry.selected = combo->currentIndex();
    entry.text = combo->currentText();
    return entry;
}

int GetCategoryChoiceID(Database& db, QComboBox* combo, int componentId) {
    // A failure is reported and gives -1, the same value as no category, so callers cannot tell
    // the two apart.
    const Result<int> id = GetCategoryChoiceID(db, componentId, CategoryEntryOf(combo));
    if (!id) {
        showFailure(id.failure());
        return -1;
    }
    return id.value();
}

} // namespace mobrivex
