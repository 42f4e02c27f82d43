/*
 * Builds the address book's list rows, filters and sorts them, keeps the column choice and
 * searches one field. Each database function wraps its work in guardDatabase with a text naming
 * the action. The shown columns come from BZSFIELD rows whose OrderNo is above 0. Each column's
 * DBField is looked up with BusinessColumnNamed to find a BusinessRecord member: plainText gives
 * the value the filters and the search compare, and cellText gives what the list shows.
 * FieldSelection holds the offered and shown columns in memory between LoadFieldSelection and
 * SaveFieldSelection, with the name pinned first.
 */
#include "organizer/data/address_book.h"

#include "organizer/data/list_cells.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/shared_stores.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <variant>

namespace mobrivex {

namespace {

// The action text that the column, row and field-selection reads pass to guardDatabase; the search
// and the writes name their own.
const QString ReadAction = QStringLiteral("read the address book");

// A memo column shows its text in two pieces of 80 characters.
constexpr int MemoCellWidth = 80;
// DBField values are cut to this many characters before they are used as a field name, both in
// LoadColumns and in searchedField.
constexpr int DbFieldLength = 15;

// A column's value as the filters and the search compare it.
QString plainText(const BusinessRecord& business, const Column<BusinessRecord>& column) {
    // Dispatches on the kind of member pointer the column holds: text as it is, a number in
    // decimal, a memo joined by linesToMemo. Any other member kind gives an empty string.
    return std::visit(
        [&](auto member) -> QString {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, QString BusinessRecord::*>)
                return business.*member;
            else if constexpr (std::is_same_v<Member, int BusinessRecord::*>)
                return QString::number(business.*member);
            else if constexpr (std::is_same_v<Member, QStringList BusinessRecord::*>)
                return linesToMemo(business.*member);
            else
                return QString();
        },
        column.member);
}

// Looks the column up by its database field name. An unknown field gives an empty string, which
// ReadAddressRows avoids by checking BusinessColumnNamed first.
QString plainText(const BusinessRecord& business, const QString& field) {
    const Column<BusinessRecord>* column = BusinessColumnNamed(field);
    return column ? plainText(business, *column) : QString();
}

// The cell of one column of a business; a field the table lacks shows
// nothing.
QString cellText(const BusinessRecord& business, const QString& field, const CategoryNames& names) {
    const Column<BusinessRecord>* column = BusinessColumnNamed(field);
    if (!column)
        return QString();
    // Every int member is taken as a category id here and shown by its name rather than as a
    // number. A memo is cut into 80-character pieces by ListCellText. Other members fall back to
    // plainText.
    if (const auto* category = std::get_if<int BusinessRecord::*>(&column->member))
        return CategoryNameOf(names, business.**category);
    if (const auto* memo = std::get_if<QStringList BusinessRecord::*>(&column->member))
        return ListCellText(business.**memo, MemoCellWidth);
    return plainText(business, *column);
}

AddressRow rowOf(int bizId, const BusinessRecord& business, const QList<AddressColumn>& columns,
                 const CategoryNames& names) {
    AddressRow row;
    row.bizId = bizId;
    // The first cell is always the business name, whatever columns.at(0) holds, because
    // SaveFieldSelection numbers the name first. The loop starts at 1 so the name is not repeated,
    // and an empty columns list still yields a one-cell row.
    row.cells << business.BusinessName;
    for (int i = 1; i < columns.size(); ++i)
        row.cells << cellText(business, columns.at(i).dbField, names);
    return row;
}

} // namespace

// ---- Columns ----------------------------------------------------------------

