/*
 * A one-line entry widget that keeps no text of its own: the TFldEntryModel holds the text, caret,
 * selection and checks. The widget turns keys, mouse, input-method text and the clipboard into
 * FldCommandInput values sent through Dispatch. applyOutcome then acts on each FldOutcome: a beep,
 * the caret's insert mode, OnChange unless a program write is in progress, a repaint, and a queued
 * focus move. Focus changes drive the controller's pre- and post-edit calls, the saving of the
 * text, validation on leaving and error reports handed to the controller. Painting draws the
 * model's display text by hand, with selection, control-character colour, right-aligned numbers
 * and an XOR caret that blinks on a widget timer.
 */
#include "entryfields/widgets/entry_field.h"

#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/key_codes.h"
#include "platform/core/scope_guard.h"
#include "platform/core/text_cuts.h"
#include "platform/ui/slot_guard.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace mobrivex {

using enum FldCommand;

namespace {

// These keys belong to the dialog: keyPressEvent ignores them and wantsShortcut never claims them,
// so they reach the parent widgets.
bool isDialogKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Packs a mouse command with the character index from positionAt and, for a press, whether Shift
// was held.
FldCommandInput mouseCommand(FldCommand command, int position, bool shift = false) {
    FldCommandInput input(command);
    input.mousePosition = position;
    input.shift = shift;
    return input;
}

} // namespace

TFldBaseEntryField::TFldBaseEntryField(std::unique_ptr<TFldEntryModel> model, QWidget* parent)
    : TFldBase(parent), model_(std::move(model)), errorColors_(Qt::red, Qt::black),
      highlightColors_(QApplication::palette().color(QPalette::Highlight),
                       QApplication::palette().color(QPalette::HighlightedText)),
      controlCharColor_(Qt::red) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The model gets the epoch from the field's controller, or DefaultEpoch when none is found.
    model_->setEpochSource([this] {
        const TFldController* controller = FindController();
        return controller ? controller->Epoch() : DefaultEpoch;
    });
    // The model's user check is forwarded to OnUserValidation, which may change code in place.
    model_->SetOnUserValidation([this](unsigned short& code) {
        if (OnUserValidation)
            OnUserValidation(this, code);
    });
    // Caret and colour changes each repaint the field.
    carets_.OnChange = [this] { update(); };
    errorColors_.OnChange = [this] { update(); };
    highlightColors_.OnChange = [this] { update(); };
}

TFldBaseEntryField::~TFldBaseEntryField() = default;

// --- properties

void TFldBaseEntryField::SetAutoSize(bool on) {
    autoSize_ = on;
    // Only the vertical policy follows AutoSize: Fixed height when on, Preferred when off. The
    // horizontal policy is kept.
    setSizePolicy(sizePolicy().horizontalPolicy(),
                  on ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    updateGeometry();
}

void TFldBaseEntryField::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    updateGeometry();
    update();
}

QColor TFldBaseEntryField::Color() const {
    return palette().color(QPalette::Base);
}

void TFldBaseEntryField::SetColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

void TFldBaseEntryField::SetControlCharColor(const QColor& color) {
    controlCharColor_ = color;
    update();
}

void TFldBaseEntryField::SetForceInsert(bool on) {
    model_->SetForceInsert(on);
    // The caret shape follows the model's insert state, which the force flag may have changed.
    carets_.SetInsertMode(model_->insertState());
}

void TFldBaseEntryField::SetForceOvertype(bool on) {
    model_->SetForceOvertype(on);
    carets_.SetInsertMode(model_->insertState());
}

void TFldBaseEntryField::SetMaxLength(int length) {
    // Geometry and caret are refreshed only when the model reports that the length changed;
    // sizeHint depends on it.
    if (model_->setMaxLength(length)) {
        updateGeometry();
        Refresh();
    }
}

void TFldBaseEntryField::SetPadChar(QChar c) {
    model_->SetPadChar(c);
    update();
}

void TFldBaseEntryField::SetPasswordChar(QChar c) {
    model_->SetPasswordChar(c);
    update();
}

void TFldBaseEntryField::SetPasswordMode(bool on) {
    model_->SetPasswordMode(on);
    update();
}

void TFldBaseEntryField::SetReadOnly(bool on) {
    model_->SetReadOnly(on);
    update();
}

void TFldBaseEntryField::SetRightJustify(bool on) {
    model_->SetRightJustify(on);
    update();
}

void TFldBaseEntryField::SetTextMargin(int pixels) {
    // A negative margin is treated as zero.
    textMargin_ = std::max(0, pixels);
    updateGeometry();
    Refresh();
}

