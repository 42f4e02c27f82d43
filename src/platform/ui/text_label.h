#pragma once

#include <QLabel>
#include <utility>

namespace mobrivex {

// A label whose size hints are measured once per text and look for the
// program's run: measuring a caption costs more than the rest of the label,
// and a dialog lays out the same captions at each opening. Rich or wrapping
// text is measured as a plain QLabel measures it, each time.
class TextLabel : public QLabel {
public:
    explicit TextLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    std::pair<QSize, QSize> hints() const;
};

} // namespace mobrivex
