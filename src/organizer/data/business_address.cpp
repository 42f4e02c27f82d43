/*
 * Backs the business address dialog: ContactSlots holds the seven contact values by kind and
 * copies them to and from a BusinessRecord through a table of member pointers. Four slots each
 * point at one kind, so an edit made in a slot is stored under its kind before the slot switches
 * kind or loses focus. OpenBusinessAddr chooses the row the dialog opens on. It tries the caller's
 * key first, then a lookup by name within the category. SaveBusinessAddr settles the category and
 * writes the row in one transaction.
 */
#include "organizer/data/business_address.h"

#include "platform/core/database.h"

namespace mobrivex {

namespace {

using ContactField = QString BusinessRecord::*;
// The order of these pointers is the kind index, and it matches kindNames: 0 is Phone1, 2 Fax, 5
// Email and 6 WebURL; load and storeInto depend on the two lists agreeing.
constexpr std::array<ContactField, ContactSlots::KindCount> ContactFields{
    &BusinessRecord::Phone1, &BusinessRecord::Phone2, &BusinessRecord::Fax,
    &BusinessRecord::Mobile, &BusinessRecord::Pager,  &BusinessRecord::Email,
    &BusinessRecord::WebURL,
};

// Kinds from 5 up take the long limit: maxLengthOf(2) gives 30 and maxLengthOf(6) gives 50, while
// NoKind (-1) falls below 5 and gives 30.
constexpr int FirstLongKind = 5; // Email
constexpr int ShortContactLength = 30;
constexpr int LongContactLength = 50;

// Checked before values_ is indexed, so NoKind and out-of-range kinds never reach the array.
bool validKind(int kind) {
    return kind >= 0 && kind < ContactSlots::KindCount;
}

// A business that cannot be read is opened as a new entry.
std::optional<BusinessRecord> readBusiness(Database& db, int bizId) {
    // A failed read gives nullopt just as a missing row does.
    return ReadBizAddr(db, bizId).valueOr(std::nullopt);
}

// The caller's own key holds only while the row carries the caller's name and
// category; a category of -1 takes the row's.
bool keepsCallersKey(const BusinessRecord& row, const BusinessAddrRequest& request) {
    // With name "Acme" and category -1, a row named "Acme" in any category keeps its key; with an
    // empty name, any name matches.
    return (request.name.isEmpty() || request.name == row.BusinessName) &&
           (request.category < 0 || request.category == row.CategoryNo);
}

} // namespace

const QStringList& ContactSlots::kindNames() {
    static const QStringList names{
        QStringLiteral("Phone "),   QStringLiteral("Phone 2"), QStringLiteral("Fax"),
        QStringLiteral("Mobile"),   QStringLiteral("Pager"),   QStringLiteral("Email"),
        QStringLiteral("Web Page"),
    };
    return names;
}

int ContactSlots::maxLengthOf(int kind) {
    return kind >= FirstLongKind ? LongContactLength : ShortContactLength;
}

void ContactSlots::load(const BusinessRecord& business) {
    for (int k = 0; k < KindCount; ++k)
        values_[k] = business.*ContactFields[k];
}

void ContactSlots::clear() {
    values_.fill(QString());
}

void ContactSlots::storeInto(BusinessRecord& business) const {
    for (int k = 0; k < KindCount; ++k)
        business.*ContactFields[k] = values_[k];
}

QString ContactSlots::value(int kind) const {
    return validKind(kind) ? values_[kind] : QString();
}

// With no valid current kind, the slot's text is dropped. A newKind outside 0..6 leaves the slot
// with no kind, so it then shows empty text.
void ContactSlots::changeKind(int slot, int newKind, const QString& slotText) {
    if (validKind(kinds_[slot]))
        values_[kinds_[slot]] = slotText;
    kinds_[slot] = validKind(newKind) ? newKind : NoKind;
}

void ContactSlots::leave(int slot, const QString& text) {
    if (validKind(kinds_[slot]))
        values_[kinds_[slot]] = text;
}

void ContactSlots::setDefaultKinds() {
    kinds_ = DefaultKinds;
}

BusinessAddrStart OpenBusinessAddr(Database& db, const BusinessAddrRequest& request) {
    BusinessAddrStart start{request.bizId, request.category, std::nullopt};
    // Example: request {"Acme", 3, 17} where row 17 is "Acme" in category 5. The category does not
    // match, so key 17 is dropped and the name is looked up within category 3.
    if (start.bizId != 0) {
        start.row = readBusiness(db, start.bizId);
        if (!start.row || !keepsCallersKey(*start.row, request)) {
            start.bizId = 0;
            start.row.reset();
        }
    }
    if (start.bizId == 0 && !request.name.isEmpty()) {
        // A failed lookup is treated as no match (0), so the dialog opens as a new entry.
        if (const int found = FindBizId(db, request.name, request.category).valueOr(0);
            found != 0) {
            start.row = readBusiness(db, found);
            if (start.row)
                start.bizId = found;
        }
    }
    // Only a caller working in any category (-1) takes the category of the row it opened.
    if (start.row && start.category < 0)
        start.category = start.row->CategoryNo;
    return start;
}

Result<int> SaveBusinessAddr(Database& db, int bizId, BusinessRecord business,
                             const CategoryEntry& category) {
    const QString failure = bizId != 0 ? QStringLiteral("Fail to update address record.")
                                       : QStringLiteral("Fail to add address record.");
    // The category and the row are written in one transaction. commit is reached only after both
    // succeed, so a newly typed category is never left behind without its business.
    return guardDatabaseWith(db, failure, [&]() -> Result<int> {
        Transaction transaction(db);
        const Result<int> categoryNo = GetCategoryChoiceID(db, BusinessCategoryList, category);
        if (!categoryNo)
            return categoryNo.failure();
        // business is taken by value, so setting CategoryNo here leaves the caller's record
        // unchanged.
        business.CategoryNo = categoryNo.value();
        int key = bizId;
        if (bizId == 0)
            key = AppendBizAddrRow(db, business);
        else if (!UpdateBizAddrRow(db, bizId, business))
            throw EDatabaseError(QStringLiteral("The business is no longer in the address book."));
        transaction.commit();
        return key;
    });
}

} // namespace mobrivex