void TFldBaseEntryField::SetTrimBlanks(bool on) {
    model_->SetTrimBlanks(on);
    update();
}

void TFldBaseEntryField::SetUninitialized(bool on) {
    model_->SetUninitialized(on);
    update();
}

void TFldBaseEntryField::SetZeroDisplay(TZeroDisplay mode) {
    model_->SetZeroDisplay(mode);
    update();
}

void TFldBaseEntryField::SetZeroDisplayValue(double value) {
    model_->SetZeroDisplayValue(value);
    update();
}

// Copies display and behaviour options, but not the typing options or the range, which
// AssignTypingOptions and AssignRange copy.
void TFldBaseEntryField::AssignOptions(TFldBaseEntryField& source) {
    const TFldEntryModel& from = source.Model();
    model_->SetAutoAdvanceChar(from.AutoAdvanceChar());
    model_->SetAutoAdvanceLeftRight(from.AutoAdvanceLeftRight());
    model_->SetAutoAdvanceUpDown(from.AutoAdvanceUpDown());
    model_->SetAutoSelect(from.AutoSelect());
    SetAutoSize(source.AutoSize());
    model_->SetBeepOnError(from.BeepOnError());
    SetBorderStyle(source.BorderStyle());
    model_->SetCaretToEnd(from.CaretToEnd());
    SetColor(source.Color());
    ErrorColors().Assign(source.ErrorColors());
    HighlightColors().Assign(source.HighlightColors());
    model_->SetInputRequired(from.InputRequired());
    SetPadChar(from.PadChar());
    SetReadOnly(from.ReadOnly());
    model_->SetSoftValidation(from.SoftValidation());
    SetTextMargin(source.TextMargin());
    SetUninitialized(from.Uninitialized());
    SetZeroDisplay(from.ZeroDisplay());
    SetZeroDisplayValue(from.ZeroDisplayValue());
}

void TFldBaseEntryField::AssignTypingOptions(TFldBaseEntryField& source) {
    const TFldEntryModel& from = source.Model();
    SetControlCharColor(source.ControlCharColor());
    model_->SetDecimalPlaces(from.DecimalPlaces());
    SetForceInsert(from.ForceInsert());
    SetForceOvertype(from.ForceOvertype());
    model_->SetInsertPushes(from.InsertPushes());
    SetMaxLength(from.maxLength());
    SetPasswordChar(from.PasswordChar());
    SetPasswordMode(from.PasswordMode());
    SetTrimBlanks(from.TrimBlanks());
}

void TFldBaseEntryField::AssignRange(TFldBaseEntryField& source) {
    model_->SetRangeHi(source.Model().RangeHi());
    model_->SetRangeLo(source.Model().RangeLo());
}

// --- creation, values

void TFldBaseEntryField::EnsureCreated() {
    // Later calls return at once. The first one needs a controller, then sets the caret mode and
    // geometry from the created model.
    if (model_->created())
        return;
    RequireController();
    model_->Create();
    carets_.SetInsertMode(model_->insertState());
    updateGeometry();
}

void TFldBaseEntryField::WriteValue(const std::function<FldOutcome()>& write) {
    EnsureCreated();
    // settingText_ stays raised for the write and its applyOutcome, so a program write never fires
    // OnChange.
    FlagRaised setting(settingText_);
    applyOutcome(write());
}

void TFldBaseEntryField::Refresh() {
    if (hasFocus())
        placeCaret(true);
    update();
}

// A value read through the type's check, which may show the text anew.
template <typename T> T TFldBaseEntryField::readValue(T (TFldEntryModel::*get)()) {
    EnsureCreated();
    const T value = (model_.get()->*get)();
    update();
    return value;
}

bool TFldBaseEntryField::IsEmpty() {
    EnsureCreated();
    return model_->IsEmpty();
}

QDate TFldBaseEntryField::GetAsDate() {
    return readValue(&TFldEntryModel::GetAsDate);
}

void TFldBaseEntryField::SetAsDate(const QDate& date) {
    WriteValue([&] { return model_->SetAsDate(date); });
}

QTime TFldBaseEntryField::GetAsTime() {
    return readValue(&TFldEntryModel::GetAsTime);
}

void TFldBaseEntryField::SetAsTime(const QTime& time) {
    WriteValue([&] { return model_->SetAsTime(time); });
}

QDateTime TFldBaseEntryField::GetAsDateTime() {
    return readValue(&TFldEntryModel::GetAsDateTime);
}

void TFldBaseEntryField::SetAsDateTime(const QDateTime& moment) {
    WriteValue([&] { return model_->SetAsDateTime(moment); });
}

double TFldBaseEntryField::GetAsFloat() {
    return readValue(&TFldEntryModel::GetAsFloat);
}

