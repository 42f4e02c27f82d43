#pragma once

#include "platform/core/result.h"

#include <QList>
#include <QString>

namespace mobrivex {

class Database;

// The user-extendable drop-down lists (table Choices) and the business-name
// lists the vehicle dialogs offer. Every routine answers a Result: the form
// that called shows the failure.

// The list of business categories; the only list this program keeps.
inline constexpr int BusinessCategoryList = 11;
// The category of the businesses the vehicle dialogs record ("Automobile").
inline constexpr int VehicleBusinessCategory = 0;
// What an editable category combo shows while nothing is chosen or typed.
inline const QString ChoicePrompt = QStringLiteral("[Enter or select from list]");
// The text of AddUserChoice's failure: a warning, where the others are errors.
inline const QString AddUserChoiceFailure =
    QStringLiteral("Fail to add a user-defined item to the drop-down list");

// One item of a drop-down list with the record key it stands for.
struct ChoiceItem {
    int id = 0;
    QString name;
    bool operator==(const ChoiceItem&) const = default;
};

// The items of a choice list in name order.
Result<QList<ChoiceItem>> ListChoices(Database& db, int componentId);
// The businesses of a category in name order, each with its BizId.
Result<QList<ChoiceItem>> ListBusinessNames(Database& db, int category);

// Adds a user item to the list and gives its id (the list's highest + 1, or 1
// for an empty list). The prompt or an empty text is never added: -1.
Result<int> AddUserChoice(Database& db, int componentId, const QString& text);

// What an editable category combo shows: its items, the index chosen (-1 for
// none) and the text in its edit box.
struct CategoryEntry {
    QList<ChoiceItem> items;
    int selected = -1;
    QString text;
};
// The category the entry names: -1 for none (empty, or the prompt); the item
// whose name equals the trimmed text; otherwise the trimmed text added as a
// user item. Runs inside the caller's transaction when there is one.
Result<int> GetCategoryChoiceID(Database& db, int componentId, const CategoryEntry& entry);

// Makes sure a business of that name exists in the vehicle category and gives
// its BizId: the first one found, or a new row with the name only. An empty
// name gives 0 and writes nothing.
Result<int> FindOrAddBusiness(Database& db, const QString& name);
// The same for a write that holds its own guard; raises EDatabaseError.
int FindOrAddBusinessRow(Database& db, const QString& name);

} // namespace mobrivex
