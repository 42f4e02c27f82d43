#pragma once

#include "entryfields/models/entry_model.h"
#include "entryfields/widgets/carets.h"
#include "entryfields/widgets/field_colors.h"
#include "entryfields/widgets/field_controller.h"

#include <QBasicTimer>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <memory>

class QStyleOptionFrame;

namespace mobrivex {

enum class TBorderStyle : unsigned char { bsNone, bsSingle };

using TValidationErrorEvent = TDataErrorEvent;
// A command of 256 or above (isUserCommand) that a key was translated into.
using TUserCommandEvent = std::function<void(QObject* sender, FldCommand command)>;
using TUserValidationEvent = std::function<void(QObject* sender, unsigned short& errorCode)>;

// The control under every formatted entry field: it draws the field and its
// caret, turns keys into editing commands through the controller's tables,
// checks the value when the focus leaves and reports input errors through
// the field's OnError, else the controller's, else a message box. The
// editing rules live in the field kind's model. Return, Escape and Tab are
// left to the dialog.
class TFldBaseEntryField : public TFldBase {
    Q_OBJECT
public:
    ~TFldBaseEntryField() override;

    // --- the editing model: its options (each setter keeps its rules), the
    // text, caret, selection and flags (Model().text(), .IsValid(),
    // .modified() ...). Values go through the SetAs... accessors below, which
    // make the window first and repaint; the options that change what the
    // window shows are set through the field's own setters below.
    TFldEntryModel& Model() { return *model_; }
    const TFldEntryModel& Model() const { return *model_; }

    // --- properties the window shows
    // The height follows the font.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    std::shared_ptr<TFldCaret> CaretIns() const { return carets_.CaretIns(); }
    void SetCaretIns(std::shared_ptr<TFldCaret> caret) { carets_.SetCaretIns(std::move(caret)); }
    std::shared_ptr<TFldCaret> CaretOvr() const { return carets_.CaretOvr(); }
    void SetCaretOvr(std::shared_ptr<TFldCaret> caret) { carets_.SetCaretOvr(std::move(caret)); }
    // The background (the palette's base colour).
    QColor Color() const;
    void SetColor(const QColor& color);
    QColor ControlCharColor() const { return controlCharColor_; }
    void SetControlCharColor(const QColor& color);
    TFldColors& ErrorColors() { return errorColors_; }
    TFldColors& HighlightColors() { return highlightColors_; }
    int TextMargin() const { return textMargin_; }
    void SetTextMargin(int pixels);
    // The model's options whose change the window shows at once.
    void SetForceInsert(bool on);
    void SetForceOvertype(bool on);
    void SetMaxLength(int length);
    void SetPadChar(QChar c);
    void SetPasswordChar(QChar c);
    void SetPasswordMode(bool on);
    void SetReadOnly(bool on);
    void SetRightJustify(bool on);
    void SetTrimBlanks(bool on);
    void SetUninitialized(bool on);
    void SetZeroDisplay(TZeroDisplay mode);
    void SetZeroDisplayValue(double value);

    // --- events
    // The user changed the text.
    TNotifyEvent OnChange;
    TValidationErrorEvent OnError;
    TUserCommandEvent OnUserCommand;
    TUserValidationEvent OnUserValidation;

    // --- checks
    // FromFocusLoss: a soft-validated field only marks itself. A failure is
    // reported once and the focus comes back to the field.
    bool Validate(bool fromFocusLoss = false);
    bool IsEmpty();

    // --- values. An accessor of another data type raises EInvalidDataType;
    // an empty or invalid text reads as a null date or time and as 0.
    QDate GetAsDate();
    void SetAsDate(const QDate& date);
    QTime GetAsTime();
    void SetAsTime(const QTime& time);
    QDateTime GetAsDateTime();
    void SetAsDateTime(const QDateTime& moment);
    double GetAsFloat();
    void SetAsFloat(double value);
    std::int32_t GetAsInteger();
    void SetAsInteger(std::int32_t value);
    QString GetAsString();
    // EEntryFieldError when the text does not convert for the data type.
    void SetAsString(const QString& text);
    void SetAsDayNumber(DayNumber day);
    void SetAsSeconds(SecondsOfDay seconds);
    void IncreaseValue(double delta = 1.0, bool wrap = false);
    void DecreaseValue(double delta = 1.0, bool wrap = false);
    // Empties the text, read-only or not.
    void ClearWindowText();

    // --- text, caret, selection
    void SetEditText(const QString& raw);
    void RestoreText();
    // Only while the field has the focus.
    void SetCaretPosition(int index);
    void SetSelection(int start, int end);
    // The caret's rectangle, as input methods are told it.
    QRect CaretRect() const { return carets_.Rect(); }
    bool CaretShowing() const { return carets_.Showing(); }
    void CutNow();
    void CopyNow();
    void PasteNow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    TFldBaseEntryField(std::unique_ptr<TFldEntryModel> model, QWidget* parent);

    // What every field kind copies from another field of its kind.
    void AssignOptions(TFldBaseEntryField& source);
    // What the picture and simple fields copy besides: the typing options.
    void AssignTypingOptions(TFldBaseEntryField& source);
    // The range, as text; after the type and mask.
    void AssignRange(TFldBaseEntryField& source);
    // What making the window settles: the controller (ENoControllerAssigned
    // when the form has none), the options, the neutral value.
    void EnsureCreated();
    // A value written by the program through the model's funnel: no edit,
    // no OnChange.
    void WriteValue(const std::function<FldOutcome()>& write);
    FldOutcome Dispatch(const FldCommandInput& input);
    // The text or the caret changed from outside a command.
    void Refresh();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QSize sizeForChars(int chars) const;
    struct Colours {
        QColor back;
        QColor text;
    };

    bool wantsShortcut(const QKeyEvent& event);
    // A value read through the type's check, which may show the text anew.
    template <typename T> T readValue(T (TFldEntryModel::*get)());
    bool typeText(const QString& text);
    // What an edit through the model's funnel asks of the window: a beep,
    // the caret of the new mode, OnChange (unless the program is writing),
    // a repaint, a move of the focus.
    void applyOutcome(const FldOutcome& outcome);
    void postAdvance(FldAdvance advance);
    void showError(unsigned short code);
    void doOnError(unsigned short code, const QString& text);
    void enterField(QFocusEvent* event);
    void leaveField(QFocusEvent* event);
    void initFrameOption(QStyleOptionFrame* option) const;
    QRect textArea() const;
    int textTop() const;
    Colours colours() const;
    void drawText(QPainter& painter, const QRect& area, const Colours& colours) const;
    void drawCaret(QPainter& painter) const;
    void placeCaret(bool adjustScroll);
    int positionAt(int x) const;
    void restartBlink();

    std::unique_ptr<TFldEntryModel> model_;
    TFldCaretPair carets_;
    TFldColors errorColors_;
    TFldColors highlightColors_;
    QColor controlCharColor_;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool autoSize_ = true;
    int textMargin_ = 2;
    int scroll_ = 0; // the first character shown
    QBasicTimer blink_;
    bool blinkOn_ = true;

    // The focus and validation state the window keeps.
    bool errorOnEntry_ = false;
    bool errorReported_ = false;
    bool focusLeftForm_ = false;
    bool mouseEntry_ = false;
    bool settingText_ = false;   // the program is writing the text: no OnChange
    bool enteredBefore_ = false; // coming back from another window keeps the caret
};

} // namespace mobrivex