void TFldBaseEntryField::SetAsFloat(double value) {
    WriteValue([&] { return model_->SetAsFloat(value); });
}

std::int32_t TFldBaseEntryField::GetAsInteger() {
    return readValue(&TFldEntryModel::GetAsInteger);
}

void TFldBaseEntryField::SetAsInteger(std::int32_t value) {
    WriteValue([&] { return model_->SetAsInteger(value); });
}

QString TFldBaseEntryField::GetAsString() {
    return readValue(&TFldEntryModel::GetAsString);
}

void TFldBaseEntryField::SetAsString(const QString& text) {
    WriteValue([&] { return model_->SetAsString(text); });
}

void TFldBaseEntryField::SetAsDayNumber(DayNumber day) {
    WriteValue([&] { return model_->SetAsDayNumber(day); });
}

void TFldBaseEntryField::SetAsSeconds(SecondsOfDay seconds) {
    WriteValue([&] { return model_->SetAsSeconds(seconds); });
}

void TFldBaseEntryField::IncreaseValue(double delta, bool wrap) {
    // Stepping does not raise settingText_, so a changed value fires OnChange as user edits do.
    EnsureCreated();
    applyOutcome(model_->IncreaseValue(delta, wrap));
}

void TFldBaseEntryField::DecreaseValue(double delta, bool wrap) {
    EnsureCreated();
    applyOutcome(model_->DecreaseValue(delta, wrap));
}

void TFldBaseEntryField::ClearWindowText() {
    EnsureCreated();
    // Clearing counts as a program write, so OnChange stays silent.
    FlagRaised setting(settingText_);
    applyOutcome(model_->ClearWindowText());
}

void TFldBaseEntryField::SetEditText(const QString& raw) {
    WriteValue([&] { return model_->WriteText(raw); });
}

void TFldBaseEntryField::RestoreText() {
    EnsureCreated();
    // The text comes back as SaveText stored it when the field was entered.
    model_->RestoreText();
    Refresh();
}

void TFldBaseEntryField::SetCaretPosition(int index) {
    // Without focus the request is dropped and the caret is not placed.
    if (!hasFocus())
        return;
    model_->SetCaretPosition(index);
    Refresh();
}

void TFldBaseEntryField::SetSelection(int start, int end) {
    // Only a repaint here; the caret is not placed again.
    model_->SetSelection(start, end);
    update();
}

// --- checks and errors

bool TFldBaseEntryField::Validate(bool fromFocusLoss) {
    // A hidden or disabled field passes without a check and without creating the model.
    if (isHidden() || !isEnabled())
        return true;
    EnsureCreated();
    const FldValidation check = model_->Validate(fromFocusLoss);
    update();
    // A failed check with nothing to report returns false quietly; a passed one returns true.
    if (!check.report)
        return check.passed;
    TFldController& controller = RequireController();
    // Checked on OK with the focus staying here, the field is not entered
    // again: it keeps checking and restoring itself when it is next left.
    if (fromFocusLoss || !hasFocus()) {
        errorReported_ = true;
        // focusLeftForm_ keeps leaveField from resetting caret and formatting and from calling
        // DoOnPostEdit.
        if (model_->focused())
            focusLeftForm_ = true;
    }
    const auto code = static_cast<unsigned short>(check.error);
    // code is captured by value, so the message can still be shown after this call has returned.
    controller.ReportFailure(this, [this, code] { guardSlot(this, [&] { showError(code); }); });
    return false;
}

void TFldBaseEntryField::showError(unsigned short code) {
    // Code 0 means no error and shows nothing.
    if (code == 0)
        return;
    TFldController& controller = RequireController();
    // The previous text is passed in, and the controller's copy changes only when the new text
    // differs.
    const QString text = FldErrorText(code, controller.LastErrorText());
    if (text != controller.LastErrorText())
        controller.SetLastErrorText(text);
    doOnError(code, text);
}

void TFldBaseEntryField::doOnError(unsigned short code, const QString& text) {
    // A field's own OnError replaces the controller's handler; only one of the two runs.
    if (OnError)
        OnError(this, code, text);
    else
        RequireController().DoOnError(this, code, text);
}

// --- commands

FldOutcome TFldBaseEntryField::Dispatch(const FldCommandInput& input) {
    EnsureCreated();
    // OnUserCommand sees the model already changed, but before OnChange, the repaint or any focus
    // move.
    const FldOutcome outcome = model_->Dispatch(input);
    if (isUserCommand(input.command) && OnUserCommand)
        OnUserCommand(this, input.command);
    applyOutcome(outcome);
    return outcome;
}

