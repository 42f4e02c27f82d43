/*
 * Helpers that build SQL against the database returned by dataDatabase() and bind values through
 * Query by name. insertRow turns each map key into a quoted column and a matching ":key"
 * parameter, and bind picks the Query setter from the value's QVariant type. rowOf and both
 * countRows overloads run a SELECT and read its result fields, and runSql hands a whole script to
 * executeScript. Table and column names always go through quotedIdentifier, while values only ever
 * travel as bound parameters.
 */
#include "vehicle_fixture.h"

#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/program_state.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace mobrivex::test {

namespace {

// The setter is chosen by the variant's type id: Double is bound with setFloat, and any type not
// listed (int, qlonglong and the like) is bound as an integer through toLongLong. An empty
// QVariant also lands in default, where isNull sends it to setNull.
void bind(Query& query, const QString& param, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        query.setDate(param, value.toDate());
        break;
    case QMetaType::QDateTime:
        query.setDateTime(param, value.toDateTime());
        break;
    case QMetaType::Bool:
        query.setBoolean(param, value.toBool());
        break;
    case QMetaType::Double:
        query.setFloat(param, value.toDouble());
        break;
    case QMetaType::QString:
        query.setString(param, value.toString());
        break;
    default:
        if (value.isNull())
            query.setNull(param);
        else
            query.setInteger(param, value.toLongLong());
    }
}

} // namespace

int insertRow(const QString& table, const QVariantMap& values) {
    QStringList columns;
    QStringList params;
    // Both loops walk the same map in the same key order, so the nth column lines up with the nth
    // parameter; for a key "Make" the SQL gets column Make and parameter :Make.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << quotedIdentifier(it.key());
        params << QLatin1Char(':') + it.key();
    }
    Query insert(dataDatabase(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quotedIdentifier(table), columns.join(QLatin1Char(',')),
                                          params.join(QLatin1Char(','))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(insert, it.key(), it.value());
    insert.execute();
    // The new row's key is read back from the connection just after execute and narrowed from the
    // 64-bit rowid to int.
    return static_cast<int>(dataDatabase().lastInsertRowId());
}

QVariantMap rowOf(const QString& table, const QString& keyColumn, int key) {
    Query query(dataDatabase(), QStringLiteral("SELECT * FROM %1 WHERE %2 = :Key")
                                    .arg(quotedIdentifier(table), quotedIdentifier(keyColumn)));
    query.setInteger(QStringLiteral("Key"), key);
    query.open();
    QVariantMap row;
    // No match gives an empty map. On a match only the first row is read, with every column keyed
    // by its field name.
    if (query.eof())
        return row;
    for (const QString& name : query.fieldNames())
        row.insert(name, query.field(name).value());
    return row;
}

int countRows(const QString& table) {
    Query query(dataDatabase(),
                QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(quotedIdentifier(table)));
    query.open();
    // COUNT(*) always yields one row, so the field is read without an eof check.
    return query.field(QStringLiteral("N")).asInt();
}

int countRows(const QString& table, const QString& column, int value) {
    Query query(dataDatabase(), QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2 = :Value")
                                    .arg(quotedIdentifier(table), quotedIdentifier(column)));
    query.setInteger(QStringLiteral("Value"), value);
    query.open();
    return query.field(QStringLiteral("N")).asInt();
}

void runSql(const QString& sql) {
    dataDatabase().executeScript(sql);
}

} // namespace mobrivex::test
