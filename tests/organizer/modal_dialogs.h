#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace mobrivex::test {

// Acts on a modal window once it is the active one and ready is true of it
// (a test cannot act from inside the window's own loop otherwise). Gives up
// after a while, so a window that never comes leaves no timer behind.
inline void whenModal(const QString& objectName, std::function<bool(QWidget*)> ready,
                      std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == objectName && modal->isVisible() && ready(modal)) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

inline void whenModal(const QString& objectName, std::function<void(QWidget*)> action) {
    whenModal(
        objectName, [](QWidget*) { return true; }, std::move(action));
}

} // namespace mobrivex::test