void TFldBaseEntryField::applyOutcome(const FldOutcome& outcome) {
    // The steps run in a fixed order: beep, caret mode, OnChange, caret and repaint, and last the
    // focus move, queued to run after this event.
    if (outcome.beep)
        QApplication::beep();
    if (outcome.insertStateChanged)
        carets_.SetInsertMode(model_->insertState());
    if (outcome.textChanged && !settingText_ && OnChange)
        OnChange(this);
    Refresh();
    postAdvance(outcome.advance);
}

// The focus moves once the command is done, as the dialog's own Tab would.
void TFldBaseEntryField::postAdvance(FldAdvance advance) {
    if (advance == FldAdvance::None)
        return;
    const bool next = advance == FldAdvance::Next;
    QMetaObject::invokeMethod(
        this,
        [this, next] {
            // Checked again when the queued call runs: if the focus has moved meanwhile, nothing
            // happens. true moves forward, false backward.
            if (hasFocus())
                focusNextPrevChild(next);
        },
        Qt::QueuedConnection);
}

bool TFldBaseEntryField::typeText(const QString& text) {
    bool typed = false;
    for (QChar c : text) {
        // Each character is armed and sent on its own, so several characters committed at once
        // pass the same per-key checks. The result is true for any non-empty text, whether or not
        // the model took the characters.
        model_->ArmCharacter();
        FldCommandInput input(ccTypedChar);
        input.character = c;
        Dispatch(input);
        typed = true;
    }
    return typed;
}

void TFldBaseEntryField::CopyNow() {
    EnsureCreated();
    const QString shown = model_->DisplayText();
    const QString& raw = model_->text();
    QString selected;
    // The selection is cut to the display length. Where the stored character is a control code
    // below 32, it is copied as stored rather than as shown.
    for (int i = model_->selStart(); i < model_->selEnd() && i < shown.size(); ++i)
        selected.append(i < raw.size() && raw.at(i).unicode() < 32 ? raw.at(i) : shown.at(i));
    // An empty selection leaves the clipboard untouched, but ccCopy still reaches the model.
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
    Dispatch(ccCopy);
}

void TFldBaseEntryField::CutNow() {
    CopyNow();
    // The text is on the clipboard before the model removes it; the model receives both ccCopy and
    // ccCut.
    Dispatch(ccCut);
}

void TFldBaseEntryField::PasteNow() {
    // The field is one line: a pasted break is a blank where the mask takes
    // one, and control characters are dropped as typing refuses them.
    const QString text = singleLineText(QGuiApplication::clipboard()->text());
    // An empty clipboard, or one left empty after the cleaning, sends nothing.
    if (text.isEmpty())
        return;
    FldCommandInput input(ccPaste);
    input.text = text;
    Dispatch(input);
}

// --- keys

bool TFldBaseEntryField::wantsShortcut(const QKeyEvent& event) {
    if (isDialogKey(event.key()))
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // A plain or Shift-only key that yields text is claimed, so typing wins over any shortcut
    // bound to the same key.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && !event.text().isEmpty())
        return true;
    TFldController* controller = FindController();
    const int key = VirtualKeyOf(event.key(), modifiers);
    // Any other key is claimed only when the controller maps it to an entry command; with no
    // controller it is not claimed.
    return controller && key != 0 &&
           controller->EntryCommands().HasCommandFor(key, ShiftStateOf(modifiers));
}

bool TFldBaseEntryField::event(QEvent* event) {
    // Accepting ShortcutOverride makes Qt deliver the key to keyPressEvent instead of firing a
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride && hasFocus()) {
        bool wanted = false;
        guardSlot(this, [&] { wanted = wantsShortcut(*static_cast<QKeyEvent*>(event)); });
        if (wanted) {
            event->accept();
            return true;
        }
    }
    return TFldBase::event(event);
}

