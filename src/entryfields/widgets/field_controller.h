#pragma once

#include "entryfields/core/command_tables.h"
#include "entryfields/core/day_numbers.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace mobrivex {

class TFldBaseEntryField;
class TFldController;

using TNotifyEvent = std::function<void(QObject* sender)>;
using TDataErrorEvent =
    std::function<void(QObject* sender, unsigned short errorCode, const QString& errorMsg)>;
using TPreEditEvent = std::function<void(QObject* sender, QWidget* losingControl)>;
using TPostEditEvent = std::function<void(QObject* sender, QWidget* gainingControl)>;

// The common base of the entry-field controls: the form's controller.
class TFldBase : public QWidget {
    Q_OBJECT
public:
    explicit TFldBase(QWidget* parent = nullptr);

    // The controller set, else none yet.
    TFldController* Controller() const { return controller_; }
    void SetController(TFldController* controller) { controller_ = controller; }
    // The controller set, else the first one of the forms this control sits
    // in, nearest first; none when there is none.
    TFldController* FindController() const;

protected:
    // As FindController, kept; ENoControllerAssigned when the form has none.
    TFldController& RequireController();

private:
    QPointer<TFldController> controller_;
};

// One per form that holds entry fields: the key command tables, the century
// window, the insert mode the fields share, the buttons that may take the
// focus from a field without its check, and the form's error handling.
class TFldController : public QObject {
    Q_OBJECT
public:
    explicit TFldController(QObject* form);
    ~TFldController() override;

    QAbstractButton* BtnCancel() const { return btnCancel_; }
    void SetBtnCancel(QAbstractButton* button) { btnCancel_ = button; }
    QAbstractButton* BtnHelp() const { return btnHelp_; }
    void SetBtnHelp(QAbstractButton* button) { btnHelp_ = button; }
    QAbstractButton* BtnRestore() const { return btnRestore_; }
    void SetBtnRestore(QAbstractButton* button) { btnRestore_ = button; }
    TFldCommandProcessor& EntryCommands() { return entryCommands_; }
    // Two-digit years fall in Epoch .. Epoch + 99; only 1600 .. 3999 is taken.
    int Epoch() const { return epoch_; }
    void SetEpoch(int epoch);
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool on) { insertMode_ = on; }
    // A field's error is on its way to the user: no second one is posted.
    bool ErrorPending() const { return errorPending_; }
    void SetErrorPending(bool on) { errorPending_ = on; }
    const QString& LastErrorText() const { return lastErrorText_; }
    void SetLastErrorText(const QString& text) { lastErrorText_ = text; }

    TDataErrorEvent OnError;
    TPreEditEvent OnPreEdit;
    TPostEditEvent OnPostEdit;

    bool IsSpecialButton(const QWidget* widget) const;
    // The controller's OnError, else a message box.
    void DoOnError(TFldBaseEntryField* field, unsigned short code, const QString& text);
    void DoOnPreEdit(TFldBaseEntryField* field, QWidget* losingControl);
    void DoOnPostEdit(TFldBaseEntryField* field, QWidget* gainingControl);

    // The check a dialog runs on OK: every field of the form in tab order,
    // up to the first that fails; that one gets the focus back and its error
    // is reported once. True when all pass.
    bool ValidateAll();

    // The focus comes back to a field that failed (an entry field or a money
    // edit) once the focus change in progress is over.
    void PostRefocus(QWidget* field);
    // A field that failed its check: the focus comes back to it, and tell
    // reports the failure once the focus has settled, unless a report is on
    // its way already (one move of the focus, one message).
    void ReportFailure(QWidget* field, std::function<void()> tell);
    // A mouse press that took the focus from a failed field is released
    // without firing.
    void SwallowClick(QWidget* target);
    // The control that had the focus before the change now in progress.
    QWidget* PreviousFocus() const { return currentFocus_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refocus(QWidget* field);
    QWidget* form() const;

    QPointer<QAbstractButton> btnCancel_;
    QPointer<QAbstractButton> btnHelp_;
    QPointer<QAbstractButton> btnRestore_;
    TFldCommandProcessor entryCommands_;
    int epoch_ = DefaultEpoch;
    bool errorPending_ = false;
    bool insertMode_ = true;
    QString lastErrorText_;
    QPointer<QWidget> currentFocus_;
    QPointer<QWidget> swallowing_;
};

// The controller of the form a control sits in, nearest form first; none when
// there is none.
TFldController* FormController(const QWidget* control);

} // namespace mobrivex
