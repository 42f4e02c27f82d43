#pragma once

#include "platform/core/database.h"

#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace mobrivex {

// Why data code could not do what a form asked: the text the user reads, and
// the database's own words when a database failure was the cause.
struct Failure {
    QString text;
    QString detail;
};

// What data code hands back to the form that called it: the value, or the
// failure the form shows with one line. Data code never shows a message.
template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Failure& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

// "Attempt to <action> failed.  Likely cause of problem:  Files corruption in
// <folder>." for a database failure while doing the action.
QString databaseFailureText(const QString& action, const QString& folder);

// Runs the work; a database failure becomes a failure with the given text,
// keeping the database's own words. The work returns the value (or nothing).
template <typename Fn>
auto guardDatabaseWith(const QString& failureText, Fn&& work) -> Result<std::invoke_result_t<Fn>> {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Fn>>) {
            std::forward<Fn>(work)();
            return {};
        } else {
            return std::forward<Fn>(work)();
        }
    } catch (const EDatabaseError& error) {
        return Failure{failureText, error.message()};
    }
}

// As above, with the text of the action's failure in the folder's database.
template <typename Fn>
auto guardDatabase(const Database& db, const QString& action, Fn&& work)
    -> Result<std::invoke_result_t<Fn>> {
    return guardDatabaseWith(databaseFailureText(action, db.folder()), std::forward<Fn>(work));
}

} // namespace mobrivex
