#pragma once

#include <QString>
#include <stdexcept>

namespace mobrivex {

enum class FldDataType : unsigned char;

// Misuse of the entry fields raises this tree; typing errors never do.
class EFldException : public std::runtime_error {
public:
    explicit EFldException(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

class EControllerError : public EFldException {
public:
    using EFldException::EFldException;
};

class ENoControllerAssigned : public EControllerError {
public:
    ENoControllerAssigned();
};

class ECmdProcessorError : public EFldException {
public:
    using EFldException::EFldException;
};

class EDuplicateCommand : public ECmdProcessorError {
public:
    EDuplicateCommand();
};

class ETableNotFound : public ECmdProcessorError {
public:
    ETableNotFound();
};

// A command table file that cannot be read or written, or holds a line that
// is not a valid entry.
class ECommandFileError : public ECmdProcessorError {
public:
    using ECmdProcessorError::ECmdProcessorError;
};

class EEntryFieldError : public EFldException {
public:
    using EFldException::EFldException;
    // "Value is not valid for this field type"
    static EEntryFieldError invalidValue();
};

class EInvalidDataType : public EEntryFieldError {
public:
    EInvalidDataType();
};

class EInvalidPictureMask : public EEntryFieldError {
public:
    explicit EInvalidPictureMask(const QString& mask);
};

class EInvalidRangeValue : public EEntryFieldError {
public:
    // The message names the limits of the data type; date and time ranges
    // name the picture to type them with.
    EInvalidRangeValue(FldDataType type, const QString& picture = QString());
};

class EInvalidDateForMask : public EEntryFieldError {
public:
    EInvalidDateForMask();
};

// "Parameter value is invalid": a data type code out of range.
EFldException InvalidParameter();

// Input error codes of the fields and their texts.
enum FldErrorCode : unsigned short {
    FldErrOutOfRange = 256,
    FldErrInvalidValue = 257,
    FldErrRequired = 258,
    FldErrInvalidDate = 259,
    FldErrInvalidTime = 260,
    FldErrNoBlanks = 261,
    FldErrEmptyOrFull = 262,
    FldErrUserDefined = 32768, // and above: the controller's last error text
};

// The text of an input error code; codes from 32768 give lastErrorText.
QString FldErrorText(unsigned code, const QString& lastErrorText = QString());

} // namespace mobrivex
