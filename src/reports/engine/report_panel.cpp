/*
 * Keeps the controls of a panel, which the panel owns, in insertion order. Zoom, Prepare and
 * Unprepare reach each control, and ownership moves in and out with the parent pointer and
 * ParentChanged kept in step.
 */
#include "reports/engine/report_panel.h"

#include <algorithm>

namespace mobrivex {

void TRpControl::SetZoom(int) {}

void TRpBasePanel::SetZoom(int zoom) {
    zoom_ = zoom;
    for (const auto& control : controls_)
        control->SetZoom(zoom);
}

void TRpBasePanel::Prepare() {
    for (const auto& control : controls_)
        control->Prepare();
}

void TRpBasePanel::Unprepare() {
    for (const auto& control : controls_)
        control->Unprepare();
}

TRpControl& TRpBasePanel::InsertControl(std::unique_ptr<TRpControl> control) {
    // The reference is taken before the move empties the unique_ptr.
    TRpControl& inserted = *control;
    controls_.push_back(std::move(control));
    inserted.parent_ = this;
    inserted.ParentChanged();
    return inserted;
}

std::unique_ptr<TRpControl> TRpBasePanel::RemoveControl(TRpControl& control) {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&control](const auto& held) { return held.get() == &control; });
    // A control that is not on this panel gives null and is left as it was.
    if (it == controls_.end())
        return nullptr;
    std::unique_ptr<TRpControl> removed = std::move(*it);
    controls_.erase(it);
    // The parent is cleared before ParentChanged, so the control sees itself off the panel.
    removed->parent_ = nullptr;
    removed->ParentChanged();
    return removed;
}

} // namespace mobrivex
