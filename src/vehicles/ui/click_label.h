#pragma once

#include <QLabel>

namespace mobrivex {

// A picture or text that acts as a link: a click, or Enter or Space while it
// has the focus, fires clicked(); Tab reaches it, and a frame in the
// highlight colour shows that it has the focus. A disabled one shows no hand
// and fires nothing. Given a layout, it holds its parts (a picture and its caption) and
// takes the size they ask for; they let the mouse through to it.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickLabel(const QString& name, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void showCursor();
};

} // namespace mobrivex
