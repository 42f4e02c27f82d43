#include "vehicles/ui/click_label.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

namespace mobrivex {

TClickLabel::TClickLabel(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    // It shows stored names (vehicles, insurers): as written, never as markup.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    showCursor();
}

void TClickLabel::showCursor() {
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize TClickLabel::sizeHint() const {
    return layout() ? layout()->sizeHint() : QLabel::sizeHint();
}

QSize TClickLabel::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QLabel::minimumSizeHint();
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
    // Taken here, so the release comes here too when the press was on a part of the link.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TClickLabel::childEvent(QChildEvent* event) {
    // The pictures and texts inside a link let the mouse through to it.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel::childEvent(event);
}

void TClickLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        showCursor();
    QLabel::changeEvent(event);
}

} // namespace mobrivex
