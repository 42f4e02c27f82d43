#pragma once

#include "platform/core/input_checks.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace mobrivex {

// Tells the user one check and puts the focus on the field it names: a
// question answered Yes goes on; No, or a problem that stops (a warning),
// puts the focus back. reason is the focus reason the field gets (a tab
// reason selects its text, so typing replaces it). True when the input may
// go on.
bool passCheck(const QString& message, bool question, QWidget* field,
               Qt::FocusReason reason = Qt::OtherFocusReason);

template <typename Field>
bool passCheck(const InputCheck<Field>& check, QWidget* field,
               Qt::FocusReason reason = Qt::OtherFocusReason) {
    return passCheck(check.message, check.question, field, reason);
}

// The first problem a check found, if any, told with the focus on its
// field; true when there was none.
template <typename Field, typename FieldOf>
bool passCheck(const std::optional<InputCheck<Field>>& check, FieldOf&& fieldOf,
               Qt::FocusReason reason = Qt::OtherFocusReason) {
    return !check || passCheck(*check, fieldOf(check->field), reason);
}

// A dialog's checks told in order, until one stops. beforeMessage runs
// before the first message (to bring the field's tab forward).
template <typename Field>
bool passChecks(const InputChecks<Field>& checks, const std::function<QWidget*(Field)>& fieldOf,
                const std::function<void()>& beforeMessage = {}) {
    if (!checks.isEmpty() && beforeMessage)
        beforeMessage();
    for (const InputCheck<Field>& check : checks) {
        if (!passCheck(check, fieldOf(check.field)))
            return false;
    }
    return true;
}

} // namespace mobrivex
