/*
 * Holds a field's colour pair against the defaults it was made with: a colour set to anything but
 * its default clears the use-default flag, and every change fires OnChange.
 */
#include "entryfields/widgets/field_colors.h"

namespace mobrivex {

TFldColors::TFldColors(const QColor& defaultBack, const QColor& defaultText)
    : defaultBack_(defaultBack), defaultText_(defaultText), back_(defaultBack), text_(defaultText) {
}

void TFldColors::SetBackColor(const QColor& color) {
    if (color != defaultBack_)
        useDefault_ = false;
    back_ = color;
    changed();
}

void TFldColors::SetTextColor(const QColor& color) {
    if (color != defaultText_)
        useDefault_ = false;
    text_ = color;
    changed();
}

void TFldColors::SetUseDefault(bool on) {
    useDefault_ = on;
    if (on) {
        back_ = defaultBack_;
        text_ = defaultText_;
    }
    changed();
}

// Both setters run, so OnChange fires twice and UseDefault follows this pair's own defaults, not
// the source's flag.
void TFldColors::Assign(const TFldColors& source) {
    SetBackColor(source.back_);
    SetTextColor(source.text_);
}

void TFldColors::changed() {
    if (OnChange)
        OnChange();
}

} // namespace mobrivex
