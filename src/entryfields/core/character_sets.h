#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <bitset>
#include <cstdint>

namespace mobrivex {

// A set of characters for a mask character. The first 256 codes are held one
// by one; every character above them is in or out as a whole, so that a set
// that takes "everything" also takes letters beyond Latin-1.
class FldCharSet {
public:
    static FldCharSet allButNull();

    bool contains(QChar c) const;
    void include(QChar c);
    void exclude(QChar c);
    void setBeyondLatin1(bool included) { beyondLatin1_ = included; }
    void clear();

private:
    std::bitset<256> latin1_;
    bool beyondLatin1_ = false;
};

enum class FldCaseRule : std::uint8_t { None = 0, Upper = 1, Lower = 2, WordCapitals = 3 };

// The alpha set of the 'A', 'a', 'l', 'N' and 'n' mask characters: blank, ',',
// '-', '.', the ASCII letters and every letter beyond ASCII.
bool IsAlphaChar(QChar c);

QChar FldUpCase(QChar c);
QChar FldLowCase(QChar c);
// The case rule applied to c, the previous character of the text deciding
// word capitals.
QChar ApplyCaseRule(FldCaseRule rule, QChar c, QChar previous);

// The user mask characters '1' to '8': a character set, a case rule and, for
// the literal mask characters 241 to 248, a substitution character each.
class TFldUserData {
public:
    static constexpr int SetCount = 8;
    static constexpr char16_t FirstSubstitutionMaskChar = 241;

    TFldUserData();
    // The one instance the fields use unless given another.
    static TFldUserData& shared();

    // Set numbers run from 1 to 8.
    FldCharSet& charSet(int set) { return sets_.at(set - 1); }
    const FldCharSet& charSet(int set) const { return sets_.at(set - 1); }
    FldCaseRule caseRule(int set) const { return caseRules_.at(set - 1); }
    void setCaseRule(int set, FldCaseRule rule) { caseRules_.at(set - 1) = rule; }
    QChar substitution(int set) const { return substitutions_.at(set - 1); }
    void setSubstitution(int set, QChar c) { substitutions_.at(set - 1) = c; }

    // The substitution set of a mask character 241 .. 248, 0 for any other.
    static int substitutionSetOf(QChar maskChar);

private:
    std::array<FldCharSet, SetCount> sets_;
    std::array<FldCaseRule, SetCount> caseRules_{};
    std::array<QChar, SetCount> substitutions_;
};

// Fixed-width digit texts of a value, most significant digit first.
QString BinaryText(std::uint32_t value);  // 32 digits
QString HexWordText(std::uint16_t value); // 4 digits
QString HexLongText(std::uint32_t value); // 8 digits
QString OctalText(std::uint32_t value);   // 12 digits

// Trailing characters below '!' removed.
QString TrimTrailingControls(const QString& text);
// Trailing zeros of a fraction removed, and a '.' left at the end.
QString TrimFractionZeros(const QString& text);
// "1.2500E+0003" becomes "1.25E+3".
QString TrimExponentZeros(const QString& text);

// A 32-bit integer from text ("$" or "0x" prefix for hexadecimal); false when
// it does not convert, and then also value -1 for a text of 256 characters or more.
bool StrToLong(const QString& text, std::int32_t& value);
// A typed floating text made ready for conversion with '.' as its decimal point.
QString FixNumberText(const QString& text, QChar decimalChar);

} // namespace mobrivex
