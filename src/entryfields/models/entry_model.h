#pragma once

#include "entryfields/core/character_sets.h"
#include "entryfields/core/command_tables.h"
#include "entryfields/core/day_numbers.h"
#include "entryfields/core/field_values.h"
#include "entryfields/core/international_settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <optional>

namespace mobrivex {

enum class TZeroDisplay : unsigned char { zdShow, zdHide, zdHideUntilModified };

// What the display depends on besides the text.
struct FldDisplayState {
    bool focused = false;
    bool modified = false; // Modified or modified since entry
};

// Where a command asks the focus to go.
enum class FldAdvance : unsigned char { None, Next, Previous };

// One editing command and what it carries.
struct FldCommandInput {
    FldCommandInput(FldCommand code = FldCommand::ccNone) : command(code) {}

    FldCommand command = FldCommand::ccNone;
    QChar character;       // a typed character
    QString text;          // the text to paste
    int mousePosition = 0; // mouse commands: the character index under the mouse
    bool shift = false;    // a mouse press with Shift held
};

// What a command did, for the widget to act on.
struct FldOutcome {
    bool handled = true; // false: the key belongs to the dialog
    bool textChanged = false;
    bool beep = false;
    FldAdvance advance = FldAdvance::None;
    bool insertStateChanged = false;
};

// Whether the focus may go on after a check, and whether the error is to be
// reported (message, focus back to the field).
struct FldValidation {
    bool passed = true;
    unsigned error = 0;
    bool report = false;
};

// The editing model under every entry field, without a window: the text,
// caret, selection, flags and options, the command dispatch, validation and
// the typed value accessors. The field kinds add their editors, conversions
// and checks; the widget adds painting, focus, keys and the clipboard.
class TFldEntryModel {
public:
    static constexpr int MaxFieldLength = 255;

    TFldEntryModel(FldKind kind, const TFldIntlSup& intl, const TFldUserData& userData);
    virtual ~TFldEntryModel() = default;
    TFldEntryModel(const TFldEntryModel&) = default;

    // --- configuration
    FldKind kind() const { return kind_; }
    void setKind(FldKind kind);
    FldDataType dataType() const { return dataType_; }
    // The type alone; the field kinds' SetDataType also installs its defaults.
    void setDataType(FldDataType type);
    const QString& mask() const { return mask_; }
    // The mask as long as the field; a short mask repeats its last character.
    QString GetMask() const;
    int maxLength() const { return maxLength_; }
    // 1 .. 255 and not shorter than the mask; false when refused.
    bool setMaxLength(int length);
    // The field's century window: 0 (the controller's) or a year 1600 .. 3999.
    int epoch() const { return epoch_; }
    void setEpoch(int epoch);
    // Where the controller's century window is read from.
    void setEpochSource(std::function<int()> source) { epochSource_ = std::move(source); }
    int effectiveEpoch() const;
    const TFldIntlSup& intl() const { return intl_; }
    const TFldUserData& userData() const { return userData_; }

