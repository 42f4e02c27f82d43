#pragma once

#include <QLabel>

namespace mobrivex {

// A picture or text that acts as a link: a click, or Enter or Space while it
// has the focus, fires clicked(). A disabled one shows no hand and fires nothing.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickLabel(const QString& name, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace mobrivex
