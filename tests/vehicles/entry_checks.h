#pragma once

#include "platform/core/money.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace mobrivex::test {

inline Money dollars(double amount) {
    return Money::fromDouble(amount);
}

// One row of an input check's table: what is changed in a good entry, and
// the field and message the check then answers with.
template <typename Entry, typename Field> struct EntryCase {
    std::function<void(Entry&)> change;
    Field field;
    QString message;
};

// The good entry passes; each row, changed from it, fails at its field with
// its message.
template <typename Entry, typename Field, typename Check>
void ExpectEntryProblems(const Entry& good, const std::vector<EntryCase<Entry, Field>>& cases,
                         Check check) {
    EXPECT_FALSE(check(good));
    for (const auto& c : cases) {
        Entry entry = good;
        c.change(entry);
        const auto problem = check(entry);
        ASSERT_TRUE(problem) << c.message.toStdString();
        EXPECT_EQ(problem->field, c.field) << c.message.toStdString();
        EXPECT_EQ(problem->message, c.message);
    }
}

} // namespace mobrivex::test
