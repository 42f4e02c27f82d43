/*
 * Maps data-layer column types to report types and wraps one value with its type in TRpField.
 * TRpField reads that value as text, number, boolean, date-time or lines, and treats an invalid or
 * null value as empty, zero or false. TRpQueryDataSet adapts a data-layer query to the report
 * dataset interface: it forwards navigation and counts, and converts each field to a QVariant of
 * its natural type, so TRpDataSet::Field pairs that value with its mapped type.
 */
#include "reports/engine/report_dataset.h"

#include "platform/core/query.h"
#include "reports/engine/value_formats.h"

namespace mobrivex {

namespace {

// Times of day alone stand on the day count's day 0.
const QDate timeOnlyDay(1899, 12, 30);

} // namespace

TRpFieldType RpFieldTypeOf(FieldType type) {
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return TRpFieldType::Integer;
    case FieldType::Boolean:
        return TRpFieldType::Boolean;
    case FieldType::Float:
        return TRpFieldType::Float;
    case FieldType::Money:
        return TRpFieldType::Currency;
    case FieldType::Date:
        return TRpFieldType::Date;
    case FieldType::Time:
        return TRpFieldType::Time;
    case FieldType::DateTime:
        return TRpFieldType::DateTime;
    case FieldType::Memo:
        return TRpFieldType::Memo;
    case FieldType::String:
        // String, like any value not listed above, maps to String.
        break;
    }
    return TRpFieldType::String;
}

// ---- TRpField ----------------------------------------------------------------

bool TRpField::IsNull() const {
    // Both an invalid QVariant and a valid but null one count as NULL.
    return !value_.isValid() || value_.isNull();
}

QString TRpField::DisplayText() const {
    // NULL prints as empty before any type's formatting is tried.
    if (IsNull())
        return {};
    switch (type_) {
    case TRpFieldType::Date:
        return shortDateText(AsDateTime().date());
    case TRpFieldType::DateTime:
        return DateTimeText(AsDateTime());
    case TRpFieldType::Time:
        return LongTimeText(AsDateTime().time());
    case TRpFieldType::Integer:
        // Plain digits with no grouping: 12345 prints "12345".
        return QString::number(AsInteger());
    case TRpFieldType::Float:
        return GeneralFloatText(AsFloat());
    case TRpFieldType::Currency:
        return currencyText(AsFloat());
    case TRpFieldType::Boolean:
        // The words are fixed and do not follow the locale.
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TRpFieldType::String:
    case TRpFieldType::Memo:
        break;
    }
    // String and Memo print their text as it is.
    return AsString();
}

QString TRpField::AsString() const {
    return IsNull() ? QString() : value_.toString();
}

qint64 TRpField::AsInteger() const {
    // NULL reads as 0, in the same way as 0.0, false and an empty string below.
    return IsNull() ? 0 : value_.toLongLong();
}

double TRpField::AsFloat() const {
    return IsNull() ? 0.0 : value_.toDouble();
}

bool TRpField::AsBoolean() const {
    return !IsNull() && value_.toBool();
}

QDateTime TRpField::AsDateTime() const {
    if (IsNull())
        return {};
    // A QDate becomes the start of that day; a QTime is placed on timeOnlyDay, so 08:15 keeps its
    // time on that fixed day; any other type is converted by QVariant.
    switch (value_.typeId()) {
    case QMetaType::QDate:
        return value_.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(timeOnlyDay, value_.toTime());
    default:
        return value_.toDateTime();
    }
}

QStringList TRpField::AsLines() const {
    // The memo is split into lines by memoToLines; NULL gives no lines.
    return IsNull() ? QStringList() : memoToLines(value_.toString());
}

// ---- TRpDataSet --------------------------------------------------------------

int TRpDataSet::FindField(const QString& name) const {
    // A linear search that is case-insensitive: "NAME" finds "Name", and when names repeat, the
    // first match wins.
    for (int i = 0; i < FieldCount(); ++i) {
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- TRpQueryDataSet ---------------------------------------------------------

bool TRpQueryDataSet::Active() const {
    return query_.isOpen();
}

void TRpQueryDataSet::First() {
    query_.first();
}

void TRpQueryDataSet::Next() {
    query_.next();
}

void TRpQueryDataSet::Prior() {
    query_.prior();
}

bool TRpQueryDataSet::Eof() const {
    return query_.eof();
}

int TRpQueryDataSet::RecordCount() const {
    return query_.recordCount();
}

int TRpQueryDataSet::FieldCount() const {
    return query_.fieldCount();
}

QString TRpQueryDataSet::FieldName(int index) const {
    return query_.fieldNames().at(index);
}

TRpFieldType TRpQueryDataSet::FieldType(int index) const {
    return RpFieldTypeOf(query_.fieldType(index));
}

QVariant TRpQueryDataSet::FieldValue(int index) const {
    const mobrivex::Field field = query_.field(index);
    // A null field gives an invalid QVariant, which TRpField reads as NULL.
    if (field.isNull())
        return {};
    switch (FieldType(index)) {
    case TRpFieldType::Integer:
        // Integers widen to qlonglong, and money below becomes a double.
        return QVariant(static_cast<qlonglong>(field.asInteger()));
    case TRpFieldType::Float:
        return QVariant(field.asFloat());
    case TRpFieldType::Currency:
        return QVariant(field.asMoney().toDouble());
    case TRpFieldType::Boolean:
        return QVariant(field.asBoolean());
    case TRpFieldType::Date:
        return QVariant(field.asDate());
    case TRpFieldType::DateTime:
        return QVariant(field.asDateTime());
    case TRpFieldType::Time:
        return QVariant(field.asTime());
    case TRpFieldType::String:
    case TRpFieldType::Memo:
        break;
    }
    return QVariant(field.asString());
}

} // namespace mobrivex
