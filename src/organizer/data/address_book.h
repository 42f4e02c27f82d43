#pragma once

#include "organizer/data/category_names.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// The address book's list of businesses: the columns the user chose
// (BZSFIELD), the filters by category, name range and one field's value,
// sorting by a column, deleting, the field selection and the search.

// ---- Columns ----------------------------------------------------------------

inline constexpr int MaxAddressColumns = 18;
inline constexpr int NameSelectId = 1; // the business name: always the first column

struct AddressColumn {
    QString caption;
    QString dbField; // the BizAddr field shown, at most 15 characters
    bool operator==(const AddressColumn&) const = default;
};
// The shown columns in their order, the business name first.
Result<QList<AddressColumn>> LoadColumns(Database& db);

// The memo columns are not sorted by.
bool IsSortableColumn(const QString& caption);

// ---- The list ---------------------------------------------------------------

// "A" .. "Z", the letters of the name range lists.
QStringList NameRangeLetters();
// The field filters: "State", "City", "Zip", "None".
QStringList AddressFieldFilters();

// Names from the smaller to the greater letter, the greater one widened to
// take whole names; each bound also in lower case.
struct NameRange {
    QString low;
    QString high;
    bool operator==(const NameRange&) const = default;
};
// None unless both letters are given.
std::optional<NameRange> NameRangeOf(const QString& from, const QString& to);

struct AddressFilter {
    int categoryId = -1; // -1: every category
    QString nameFrom;
    QString nameTo;
    QString field; // "State", "City", "Zip", or "None"/"" for no field filter
    QString value;
};
// A field's value matches when the two agree apart from letter case and
// leading and trailing blanks.
bool FieldValueMatches(const QString& stored, const QString& wanted);

struct AddressRow {
    int bizId = 0;
    QStringList cells; // one per column
    bool operator==(const AddressRow&) const = default;
};
// The businesses the filter lets through, in table order.
Result<QList<AddressRow>> ReadAddressRows(Database& db, const QList<AddressColumn>& columns,
                                          const AddressFilter& filter, const CategoryNames& names);

// Every business sorted by a column; the filters do not apply.
Result<QList<AddressRow>> ReadSortedAddressRows(Database& db, const QList<AddressColumn>& columns,
                                                int sortColumn, bool descending,
                                                const CategoryNames& names);
// The column clicks of a dialog alternate the direction, whatever column is
// clicked: the first sorts descending.
inline bool SortsDescending(int clickCount) {
    return clickCount % 2 == 1;
}

Result<> DeleteBusiness(Database& db, int bizId);

// ---- Field selection --------------------------------------------------------

struct FieldChoice {
    int selectId = 0;
    QString field;
    bool operator==(const FieldChoice&) const = default;
};

// The columns offered and the ones shown, in their order. The business name
// stays the first shown column whatever is moved.
class FieldSelection {
public:
    FieldSelection() = default;
    FieldSelection(QList<FieldChoice> unselected, QList<FieldChoice> selected);

    const QList<FieldChoice>& unselected() const { return unselected_; }
    const QList<FieldChoice>& selected() const { return selected_; }

    // The given rows moved to the end of the other list; the name stays.
    void select(const QList<int>& unselectedRows);
    void unselect(const QList<int>& selectedRows);
    // One place up or down; false when the row may not move there.
    bool moveUp(int row);
    bool moveDown(int row);

    QList<int> selectedIds() const;

private:
    bool fixed(int row) const;

    QList<FieldChoice> unselected_;
    QList<FieldChoice> selected_;
};

Result<FieldSelection> LoadFieldSelection(Database& db);
// Hides every column but the name and numbers the shown ones in their order,
// the name first. All or nothing.
Result<> SaveFieldSelection(Database& db, const QList<int>& selectedIds);

// ---- Search -----------------------------------------------------------------

// "Name", "Street Address", "Phone", "Email", "Web page".
QStringList SearchFieldCaptions();

struct SearchHit {
    int bizId = 0;
    QString name;
    QString value; // the searched field's value, unless it is the name
    bool operator==(const SearchHit&) const = default;
};

struct SearchRequest {
    QString fieldCaption; // empty: the first field of BZSFIELD
    QString containing;
    int sortColumn = 0; // 0 the name, 1 the searched field
    bool descending = false;
};
// The businesses whose field holds the text, compared without regard to
// letter case and blanks round either; all of them for an empty text.
Result<QList<SearchHit>> SearchBusinesses(Database& db, const SearchRequest& request);

} // namespace mobrivex
