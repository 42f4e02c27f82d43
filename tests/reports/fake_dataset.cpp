/*
 * Implements the in-memory dataset's cursor: current_ is the row index, or -1 when there are no
 * rows. eof_ is set by Next past the last row or when empty. Out of range, FieldValue returns an
 * empty QVariant.
 */
#include "fake_dataset.h"

namespace mobrivex::test {

FakeDataSet::FakeDataSet(const QString& name, QList<Column> columns, QList<QVariantList> rows)
    : name_(name), columns_(std::move(columns)), rows_(std::move(rows)) {
    First();
}

void FakeDataSet::First() {
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = rows_.isEmpty();
}

void FakeDataSet::Next() {
    if (current_ + 1 < rows_.size())
        ++current_;
    else
        eof_ = true;
}

void FakeDataSet::Prior() {
    if (current_ > 0) {
        --current_;
        eof_ = false;
    }
}

QVariant FakeDataSet::FieldValue(int index) const {
    if (current_ < 0 || index >= rows_.at(current_).size())
        return {};
    return rows_.at(current_).at(index);
}

} // namespace mobrivex::test