void TFldBaseEntryField::keyPressEvent(QKeyEvent* event) {
    // An ignored key goes on to the parent widgets.
    if (isDialogKey(event->key())) {
        event->ignore();
        return;
    }
    guardSlot(this, [&] {
        EnsureCreated();
        TFldController& controller = RequireController();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        const int key = VirtualKeyOf(event->key(), modifiers);
        const FldCommand translated =
            key != 0 ? controller.EntryCommands().Translate(key, ShiftStateOf(modifiers))
                     : ccNoCommand;
        // The model has the last word on the command. ccNone from it swallows the key, since the
        // event is already accepted.
        const FldCommand command = model_->KeyCommand(translated);
        event->accept();
        switch (command) {
        case ccNone:
            return;
        // Clipboard commands run through the widget, which reads or writes the system clipboard
        // before the model acts.
        case ccCopy:
            CopyNow();
            return;
        case ccCut:
            CutNow();
            return;
        case ccPaste:
            PasteNow();
            return;
        default:
            break;
        }
        const FldOutcome outcome = Dispatch(command);
        // With no command mapped, the key's text is typed. An Alt accelerator, or a key with no
        // text, is ignored and reaches the dialog.
        if (command == ccNoCommand) {
            // Alt with a key is a menu or button accelerator, not typing.
            const bool accelerator =
                (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
            if (accelerator || !typeText(event->text()))
                event->ignore();
        } else if (!outcome.handled) {
            event->ignore();
        }
    });
}

void TFldBaseEntryField::inputMethodEvent(QInputMethodEvent* event) {
    // Only the committed string is typed; text still being composed is not shown in the field.
    guardSlot(this, [&] { typeText(event->commitString()); });
    event->accept();
}

QVariant TFldBaseEntryField::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        // Input methods are on only for an enabled field that is not read-only.
        return isEnabled() && !model_->ReadOnly();
    case Qt::ImCursorRectangle:
        return QRectF(carets_.Rect());
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    case Qt::ImCursorPosition:
        return model_->caret();
    case Qt::ImAnchorPosition:
        // The anchor is the end of the selection away from the caret. Example: selection 2 to 5
        // with the caret at 2 gives anchor 5; with the caret at 5 it gives anchor 2.
        return model_->selStart() == model_->caret() ? model_->selEnd() : model_->selStart();
    case Qt::ImSurroundingText:
        return model_->DisplayText();
    case Qt::ImCurrentSelection:
        return model_->DisplayText().mid(model_->selStart(), model_->selEnd() - model_->selStart());
    case Qt::ImMaximumTextLength:
        return model_->maxLength();
    default:
        return TFldBase::inputMethodQuery(query);
    }
}

// --- focus

void TFldBaseEntryField::focusInEvent(QFocusEvent* event) {
    TFldBase::focusInEvent(event);
    guardSlot(this, [&] { enterField(event); });
}

void TFldBaseEntryField::focusOutEvent(QFocusEvent* event) {
    TFldBase::focusOutEvent(event);
    guardSlot(this, [&] { leaveField(event); });
}

void TFldBaseEntryField::enterField(QFocusEvent* event) {
    EnsureCreated();
    TFldController& controller = RequireController();
    model_->setFocused(true);
    controller.EntryCommands().Reset();
    const bool forced = model_->ForceInsert() || model_->ForceOvertype();
    // Without a forced mode, the field takes the insert mode that leaveField of the previous field
    // left on the controller.
    if (!forced)
        model_->setInsertState(controller.InsertMode());
    QWidget* losing = controller.PreviousFocus();
    // Coming back from another window keeps the caret and selection; the
    // first entry, when a dialog opens, has none to keep.
    const bool fromOutside = enteredBefore_ && (event->reason() == Qt::ActiveWindowFocusReason ||
                                                event->reason() == Qt::PopupFocusReason ||
                                                !losing || losing->window() != window());
    enteredBefore_ = true;
    // A click entry is remembered so the text is not auto-selected. mousePressEvent also sets it
    // before calling setFocus.
    if (event->reason() == Qt::MouseFocusReason)
        mouseEntry_ = true;
    bool select = false;
    if (!fromOutside) {
        // Entering again keeps the modified mark: a dialog saves what the user
        // changed, however often the focus came and went since (a tab shown
        // and left again re-enters its field).
        if (!controller.ErrorPending()) {
            controller.DoOnPreEdit(this, losing);
            model_->SaveText();
        }
        // Auto-selection happens only on an entry that is neither by mouse nor after an error.
        select = !controller.ErrorPending() && !mouseEntry_;
        model_->PositionCaretOnEntry();
        model_->ClearSelection();
    }
    // An error pending at entry is taken over and cleared. errorOnEntry_ then keeps leaveField
    // from checking or calling DoOnPostEdit for this visit.
    errorOnEntry_ = controller.ErrorPending();
    focusLeftForm_ = errorReported_ = mouseEntry_ = false;
    controller.SetErrorPending(false);
    // A forced mode wins over both the controller's insert mode and the model's own.
    if (model_->ForceInsert())
        model_->setInsertState(true);
    if (model_->ForceOvertype())
        model_->setInsertState(false);
    carets_.SetInsertMode(model_->insertState());
    carets_.SetLinked(true);
    carets_.SetVisible(true);
    if (select && model_->AutoSelect())
        model_->SelectAll();
    model_->FocusGained();
    placeCaret(true);
    update();
}