Result<QList<AddressColumn>> LoadColumns(Database& db) {
    return guardDatabase(db, ReadAction, [&] {
        Query q(db, QStringLiteral("SELECT * FROM BZSFIELD WHERE OrderNo > 0 "
                                   "ORDER BY OrderNo ASC, SelectID ASC"));
        q.open();
        QList<AddressColumn> columns;
        // Ties on OrderNo fall back to SelectID, so the order is stable. At most MaxAddressColumns
        // (18) rows are read and any further ones are ignored.
        for (; !q.eof() && columns.size() < MaxAddressColumns; q.next()) {
            columns << AddressColumn{
                q.field(QStringLiteral("Field")).asString(),
                q.field(QStringLiteral("DBField")).asString().left(DbFieldLength)};
        }
        return columns;
    });
}

bool IsSortableColumn(const QString& caption) {
    // The test is on the caption and is exact and case-sensitive; any other caption, including an
    // unknown one, counts as sortable.
    return caption != QLatin1String("Operation Hours") &&
           caption != QLatin1String("Map Direction") && caption != QLatin1String("Notes");
}

// ---- The list ---------------------------------------------------------------

QStringList NameRangeLetters() {
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QLatin1Char(c));
    return letters;
}

QStringList AddressFieldFilters() {
    return {QStringLiteral("State"), QStringLiteral("City"), QStringLiteral("Zip"),
            QStringLiteral("None")};
}

std::optional<NameRange> NameRangeOf(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty())
        return std::nullopt;
    // The letters are ordered case-sensitively, so the range works either way round. Eight z's are
    // appended to the high letter so names that begin with it sort below the bound. For example
    // from "M" to "C" gives low "C" and high "Mzzzzzzzz", which takes "Carter" through "Miller".
    const bool swapped = QString::compare(from, to, Qt::CaseSensitive) > 0;
    return NameRange{swapped ? to : from, (swapped ? from : to) + QStringLiteral("zzzzzzzz")};
}

