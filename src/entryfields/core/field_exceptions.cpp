/*
 * Builds the texts of the entry-field exception tree and turns input error codes into messages.
 * Each exception constructor fixes its own text and passes it up the hierarchy to EFldException,
 * which keeps it as the std::runtime_error text, and message() reads it back. EInvalidRangeValue
 * composes its text from the data type, using TypeLimits for the integer types and the field's
 * picture for dates and times. FldErrorText is independent of the classes: it maps a numeric code
 * to a text and falls back on the caller's last error text for user codes.
 */
#include "entryfields/core/field_exceptions.h"

#include "entryfields/core/field_values.h"

namespace mobrivex {

// toStdString encodes the message as UTF-8, which is the encoding message() decodes with
// QString::fromUtf8, so non-Latin text comes back unchanged.
EFldException::EFldException(const QString& message) : std::runtime_error(message.toStdString()) {}

ENoControllerAssigned::ENoControllerAssigned()
    : EControllerError(QStringLiteral("No Controller assigned")) {}

EDuplicateCommand::EDuplicateCommand()
    : ECmdProcessorError(
          QStringLiteral("Duplicate command found while adding a new command to the table")) {}

ETableNotFound::ETableNotFound()
    : ECmdProcessorError(
          QStringLiteral("Command table not found or command table index out of range")) {}

// Returns the exception by value for the caller to throw; its text is the same as the one
// FldErrorText gives for FldErrInvalidValue.
EEntryFieldError EEntryFieldError::invalidValue() {
    return EEntryFieldError(QStringLiteral("Value is not valid for this field type"));
}

EInvalidDataType::EInvalidDataType()
    : EEntryFieldError(QStringLiteral("Invalid data type for this field")) {}

EInvalidPictureMask::EInvalidPictureMask(const QString& mask)
    : EEntryFieldError(QStringLiteral("Invalid picture mask: %1").arg(mask)) {}

namespace {

// Integer types take their numbers from TypeLimits, so Byte gives "(0) and (255)". Floating types
// use fixed texts. Date and Time name the picture to type with. String, Char, Boolean and YesNo
// fall through to the generic text.
QString rangeMessage(FldDataType type, const QString& picture) {
    const QString between = QStringLiteral("Invalid range. Enter a value between (%1) and (%2)");
    switch (type) {
    case FldDataType::LongInt:
    case FldDataType::Word:
    case FldDataType::Integer:
    case FldDataType::Byte:
    case FldDataType::ShortInt: {
        const FldTypeLimits limits = TypeLimits(type);
        // The limits are held as long double, and the cast to long long prints them as whole
        // numbers without a point or an exponent; LongInt gives -2147483648 and 2147483647.
        return between.arg(static_cast<long long>(limits.low))
            .arg(static_cast<long long>(limits.high));
    }
    case FldDataType::Real:
        return between.arg(QStringLiteral("-1.7e+38"), QStringLiteral("+1.7e+38"));
    case FldDataType::Extended:
        return between.arg(QStringLiteral("-1.1e+4932"), QStringLiteral("+1.1e+4932"));
    case FldDataType::Double:
        return between.arg(QStringLiteral("-1.7e+308"), QStringLiteral("+1.7e+308"));
    case FldDataType::Single:
        return between.arg(QStringLiteral("-3.4e+38"), QStringLiteral("+3.4e+38"));
    case FldDataType::Comp:
        return between.arg(QStringLiteral("-9.2e+18"), QStringLiteral("+9.2e+18"));
    case FldDataType::Date:
        return QStringLiteral("Invalid date range. Enter a value using '%1' as the format")
            .arg(picture);
    case FldDataType::Time:
        return QStringLiteral("Invalid time range. Enter a value using '%1' as the format")
            .arg(picture);
    default:
        return QStringLiteral("Invalid range value");
    }
}

} // namespace

EInvalidRangeValue::EInvalidRangeValue(FldDataType type, const QString& picture)
    : EEntryFieldError(rangeMessage(type, picture)) {}

EInvalidDateForMask::EInvalidDateForMask()
    : EEntryFieldError(QStringLiteral(
          "Invalid date value for picture mask. (Year is outside the Epoch range)")) {}

// Only builds the exception; DataTypeFromCode is the one that throws it, for a code outside the
// allowed data types.
EFldException InvalidParameter() {
    return EFldException(QStringLiteral("Parameter value is invalid"));
}

// Codes 256 to 262 have fixed texts. A code of 32768 or above returns lastErrorText, which is
// empty when the argument is omitted. Any other code, such as 0 or 300, gives "Entry Error".
QString FldErrorText(unsigned code, const QString& lastErrorText) {
    switch (code) {
    case FldErrOutOfRange:
        return QStringLiteral("Value is not within required range");
    case FldErrInvalidValue:
        return QStringLiteral("Value is not valid for this field type");
    case FldErrRequired:
        return QStringLiteral("A value is required in this field");
    case FldErrInvalidDate:
        return QStringLiteral("Value is not a valid date");
    case FldErrInvalidTime:
        return QStringLiteral("Value is not a valid time");
    case FldErrNoBlanks:
        return QStringLiteral("This field should contain no blanks");
    case FldErrEmptyOrFull:
        return QStringLiteral("This field should be either empty or completely full");
    default:
        return code >= FldErrUserDefined ? lastErrorText : QStringLiteral("Entry Error");
    }
}

} // namespace mobrivex