void TFldBaseEntryField::leaveField(QFocusEvent* event) {
    if (!model_->created())
        return;
    TFldController& controller = RequireController();
    QWidget* gaining = QApplication::focusWidget();
    // The focus counts as staying in the form only when another widget of the same window takes
    // it, and the reason is neither window activation nor a popup.
    const bool sameForm = gaining && gaining != this && gaining->window() == window() &&
                          event->reason() != Qt::ActiveWindowFocusReason &&
                          event->reason() != Qt::PopupFocusReason;
    if (!sameForm)
        focusLeftForm_ = true;
    blink_.stop();
    carets_.SetLinked(false);
    if (mouseGrabber() == this)
        releaseMouse();
    // Stored so that the next field entered picks up the same insert mode.
    if (!model_->ForceInsert() && !model_->ForceOvertype())
        controller.SetInsertMode(model_->insertState());
    // The check runs only when no error was reported or pending on entry, and only for a move
    // within the form.
    if (!errorReported_ && !errorOnEntry_ && sameForm) {
        if (model_->modified())
            model_->SetUninitialized(false);
        if (!controller.IsSpecialButton(gaining)) {
            Validate(true);
            // When the check failed and a click moved the focus, the controller is asked to
            // swallow that click on the widget gaining focus.
            if (errorReported_ && event->reason() == Qt::MouseFocusReason)
                controller.SwallowClick(gaining);
        } else {
            model_->CheckValue();
        }
    }
    model_->setFocused(false);
    if (sameForm && !focusLeftForm_ && !errorOnEntry_)
        controller.DoOnPostEdit(this, gaining);
    errorOnEntry_ = false;
    // Leaving the form keeps caret, selection, scroll and formatting. This matches enterField,
    // which keeps them when the focus comes back from outside.
    if (!focusLeftForm_) {
        model_->CaretToStart();
        model_->ClearSelection();
        scroll_ = 0;
        model_->RestoreFormatting();
    }
    model_->FocusLost();
    update();
}

// --- mouse

int TFldBaseEntryField::positionAt(int x) const {
    const QString shown = model_->DisplayText();
    const QFontMetrics metrics(font());
    int left = textArea().left() + textMargin_;
    // Walks from the first visible character; a point left of a character's midpoint lands before
    // that character. Example: characters 8 pixels wide from left 10: x 13 gives index scroll_, x
    // 14 gives scroll_ + 1.
    for (int i = scroll_; i < shown.size(); ++i) {
        const int width = metrics.horizontalAdvance(shown.at(i));
        if (x < left + width / 2)
            return i;
        left += width;
    }
    // A point past the last character gives the text length, the place after it.
    return static_cast<int>(shown.size());
}

void TFldBaseEntryField::mousePressEvent(QMouseEvent* event) {
    guardSlot(this, [&] {
        if (event->button() == Qt::RightButton) {
            // The right button only takes the focus; it moves no caret and selects nothing.
            if (!hasFocus() && (focusPolicy() & Qt::ClickFocus))
                setFocus(Qt::MouseFocusReason);
            return;
        }
        if (event->button() != PrimaryMouseButton())
            return;
        if (!hasFocus()) {
            // mouseEntry_ is set before setFocus so that enterField skips auto-selection.
            mouseEntry_ = true;
            model_->ClearSelection();
            setFocus(Qt::MouseFocusReason);
        }
        // setFocus may not take effect, so the focus is checked again before the press is sent.
        if (hasFocus())
            Dispatch(mouseCommand(ccMouseDown, positionAt(event->position().toPoint().x()),
                                  event->modifiers() & Qt::ShiftModifier));
    });
}

void TFldBaseEntryField::mouseMoveEvent(QMouseEvent* event) {
    // A drag counts only while the primary button is held and the field has focus.
    if (!(event->buttons() & PrimaryMouseButton()) || !hasFocus())
        return;
    guardSlot(this, [&] {
        Dispatch(mouseCommand(ccMouseDrag, positionAt(event->position().toPoint().x())));
    });
}

void TFldBaseEntryField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != PrimaryMouseButton() || !hasFocus())
        return;
    guardSlot(this, [&] {
        Dispatch(mouseCommand(ccMouseDblClk, positionAt(event->position().toPoint().x())));
    });
}

// --- painting

