/*
 * A question answered Yes passes; a No, or a shown warning, puts the focus back on the field when
 * one is given and fails.
 */
#include "platform/ui/input_check_messages.h"

#include "platform/ui/message_dialogs.h"

namespace mobrivex {

bool passCheck(const QString& message, bool question, QWidget* field, Qt::FocusReason reason) {
    if (question && askYesNo(message))
        return true;
    if (!question)
        showWarning(message);
    if (field)
        field->setFocus(reason);
    return false;
}

} // namespace mobrivex
