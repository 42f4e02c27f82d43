#pragma once

#include <QLabel>
#include <utility>

namespace mobrivex {

// A label whose size hints, and a wrapping label's height at each width, are
// measured once per text and look for the program's run: measuring a caption
// or a help text costs more than the rest of the label, and a dialog lays out
// the same texts at each opening. Rich text is measured as a plain QLabel
// measures it, each time.
class TextLabel : public QLabel {
public:
    explicit TextLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    std::pair<QSize, QSize> hints() const;
};

} // namespace mobrivex