bool FieldValueMatches(const QString& stored, const QString& wanted) {
    return stored.trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

Result<QList<AddressRow>> ReadAddressRows(Database& db, const QList<AddressColumn>& columns,
                                          const AddressFilter& filter, const CategoryNames& names) {
    return guardDatabase(db, ReadAction, [&] {
        BusinessSelection selection;
        // A negative categoryId leaves the category unset, so every category is read.
        if (filter.categoryId >= 0)
            selection.category = filter.categoryId;
        // The letters compare case-sensitively; the lower-case repeat finds
        // the names that begin with a small letter.
        if (const std::optional<NameRange> range = NameRangeOf(filter.nameFrom, filter.nameTo))
            selection.nameRanges = {{range->low, range->high},
                                    {range->low.toLower(), range->high.toLower()}};
        // Category and name range go into the selection, but the field filter runs here in memory
        // on each business read. It applies only when a real field and a value are given and the
        // field names a known column; otherwise every business read passes.
        const bool byField = !filter.field.isEmpty() && filter.field != QLatin1String("None") &&
                             !filter.value.isEmpty() && BusinessColumnNamed(filter.field);
        QList<AddressRow> rows;
        for (const StoredBusiness& stored : ReadBusinesses(db, selection)) {
            if (byField &&
                !FieldValueMatches(plainText(stored.business, filter.field), filter.value))
                continue;
            rows << rowOf(stored.BizId, stored.business, columns, names);
        }
        return rows;
    });
}

Result<QList<AddressRow>> ReadSortedAddressRows(Database& db, const QList<AddressColumn>& columns,
                                                int sortColumn, bool descending,
                                                const CategoryNames& names) {
    return guardDatabase(db, ReadAction, [&] {
        BusinessSelection selection;
        // An out-of-range sortColumn leaves orderBy empty, so rows come in ReadBusinesses' default
        // order. Column 0 sorts by BusinessName because rowOf always puts the name there.
        if (sortColumn >= 0 && sortColumn < columns.size())
            selection.orderBy = {sortColumn == 0 ? QStringLiteral("BusinessName")
                                                 : columns.at(sortColumn).dbField};
        selection.descending = descending;
        QList<AddressRow> rows;
        for (const StoredBusiness& stored : ReadBusinesses(db, selection))
            rows << rowOf(stored.BizId, stored.business, columns, names);
        return rows;
    });
}

Result<> DeleteBusiness(Database& db, int bizId) {
    return guardDatabase(db, QStringLiteral("delete the address"),
                         [&] { DeleteBizAddr(db, bizId); });
}

// ---- Field selection --------------------------------------------------------

FieldSelection::FieldSelection(QList<FieldChoice> unselected, QList<FieldChoice> selected)
    : unselected_(std::move(unselected)), selected_(std::move(selected)) {
    const auto isName = [](const FieldChoice& c) { return c.selectId == NameSelectId; };
    FieldChoice name{NameSelectId, QString()};
    bool hasName = false;
    // Takes the name choice out of whichever list holds it and puts it at the head of selected_,
    // where fixed() expects it. If both lists hold it, the copy from selected_ wins because it is
    // found last. With no name choice, nothing is pinned and every row may move.
    for (auto* list : {&unselected_, &selected_}) {
        const auto found = std::find_if(list->begin(), list->end(), isName);
        if (found != list->end()) {
            name = *found;
            hasName = true;
            list->erase(found);
        }
    }
    if (hasName)
        selected_.prepend(name);
}

bool FieldSelection::fixed(int row) const {
    // Bounds are checked here, so callers may pass any row.
    return row >= 0 && row < selected_.size() && selected_.at(row).selectId == NameSelectId;
}

namespace {

// Moves the given rows of one list, in their order, to the end of the other;
// rows that may not move stay.
void moveRows(QList<FieldChoice>& from, QList<FieldChoice>& to, QList<int> rows,
              const std::function<bool(int)>& stays) {
    // Sorting and dropping duplicates moves each row once, in list order, and bad or staying rows
    // are dropped before anything moves. Removal then runs from the back so it does not shift
    // later indexes. For example rows {3, 1, 3} of a five-item list append items 1 and 3, then
    // remove index 3 and then index 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&](int row) { return row < 0 || row >= from.size() || stays(row); });
    for (int row : rows)
        to << from.at(row);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        from.removeAt(*it);
}

} // namespace

void FieldSelection::select(const QList<int>& unselectedRows) {
    moveRows(unselected_, selected_, unselectedRows, [](int) { return false; });
}

void FieldSelection::unselect(const QList<int>& selectedRows) {
    moveRows(selected_, unselected_, selectedRows, [this](int row) { return fixed(row); });
}

bool FieldSelection::moveUp(int row) {
    // Row 0 cannot go up, and no row may swap with the name; with the name at row 0, moving row 1
    // up fails.
    if (row < 1 || row >= selected_.size() || fixed(row) || fixed(row - 1))
        return false;
    selected_.swapItemsAt(row, row - 1);
    return true;
}

bool FieldSelection::moveDown(int row) {
    // For an empty list selected_.size() - 1 is -1, so every row fails.
    if (row < 0 || row >= selected_.size() - 1 || fixed(row) || fixed(row + 1))
        return false;
    selected_.swapItemsAt(row, row + 1);
    return true;
}

QList<int> FieldSelection::selectedIds() const {
    QList<int> ids;
    for (const FieldChoice& choice : selected_)
        ids << choice.selectId;
    return ids;
}

Result<FieldSelection> LoadFieldSelection(Database& db) {
    return guardDatabase(db, ReadAction, [&] {
        const auto read = [&db](const QString& sql) {
            Query q(db, sql);
            q.open();
            QList<FieldChoice> choices;
            for (; !q.eof(); q.next())
                choices << FieldChoice{q.field(QStringLiteral("SelectID")).asInt(),
                                       q.field(QStringLiteral("Field")).asString()};
            return choices;
        };
        // OrderNo 0 marks an offered column and a higher OrderNo a shown one; the constructor then
        // pins the name first.
        return FieldSelection(
            read(QStringLiteral("SELECT * FROM BZSFIELD WHERE OrderNo = 0 ORDER BY SelectID")),
            read(QStringLiteral("SELECT * FROM BZSFIELD WHERE OrderNo > 0 "
                                "ORDER BY OrderNo ASC, SelectID ASC")));
    });
}

Result<> SaveFieldSelection(Database& db, const QList<int>& selectedIds) {
    return guardDatabase(db, QStringLiteral("save the fields to display"), [&] {
        // The name always comes first and duplicate ids are dropped, so each id gets one position.
        // For example ids {4, 1, 7, 4} give the order {1, 4, 7}, numbered 1, 2 and 3.
        QList<int> order{NameSelectId};
        for (int id : selectedIds)
            if (!order.contains(id))
                order << id;
        Transaction transaction(db);
        // Every column with a SelectID above the name's is hidden first, then the chosen ones are
        // numbered from 1. The commit comes only after the last update. An id with no row updates
        // nothing.
        Query hide(db, QStringLiteral("UPDATE BZSFIELD SET OrderNo = 0 WHERE SelectID > :Name"));
        hide.setInteger(QStringLiteral("Name"), NameSelectId);
        hide.execute();
        for (int position = 0; position < order.size(); ++position) {
            Query place(db, QStringLiteral("UPDATE BZSFIELD SET OrderNo = :OrderNo "
                                           "WHERE SelectID = :SelectID"));
            place.setInteger(QStringLiteral("OrderNo"), position + 1);
            place.setInteger(QStringLiteral("SelectID"), order.at(position));
            place.execute();
        }
        transaction.commit();
    });
}

// ---- Search -----------------------------------------------------------------

QStringList SearchFieldCaptions() {
    return {QStringLiteral("Name"), QStringLiteral("Street Address"), QStringLiteral("Phone"),
            QStringLiteral("Email"), QStringLiteral("Web page")};
}

namespace {

QString searchedField(Database& db, const QString& caption) {
    // An empty caption takes the first BZSFIELD row by SelectID. A caption that matches no row
    // falls back to BusinessName.
    Query q(db, caption.isEmpty()
                    ? QStringLiteral("SELECT * FROM BZSFIELD ORDER BY SelectID")
                    : QStringLiteral("SELECT * FROM BZSFIELD WHERE Field = :FieldName "
                                     "ORDER BY SelectID"));
    if (!caption.isEmpty())
        q.setString(QStringLiteral("FieldName"), caption);
    q.open();
    return q.eof() ? QStringLiteral("BusinessName")
                   : q.field(QStringLiteral("DBField")).asString().left(DbFieldLength);
}

} // namespace

Result<QList<SearchHit>> SearchBusinesses(Database& db, const SearchRequest& request) {
    return guardDatabase(db, QStringLiteral("search the address book"), [&] {
        const QString field = searchedField(db, request.fieldCaption);
        // A name search leaves each hit's value empty, because the name is already in the hit.
        const bool byName = field.compare(QLatin1String("BusinessName"), Qt::CaseInsensitive) == 0;
        BusinessSelection selection;
        selection.orderBy = {QStringLiteral("BusinessName")};
        // Sorting by the searched field puts it before BusinessName, which then breaks ties;
        // otherwise only the name sets the order.
        if (request.sortColumn == 1)
            selection.orderBy.prepend(field);
        selection.descending = request.descending;
        // Both sides are trimmed and upper-cased, so "  smith " finds "John Smith Ltd". An empty
        // text lets every business through.
        const QString wanted = request.containing.trimmed().toUpper();
        QList<SearchHit> hits;
        for (const StoredBusiness& stored : ReadBusinesses(db, selection)) {
            const QString value = plainText(stored.business, field);
            if (!wanted.isEmpty() && !value.trimmed().toUpper().contains(wanted))
                continue;
            hits << SearchHit{stored.BizId, stored.business.BusinessName,
                              byName ? QString() : value};
        }
        return hits;
    });
}

} // namespace mobrivex
