#pragma once

#include "platform/core/query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <type_traits>
#include <variant>

namespace mobrivex {

// Dates are kept as dates and money rounded to cents. Members kept in a form
// other than their own type: a date kept as a moment at midnight, and a text kept as memo lines and
// read back joined with blanks.
template <typename Record> struct DateAtMidnight { QDate Record::*member; };
template <typename Record> struct TextAsLines { QString Record::*member; };

// One column of a record's table and the member that holds it. Each record
// type has one table of these, which its reader and its writer both walk, so
// a column is named once.
template <typename Record> struct Column {
    const char* name;
    std::variant<QString Record::*, int Record::*, bool Record::*, QStringList Record::*,
                 QDateTime Record::*, QTime Record::*, QDate Record::*, Money Record::*,
                 double Record::*, DateAtMidnight<Record>, TextAsLines<Record>>
        member;
};

// The current row of the query into the record, column by column.
template <typename Record, typename Columns>
void readColumns(Query& query, const Columns& columns, Record& record) {
    for (const Column<Record>& column : columns) {
        const Field field = query.field(QLatin1String(column.name));
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, QString Record::*>)
                    record.*member = field.asString();
                else if constexpr (std::is_same_v<Member, int Record::*>)
                    record.*member = field.asInt();
                else if constexpr (std::is_same_v<Member, bool Record::*>)
                    record.*member = field.asBoolean();
                else if constexpr (std::is_same_v<Member, QStringList Record::*>)
                    record.*member = field.asLines();
                else if constexpr (std::is_same_v<Member, QDateTime Record::*>)
                    record.*member = field.asDateTime();
                else if constexpr (std::is_same_v<Member, QTime Record::*>)
                    record.*member = field.asTime();
                else if constexpr (std::is_same_v<Member, QDate Record::*>)
                    record.*member = field.asDate();
                else if constexpr (std::is_same_v<Member, Money Record::*>)
                    record.*member = field.asMoney();
                else if constexpr (std::is_same_v<Member, double Record::*>)
                    record.*member = field.asFloat();
                else if constexpr (std::is_same_v<Member, DateAtMidnight<Record>>)
                    record.*(member.member) = field.asDate();
                else
                    record.*(member.member) = field.asLines().join(QLatin1Char(' '));
            },
            column.member);
    }
}

// The record into the live query's row being edited or appended.
template <typename Record, typename Columns>
void writeColumns(LiveQuery& query, const Columns& columns, const Record& record) {
    for (const Column<Record>& column : columns) {
        const Field field = query.field(QLatin1String(column.name));
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, QString Record::*>)
                    field.setString(record.*member);
                else if constexpr (std::is_same_v<Member, int Record::*>)
                    field.setInteger(record.*member);
                else if constexpr (std::is_same_v<Member, bool Record::*>)
                    field.setBoolean(record.*member);
                else if constexpr (std::is_same_v<Member, QStringList Record::*>)
                    field.setLines(record.*member);
                else if constexpr (std::is_same_v<Member, QDateTime Record::*>)
                    field.setDateTime(record.*member);
                else if constexpr (std::is_same_v<Member, QTime Record::*>)
                    field.setTime(record.*member);
                else if constexpr (std::is_same_v<Member, QDate Record::*>)
                    field.setDate(record.*member);
                else if constexpr (std::is_same_v<Member, Money Record::*>)
                    field.setMoney(record.*member);
                else if constexpr (std::is_same_v<Member, double Record::*>)
                    field.setFloat(record.*member);
                else if constexpr (std::is_same_v<Member, DateAtMidnight<Record>>)
                    field.setDateTime((record.*(member.member)).startOfDay());
                else
                    field.setLines(memoToLines(record.*(member.member)));
            },
            column.member);
    }
}

} // namespace mobrivex
