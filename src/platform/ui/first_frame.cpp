#include "platform/ui/first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace mobrivex {

namespace {

// Watches the window's surface for its first expose. The widget paints on
// that same event, so the work is queued behind it.
class FirstExposeWatch : public QObject {
public:
    FirstExposeWatch(QWindow* surface, QWidget* window, std::function<void()> work)
        : QObject(surface), window_(window), work_(std::move(work)) {
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            if (window_)
                QTimer::singleShot(0, window_, std::move(work_));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> work_;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> work) {
    window->winId(); // makes the surface of a window not shown yet
    QWindow* surface = window->windowHandle();
    if (surface->isExposed())
        QTimer::singleShot(0, window, std::move(work));
    else
        new FirstExposeWatch(surface, window, std::move(work));
}

void exitAtFirstFrameWhenAsked(QWidget* window) {
    if (qEnvironmentVariableIsSet("MOBRIVEX_EXIT_AT_FIRST_FRAME"))
        afterFirstFrame(window, [] { std::_Exit(0); });
}

} // namespace mobrivex
