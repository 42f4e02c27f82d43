/*
 * Reads and extends the Choices table, where each component's list items are numbered by ChoiceID.
 * It also lists business names and finds or adds businesses by name. Each database step runs
 * inside a guard that turns a database error into a Failure with its own text. GetCategoryChoiceID
 * resolves a category combo entry in stages: the no-category texts, the selected item, a scan of
 * the listed items, and only then a new user-defined row through AddUserChoice.
 */
#include "organizer/data/choice_lists.h"

#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/shared_stores.h"

namespace mobrivex {

namespace {

const QString CategoryListFailure = QStringLiteral("Fail to get category list.");
const QString NameListFailure = QStringLiteral("Fail to get name list.");
const QString AddBusinessFailure = QStringLiteral("Fail to add address record.");

// Opens the query and reads rows until eof, taking the id and name columns by their names; with no
// rows the list is empty.
QList<ChoiceItem> readItems(Query& query, const QString& idColumn, const QString& nameColumn) {
    query.open();
    QList<ChoiceItem> items;
    for (; !query.eof(); query.next())
        items.append({query.field(idColumn).asInt(), query.field(nameColumn).asString()});
    return items;
}

// The new id is one past the largest ChoiceID in this component, or 1 when it has none (MAX gives
// NULL): ids 1, 2 and 7 give 8.
int addChoice(Database& db, int componentId, const QString& text) {
    Query last(db, QStringLiteral("SELECT MAX(ChoiceID) AS LastID FROM Choices"
                                  " WHERE ComponentID = :ComponentID"));
    last.setInteger(QStringLiteral("ComponentID"), componentId);
    last.open();
    const bool none = last.field(QStringLiteral("LastID")).isNull();
    const int id = none ? 1 : last.field(QStringLiteral("LastID")).asInt() + 1;
    Query insert(db, QStringLiteral("INSERT INTO Choices (ComponentID, ChoiceID, UserDefined,"
                                    " ItemName) VALUES (:ComponentID, :ChoiceID, 1, :ItemName)"));
    insert.setInteger(QStringLiteral("ComponentID"), componentId);
    insert.setInteger(QStringLiteral("ChoiceID"), id);
    insert.setString(QStringLiteral("ItemName"), text);
    insert.execute();
    return id;
}

// Both empty text and the combo's prompt count as no category, which callers map to -1.
bool isNoCategory(const QString& text) {
    return text.isEmpty() || text == ChoicePrompt;
}

} // namespace

Result<QList<ChoiceItem>> ListChoices(Database& db, int componentId) {
    return guardDatabaseWith(db, CategoryListFailure, [&] {
        // Names are sorted without regard to case, and ChoiceID breaks ties between equal names.
        Query query(db, QStringLiteral("SELECT ChoiceID, ItemName FROM Choices"
                                       " WHERE ComponentID = :ComponentID"
                                       " ORDER BY ItemName COLLATE NOCASE, ChoiceID"));
        query.setInteger(QStringLiteral("ComponentID"), componentId);
        return readItems(query, QStringLiteral("ChoiceID"), QStringLiteral("ItemName"));
    });
}

Result<QList<ChoiceItem>> ListBusinessNames(Database& db, int category) {
    return guardDatabaseWith(db, NameListFailure, [&] {
        BusinessSelection selection;
        selection.category = category;
        selection.orderBy = {QStringLiteral("BusinessName")};
        QList<ChoiceItem> items;
        // Each item carries the business's BizId as its id, in BusinessName order, limited to the
        // given category.
        for (const StoredBusiness& stored : ReadBusinesses(db, selection))
            items.append({stored.BizId, stored.business.BusinessName});
        return items;
    });
}

Result<int> AddUserChoice(Database& db, int componentId, const QString& text) {
    // No category gives -1 without touching the database.
    if (isNoCategory(text))
        return -1;
    return guardDatabaseAs(
        [&](const EDatabaseError& error) {
            Failure failure = failureWithText(db, AddUserChoiceFailure, error);
            // An add failure is marked as a warning.
            failure.warning = true;
            return failure;
        },
        [&] { return addChoice(db, componentId, text); });
}

Result<int> GetCategoryChoiceID(Database& db, int componentId, const CategoryEntry& entry) {
    // A typed text is taken without its surrounding blanks and matched against
    // the list before anything is added, so a name is never listed twice.
    const QString text = entry.text.trimmed();
    if (isNoCategory(text))
        return -1;
    // selected may be -1 or point past the items, so it is used only when in range and its name
    // equals the trimmed text.
    if (entry.selected >= 0 && entry.selected < entry.items.size() &&
        entry.items.at(entry.selected).name == text)
        return entry.items.at(entry.selected).id;
    // Example: items {(3, "Bank"), (4, "Bakery")}, selected 1 and text " Bank ". The text trims to
    // "Bank", the selected name "Bakery" differs, and this scan returns 3.
    for (const ChoiceItem& item : entry.items) {
        if (item.name == text)
            return item.id;
    }
    return AddUserChoice(db, componentId, text);
}

Result<int> FindOrAddBusiness(Database& db, const QString& name) {
    return guardDatabaseWith(db, AddBusinessFailure,
                             [&] { return FindOrAddBusinessRow(db, name); });
}

int FindOrAddBusinessRow(Database& db, const QString& name) {
    // An empty name gives 0 without opening a transaction.
    if (name.isEmpty())
        return 0;
    // Looked up and added under one lock, so the name is never added twice.
    Transaction transaction(db);
    // The lookup searches only the vehicle business category. Returning here skips commit, but
    // nothing has been written by then.
    if (const int found = FindBizIdRow(db, name, VehicleBusinessCategory); found >= 1)
        return found;
    BusinessRecord business;
    business.BusinessName = name;
    business.CategoryNo = VehicleBusinessCategory;
    const int added = AppendBizAddrRow(db, business);
    transaction.commit();
    return added;
}

} // namespace mobrivex
