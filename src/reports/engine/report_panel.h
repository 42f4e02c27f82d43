#pragma once

#include "reports/output/frames.h"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

namespace mobrivex {

class TRpBasePanel;

// Anything placed on a report panel: a printable, or a band on the report.
class TRpControl {
public:
    TRpControl() = default;
    virtual ~TRpControl() = default;
    TRpControl(const TRpControl&) = delete;
    TRpControl& operator=(const TRpControl&) = delete;

    QString Name;
    TRpBasePanel* Parent() const { return parent_; }

    virtual void Prepare() {}
    virtual void Unprepare() {}
    virtual void SetZoom(int zoom);

protected:
    // After the control was placed on a panel or taken off it.
    virtual void ParentChanged() {}

private:
    friend class TRpBasePanel;
    TRpBasePanel* parent_ = nullptr;
};

// The base of the report and its bands: a frame, a zoom, a default font,
// and the controls placed on it, which it owns and keeps in order.
class TRpBasePanel : public TRpControl {
public:
    static constexpr int GridSize = 12;

    TRpFrame Frame;
    QFont Font;

    int Zoom() const { return zoom_; }
    // Also the zoom of every control on the panel.
    void SetZoom(int zoom) override;
    // Prepares (unprepares) every control on the panel, in order, and
    // through the panels on it, theirs.
    void Prepare() override;
    void Unprepare() override;

    template <typename T, typename... Args> T& Add(Args&&... args) {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *control;
        InsertControl(std::move(control));
        return added;
    }
    TRpControl& InsertControl(std::unique_ptr<TRpControl> control);
    // Gives the control back to the caller; none when it is not on the panel.
    std::unique_ptr<TRpControl> RemoveControl(TRpControl& control);
    const std::vector<std::unique_ptr<TRpControl>>& Controls() const { return controls_; }

private:
    int zoom_ = 100;
    std::vector<std::unique_ptr<TRpControl>> controls_;
};

} // namespace mobrivex
