#pragma once

#include "platform/core/database.h"
#include "platform/core/result.h"

#include <QString>
#include <type_traits>
#include <utility>

namespace mobrivex {

// A piece of data work that calls other stores and is whole or nothing: a
// store's answer is taken with take(), and a failure there ends the work with
// that store's words; a write runs in one transaction, which then rolls back.
// The notices the stores met come back with the result.
class WholeWrite {
public:
    WholeWrite(Database& db, QString action) : db_(db), action_(std::move(action)) {}

    // The words of a database failure from here on, for a step of its own.
    void setAction(const QString& action) { action_ = action; }

    template <typename T> T take(Result<T> result) {
        notices_ += result.notices();
        if (!result)
            throw StepFailed{result.failure()};
        return std::move(result).value();
    }
    void take(const Result<>& result) {
        notices_ += result.notices();
        if (!result)
            throw StepFailed{result.failure()};
    }

    // Runs the work in one transaction; its value, or the failure that ended it.
    template <typename Fn> auto write(Fn&& work) {
        return run([&] {
            Transaction transaction(db_);
            if constexpr (std::is_void_v<std::invoke_result_t<Fn>>) {
                std::forward<Fn>(work)();
                transaction.commit();
            } else {
                auto value = std::forward<Fn>(work)();
                transaction.commit();
                return value;
            }
        });
    }
    // Runs the work, which only reads.
    template <typename Fn> auto read(Fn&& work) { return run(std::forward<Fn>(work)); }

private:
    struct StepFailed {
        Failure failure;
    };

    template <typename Fn> auto run(Fn&& work) -> Result<std::invoke_result_t<Fn>> {
        using Value = std::invoke_result_t<Fn>;
        Result<Value> out = [&]() -> Result<Value> {
            try {
                if constexpr (std::is_void_v<Value>) {
                    std::forward<Fn>(work)();
                    return {};
                } else {
                    return std::forward<Fn>(work)();
                }
            } catch (const StepFailed& step) {
                return step.failure;
            } catch (const EDatabaseError& error) {
                return databaseFailure(db_, action_, error);
            }
        }();
        out.addNotices(notices_);
        return out;
    }

    Database& db_;
    QString action_;
    Notices notices_;
};

} // namespace mobrivex
