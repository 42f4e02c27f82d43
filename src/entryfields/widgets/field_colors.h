#pragma once

#include <QColor>
#include <functional>

namespace mobrivex {

// A pair of colours of a field (selected text, a field marked invalid),
// with the defaults it was made with.
class TFldColors {
public:
    TFldColors(const QColor& defaultBack, const QColor& defaultText);

    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& color);
    QColor TextColor() const { return text_; }
    void SetTextColor(const QColor& color);
    // True until a colour is set to something other than its default; set
    // again, it puts the defaults back.
    bool UseDefault() const { return useDefault_; }
    void SetUseDefault(bool on);
    // The two colours of another pair.
    void Assign(const TFldColors& source);

    // The owner repaints.
    std::function<void()> OnChange;

private:
    void changed();

    QColor defaultBack_;
    QColor defaultText_;
    QColor back_;
    QColor text_;
    bool useDefault_ = true;
};

} // namespace mobrivex
