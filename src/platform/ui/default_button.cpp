#include "platform/ui/default_button.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>

namespace mobrivex {

namespace {

bool inDialog(const QPushButton* button) {
    return qobject_cast<const QDialog*>(button->window()) != nullptr;
}

// Waits for the button's first showing, by when it is inside its dialog.
class DefaultWhenShown : public QObject {
public:
    explicit DefaultWhenShown(QPushButton* button) : QObject(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // Cleared first: made default outside the dialog, it is unknown to it.
            auto* button = static_cast<QPushButton*>(watched);
            button->setDefault(false);
            button->setDefault(true);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void makeDialogDefault(QPushButton* button) {
    button->setDefault(true);
    if (!inDialog(button))
        new DefaultWhenShown(button);
}

} // namespace mobrivex
