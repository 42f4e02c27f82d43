#include "organizer_fixture.h"

#include "platform/core/database.h"
#include "platform/core/query.h"

namespace mobrivex::test {

OrganizerData::OrganizerData() {
    db().emptyTable(QStringLiteral("BizAddr"));
    db().emptyTable(QStringLiteral("TODO01"));
}

int OrganizerData::insertRow(const QString& table, const QVariantMap& values) {
    QStringList columns;
    QStringList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << quotedIdentifier(it.key());
        params << QLatin1Char(':') + it.key();
    }
    Query insert(db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quotedIdentifier(table), columns.join(QLatin1Char(',')),
                                params.join(QLatin1Char(','))));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant& v = it.value();
        if (v.typeId() == QMetaType::QDate)
            insert.setDateTime(it.key(), v.toDate().startOfDay());
        else if (v.typeId() == QMetaType::Bool)
            insert.setBoolean(it.key(), v.toBool());
        else if (v.typeId() == QMetaType::Int)
            insert.setInteger(it.key(), v.toInt());
        else
            insert.setString(it.key(), v.toString());
    }
    insert.execute();
    return static_cast<int>(db().lastInsertRowId());
}

int OrganizerData::countRows(const QString& table) {
    Query q(db(), QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(quotedIdentifier(table)));
    q.open();
    return q.field(QStringLiteral("N")).asInt();
}

int OrganizerData::addBusiness(const QString& name, int category, const QVariantMap& more) {
    QVariantMap values = more;
    values.insert(QStringLiteral("BusinessName"), name);
    values.insert(QStringLiteral("CategoryNo"), category);
    return insertRow(QStringLiteral("BizAddr"), values);
}

int OrganizerData::addTodo(const QDate& due, const QString& description, int category, bool done) {
    QVariantMap values{{QStringLiteral("Description"), description},
                       {QStringLiteral("CategoryNo"), category},
                       {QStringLiteral("Done"), done},
                       {QStringLiteral("ModType"), 132},
                       {QStringLiteral("EditType"), 1}};
    if (due.isValid())
        values.insert(QStringLiteral("Due"), due);
    return insertRow(QStringLiteral("TODO01"), values);
}

int OrganizerData::addPerson(const QString& last, const QString& first, int category,
                             const QVariantMap& more) {
    QVariantMap values = more;
    values.insert(QStringLiteral("LastName"), last);
    values.insert(QStringLiteral("FirstName"), first);
    values.insert(QStringLiteral("CategoryNo"), category);
    return insertRow(QStringLiteral("ResAddr"), values);
}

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
