/*
 * Runs the three dialogs whose results the vehicle pages need back: vehicle information, an
 * insurance policy, and policy deletion. Each dialog is built through makeDialog under the wait
 * cursor and run modally with exec. Its flags and keys are then copied into an outcome before the
 * unique_ptr destroys the dialog on return.
 */
#include "vehicles/ui/vehicle_info_commands.h"

#include "platform/ui/wait_cursor.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/policy_deletion_dialog.h"
#include "vehicles/ui/vehicle_info_dialog.h"

#include <memory>

namespace mobrivex {

namespace {

// A dialog is made under the hour-glass, then shown without it.
template <typename Dialog, typename... Args> std::unique_ptr<Dialog> makeDialog(Args&&... args) {
    // The cursor is restored when wait goes out of scope, after the constructor has run and before
    // the caller's exec.
    WaitCursor wait;
    return std::make_unique<Dialog>(std::forward<Args>(args)...);
}

} // namespace

VehicleCommandOutcome RunVehicleInformation(const VehicleCommandContext& c) {
    const auto dialog = makeDialog<TDlgVInfoTab>(c.db, c.vehicleKey, c.parent);
    dialog->exec();
    VehicleCommandOutcome outcome;
    // Accepted counts as changed, since the dialog accepts only from OK.
    outcome.changed = dialog->result() == QDialog::Accepted;
    outcome.identityChanged = dialog->IdentityChanged();
    outcome.typeChanged = dialog->TypeChanged();
    // The dialog gives -1 for no policy; clamping turns that into the outcome's 0.
    outcome.policyKey = std::max(0, dialog->InsRecID());
    return outcome;
}

// Every page opens the policy dialog with the policy number typed.
VehicleCommandOutcome RunPolicy(const VehicleCommandContext& c, int policyKey) {
    const auto dialog = makeDialog<TDlgVehIns>(c.db, c.parent);
    dialog->SetPolicyParams(policyKey, true, c.vehicleKey);
    dialog->exec();
    VehicleCommandOutcome outcome;
    outcome.changed = dialog->Changed();
    // newKey is set only in add mode (a key of -1 or 0), so editing an existing policy leaves it
    // 0.
    if (outcome.changed && policyKey <= 0)
        outcome.newKey = dialog->InsRecID();
    return outcome;
}

VehicleCommandOutcome RunPolicyDeletion(const VehicleCommandContext& c) {
    const auto dialog = makeDialog<TDlgVDelInsPol>(c.db, c.parent);
    dialog->exec();
    VehicleCommandOutcome outcome;
    outcome.changed = dialog->Deleted();
    return outcome;
}

} // namespace mobrivex
