#pragma once

#include "platform/core/query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mobrivex {

// Dates are kept as dates and money rounded to cents. Members kept in a form
// other than their own type: a date kept as a moment at midnight, a text kept as memo lines and
// read back joined with blanks, and memo lines kept as no value at all when there are none.
template <typename Record> struct DateAtMidnight { QDate Record::*member; };
template <typename Record> struct TextAsLines { QString Record::*member; };
template <typename Record> struct LinesOrNull { QStringList Record::*member; };

// One column of a record's table and the member that holds it. Each record
// type has one table of these, which its reader and its writer both walk, so
// a column is named once. An optional member reads NULL as no value, and
// writing no value leaves the column as the row held it.
template <typename Record> struct Column {
    const char* name;
    std::variant<QString Record::*, int Record::*, bool Record::*, QStringList Record::*,
                 QDateTime Record::*, QTime Record::*, QDate Record::*, Money Record::*,
                 double Record::*, DateAtMidnight<Record>, TextAsLines<Record>, LinesOrNull<Record>,
                 std::optional<int> Record::*, std::optional<double> Record::*,
                 std::optional<Money> Record::*, std::optional<QDate> Record::*>
        member;
};

template <typename Member> struct OptionalMember : std::false_type {};
template <typename Record, typename Value>
struct OptionalMember<std::optional<Value> Record::*> : std::true_type {
    using Type = Value;
};

// A column's value as one of the types an optional member holds.
template <typename Value, typename FieldT> Value fieldValue(const FieldT& field) {
    if constexpr (std::is_same_v<Value, int>)
        return field.asInt();
    else if constexpr (std::is_same_v<Value, double>)
        return field.asFloat();
    else if constexpr (std::is_same_v<Value, Money>)
        return field.asMoney();
    else
        return field.asDate();
}

inline void setFieldValue(const Field& field, int value) {
    field.setInteger(value);
}
inline void setFieldValue(const Field& field, double value) {
    field.setFloat(value);
}
inline void setFieldValue(const Field& field, Money value) {
    field.setMoney(value);
}
inline void setFieldValue(const Field& field, const QDate& value) {
    field.setDate(value);
}

// One column's value into the record's member.
template <typename Record, typename FieldT, typename Member>
void readMember(const FieldT& field, const Member& member, Record& record) {
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, QString Record::*>)
                record.*m = field.asString();
            else if constexpr (std::is_same_v<M, int Record::*>)
                record.*m = field.asInt();
            else if constexpr (std::is_same_v<M, bool Record::*>)
                record.*m = field.asBoolean();
            else if constexpr (std::is_same_v<M, QStringList Record::*>)
                record.*m = field.asLines();
            else if constexpr (std::is_same_v<M, QDateTime Record::*>)
                record.*m = field.asDateTime();
            else if constexpr (std::is_same_v<M, QTime Record::*>)
                record.*m = field.asTime();
            else if constexpr (std::is_same_v<M, QDate Record::*>)
                record.*m = field.asDate();
            else if constexpr (std::is_same_v<M, Money Record::*>)
                record.*m = field.asMoney();
            else if constexpr (std::is_same_v<M, double Record::*>)
                record.*m = field.asFloat();
            else if constexpr (std::is_same_v<M, DateAtMidnight<Record>>)
                record.*(m.member) = field.asDate();
            else if constexpr (std::is_same_v<M, LinesOrNull<Record>>)
                record.*(m.member) = field.asLines();
            else if constexpr (OptionalMember<M>::value)
                record.*m =
                    field.isNull()
                        ? std::nullopt
                        : std::optional(fieldValue<typename OptionalMember<M>::Type>(field));
            else
                record.*(m.member) = field.asLines().join(QLatin1Char(' '));
        },
        member);
}

// The current row of the query into the record, column by column.
template <typename Record, typename Columns>
void readColumns(Query& query, const Columns& columns, Record& record) {
    for (const Column<Record>& column : columns)
        readMember(query.field(QLatin1String(column.name)), column.member, record);
}

