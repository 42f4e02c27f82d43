#pragma once

#include "platform/core/database.h"
#include "platform/core/result.h"

#include <type_traits>
#include <utility>

namespace mobrivex {

// Writes made of several steps, each a routine that hands back a Result, in
// one transaction of the caller's.

// The value of one step, its notices added to the write's. A step that failed
// raises its database words and cause, so the write's transaction goes back
// and the write tells the failure under its own action.
template <typename T> T stepOf(Result<T> step, Notices& notices) {
    notices += step.notices();
    if (!step.ok())
        raiseFailure(step.failure());
    if constexpr (!std::is_void_v<T>)
        return std::move(step).value();
}

// Runs the write (work takes the notices it gathers); a database failure is
// the action's failure, after the notices met before it.
template <typename Fn> auto writeSteps(Database& db, const QString& action, Fn&& work) {
    Notices notices;
    auto result = guardDatabase(db, action, [&] { return std::forward<Fn>(work)(notices); });
    result.addNotices(notices);
    return result;
}

} // namespace mobrivex
