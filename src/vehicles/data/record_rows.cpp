#include "vehicles/data/record_rows.h"

#include "platform/core/query.h"

namespace mobrivex {

std::optional<int> positiveInt(Query& query, const QString& column) {
    const int value = query.field(column).asInt();
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

std::optional<Money> positiveMoney(Query& query, const QString& column) {
    const Money value = query.field(column).asMoney();
    return value > Money() ? std::optional<Money>(value) : std::nullopt;
}

std::optional<Money> storedMoney(Query& query, const QString& column) {
    const Field field = query.field(column);
    return field.isNull() ? std::nullopt : std::optional<Money>(field.asMoney());
}

void editFirstOrAppend(LiveQuery& query) {
    query.open();
    if (query.eof())
        query.append();
    else
        query.edit();
}

} // namespace mobrivex
