/*
 * Checks the field exception classes from the outside: each one's message() text, the base classes
 * it can be caught as, the range message EInvalidRangeValue builds for each data type from a
 * picture, and the texts FldErrorText returns for numeric error codes. Every message is read
 * through the shared EFldException base, so each case also shows that its type derives from it.
 */
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/field_values.h"

#include "qt_print.h"
#include <functional>

#include <gtest/gtest.h>

using namespace mobrivex;

TEST(FldExceptions, MessagesAndTree) {
    // Each case pairs a lambda that throws one exception type with the exact text its message()
    // must give, so one loop can raise types whose constructors differ.
    struct Case {
        std::function<void()> raise;
        QString message;
    } cases[] = {
        {[] { throw ENoControllerAssigned(); }, QStringLiteral("No Controller assigned")},
        {[] { throw EDuplicateCommand(); },
         QStringLiteral("Duplicate command found while adding a new command to the table")},
        {[] { throw ETableNotFound(); },
         QStringLiteral("Command table not found or command table index out of range")},
        {[] { throw EEntryFieldError::invalidValue(); },
         QStringLiteral("Value is not valid for this field type")},
        {[] { throw EInvalidDataType(); }, QStringLiteral("Invalid data type for this field")},
        {[] { throw EInvalidPictureMask(QStringLiteral("99.9")); },
         QStringLiteral("Invalid picture mask: 99.9")},
        {[] { throw EInvalidDateForMask(); },
         QStringLiteral("Invalid date value for picture mask. (Year is outside the Epoch range)")},
        {[] { throw InvalidParameter(); }, QStringLiteral("Parameter value is invalid")},
    };
    // Every case is caught as EFldException; if a lambda returned without throwing, ADD_FAILURE
    // records it and the loop goes on to the next case.
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing raised";
        } catch (const EFldException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // EXPECT_THROW passes only if the object is caught as the named base, so these lines fix the
    // hierarchy: a missing controller is a controller error, a missing table is a command
    // processor error, and a bad mask is an entry field error even with an empty mask text.
    EXPECT_THROW(throw ENoControllerAssigned(), EControllerError);
    EXPECT_THROW(throw ETableNotFound(), ECmdProcessorError);
    EXPECT_THROW(throw EInvalidPictureMask(QString()), EEntryFieldError);
}

TEST(FldExceptions, RangeMessagesByDataType) {
    struct Case {
        FldDataType type;
        QString message;
    } cases[] = {
        {FldDataType::LongInt,
         QStringLiteral("Invalid range. Enter a value between (-2147483648) and (2147483647)")},
        {FldDataType::Word, QStringLiteral("Invalid range. Enter a value between (0) and (65535)")},
        {FldDataType::Integer,
         QStringLiteral("Invalid range. Enter a value between (-32768) and (32767)")},
        {FldDataType::Byte, QStringLiteral("Invalid range. Enter a value between (0) and (255)")},
        {FldDataType::ShortInt,
         QStringLiteral("Invalid range. Enter a value between (-128) and (127)")},
        {FldDataType::Real,
         QStringLiteral("Invalid range. Enter a value between (-1.7e+38) and (+1.7e+38)")},
        {FldDataType::Extended,
         QStringLiteral("Invalid range. Enter a value between (-1.1e+4932) and (+1.1e+4932)")},
        {FldDataType::Double,
         QStringLiteral("Invalid range. Enter a value between (-1.7e+308) and (+1.7e+308)")},
        {FldDataType::Single,
         QStringLiteral("Invalid range. Enter a value between (-3.4e+38) and (+3.4e+38)")},
        {FldDataType::Comp,
         QStringLiteral("Invalid range. Enter a value between (-9.2e+18) and (+9.2e+18)")},
        {FldDataType::Date,
         QStringLiteral("Invalid date range. Enter a value using 'MM/DD/yyyy' as the format")},
        {FldDataType::Time,
         QStringLiteral("Invalid time range. Enter a value using 'Hh:mm tt' as the format")},
        {FldDataType::Char, QStringLiteral("Invalid range value")},
    };
    // Only the date and time messages quote the picture, so a date gets MM/DD/yyyy and every other
    // type gets Hh:mm tt; the numeric and Char messages come out the same whatever picture they
    // are given.
    for (const Case& c : cases) {
        const QString picture =
            c.type == FldDataType::Date ? QStringLiteral("MM/DD/yyyy") : QStringLiteral("Hh:mm tt");
        EXPECT_EQ(EInvalidRangeValue(c.type, picture).message(), c.message);
    }
}

TEST(FldExceptions, InputErrorTexts) {
    // Codes 256 to 262 each map to a fixed text; 257 gives the same words as
    // EEntryFieldError::invalidValue.
    EXPECT_EQ(FldErrorText(256), QStringLiteral("Value is not within required range"));
    EXPECT_EQ(FldErrorText(257), QStringLiteral("Value is not valid for this field type"));
    EXPECT_EQ(FldErrorText(258), QStringLiteral("A value is required in this field"));
    EXPECT_EQ(FldErrorText(259), QStringLiteral("Value is not a valid date"));
    EXPECT_EQ(FldErrorText(260), QStringLiteral("Value is not a valid time"));
    EXPECT_EQ(FldErrorText(261), QStringLiteral("This field should contain no blanks"));
    EXPECT_EQ(FldErrorText(262),
              QStringLiteral("This field should be either empty or completely full"));
    // A code outside that block with no text of its own falls back to the generic Entry Error,
    // while a caller's text, as with 40000 here, is returned unchanged.
    EXPECT_EQ(FldErrorText(5), QStringLiteral("Entry Error"));
    EXPECT_EQ(FldErrorText(40000, QStringLiteral("Odometer too low")),
              QStringLiteral("Odometer too low"));
}
