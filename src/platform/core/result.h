#pragma once

#include "platform/core/database.h"

#include <QList>
#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace mobrivex {

// Why data code could not do what a form asked: the text the user reads, the
// database's own words when a database failure was the cause, and the kind of
// that cause, kept through every routine that hands the failure on.
struct Failure {
    Failure(QString userText, QString databaseText, FailureKind causeKind = FailureKind::Other)
        : text(std::move(userText)), detail(std::move(databaseText)), kind(causeKind) {}

    QString text;
    QString detail;
    FailureKind kind = FailureKind::Other;
    // Shown with a warning icon rather than an error icon.
    bool warning = false;
};

// A message that data code met on its way and hands back for the form to
// show, in the order met: a notice, or a failure that did not stop the work
// (a row that could not be written in a walk over rows).
struct Notice {
    enum class Kind { Information, Error };
    Kind kind = Kind::Information;
    QString text;
    QString detail; // a failure's database text

    static Notice information(const QString& text) { return {Kind::Information, text, {}}; }
    static Notice error(const Failure& failure) {
        return {Kind::Error, failure.text, failure.detail};
    }
};
using Notices = QList<Notice>;

// A value that a Result<T> holds: anything that converts to T but a failure.
template <typename U, typename T>
concept ResultValue =
    std::is_convertible_v<U&&, T> && !std::is_same_v<std::remove_cvref_t<U>, Failure>;

// What data code hands back to the form that called it: the value, or the
// failure the form shows with one line; with either, the notices met on the
// way, which the form shows first. Data code never shows a message.
template <typename T = void> class [[nodiscard]] Result {
public:
    template <ResultValue<T> U = T>
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    // The value, or the fallback when the work failed: for a caller that goes
    // on with a default and shows nothing.
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    const Failure& failure() const { return std::get<1>(state_); }

    const Notices& notices() const { return notices_; }
    void addNotices(const Notices& more) { notices_ += more; }

    // The value made into another by fn, or the same failure; the notices
    // come along either way.
    template <typename Fn> auto transform(Fn&& fn) const& {
        using Out = Result<std::invoke_result_t<Fn, const T&>>;
        Out out = ok() ? Out(std::forward<Fn>(fn)(value())) : Out(failure());
        out.addNotices(notices_);
        return out;
    }

private:
    std::variant<T, Failure> state_;
    Notices notices_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *failure_; }

    const Notices& notices() const { return notices_; }
    void addNotices(const Notices& more) { notices_ += more; }

private:
    std::optional<Failure> failure_;
    Notices notices_;
};

// The cause a failure of the kind shows, as the messages name it: "The
// database in <folder> is in use by another program", "The disk that holds
// <folder> is full", "The disk that holds <folder> gave a read or write
// error", "The data folder <folder> cannot be written to", "Files corruption
// in <folder>", "The database in <folder> holds a write that another program
// did not finish", "A table of the database in <folder> has given out its
// last record number", "The database in <folder> is closed while its files
// are replaced"; empty for a failure whose cause the program cannot name.
QString causeText(FailureKind kind, const QString& folder);

// "Attempt to <action> failed.  Likely cause of problem:  Files corruption in
// <folder>." for a database failure while doing the action.
QString databaseFailureText(const QString& action, const QString& folder);
// The same pattern with the cause the failure's kind shows (files corruption
// when it shows none).
QString databaseFailureText(const QString& action, const QString& folder, FailureKind kind);
QString databaseFailureText(const QString& action, const QString& folder,
                            const EDatabaseError& error);

// The failure of an action on the database, with the database's own words
// and the cause it shows; a failure of the Missing kind says in its own words
// what is missing, in place of a likely cause.
Failure databaseFailure(const QString& folder, const QString& action, const EDatabaseError& error);
Failure databaseFailure(const Database& db, const QString& action, const EDatabaseError& error);
// A failure handed back by a step, told again as the failure of the action
// the user asked for, with its words and cause.
Failure databaseFailure(const Database& db, const QString& action, const Failure& cause);

// A failure with a text of its own ("Fail to add address record."), followed
// by "  Likely cause of problem:  <cause>." where the failure shows a cause,
// with the database's own words.
Failure failureWithText(const Database& db, const QString& text, const EDatabaseError& error);
Failure failureWithText(const Database& db, const QString& text, const Failure& cause);

template <typename T> struct IsResult : std::false_type {};
template <typename T> struct IsResult<Result<T>> : std::true_type {};

// Runs the work; a database failure becomes the failure that failureOf makes
// of it. The work returns the value, nothing, or a Result of its own (handed
// back as it is).
template <typename FailureOf, typename Fn> auto guardDatabaseAs(FailureOf&& failureOf, Fn&& work) {
    using Value = std::invoke_result_t<Fn>;
    using Out = std::conditional_t<IsResult<Value>::value, Value, Result<Value>>;
    try {
        if constexpr (std::is_void_v<Value>) {
            std::forward<Fn>(work)();
            return Out();
        } else {
            return Out(std::forward<Fn>(work)());
        }
    } catch (const EDatabaseError& error) {
        return Out(std::forward<FailureOf>(failureOf)(error));
    }
}

// A database failure becomes the action's failure, keeping the database's own words.
template <typename Fn> auto guardDatabase(const Database& db, const QString& action, Fn&& work) {
    return guardDatabaseAs(
        [&](const EDatabaseError& error) { return databaseFailure(db, action, error); },
        std::forward<Fn>(work));
}

// A write made of steps that raise EDatabaseError: the work takes the notices
// its steps meet, and a database failure becomes the action's failure, once,
// after those notices.
template <typename Fn> auto guardWrite(const Database& db, const QString& action, Fn&& work) {
    Notices notices;
    auto result = guardDatabase(db, action, [&] { return std::forward<Fn>(work)(notices); });
    result.addNotices(notices);
    return result;
}

// A database failure becomes a failure with a text of its own ("Fail to get
// name list."), naming the cause and keeping the database's own words.
template <typename Fn>
auto guardDatabaseWith(const Database& db, const QString& failureText, Fn&& work) {
    return guardDatabaseAs(
        [&](const EDatabaseError& error) { return failureWithText(db, failureText, error); },
        std::forward<Fn>(work));
}

} // namespace mobrivex
