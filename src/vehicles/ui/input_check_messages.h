#pragma once

#include "platform/ui/message_dialogs.h"
#include "vehicles/data/input_checks.h"

#include <QWidget>
#include <functional>

namespace mobrivex {

// Tells the user a dialog's checks in order: a question answered Yes goes
// on; No, or a problem that stops (a warning), puts the focus back on the
// field of the check. beforeMessage runs before the first message (to bring
// the field's tab forward). True when the input may be saved.
template <typename Input>
bool passChecks(const InputChecks<Input>& checks, const std::function<QWidget*(Input)>& fieldOf,
                const std::function<void()>& beforeMessage = {}) {
    if (!checks.isEmpty() && beforeMessage)
        beforeMessage();
    for (const InputCheck<Input>& check : checks) {
        if (check.question && askYesNo(check.message))
            continue;
        if (!check.question)
            showWarning(check.message);
        if (QWidget* field = fieldOf(check.input))
            field->setFocus();
        return false;
    }
    return true;
}

} // namespace mobrivex
