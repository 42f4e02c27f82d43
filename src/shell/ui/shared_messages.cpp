/*
 * Shows the shared date-entry error text in a warning message box.
 */
#include "shell/ui/shared_messages.h"

#include "platform/ui/message_dialogs.h"
#include "shell/data/shared_stores.h"

namespace mobrivex {

void ShowDateEntryError() {
    showMessage(MsgKind::Warning, DateEntryErrorText());
}

} // namespace mobrivex
