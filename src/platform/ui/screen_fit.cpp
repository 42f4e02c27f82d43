#include "platform/ui/screen_fit.h"

#include "platform/ui/application_filter.h"
#include "platform/ui/first_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <optional>

namespace mobrivex {

namespace {

const QString ScrolledFormName = QStringLiteral("ScreenFitScrollArea");

bool isFitted(const QWidget& widget) {
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default: // popups place themselves, tooltips and the desktop are no forms
        return false;
    }
}

const QScreen* screenOf(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget())
        return parent->window()->screen();
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

QMargins marginsOf(const QWidget& window) {
    const QWindow* surface = window.windowHandle();
    return surface ? surface->frameMargins() : QMargins();
}

// The window manager frames a window only once it is mapped; until then it is
// taken to be framed as the other windows on the screen are.
QMargins frameOf(const QWidget& window) {
    QMargins frame = marginsOf(window);
    if (!frame.isNull())
        return frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && isFitted(*other)) {
            frame = marginsOf(*other);
            if (!frame.isNull())
                return frame;
        }
    }
    return frame;
}

// The width the title bar needs for the whole title as the platform shows it
// (with the program's name after it), in a bold face as title bars use, with
// room for the icon, the three buttons and the padding a window manager draws
// round them (about ten lines' height with Openbox's, the lightest).
int titleWidth(const QWidget& window) {
    QString title = window.windowTitle();
    if (title.isEmpty())
        return 0;
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += QStringLiteral(" \u2014 ") + program;
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 10 * metrics.height();
}

// Whether the item is a row of buttons and nothing else the user works in.
bool holdsOnlyButtons(QLayoutItem* item, bool& sawButton) {
    if (QWidget* widget = item->widget()) {
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QDialogButtonBox*>(widget)) {
            sawButton = true;
            return true;
        }
        return widget->focusPolicy() == Qt::NoFocus;
    }
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (!holdsOnlyButtons(layout->itemAt(i), sawButton))
                return false;
        }
    }
    return true; // a spacer
}

// The form's row of buttons below the rest (OK, Cancel, Close), taken out of
// the form; none when the form is not laid out top to bottom with its buttons
// last.
QLayoutItem* takeButtonRow(QLayout& form) {
    auto* box = qobject_cast<QBoxLayout*>(&form);
    if (!box || box->direction() != QBoxLayout::TopToBottom)
        return nullptr;
    int last = box->count() - 1;
    while (last > 0 && box->itemAt(last)->spacerItem())
        --last;
    if (last < 1)
        return nullptr;
    bool sawButton = false;
    if (!holdsOnlyButtons(box->itemAt(last), sawButton) || !sawButton)
        return nullptr;
    return box->takeAt(last);
}

// The form goes into a scroll area that fills the window; its buttons stay
// below it. The widgets keep their window, so the tab order stays as it was,
// and the scroll area brings each control the focus reaches into view.
void scrollForm(QWidget& window) {
    QLayout* form = window.layout();
    if (!form || qobject_cast<QMainWindow*>(&window) ||
        window.findChild<QScrollArea*>(ScrolledFormName, Qt::FindDirectChildrenOnly))
        return;
    const QMargins margins = form->contentsMargins();
    QLayoutItem* buttons = takeButtonRow(*form);

    auto* area = new QScrollArea(&window);
    area->setObjectName(ScrolledFormName);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    auto* content = new QWidget(area);
    content->setLayout(form); // the form's widgets move with it
    area->setWidget(content);

    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(area, 1);
    if (buttons) {
        auto* row = new QVBoxLayout;
        row->setContentsMargins(margins.left(), form->spacing(), margins.right(), margins.bottom());
        row->addItem(buttons);
        outer->addLayout(row);
    }
    form->setContentsMargins(margins.left(), margins.top(), margins.right(),
                             buttons ? 0 : margins.bottom());
}

struct ScreenRoom {
    QRect area;     // the screen's available area
    QMargins frame; // the window manager's frame round the window
};

std::optional<ScreenRoom> roomOf(const QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return std::nullopt; // the window system fits those
    const QScreen* screen = screenOf(window);
    if (!screen)
        return std::nullopt;
    return ScreenRoom{screen->availableGeometry(), frameOf(window)};
}

// The window made no larger than the area, and as wide as its title needs.
void fitSize(QWidget& window) {
    const auto screen = roomOf(window);
    if (!screen)
        return;
    const QSize room = screen->area.size().shrunkBy(screen->frame);
    if (QLayout* layout = window.layout())
        layout->activate();
    QSize wanted = window.size().expandedTo(QSize(titleWidth(window), 0));
    const QSize minimum = window.minimumSize();
    if (minimum.width() > room.width() || minimum.height() > room.height()) {
        scrollForm(window);
        // A scroll bar along the side that is cut takes room of its own.
        const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
        if (wanted.height() > room.height())
            wanted.rwidth() += bar;
        if (wanted.width() > room.width())
            wanted.rheight() += bar;
    }
    const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
}

// The window's frame moved into the area where it reaches out of it.
void keepInside(QWidget& window) {
    const auto screen = roomOf(window);
    if (!screen)
        return;
    const QRect& area = screen->area;
    const QMargins& frame = screen->frame;
    const QRect outer(window.geometry().topLeft() - QPoint(frame.left(), frame.top()),
                      window.size().grownBy(frame));
    QPoint moved = outer.topLeft();
    if (outer.right() > area.right())
        moved.setX(area.right() - outer.width() + 1);
    if (outer.bottom() > area.bottom())
        moved.setY(area.bottom() - outer.height() + 1);
    moved.setX(std::max(moved.x(), area.left()));
    moved.setY(std::max(moved.y(), area.top()));
    if (moved != outer.topLeft())
        window.move(moved);
}

// Sized as it is about to show; placed once shown, after the window's own
// placing (a dialog centred on its owner or on the screen). A window the
// window manager has not framed yet is placed by it, and moved in only once
// framed: moved before, its frame would be drawn where the window no longer is.
class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::ShowToParent &&
            type != QEvent::WindowTitleChange)
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !isFitted(*window))
            return false;
        if (type == QEvent::Show && !event->spontaneous()) {
            fitSize(*window);
            if (marginsOf(*window).isNull())
                fitWhenFramed(*window);
        } else if (type == QEvent::ShowToParent && !marginsOf(*window).isNull()) {
            keepInside(*window);
        } else if (type == QEvent::WindowTitleChange && window->isVisible()) {
            fitSize(*window);
            keepInside(*window);
        }
        return false;
    }

private:
    // The window manager frames a window once it is on the screen: fitted
    // again then, with its frame.
    static void fitWhenFramed(QWidget& window) {
        afterFirstFrame(&window, [shown = QPointer<QWidget>(&window)] {
            if (shown && shown->isVisible()) {
                fitSize(*shown);
                keepInside(*shown);
            }
        });
    }
};

} // namespace

void installScreenFit() {
    installApplicationFilter<ScreenFit>();
}

} // namespace mobrivex
