#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace mobrivex::test {

// Drives the modal dialogs a call opens, as a user would: each step runs on
// the next modal dialog that comes up, in order, while the call waits in the
// dialog's own loop. A step must close its dialog (click a button). A dialog
// with no step left, a dialog of another name than its step expects, and
// steps left over when the driver goes out of scope fail the test; the
// dialog is closed, so the test goes on. A step that waits for its dialog to
// be ready waits as long as that takes.
class ModalDriver {
public:
    using Step = std::function<void(QDialog& dialog)>;
    using Ready = std::function<bool(QDialog& dialog)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The next dialog, whichever it is.
    ModalDriver& then(Step step);
    // The next dialog, which must carry that object name; the step waits
    // until ready is true of it (a window that works while it is shown).
    ModalDriver& then(const QString& objectName, Step step);
    ModalDriver& then(const QString& objectName, Ready ready, Step step);
    // The class names of the dialogs the steps ran on, in order.
    const QStringList& seen() const { return seen_; }
    int pending() const { return static_cast<int>(steps_.size()); }

private:
    struct Expected {
        QString objectName; // empty: any dialog
        Ready ready;        // none: at once
        Step step;
    };
    void poll();
    void run(QDialog& dialog);

    std::vector<Expected> steps_;
    QStringList seen_;
    QDialog* current_ = nullptr;
    class QTimer* timer_;
};

// Helpers for steps.
template <typename T> T* child(QWidget& parent, const QString& name) {
    return parent.findChild<T*>(name);
}
// Clicks the button of that object name with the mouse.
void clickButton(QWidget& parent, const QString& name);
// Types into the widget of that name, which takes the focus first as though
// the user tabbed into it (an entry field then selects its text).
void typeInto(QWidget& parent, const QString& name, const QString& text);

// Moves the focus of the shown dialog, as Tab does, onto each of its buttons in
// turn and then to the widget of that name; names the buttons the dialog then
// holds as default: the one Enter in that widget presses.
QStringList defaultsAfterTabbingTo(QDialog& dialog, const QString& name);

// A dialog, the field to come back to, and the button Enter there must press.
struct DefaultButtonCase {
    std::function<std::unique_ptr<QDialog>()> open;
    QString field;
    QString defaultButton;
};
// Opens each dialog in turn and checks that its default button alone is the
// default once the focus has been on all its buttons and back in the field.
void expectDefaultsAfterTabbing(const std::vector<DefaultButtonCase>& cases);

} // namespace mobrivex::test
