/*
 * Binds entry fields to the controller of their form and coordinates what happens when a check
 * fails. A field finds its controller as a direct child of its nearest ancestor that has one, and
 * keeps it once required. The controller follows the application's focus, checks its form's fields
 * in focus-chain order, and reports a failure through queued calls that bring the field's page
 * forward and give it the focus again. It can also eat mouse presses on one widget until the
 * button is released.
 */
#include "entryfields/widgets/field_controller.h"

#include "entryfields/core/field_exceptions.h"
#include "entryfields/widgets/entry_field.h"
#include "platform/ui/message_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

namespace mobrivex {

namespace {

// A control on a page that is not shown brings its page forward.
void revealPages(QWidget* control) {
    // Every ancestor level is checked, so nested stacks all switch; a stack inside a QTabWidget is
    // switched through the tabs so the tab bar follows.
    for (QWidget* page = control; page; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack || stack->currentWidget() == page)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}

} // namespace

TFldBase::TFldBase(QWidget* parent) : QWidget(parent) {}

// The search starts at the parent, so the nearest form with a controller wins; null when no
// ancestor has one.
TFldController* FormController(const QWidget* control) {
    for (QWidget* form = control->parentWidget(); form; form = form->parentWidget()) {
        if (auto* controller =
                form->findChild<TFldController*>(QString(), Qt::FindDirectChildrenOnly))
            return controller;
    }
    return nullptr;
}

// A failed search is not cached, so each call searches again until a controller is found.
TFldController* TFldBase::FindController() const {
    return controller_ ? controller_.data() : FormController(this);
}

TFldController& TFldBase::RequireController() {
    TFldController* controller = FindController();
    if (!controller)
        throw ENoControllerAssigned();
    // Cached so later calls skip the search.
    controller_ = controller;
    return *controller;
}

TFldController::TFldController(QObject* form) : QObject(form) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { currentFocus_ = now; });
    // Seeded because focusChanged reports only later changes.
    currentFocus_ = QApplication::focusWidget();
}

TFldController::~TFldController() {
    // Removes the filter so the target is not left holding one from a destroyed controller.
    if (swallowing_)
        swallowing_->removeEventFilter(this);
}

void TFldController::SetEpoch(int epoch) {
    // An epoch outside MinYear..MaxYear is ignored and the old one kept.
    if (epoch >= MinYear && epoch <= MaxYear)
        epoch_ = epoch;
}

bool TFldController::IsSpecialButton(const QWidget* widget) const {
    return widget && (widget == btnCancel_ || widget == btnHelp_ || widget == btnRestore_);
}

void TFldController::DoOnError(TFldBaseEntryField* field, unsigned short code,
                               const QString& text) {
    if (OnError) {
        OnError(field, code, text);
        return;
    }
    // Reached only without an OnError handler; the box is parented to the field's window, or to
    // none for a null field.
    showMessage(MsgKind::Error, text, MsgButtons::Ok, QString(), field ? field->window() : nullptr);
}

void TFldController::DoOnPreEdit(TFldBaseEntryField* field, QWidget* losingControl) {
    if (OnPreEdit)
        OnPreEdit(field, losingControl);
}

void TFldController::DoOnPostEdit(TFldBaseEntryField* field, QWidget* gainingControl) {
    if (OnPostEdit)
        OnPostEdit(field, gainingControl);
}

QWidget* TFldController::form() const {
    return qobject_cast<QWidget*>(parent());
}

bool TFldController::ValidateAll() {
    QWidget* owner = form();
    if (!owner)
        return true;
    // Only fields inside the form and bound to this controller are checked; the first failure
    // stops the walk, so later fields stay unchecked.
    for (QWidget* w = owner->nextInFocusChain(); w && w != owner; w = w->nextInFocusChain()) {
        auto* field = qobject_cast<TFldBaseEntryField*>(w);
        if (field && owner->isAncestorOf(field) && field->FindController() == this &&
            !field->Validate(false))
            return false;
    }
    return true;
}

void TFldController::PostRefocus(QWidget* field) {
    // Guarded and queued: the refocus runs later from the event loop and does nothing if the field
    // is gone by then.
    QPointer<QWidget> target(field);
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            if (target)
                refocus(target);
        },
        Qt::QueuedConnection);
}

void TFldController::ReportFailure(QWidget* field, std::function<void()> tell) {
    PostRefocus(field);
    // The refocus is posted on every failure, but the report only when none is pending; two
    // failures in one pass give two refocus posts and one message.
    if (!errorPending_) {
        QMetaObject::invokeMethod(
            field,
            [controller = QPointer<TFldController>(this), tell = std::move(tell)] {
                tell();
                // Told: the next failure may be.
                if (controller)
                    controller->SetErrorPending(false);
            },
            Qt::QueuedConnection);
    }
    errorPending_ = true;
}

void TFldController::refocus(QWidget* field) {
    // While a button is held the filter stays, and the release in eventFilter removes it.
    if (swallowing_ && QGuiApplication::mouseButtons() == Qt::NoButton) {
        swallowing_->removeEventFilter(this);
        swallowing_ = nullptr;
    }
    revealPages(field);
    if (field->isHidden())
        field->show();
    // A hidden field is shown, but takes the focus only if enabled and focusable.
    if (field->isEnabled() && field->focusPolicy() != Qt::NoFocus)
        field->setFocus(Qt::OtherFocusReason);
}

void TFldController::SwallowClick(QWidget* target) {
    // One target at a time: a null or repeated target is ignored, a new one replaces the old.
    if (!target || target == swallowing_)
        return;
    if (swallowing_)
        swallowing_->removeEventFilter(this);
    swallowing_ = target;
    target->installEventFilter(this);
}

bool TFldController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != swallowing_)
        return QObject::eventFilter(watched, event);
    // Presses and double clicks on the target are eaten; the release is eaten too and ends the
    // swallowing; other events pass on.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease:
        swallowing_->removeEventFilter(this);
        swallowing_ = nullptr;
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace mobrivex