    // --- options. The setters keep each option's rules: an option that makes
    // no sense for the kind and data type stays off (AdjustOptionsForType); a
    // picture mask with literals keeps TrimBlanks and RightJustify off, and
    // one with a decimal point decides a floating value's decimals.
    bool AutoAdvanceChar() const { return autoAdvanceChar_; }
    void SetAutoAdvanceChar(bool on) { autoAdvanceChar_ = on; }
    bool AutoAdvanceLeftRight() const { return autoAdvanceLeftRight_; }
    void SetAutoAdvanceLeftRight(bool on) { autoAdvanceLeftRight_ = on; }
    bool AutoAdvanceUpDown() const { return autoAdvanceUpDown_; }
    void SetAutoAdvanceUpDown(bool on) { autoAdvanceUpDown_ = on; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool BeepOnError() const { return beepOnError_; }
    void SetBeepOnError(bool on) { beepOnError_ = on; }
    bool CaretToEnd() const { return caretToEnd_; }
    void SetCaretToEnd(bool on);
    // Decimals of a floating value when the mask has no point.
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int places);
    // A field pinned to insert (overwrite) mode is in it at once; Ins is dropped.
    bool ForceInsert() const { return forceInsert_; }
    void SetForceInsert(bool on);
    bool ForceOvertype() const { return forceOvertype_; }
    void SetForceOvertype(bool on);
    bool InputRequired() const { return inputRequired_; }
    void SetInputRequired(bool on) { inputRequired_ = on; }
    bool InsertPushes() const { return insertPushes_; }
    void SetInsertPushes(bool on);
    QChar PadChar() const { return padChar_; }
    void SetPadChar(QChar c) { padChar_ = c; }
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar c) { passwordChar_ = c; }
    bool PasswordMode() const { return passwordMode_; }
    void SetPasswordMode(bool on) { passwordMode_ = on; }
    // The user's edits are refused; the program's are not.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    // A String field switched to right justification trims its blanks.
    bool RightJustify() const { return rightJustify_; }
    void SetRightJustify(bool on);
    bool SoftValidation() const { return softValidation_; }
    void SetSoftValidation(bool on) { softValidation_ = on; }
    bool StripLiterals() const { return stripLiterals_; }
    void SetStripLiterals(bool on);
    // A picture String field that keeps its blanks is not right-justified.
    bool TrimBlanks() const { return trimBlanks_; }
    void SetTrimBlanks(bool on);
    bool Uninitialized() const { return uninitialized_; }
    void SetUninitialized(bool on) { uninitialized_ = on; }
    TZeroDisplay ZeroDisplay() const { return zeroDisplay_; }
    void SetZeroDisplay(TZeroDisplay mode) { zeroDisplay_ = mode; }
    double ZeroDisplayValue() const { return zeroDisplayValue_; }
    void SetZeroDisplayValue(double value) { zeroDisplayValue_ = value; }
    // Extra checks of the form; a non-zero code fails the field.
    void SetOnUserValidation(std::function<void(unsigned short& errorCode)> check);
    // The options that make no sense for the kind and data type switched off.
    void AdjustOptionsForType();

    // --- range, set and read as text through the field's own picture
    const FldRange& range() const { return range_; }
    void setRange(const FldRange& range) { range_ = range; }
    QString RangeHi() const { return rangeText(range_.high); }
    QString RangeLo() const { return rangeText(range_.low); }
    // EInvalidRangeValue when the text does not convert; the old limit stays.
    void SetRangeHi(const QString& text) { range_.high = rangeValue(text); }
    void SetRangeLo(const QString& text) { range_.low = rangeValue(text); }
    // Equal limits mean no range: the type's own limits then apply.
    FldTypeLimits effectiveLimits() const;

    // --- state
    const QString& text() const { return text_; }
    // The text put in as it stands, past every rule and the funnel: for tests
    // that start from a given text.
    void setText(const QString& text) { text_ = text; }
    int caret() const { return caret_; }
    int selStart() const { return selStart_; }
    int selEnd() const { return selEnd_; }
    bool hasSelection() const { return selEnd_ > selStart_; }
    // As the edit control's message: a start of 65535 or more clears the
    // selection, 0 .. 65535 selects all, other ranges are taken ordered.
    void SetSelection(int start, int end);
    void SelectAll() { SetSelection(0, maxLength_); }
    void ClearSelection();
    // The user changed the text since the field was made or the program
    // cleared the mark; leaving and entering the field again keep it.
    bool modified() const { return modified_; }
    bool modifiedSinceEntry() const { return modifiedSinceEntry_; }
    void SetModified(bool on);
    bool insertState() const { return insertState_; }
    void setInsertState(bool on) { insertState_ = on; }
    bool focused() const { return focused_; }
    void setFocused(bool on) { focused_ = on; }
    bool IsValid() const { return !invalid_; }
    bool frozen() const { return frozen_; }
    void setFrozen(bool on) { frozen_ = on; }
    unsigned lastError() const { return lastError_; }
    FldDisplayState displayState() const;

    // --- life: what creating the field's window settles
    bool created() const { return created_; }
    void Create();