// Reads row after row of one query, or of a RowStream: its columns are found
// once, not per row.
template <typename Record, typename Source = Query> class ColumnReader {
public:
    template <typename Columns> ColumnReader(Source& source, const Columns& columns) {
        for (const Column<Record>& column : columns)
            fields_.push_back({source.field(QLatin1String(column.name)), column.member});
    }
    void read(Record& record) const {
        for (const auto& [field, member] : fields_)
            readMember(field, member, record);
    }

private:
    using SourceField = decltype(std::declval<Source&>().field(QString()));
    std::vector<std::pair<SourceField, decltype(Column<Record>::member)>> fields_;
};

inline void setLinesOrNull(const Field& field, const QStringList& lines) {
    if (lines.isEmpty())
        field.clear();
    else
        field.setLines(lines);
}

// One member of the record into its column of the live row.
template <typename Record, typename Member>
void writeMember(const Field& field, const Member& member, const Record& record) {
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, QString Record::*>)
                field.setString(record.*m);
            else if constexpr (std::is_same_v<M, int Record::*>)
                field.setInteger(record.*m);
            else if constexpr (std::is_same_v<M, bool Record::*>)
                field.setBoolean(record.*m);
            else if constexpr (std::is_same_v<M, QStringList Record::*>)
                field.setLines(record.*m);
            else if constexpr (std::is_same_v<M, QDateTime Record::*>)
                field.setDateTime(record.*m);
            else if constexpr (std::is_same_v<M, QTime Record::*>)
                field.setTime(record.*m);
            else if constexpr (std::is_same_v<M, QDate Record::*>)
                field.setDate(record.*m);
            else if constexpr (std::is_same_v<M, Money Record::*>)
                field.setMoney(record.*m);
            else if constexpr (std::is_same_v<M, double Record::*>)
                field.setFloat(record.*m);
            else if constexpr (std::is_same_v<M, DateAtMidnight<Record>>)
                field.setDateTime((record.*(m.member)).startOfDay());
            else if constexpr (std::is_same_v<M, LinesOrNull<Record>>)
                setLinesOrNull(field, record.*(m.member));
            else if constexpr (OptionalMember<M>::value) {
                if (const auto& value = record.*m)
                    setFieldValue(field, *value);
            } else
                field.setLines(memoToLines(record.*(m.member)));
        },
        member);
}

// The record into the live query's row being edited or appended.
template <typename Record, typename Columns>
void writeColumns(LiveQuery& query, const Columns& columns, const Record& record) {
    for (const Column<Record>& column : columns)
        writeMember(query.field(QLatin1String(column.name)), column.member, record);
}

// Whether the member holds the same value in both records.
template <typename Record, typename Member>
bool sameMember(const Member& member, const Record& a, const Record& b) {
    return std::visit(
        [&](auto m) {
            if constexpr (std::is_member_object_pointer_v<decltype(m)>)
                return a.*m == b.*m;
            else
                return a.*(m.member) == b.*(m.member);
        },
        member);
}

// Only the columns whose member the edit changed: the others keep what is
// stored, in whatever form it is stored.
template <typename Record, typename Columns>
void writeChangedColumns(LiveQuery& query, const Columns& columns, const Record& stored,
                         const Record& edited) {
    for (const Column<Record>& column : columns) {
        if (!sameMember(column.member, stored, edited))
            writeMember(query.field(QLatin1String(column.name)), column.member, edited);
    }
}

// Whether the column holds the member.
template <typename Record, typename Member>
bool holdsMember(const Column<Record>& column, Member member) {
    const auto* held = std::get_if<Member>(&column.member);
    return held && *held == member;
}

// The columns of a map that hold the members named, in the map's order: a
// read or write of part of a row, by the names the one map gives.
template <typename Record, typename... Members>
std::vector<Column<Record>> columnsHolding(std::span<const Column<Record>> columns,
                                           Members... members) {
    std::vector<Column<Record>> chosen;
    for (const Column<Record>& column : columns) {
        if ((holdsMember(column, members) || ...))
            chosen.push_back(column);
    }
    return chosen;
}

// The columns' names for a SELECT, each after the prefix ("h.").
template <typename Columns> QString columnList(const Columns& columns, const QString& prefix) {
    QStringList names;
    for (const auto& column : columns)
        names << prefix + QLatin1String(column.name);
    return names.join(QStringLiteral(", "));
}

} // namespace mobrivex
