/*
 * Finds a key's row by scanning keyAt from the top, so the first matching row wins. Every valid
 * cell is made selectable but never editable.
 */
#include "platform/ui/record_list_model.h"

namespace mobrivex {

int RecordListModel::rowOfKey(int key) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (keyAt(row) == key)
            return row;
    }
    return -1;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

} // namespace mobrivex