    // --- focus
    // The field kind's part of gaining and losing the focus, after the
    // field's own (the numeric field rebuilds its number).
    virtual void FocusGained() {}
    virtual void FocusLost() {}
    // Leaving within the form: the text shows the value as the field keeps
    // it (a number its formatting); true when the text changed.
    virtual bool RestoreFormatting() { return false; }
    // The text of entry and its modified mark, for ccRestore.
    void SaveText();
    virtual void RestoreText();
    void PositionCaretOnEntry();

    // --- editing. Every change of the text from outside goes through one
    // funnel: the user's edits of a read-only field are refused with the
    // error signal, the change runs, a text that changed is marked modified
    // (restoring the text of entry is no edit), and the outcome tells the
    // widget what to show, sound and move. Values the program writes (the
    // SetAs... accessors, WriteText) pass the same funnel as no edits: they
    // are not refused and do not mark the field modified. The field kinds'
    // own rules (WriteValue, SetEditText, a change of type or mask) work on
    // the text directly.
    // The command a translated key stands for: ccUndo is restore; ccNone,
    // and ccIns in a field pinned to one mode, are dropped (ccNone).
    FldCommand KeyCommand(FldCommand translated) const;
    // The next typed character is taken (no table knew its key).
    void ArmCharacter() { charArmed_ = true; }
    // A command of the user's: keys, mouse, clipboard.
    FldOutcome Dispatch(const FldCommandInput& input);
    // The program steps the value (see StepValue) and clears the selection;
    // read-only fields step too.
    FldOutcome IncreaseValue(long double delta, bool wrap);
    FldOutcome DecreaseValue(long double delta, bool wrap);
    // The program empties the text as a paste of nothing over all of it,
    // read-only or not.
    FldOutcome ClearWindowText();
    // The program puts a text in as the field keeps it (the picture kinds
    // merge it into their mask).
    FldOutcome WriteText(const QString& raw);

    // --- validation
    FldValidation Validate(bool fromFocusLoss);
    // 0, or the error code of the text; the form's check runs after the type's.
    unsigned CheckValue();

    // --- values
    virtual FldValue ReadValue() const;
    // Ignored while frozen.
    void WriteValue(const FldValue& value);
    // The type's neutral value: blank, false, 0, no date, no time.
    void ClearValue();

    // The value accessors the dialogs use; EInvalidDataType on another type.
    // An empty or invalid text reads as a null date or time and as 0. The
    // writes pass the funnel as values the program writes.
    QDate GetAsDate();
    FldOutcome SetAsDate(const QDate& date);
    QTime GetAsTime();
    FldOutcome SetAsTime(const QTime& time);
    QDateTime GetAsDateTime();
    FldOutcome SetAsDateTime(const QDateTime& moment);
    double GetAsFloat();
    FldOutcome SetAsFloat(double value);
    std::int32_t GetAsInteger();
    FldOutcome SetAsInteger(std::int32_t value);
    QString GetAsString();
    // EEntryFieldError when the text does not convert for the type.
    FldOutcome SetAsString(const QString& text);
    FldOutcome SetAsDayNumber(DayNumber day);
    FldOutcome SetAsSeconds(SecondsOfDay seconds);
    bool IsEmpty() const { return IsBlank(); }
    int DataSize() const;

    // --- text and display
    virtual QString GetEditText() const { return text_; }
    virtual void SetEditText(const QString& raw);
    virtual bool IsBlank() const;
    virtual QString GetDisplayText(const FldDisplayState& state) const;
    QString DisplayText() const { return GetDisplayText(displayState()); }