void TFldBaseEntryField::initFrameOption(QStyleOptionFrame* option) const {
    option->initFrom(this);
    option->rect = contentsRect();
    // Only bsSingle draws a frame line; every other style gets a line width of zero.
    option->lineWidth = borderStyle_ == TBorderStyle::bsSingle
                            ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this)
                            : 0;
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (model_->ReadOnly())
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QRect TFldBaseEntryField::textArea() const {
    QStyleOptionFrame option;
    initFrameOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

int TFldBaseEntryField::textTop() const {
    const QRect area = textArea();
    // Centres one line of the font vertically in the text area.
    return area.top() + (area.height() - QFontMetrics(font()).height()) / 2;
}

TFldBaseEntryField::Colours TFldBaseEntryField::colours() const {
    Colours result{palette().color(QPalette::Base), palette().color(QPalette::Text)};
    // An invalid value uses the error colours in place of the palette.
    if (!model_->IsValid())
        result = {errorColors_.BackColor(), errorColors_.TextColor()};
    if (!isEnabled()) {
        const QColor gray = palette().color(QPalette::Disabled, QPalette::Text);
        // A disabled field greys its text, unless that grey equals the background and would hide
        // it.
        if (gray != result.back)
            result.text = gray;
    }
    return result;
}

namespace {
// A field asks for room for its whole text, up to a line's worth; a short
// field (a date, an amount) is never squeezed below its text.
constexpr int PreferredChars = 40;
constexpr int MinimumChars = 20;
} // namespace

QSize TFldBaseEntryField::sizeForChars(int chars) const {
    ensurePolished();
    const QFontMetrics metrics(font());
    // The wider of the average character and the digit, so digits never overflow.
    const int charWidth = std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(u'0'));
    // One character more than the text, for the caret standing after it.
    const QSize text(charWidth * (chars + 1) + 2 * textMargin_ + 2, metrics.height() + 2);
    QStyleOptionFrame option;
    initFrameOption(&option);
    // Example: maxLength 8, a character width of 7 and a margin of 2 give a text box 7 * 9 + 4 + 2
    // = 69 pixels wide and the font height plus 2 high; the style then adds its frame around it.
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize TFldBaseEntryField::sizeHint() const {
    return sizeForChars(std::min(model_->maxLength(), PreferredChars));
}

QSize TFldBaseEntryField::minimumSizeHint() const {
    return sizeForChars(std::min(model_->maxLength(), MinimumChars));
}

void TFldBaseEntryField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Colours paint = colours();
    QStyleOptionFrame option;
    initFrameOption(&option);
    // The panel is drawn with the chosen background in place of the palette's Base.
    option.palette.setColor(QPalette::Base, paint.back);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = textArea();
    painter.fillRect(area, paint.back);
    // Text is clipped to the text area, so scrolled or long text does not paint over the frame.
    painter.setClipRect(area);
    drawText(painter, area, paint);
    drawCaret(painter);
}

void TFldBaseEntryField::drawText(QPainter& painter, const QRect& area,
                                  const Colours& paint) const {
    const QString shown = model_->DisplayText();
    const QString& raw = model_->text();
    const QFontMetrics metrics(font());
    const int top = textTop();
    const int baseline = top + metrics.ascent();
    const bool selecting = hasFocus() && isEnabled() && model_->hasSelection();
    const QColor selectedBack = highlightColors_.UseDefault() ? palette().color(QPalette::Highlight)
                                                              : highlightColors_.BackColor();
    const QColor selectedText = highlightColors_.UseDefault()
                                    ? palette().color(QPalette::HighlightedText)
                                    : highlightColors_.TextColor();
    // Numbers are right-aligned, with blanks trimmed, and scroll_ does not apply; any selection
    // highlights the whole number.
    if (model_->kind() == FldKind::Numeric) {
        const QString number = shown.trimmed();
        const int x = area.right() + 1 - textMargin_ - metrics.horizontalAdvance(number);
        if (selecting)
            painter.fillRect(QRect(x, top, metrics.horizontalAdvance(number), metrics.height()),
                             selectedBack);
        painter.setPen(selecting ? selectedText : paint.text);
        painter.drawText(x, baseline, number);
        return;
    }
    enum class Style { Plain, Control, Selected };
    // Selection wins over the control-character colour.
    auto styleAt = [&](int i) {
        if (selecting && i >= model_->selStart() && i < model_->selEnd())
            return Style::Selected;
        return i < raw.size() && raw.at(i).unicode() < 32 ? Style::Control : Style::Plain;
    };
    int x = area.left() + textMargin_;
    // Each run of equal style is drawn with one call, and drawing stops once x passes the right
    // edge.
    for (int i = scroll_; i < shown.size() && x <= area.right();) {
        const Style style = styleAt(i);
        int end = i + 1;
        while (end < shown.size() && styleAt(end) == style)
            ++end;
        const QString piece = shown.mid(i, end - i);
        const int width = metrics.horizontalAdvance(piece);
        if (style == Style::Selected)
            painter.fillRect(QRect(x, top, width, metrics.height()), selectedBack);
        painter.setPen(style == Style::Selected  ? selectedText
                       : style == Style::Control ? controlCharColor_
                                                 : paint.text);
        painter.drawText(x, baseline, piece);
        x += width;
        i = end;
    }
}

