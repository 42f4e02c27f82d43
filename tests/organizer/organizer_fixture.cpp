/*
 * Fills the organizer tables of a scratch database for tests. The constructor empties the business
 * and to-do tables. Each add helper turns its arguments into a column-to-value map and inserts one
 * row through the data folder, returning whatever insertRow returns.
 */
#include "organizer_fixture.h"

#include "platform/core/database.h"

namespace mobrivex::test {

OrganizerData::OrganizerData() {
    db().emptyTable(QStringLiteral("BizAddr"));
    db().emptyTable(QStringLiteral("TODO01"));
}

int OrganizerData::addBusiness(const QString& name, int category, const QVariantMap& more) {
    // Extra columns come from more; the named arguments are inserted afterwards and overwrite any
    // same-named keys in it.
    QVariantMap values = more;
    values.insert(QStringLiteral("BusinessName"), name);
    values.insert(QStringLiteral("CategoryNo"), category);
    return folder_.insertRow(QStringLiteral("BizAddr"), values);
}

int OrganizerData::addTodo(const QDate& due, const QString& description, int category, bool done) {
    // ModType and EditType are fixed at 132 and 1 for every to-do row added here.
    QVariantMap values{{QStringLiteral("Description"), description},
                       {QStringLiteral("CategoryNo"), category},
                       {QStringLiteral("Done"), done},
                       {QStringLiteral("ModType"), 132},
                       {QStringLiteral("EditType"), 1}};
    // Due dates are stored as moments, as the program writes them.
    if (due.isValid())
        values.insert(QStringLiteral("Due"), due.startOfDay());
    return folder_.insertRow(QStringLiteral("TODO01"), values);
}

int OrganizerData::addPerson(const QString& last, const QString& first, int category,
                             const QVariantMap& more) {
    QVariantMap values = more;
    values.insert(QStringLiteral("LastName"), last);
    values.insert(QStringLiteral("FirstName"), first);
    values.insert(QStringLiteral("CategoryNo"), category);
    return folder_.insertRow(QStringLiteral("ResAddr"), values);
}

// Maps each category number 0 to 11 to its shipped name, for comparing against what the program
// shows.
QHash<int, QString> shippedCategoryNames() {
    return {{0, QStringLiteral("Automobile")},
            {1, QStringLiteral("Clothing & personal care")},
            {2, QStringLiteral("Entertainment")},
            {3, QStringLiteral("Financial & business")},
            {4, QStringLiteral("Food")},
            {5, QStringLiteral("Health & fitness")},
            {6, QStringLiteral("Just for kids")},
            {7, QStringLiteral("Legal & professional")},
            {8, QStringLiteral("Others")},
            {9, QStringLiteral("Pets")},
            {10, QStringLiteral("Property maintenance")},
            {11, QStringLiteral("Travel")}};
}

} // namespace mobrivex::test