    // --- caret
    virtual int FirstEditPosition() const { return 0; }
    virtual void CaretToTextEnd() { caret_ = static_cast<int>(text_.size()); }
    virtual void CaretToStart() { caret_ = 0; }
    // A caret beyond the text stands at its end.
    virtual void SetCaretPosition(int index);

protected:
    // Where a command starts from: the caret, and whether a selection existed.
    struct CommandStart {
        int caret = 0;
        bool hadSelection = false;
    };
    // The one command switch of every field kind. It performs what all kinds
    // do alike: ccCtrlChar lets the next character through as it is, ccInc
    // and ccDec step the value, ccRestore brings back the text of entry,
    // ccNoCommand arms the character that follows and goes back to the
    // dialog. The kind's hooks below add the rest: its text and caret before
    // the command, paste and typing, its moves, deletions and selections, and
    // the selection after it.
    void ProcessCommand(const FldCommandInput& input);
    // Before the command: the kind's text and caret.
    virtual void BeginCommand(FldCommand command) { (void)command; }
    // Paste, in place of the selection when there was one.
    virtual void PasteText(const QString& text, bool hadSelection);
    // A typed character, taken only when armed (ArmCharacter).
    virtual void TypeChar(QChar c, bool hadSelection);
    // The kind's own commands; false for a command it does not know, which
    // goes back to the dialog.
    virtual bool KindCommand(const FldCommandInput& input, const CommandStart& start);
    // After a command the kind took: the selection collapses or stays.
    virtual void EndCommand(const FldCommandInput& input, const CommandStart& start);
    // The numeric field takes no control characters: ccCtrlChar changes nothing there.
    virtual bool TakesControlChars() const { return true; }
    // ccCtrlChar, a typed character and ccNoCommand: the commands that bring
    // a character keep the control-character flag, and the caret of a
    // one-position editor.
    static bool bringsCharacter(FldCommand command);
    // Char, Boolean and YesNo take the one-position editor of their kind.
    bool onePosition() const { return IsSingleCharType(dataType_); }
    // A value the program writes, through the funnel.
    FldOutcome ProgramWrite(const std::function<void()>& write);
    // SetAsString's reading of the text by the type's rules (the picture
    // kinds read dates and times through their picture).
    virtual void WriteString(const QString& text);
    virtual unsigned CheckTypeValue() { return 0; }
    virtual void WriteTypeValue(const FldValue& value);
    // The value moved by delta within the range; only while focused.
    virtual void StepValue(long double delta, bool wrap);
    // Runs before the check of Validate (the picture kinds align decimals).
    virtual void PrepareValidation() {}
    // The mask, length, kind or type changed.
    virtual void MaskInfoChanged() {}
    // The field kinds' part of creating the window.
    virtual void CreateKind(bool firstTime) { (void)firstTime; }

    // The error signal: a beep when BeepOnError.
    void ErrorSignal();
    // A move that leaves the editable area; true when the focus is to move.
    bool AdvanceCheck(bool forward, bool typedChar);
    void MoveToNextControl() { outcome_.advance = FldAdvance::Next; }
    void MoveToPrevControl() { outcome_.advance = FldAdvance::Previous; }
    void NotHandled() { outcome_.handled = false; }
    void ToggleInsertState();
    // The controlling-character flag: the next character is taken as it is.
    void setCtrlCharFlag(bool on) { ctrlChar_ = on; }
    bool charArmed() const { return charArmed_; }
    bool validating() const { return validating_; }
    bool userValidating() const { return userValidating_; }
    void CheckDataType(std::initializer_list<FldDataType> types) const;
    // Made again after a change of type: counts as the first making.
    void Recreate();
    // A new data type: CaretToEnd and InsertPushes on again, then the type's rules.
    void ResetOptionsForType();
    // The picture kinds' mask rules: a mask with literals keeps TrimBlanks
    // and RightJustify off; one with a point sets a floating type's
    // DecimalPlaces to 0.
    void ApplyMaskRules(bool hasLiterals, bool hasPoint);
    FldTextRules textRules() const;
    // Blanks in place of a number equal to ZeroDisplayValue, as ZeroDisplay asks.
    QString hiddenZero(const QString& shown, const FldDisplayState& state) const;
    // Decimals of a floating value's text (the range read as text).
    virtual int FloatDecimals() const { return decimalPlaces_; }
    static void ShowControlChars(QString& shown);