void TFldBaseEntryField::drawCaret(QPainter& painter) const {
    if (!hasFocus() || !blinkOn_ || !carets_.Showing())
        return;
    const TFldCaret& caret = *carets_.Caret();
    const QRect rect = carets_.Rect();
    painter.save();
    // XOR drawing inverts what lies under the caret, so the text beneath stays readable.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A bitmap shape with no image falls back to a filled rectangle.
    if (caret.Shape() == TFldCaretShape::csBitmap && !caret.Bitmap().isNull())
        painter.drawImage(rect.topLeft(), caret.Bitmap());
    else
        painter.fillRect(rect,
                         caret.IsGray() ? QBrush(Qt::white, Qt::Dense4Pattern) : QBrush(Qt::white));
    painter.restore();
}

// The caret in the character cell it stands on, the text scrolled to show it.
void TFldBaseEntryField::placeCaret(bool adjustScroll) {
    if (!hasFocus())
        return;
    const QString shown = model_->DisplayText();
    // The model's caret is clamped into the display text.
    const int caret = std::clamp(model_->caret(), 0, static_cast<int>(shown.size()));
    const QFontMetrics metrics(font());
    const QRect area = textArea();
    const bool numeric = model_->kind() == FldKind::Numeric;
    if (adjustScroll) {
        // A caret at or just after the first edit position shows the text from its start; a caret
        // left of the view scrolls back to it.
        if (caret <= model_->FirstEditPosition() + 1)
            scroll_ = 0;
        else if (caret < scroll_)
            scroll_ = caret;
        // scroll_ then moves right until the text from scroll_ to the caret fits in the area, so
        // the caret stays in view. Numeric fields never scroll.
        while (!numeric && scroll_ < caret &&
               metrics.horizontalAdvance(shown.mid(scroll_, caret - scroll_)) >=
                   area.width() - textMargin_ - 1)
            ++scroll_;
    }
    // Past the end of the text the cell takes a blank's width.
    const QChar under = caret < shown.size() ? shown.at(caret) : QLatin1Char(' ');
    carets_.SetCellHeight(metrics.height());
    carets_.SetCellWidth(metrics.horizontalAdvance(under));
    const TFldCaret& description = *carets_.Caret();
    // Thin carets stand one pixel left of the character cell; wide ones stand on it.
    const bool wide = description.Shape() == TFldCaretShape::csBlock ||
                      description.Shape() == TFldCaretShape::csHalfBlock ||
                      description.Shape() == TFldCaretShape::csHorzLine ||
                      description.CaretWidth() >= 5;
    int x = area.left() + textMargin_ - 1 +
            metrics.horizontalAdvance(shown.mid(scroll_, caret - scroll_)) + (wide ? 1 : 0);
    // A numeric caret always stands at the right edge, where the right-aligned number ends.
    if (numeric)
        x = area.right() + 1 - textMargin_ - 1;
    carets_.SetPosition(x, textTop());
    // Restarting the blink shows the caret at once after each move.
    restartBlink();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TFldBaseEntryField::restartBlink() {
    blinkOn_ = true;
    const int interval = carets_.BlinkInterval();
    // With no interval or no focus the timer stops and blinkOn_ stays true, so a focused field
    // shows a steady caret.
    if (interval > 0 && hasFocus())
        blink_.start(interval, this);
    else
        blink_.stop();
}

void TFldBaseEntryField::timerEvent(QTimerEvent* event) {
    // Other timers go on to the base class.
    if (event->timerId() != blink_.timerId()) {
        TFldBase::timerEvent(event);
        return;
    }
    blinkOn_ = !blinkOn_;
    // Only the caret's rectangle is repainted.
    update(carets_.Rect());
}

void TFldBaseEntryField::showEvent(QShowEvent* event) {
    TFldBase::showEvent(event);
    // A field is created when it is shown, so painting and sizing use the created model.
    guardSlot(this, [&] { EnsureCreated(); });
}

void TFldBaseEntryField::changeEvent(QEvent* event) {
    TFldBase::changeEvent(event);
    // Font and style changes alter the metrics, so size and caret are worked out again. Enabled
    // and palette changes only affect colours.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        Refresh();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}

void TFldBaseEntryField::resizeEvent(QResizeEvent* event) {
    TFldBase::resizeEvent(event);
    // A new width changes how far the text must scroll to keep the caret in view.
    Refresh();
}

} // namespace mobrivex
