#pragma once

#include <QDate>

namespace mobrivex {

// What a dialog read from one of its entry fields, for the checks of data
// code: nothing typed, a text that is not a value of the field's kind, or a
// value.
enum class EntryState { Empty, Invalid, Valid };

struct DateEntry {
    EntryState state = EntryState::Empty;
    QDate date; // set when Valid

    static DateEntry of(const QDate& date) { return {EntryState::Valid, date}; }
};

struct NumberEntry {
    EntryState state = EntryState::Empty;
    int value = 0; // set when Valid

    static NumberEntry of(int value) { return {EntryState::Valid, value}; }
    // What the field reads as: 0 unless a value was typed.
    int valueOrZero() const { return state == EntryState::Valid ? value : 0; }
};

} // namespace mobrivex