    // --- the integer and floating types, alike in every field kind; the
    // number is the edit text (GetEditText) and is written by WriteTypeValue.
    // The number, 0 when the text does not convert.
    FldValue ReadNumber() const;
    // A number read without the type's own limits, so that a value beyond
    // them counts as out of range rather than as no number.
    std::optional<FldValue> WideNumber(const QString& text) const;
    // 257 when the text is no number, 256 when it is out of range; a valid
    // number checked while focused (outside Validate) is shown in its own form.
    unsigned CheckNumber();
    // The number moved by delta within the range; at a limit it stays, or
    // with wrap goes to the other one. Nothing happens to a text that is no number.
    void StepNumber(long double delta, bool wrap);
    // The next character code from current in the direction of delta that
    // the mask character takes unchanged, within the range (1 .. 255 when
    // there is none); past a limit the step ends unless it wraps.
    std::optional<QChar> SteppedChar(QChar current, QChar maskChar, long double delta,
                                     bool wrap) const;
    // --- Char, Boolean and YesNo, alike in every field kind
    // The value of the field's first character.
    FldValue ReadCharValue(QChar first) const;
    // The character that shows a value.
    QChar CharValueText(const FldValue& value) const;
    // 0, or 256 for a character outside the range (Char) or none of the
    // type's two characters (Boolean, YesNo).
    unsigned CheckCharValue(QChar first) const;

    // A typed character checked against a mask character (previous: the
    // text's character before it): in a number a decimal key stands for the
    // point and any other '.' is refused; a control character only after
    // ccCtrlChar. c takes the mask's case rule, and a point comes back as the
    // decimal character.
    bool AcceptChar(QChar& c, QChar maskChar, QChar previous) const;
    // A typed character that stands for the point: the decimal character,
    // and where a fraction is taken without thousands groups the other
    // common one too ('.' where the locale writes ',', ',' where it writes
    // '.'), so the separator a user's hands are used to never makes a value
    // ten times larger.
    bool IsDecimalKey(QChar c) const;
    // Up, Down, Left, Right and the word moves where the caret cannot move:
    // the focus moves as the AutoAdvance options say. False for other commands.
    bool LeaveCommand(FldCommand command);

    // The moving end of the selection follows the extension point; the
    // other end stays where the caret stood before the command.
    void Extend(int oldCaret);

    const TFldIntlSup& intl_;
    const TFldUserData& userData_;
    FldKind kind_;
    FldDataType dataType_ = FldDataType::String;
    QString mask_;
    int maxLength_ = 15;
    QString text_;
    int caret_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int extension_ = 0; // the moving end of a selection being extended
    FldRange range_;

private:
    enum class EditSource : unsigned char {
        User,    // keys, mouse, clipboard: refused while read-only
        Program, // the program steps or empties the value
        Value,   // the program writes a value: no edit
    };
    // The funnel; see "editing" above.
    template <typename Change>
    FldOutcome edit(FldCommand command, EditSource source, Change&& change);
    QString rangeText(const FldValue& limit) const;
    FldValue rangeValue(const QString& text) const;
    // A typed value the program writes, through the funnel.
    FldOutcome writeValue(const FldValue& value);

    bool autoAdvanceChar_ = false;
    bool autoAdvanceLeftRight_ = false;
    bool autoAdvanceUpDown_ = false;
    bool autoSelect_ = true;
    bool beepOnError_ = true;
    bool caretToEnd_ = true;
    int decimalPlaces_ = 0;
    bool forceInsert_ = false;
    bool forceOvertype_ = false;
    bool inputRequired_ = false;
    bool insertPushes_ = true;
    QChar padChar_ = QLatin1Char(' ');
    QChar passwordChar_ = QLatin1Char('*');
    bool passwordMode_ = false;
    bool readOnly_ = false;
    bool rightJustify_ = false;
    bool softValidation_ = false;
    bool stripLiterals_ = false;
    bool trimBlanks_ = true;
    bool uninitialized_ = false;
    TZeroDisplay zeroDisplay_ = TZeroDisplay::zdShow;
    double zeroDisplayValue_ = 0;
    std::function<void(unsigned short& errorCode)> onUserValidation_;

    int epoch_ = 0;
    std::function<int()> epochSource_;
    bool modified_ = false;
    bool modifiedSinceEntry_ = false;
    bool invalid_ = false;
    bool validating_ = false;
    bool userValidating_ = false;
    bool focused_ = false;
    bool insertState_ = true;
    bool ctrlChar_ = false;
    bool charArmed_ = false;
    bool frozen_ = false;
    bool created_ = false;
    QString savedText_;
    bool savedModified_ = false;
    bool hasSavedText_ = false;
    unsigned lastError_ = 0;
    FldOutcome outcome_;
};

} // namespace mobrivex
