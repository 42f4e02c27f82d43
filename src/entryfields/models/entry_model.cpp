/*
 * Holds an entry field's text, caret, selection and options apart from any widget, together with
 * the hooks that field kinds override. Every text change runs through edit(), which snapshots the
 * text, runs the change and reports through an FldOutcome whether the text changed and whether to
 * beep. edit() marks the field modified for user and program edits but not for value writes or
 * restores. ProcessCommand and Validate call overridable steps such as TypeChar, PasteText,
 * KindCommand, StepValue and CheckTypeValue; several of these do nothing here. Each option setter
 * ends in AdjustOptionsForType, which normalizes the flag set for the kind and data type and then
 * calls MaskInfoChanged.
 */
#include "entryfields/models/entry_model.h"

#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/mask_characters.h"
#include "platform/core/rounding.h"
#include "platform/core/scope_guard.h"

#include <algorithm>
#include <utility>

namespace mobrivex {

using enum FldCommand;

namespace {

// SetSelection treats positions at or above this as "no position": a start this large collapses
// the selection, and 0 with an end this large selects the whole field.
constexpr int SelectionLimit = 65535;
const QChar Blank = QLatin1Char(' ');

// These commands alter the text; edit() refuses them from the user on a read-only field, while
// moves and copies still run.
bool refusedWhileReadOnly(FldCommand command) {
    switch (command) {
    case ccBack:
    case ccCtrlChar:
    case ccCut:
    case ccDec:
    case ccDel:
    case ccDelBol:
    case ccDelEol:
    case ccDelLine:
    case ccDelWord:
    case ccInc:
    case ccIns:
    case ccPaste:
    case ccRestore:
    case ccTypedChar:
        return true;
    default:
        return false;
    }
}

// Only spaces are stripped, unlike QString::trimmed, which also drops tabs and newlines: "  ab  "
// gives "ab", and all-blank text gives "".
QString trimBlankEnds(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == Blank)
        ++start;
    while (end > start && text.at(end - 1) == Blank)
        --end;
    return text.mid(start, end - start);
}

} // namespace

TFldEntryModel::TFldEntryModel(FldKind kind, const TFldIntlSup& intl, const TFldUserData& userData)
    : intl_(intl), userData_(userData), kind_(kind), mask_(QStringLiteral("XXXXXXXXXXXXXXX")) {}

void TFldEntryModel::setKind(FldKind kind) {
    kind_ = kind;
    MaskInfoChanged();
}

void TFldEntryModel::setDataType(FldDataType type) {
    dataType_ = type;
    MaskInfoChanged();
}

// The mask is cut or padded to maxLength_ by repeating its last character: mask "99" with
// maxLength_ 4 gives "9999". An empty mask gives maxLength_ blanks.
QString TFldEntryModel::GetMask() const {
    if (mask_.isEmpty())
        return QString(maxLength_, Blank);
    return mask_.left(maxLength_).leftJustified(maxLength_, mask_.back());
}

bool TFldEntryModel::setMaxLength(int length) {
    // On refusal nothing changes and false is returned. On success, text past the new length is
    // cut off at once.
    if (length < 1 || length > MaxFieldLength || length < mask_.size())
        return false;
    maxLength_ = length;
    text_.truncate(length);
    MaskInfoChanged();
    return true;
}

void TFldEntryModel::setEpoch(int epoch) {
    // 0 means "no fixed epoch", so effectiveEpoch falls back to epochSource_ or DefaultEpoch.
    // Other values outside MinYear..MaxYear are ignored without error.
    if (epoch == 0 || (epoch >= MinYear && epoch <= MaxYear))
        epoch_ = epoch;
}

int TFldEntryModel::effectiveEpoch() const {
    if (epoch_ != 0)
        return epoch_;
    return epochSource_ ? epochSource_() : DefaultEpoch;
}

// --- options

void TFldEntryModel::SetCaretToEnd(bool on) {
    caretToEnd_ = on;
    AdjustOptionsForType();
}

void TFldEntryModel::SetDecimalPlaces(int places) {
    decimalPlaces_ = places;
    MaskInfoChanged();
}

void TFldEntryModel::SetForceInsert(bool on) {
    forceInsert_ = on;
    AdjustOptionsForType();
    // The flag is read after AdjustOptionsForType, so a kind or type that clears forced insert
    // leaves insertState_ as it was.
    if (forceInsert_)
        insertState_ = true;
}

void TFldEntryModel::SetForceOvertype(bool on) {
    forceOvertype_ = on;
    AdjustOptionsForType();
    if (forceOvertype_)
        insertState_ = false;
}

void TFldEntryModel::SetInsertPushes(bool on) {
    insertPushes_ = on;
    AdjustOptionsForType();
}

void TFldEntryModel::SetRightJustify(bool on) {
    rightJustify_ = on;
    // Right-justified string fields always trim blanks. SetTrimBlanks(false) on a picture string
    // field clears right-justify in turn, keeping the pair consistent.
    if (on && dataType_ == FldDataType::String)
        trimBlanks_ = true;
    AdjustOptionsForType();
}

void TFldEntryModel::SetStripLiterals(bool on) {
    stripLiterals_ = on;
    AdjustOptionsForType();
}

void TFldEntryModel::SetTrimBlanks(bool on) {
    trimBlanks_ = on;
    if (!on && kind_ == FldKind::Picture && dataType_ == FldDataType::String)
        rightJustify_ = false;
    AdjustOptionsForType();
}

void TFldEntryModel::SetOnUserValidation(std::function<void(unsigned short&)> check) {
    onUserValidation_ = std::move(check);
}

void TFldEntryModel::AdjustOptionsForType() {
    // The flags go out as one FldOptions, the free function overwrites any the kind and data type
    // do not allow, and they are copied back. Every option setter therefore ends with a normalized
    // set and a mask refresh.
    FldOptions options{caretToEnd_, insertPushes_, forceInsert_,  forceOvertype_,
                       trimBlanks_, rightJustify_, stripLiterals_};
    mobrivex::AdjustOptionsForType(kind_, dataType_, options);
    caretToEnd_ = options.caretToEnd;
    insertPushes_ = options.insertPushes;
    forceInsert_ = options.forceInsert;
    forceOvertype_ = options.forceOvertype;
    trimBlanks_ = options.trimBlanks;
    rightJustify_ = options.rightJustify;
    stripLiterals_ = options.stripLiterals;
    MaskInfoChanged();
}

void TFldEntryModel::ResetOptionsForType() {
    // Re-enables these two flags before normalizing, so a type that allows them gets them back.
    caretToEnd_ = true;
    insertPushes_ = true;
    AdjustOptionsForType();
}

void TFldEntryModel::ApplyMaskRules(bool hasLiterals, bool hasPoint) {
    // Trimming and right-justify are turned off for any mask that holds literals.
    if (hasLiterals)
        trimBlanks_ = rightJustify_ = false;
    if (hasPoint && IsFloatType(dataType_))
        decimalPlaces_ = 0;
}

FldTypeLimits TFldEntryModel::effectiveLimits() const {
    // A range with either end unset, or with equal ends, counts as no range: low == high == 5
    // falls back to the type's own limits rather than allowing only 5.
    if (range_.low.isNone() || range_.high.isNone() || range_.low == range_.high)
        return TypeLimits(dataType_);
    if (IsFloatType(dataType_))
        return {range_.low.asReal(), range_.high.asReal()};
    return {static_cast<long double>(range_.low.asInteger()),
            static_cast<long double>(range_.high.asInteger())};
}

QString TFldEntryModel::rangeText(const FldValue& limit) const {
    // An unset limit, and a date or time limit holding NoDate or NoTime, gives empty text rather
    // than a formatted sentinel.
    if (limit.isNone())
        return {};
    switch (dataType_) {
    case FldDataType::Char:
        return QString(limit.asChar());
    case FldDataType::Date:
        if (limit.asInteger() == NoDate)
            return {};
        return intl_.DayNumberToDateString(GetMask(), static_cast<DayNumber>(limit.asInteger()),
                                           false);
    case FldDataType::Time:
        if (limit.asInteger() == NoTime)
            return {};
        return intl_.SecondsToTimeString(GetMask(), static_cast<SecondsOfDay>(limit.asInteger()),
                                         false);
    default:
        break;
    }
    if (IsIntegerType(dataType_))
        return IntegerToText(limit.asInteger(), MaskRadix(mask_));
    if (IsFloatType(dataType_))
        return FloatToPictureText(limit.asReal(), FloatDecimals(), 0)
            .replace(QLatin1Char('.'), intl_.DecimalChar);
    return {};
}

FldValue TFldEntryModel::rangeValue(const QString& text) const {
    // Blank text means "no limit" (NoDate or NoTime). Otherwise the text must be exactly as long
    // as the full picture from GetMask. A length mismatch, or a negative result from the locale
    // converter, throws EInvalidRangeValue naming the picture.
    if (dataType_ == FldDataType::Date || dataType_ == FldDataType::Time) {
        const bool date = dataType_ == FldDataType::Date;
        if (text.trimmed().isEmpty())
            return FldValue::ofInteger(date ? NoDate : NoTime);
        const QString picture = GetMask();
        const int value = text.size() != picture.size() ? -1
                          : date ? intl_.DateStringToDayNumber(picture, text, effectiveEpoch())
                                 : intl_.TimeStringToSeconds(picture, text);
        if (value < 0)
            throw EInvalidRangeValue(dataType_, picture);
        return FldValue::ofInteger(value);
    }
    const auto value = StrToValue(dataType_, text, textRules());
    if (!value)
        throw EInvalidRangeValue(dataType_);
    return *value;
}

void TFldEntryModel::SetSelection(int start, int end) {
    if (start >= SelectionLimit) {
        ClearSelection();
        return;
    }
    if (start == 0 && end >= SelectionLimit)
        end = maxLength_;
    // Reversed bounds are swapped, then each is clamped to 0..maxLength_: SetSelection(10, 3) with
    // maxLength_ 8 gives 3..8. extension_ takes the end as the moving end that Extend later works
    // from.
    if (end < start)
        std::swap(start, end);
    selStart_ = std::clamp(start, 0, maxLength_);
    selEnd_ = std::clamp(end, 0, maxLength_);
    extension_ = selEnd_;
}

void TFldEntryModel::ClearSelection() {
    selStart_ = selEnd_ = extension_ = caret_;
}

void TFldEntryModel::SetModified(bool on) {
    // modified_ can be cleared again, for example by RestoreText, but modifiedSinceEntry_ stays
    // set until Create clears it. displayState counts the field modified while either flag is set.
    modified_ = on;
    if (on)
        modifiedSinceEntry_ = true;
}

FldDisplayState TFldEntryModel::displayState() const {
    return {focused_, modified_ || modifiedSinceEntry_};
}

void TFldEntryModel::Create() {
    modified_ = modifiedSinceEntry_ = invalid_ = false;
    ctrlChar_ = charArmed_ = false;
    caret_ = selStart_ = selEnd_ = extension_ = 0;
    // A required field of a type from Char through Comp starts uninitialized, so Validate reports
    // FldErrRequired until the user modifies it.
    if (inputRequired_ && dataType_ >= FldDataType::Char && dataType_ <= FldDataType::Comp)
        uninitialized_ = true;
    AdjustOptionsForType();
    // CreateKind gets true only before the first Create completes; Recreate clears created_ so the
    // next run counts as a first one again.
    CreateKind(!created_);
    created_ = true;
}

void TFldEntryModel::Recreate() {
    created_ = false;
    Create();
}

void TFldEntryModel::SaveText() {
    savedText_ = text_;
    savedModified_ = modified_;
    hasSavedText_ = true;
}

void TFldEntryModel::RestoreText() {
    // Without an earlier SaveText this does nothing. The saved text is cut to the current
    // maxLength_ in case the field has shrunk since.
    if (!hasSavedText_)
        return;
    text_ = savedText_.left(maxLength_);
    PositionCaretOnEntry();
    ClearSelection();
    // The text of entry may hold an edit of an earlier visit.
    modified_ = savedModified_;
}

void TFldEntryModel::PositionCaretOnEntry() {
    if (caretToEnd_)
        CaretToTextEnd();
    else
        CaretToStart();
}

FldCommand TFldEntryModel::KeyCommand(FldCommand translated) const {
    // ccUndo is served as ccRestore. The insert toggle becomes ccNone while insert or overtype is
    // forced, since toggling would have no effect.
    if (translated == ccUndo)
        return ccRestore;
    if (translated == ccIns && (forceInsert_ || forceOvertype_))
        return ccNone;
    return translated;
}

// --- editing

template <typename Change>
FldOutcome TFldEntryModel::edit(FldCommand command, EditSource source, Change&& change) {
    // A value written while a command runs (the form's check writing its
    // field) has an outcome of its own; the command's is kept.
    const FldOutcome enclosing = std::exchange(outcome_, FldOutcome{});
    // The guard puts back the enclosing outcome even when the change throws. The return value is
    // copied before the guard runs, so a nested edit reports its own outcome while the outer
    // command keeps its own.
    const ScopeExit restore([&] { outcome_ = enclosing; });
    // Only user commands are refused on a read-only field; program and value writes still go
    // through.
    if (source == EditSource::User && readOnly_ && refusedWhileReadOnly(command)) {
        ErrorSignal();
        return outcome_;
    }
    const QString before = text_;
    change();
    // A change is detected by comparing text, so a command that leaves the text equal reports
    // nothing. Restores and value writes do not mark the field modified; RestoreText sets
    // modified_ itself.
    if (text_ != before) {
        outcome_.textChanged = true;
        if (command != ccRestore && source != EditSource::Value)
            SetModified(true);
    }
    return outcome_;
}

FldOutcome TFldEntryModel::Dispatch(const FldCommandInput& input) {
    const FldCommand command = input.command;
    // A typed-character command with no character is dropped with an empty outcome and no beep.
    if (command == ccTypedChar && input.character.isNull())
        return {};
    return edit(command, EditSource::User, [&] {
        // The form's own commands are the form's to perform.
        if (!isUserCommand(command))
            ProcessCommand(input);
        if (command == ccTypedChar) {
            // The control-character flag set by ccCtrlChar is dropped after the next typed
            // character, so one ccCtrlChar lets exactly one control character through AcceptChar.
            charArmed_ = false;
            ctrlChar_ = false;
        }
    });
}

FldOutcome TFldEntryModel::IncreaseValue(long double delta, bool wrap) {
    return edit(ccInc, EditSource::Program, [&] {
        StepValue(delta, wrap);
        ClearSelection();
    });
}

FldOutcome TFldEntryModel::DecreaseValue(long double delta, bool wrap) {
    return edit(ccDec, EditSource::Program, [&] {
        StepValue(-delta, wrap);
        ClearSelection();
    });
}

FldOutcome TFldEntryModel::ClearWindowText() {
    // This runs as a program paste rather than a value write, so a text change marks the field
    // modified.
    return edit(ccPaste, EditSource::Program, [&] {
        SelectAll();
        ProcessCommand(FldCommandInput(ccPaste));
    });
}

FldOutcome TFldEntryModel::ProgramWrite(const std::function<void()>& write) {
    // Value writes report text changes but never mark the field modified, and a read-only field
    // does not block them.
    return edit(ccNone, EditSource::Value, write);
}

FldOutcome TFldEntryModel::WriteText(const QString& raw) {
    return ProgramWrite([&] { SetEditText(raw); });
}

FldOutcome TFldEntryModel::writeValue(const FldValue& value) {
    return ProgramWrite([&] { WriteValue(value); });
}

FldValidation TFldEntryModel::Validate(bool fromFocusLoss) {
    PrepareValidation();
    unsigned error = 0;
    // A required field that is blank, or still uninitialized and unmodified, fails with
    // FldErrRequired before any type or user check runs.
    if (inputRequired_ && !readOnly_ && (IsBlank() || (uninitialized_ && !modified_))) {
        error = FldErrRequired;
    } else {
        // validating_ is raised during the check, so CheckNumber does not rewrite the text while
        // validating.
        FlagRaised checking(validating_);
        error = CheckValue();
    }
    // The check may have rewritten the text shorter, so the caret is pulled back within it.
    caret_ = std::min(caret_, static_cast<int>(text_.size()));
    if (error == 0) {
        invalid_ = false;
        return {};
    }
    // With soft validation an error only marks the field invalid. On focus loss the result differs
    // from that of an explicit check.
    if (fromFocusLoss && softValidation_) {
        invalid_ = true;
        return {true, error, false};
    }
    if (softValidation_)
        invalid_ = true;
    return {false, error, true};
}

unsigned TFldEntryModel::CheckValue() {
    unsigned code = CheckTypeValue();
    // The user handler runs only after the type check passes, and never from inside itself:
    // userValidating_ stops re-entry when the handler validates again. The handler's code replaces
    // the type result, with 0 meaning valid.
    if (code == 0 && !userValidating_ && onUserValidation_) {
        FlagRaised checking(userValidating_);
        unsigned short userCode = 0;
        onUserValidation_(userCode);
        code = userCode;
    }
    return code;
}

FldValue TFldEntryModel::ReadValue() const {
    return FldValue::ofString(text_);
}

void TFldEntryModel::WriteValue(const FldValue& value) {
    // A frozen field ignores value writes; WriteString's Boolean path checks frozen_ in the same
    // way.
    if (!frozen_)
        WriteTypeValue(value);
}

void TFldEntryModel::WriteTypeValue(const FldValue& value) {
    SetEditText(value.asString());
}

void TFldEntryModel::ClearValue() {
    WriteValue(NeutralValue(dataType_, range_));
}

void TFldEntryModel::StepValue(long double, bool) {}

void TFldEntryModel::CheckDataType(std::initializer_list<FldDataType> types) const {
    if (std::find(types.begin(), types.end(), dataType_) == types.end())
        throw EInvalidDataType();
}

FldTextRules TFldEntryModel::textRules() const {
    return {MaskRadix(mask_), effectiveEpoch(), &intl_};
}

namespace {

template <typename Model> std::optional<FldValue> checkedValue(Model& model, unsigned& lastError) {
    // The check result always lands in lastError_. On an error no value is returned, and the typed
    // getters fall back to a null QDate or QTime, 0 or an empty string.
    lastError = model.CheckValue();
    if (lastError != 0)
        return std::nullopt;
    return model.ReadValue();
}

constexpr std::initializer_list<FldDataType> FloatTypes = {FldDataType::Real, FldDataType::Extended,
                                                           FldDataType::Double, FldDataType::Single,
                                                           FldDataType::Comp};
constexpr std::initializer_list<FldDataType> IntegerTypes = {
    FldDataType::LongInt, FldDataType::Word, FldDataType::Integer, FldDataType::Byte,
    FldDataType::ShortInt};

} // namespace

QDate TFldEntryModel::GetAsDate() {
    CheckDataType({FldDataType::Date});
    const auto value = checkedValue(*this, lastError_);
    const DayNumber day = value ? static_cast<DayNumber>(value->asInteger()) : NoDate;
    return day == NoDate ? QDate() : DayNumberToDateTime(day);
}

FldOutcome TFldEntryModel::SetAsDate(const QDate& date) {
    CheckDataType({FldDataType::Date});
    return writeValue(FldValue::ofInteger(date.isValid() ? DateTimeToDayNumber(date) : NoDate));
}

QTime TFldEntryModel::GetAsTime() {
    CheckDataType({FldDataType::Time});
    const auto value = checkedValue(*this, lastError_);
    const SecondsOfDay t = value ? static_cast<SecondsOfDay>(value->asInteger()) : NoTime;
    return t == NoTime ? QTime() : SecondsToDateTime(t);
}

FldOutcome TFldEntryModel::SetAsTime(const QTime& time) {
    CheckDataType({FldDataType::Time});
    return writeValue(FldValue::ofInteger(time.isValid() ? TimeToSeconds(time) : NoTime));
}

QDateTime TFldEntryModel::GetAsDateTime() {
    CheckDataType({FldDataType::Date, FldDataType::Time});
    if (dataType_ == FldDataType::Date) {
        const QDate date = GetAsDate();
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    }
    const QTime time = GetAsTime();
    // A time alone stands on the day count's day 0, as the old date values did.
    return time.isValid() ? QDateTime(QDate(1899, 12, 30), time) : QDateTime();
}

FldOutcome TFldEntryModel::SetAsDateTime(const QDateTime& moment) {
    CheckDataType({FldDataType::Date, FldDataType::Time});
    // An invalid moment is written as NoDate or NoTime through the matching setter.
    if (dataType_ == FldDataType::Date)
        return SetAsDate(moment.isValid() ? moment.date() : QDate());
    return SetAsTime(moment.isValid() ? moment.time() : QTime());
}

double TFldEntryModel::GetAsFloat() {
    CheckDataType(FloatTypes);
    const auto value = checkedValue(*this, lastError_);
    return value ? static_cast<double>(value->asReal()) : 0.0;
}

FldOutcome TFldEntryModel::SetAsFloat(double value) {
    CheckDataType(FloatTypes);
    return writeValue(FldValue::ofReal(value));
}

std::int32_t TFldEntryModel::GetAsInteger() {
    CheckDataType(IntegerTypes);
    const auto value = checkedValue(*this, lastError_);
    return value ? static_cast<std::int32_t>(value->asInteger()) : 0;
}

FldOutcome TFldEntryModel::SetAsInteger(std::int32_t value) {
    CheckDataType(IntegerTypes);
    return writeValue(FldValue::ofInteger(value));
}

QString TFldEntryModel::GetAsString() {
    // Only string fields are checked here. Other types return the raw text unchecked with
    // lastError_ cleared, trimmed of spaces when trimBlanks_ is set.
    if (dataType_ == FldDataType::String) {
        const auto value = checkedValue(*this, lastError_);
        return value ? value->asString() : QString();
    }
    lastError_ = 0;
    return trimBlanks_ ? trimBlankEnds(text_) : text_;
}

FldOutcome TFldEntryModel::SetAsString(const QString& text) {
    return ProgramWrite([&] { WriteString(text); });
}

void TFldEntryModel::WriteString(const QString& text) {
    if (dataType_ == FldDataType::String) {
        WriteValue(FldValue::ofString(text));
        return;
    }
    if (dataType_ == FldDataType::Boolean || dataType_ == FldDataType::YesNo) {
        // The first character is written as it is, upper-cased; one that is
        // neither of the field's answers fails when the field is checked.
        if (!frozen_)
            SetEditText(QString(text.isEmpty() ? Blank : FldUpCase(text.at(0))));
        return;
    }
    // Other types parse the text under textRules. A parse failure throws before anything is
    // written.
    const auto value = StrToValue(dataType_, text, textRules());
    if (!value)
        throw EEntryFieldError::invalidValue();
    WriteValue(*value);
}

FldOutcome TFldEntryModel::SetAsDayNumber(DayNumber day) {
    CheckDataType({FldDataType::Date});
    return writeValue(FldValue::ofInteger(day));
}

FldOutcome TFldEntryModel::SetAsSeconds(SecondsOfDay seconds) {
    CheckDataType({FldDataType::Time});
    return writeValue(FldValue::ofInteger(seconds));
}

int TFldEntryModel::DataSize() const {
    return mobrivex::DataSize(dataType_, maxLength_);
}

void TFldEntryModel::SetEditText(const QString& raw) {
    // Text longer than maxLength_ is cut; shorter text is not padded.
    text_ = raw.left(maxLength_);
}

bool TFldEntryModel::IsBlank() const {
    // Empty text also counts as blank, since all_of over no characters is true.
    return std::all_of(text_.begin(), text_.end(), [](QChar c) { return c == Blank; });
}

QString TFldEntryModel::hiddenZero(const QString& shown, const FldDisplayState& state) const {
    const bool hide = zeroDisplay_ == TZeroDisplay::zdHide ||
                      (zeroDisplay_ == TZeroDisplay::zdHideUntilModified && !state.modified);
    // Only unfocused numeric fields hide a value: zdHide always does, zdHideUntilModified only
    // until the field is modified.
    if (!IsNumericType(dataType_) || state.focused || !hide)
        return shown;
    const QString raw = GetEditText().trimmed();
    const auto value = TextToReal(raw, intl_.DecimalChar);
    // Empty or unparsable text is shown as it is. A match such as "0.00" against zeroDisplayValue_
    // 0 becomes blanks of the same length, so the text keeps its width.
    if (raw.isEmpty() || !value || *value != static_cast<long double>(zeroDisplayValue_))
        return shown;
    return QString(shown.size(), Blank);
}

void TFldEntryModel::ShowControlChars(QString& shown) {
    for (QChar& c : shown) {
        // Control characters are shown as letters: 0x01 shows as 'A' and 0x00 as '@'.
        if (c.unicode() < 32)
            c = QChar(char16_t(c.unicode() + 64));
    }
}

QString TFldEntryModel::GetDisplayText(const FldDisplayState& state) const {
    QString shown = hiddenZero(text_, state);
    ShowControlChars(shown);
    return shown;
}

void TFldEntryModel::SetCaretPosition(int index) {
    // The caret is clamped to the text length, not to maxLength_.
    caret_ = std::clamp(index, 0, static_cast<int>(text_.size()));
}

void TFldEntryModel::ProcessCommand(const FldCommandInput& input) {
    const FldCommand command = input.command;
    // The caret and whether a selection existed are taken before BeginCommand, so TypeChar and
    // PasteText see the selection as it was when the command started.
    const CommandStart start{caret_, hasSelection()};
    BeginCommand(command);
    switch (command) {
    case ccCtrlChar:
        if (TakesControlChars())
            setCtrlCharFlag(true);
        break;
    case ccDec:
    case ccInc:
        // Keyboard steps move by one and always wrap; IncreaseValue and DecreaseValue take the
        // size and the wrap from their caller.
        StepValue(command == ccInc ? 1.0L : -1.0L, true);
        break;
    case ccPaste:
        PasteText(input.text, start.hadSelection);
        break;
    case ccRestore:
        RestoreText();
        break;
    case ccTypedChar:
        TypeChar(input.character, start.hadSelection);
        break;
    case ccNoCommand:
        ArmCharacter();
        // Unhandled commands return before EndCommand, so that step runs only for commands this
        // model or its kind performed.
        NotHandled();
        return;
    default:
        if (!KindCommand(input, start)) {
            NotHandled();
            return;
        }
        break;
    }
    EndCommand(input, start);
}

void TFldEntryModel::PasteText(const QString&, bool) {}

void TFldEntryModel::TypeChar(QChar, bool) {}

bool TFldEntryModel::KindCommand(const FldCommandInput&, const CommandStart&) {
    return false;
}

void TFldEntryModel::EndCommand(const FldCommandInput&, const CommandStart&) {}

bool TFldEntryModel::bringsCharacter(FldCommand command) {
    return command == ccCtrlChar || command == ccTypedChar || command == ccNoCommand;
}

FldValue TFldEntryModel::ReadNumber() const {
    if (const auto value = StrToValue(dataType_, GetEditText(), textRules()))
        return *value;
    // Unparsable text reads as zero of the matching kind rather than failing.
    return IsFloatType(dataType_) ? FldValue::ofReal(0) : FldValue::ofInteger(0);
}

std::optional<FldValue> TFldEntryModel::WideNumber(const QString& text) const {
    // Parsing into the widest type first lets out-of-range text still parse: "300" in a Byte field
    // gives 300, which CheckNumber reports as out of range rather than invalid.
    if (IsIntegerType(dataType_))
        return StrToValue(FldDataType::LongInt, text, textRules());
    const auto value = StrToValue(FldDataType::Extended, text, textRules());
    if (!value)
        return std::nullopt;
    return FldValue::ofReal(RoundToType(dataType_, value->asReal()));
}

unsigned TFldEntryModel::CheckNumber() {
    const auto value = WideNumber(GetEditText());
    if (!value)
        return FldErrInvalidValue;
    const FldTypeLimits limits = effectiveLimits();
    const long double x = value->asReal();
    if (x < limits.low || x > limits.high)
        return FldErrOutOfRange;
    // Outside Validate, a check on a focused field writes the parsed value back, so the text takes
    // the type's own form.
    if (focused() && !validating())
        WriteTypeValue(*value);
    return 0;
}

void TFldEntryModel::StepNumber(long double delta, bool wrap) {
    const QString number = GetEditText();
    // Blank or unparsable text is left unchanged rather than stepped from zero.
    if (number.trimmed().isEmpty())
        return;
    const auto current = WideNumber(number);
    if (!current)
        return;
    const FldTypeLimits limits = effectiveLimits();
    long double value = current->asReal();
    // At or past a limit, stepping either stops or, when wrapping, jumps to the other limit: a
    // Byte at 255 stepped +1 with wrap becomes 0.
    if (delta < 0 && value <= limits.low) {
        if (!wrap)
            return;
        value = limits.high;
    } else if (delta > 0 && value >= limits.high) {
        if (!wrap)
            return;
        value = limits.low;
    } else {
        // Integer steps are rounded half to even, so a delta of 0.5 adds 0 and 1.5 adds 2.
        value += IsIntegerType(dataType_) ? roundHalfEven(delta) : delta;
    }
    value = RoundToType(dataType_, value);
    // A result beyond the limits is dropped, not clamped: 250 + 10 in a Byte field leaves 250.
    if (value < limits.low || value > limits.high)
        return;
    WriteTypeValue(IsIntegerType(dataType_) ? FldValue::ofInteger(static_cast<std::int64_t>(value))
                                            : FldValue::ofReal(value));
}

std::optional<QChar> TFldEntryModel::SteppedChar(QChar current, QChar maskChar, long double delta,
                                                 bool wrap) const {
    int code = current.unicode();
    int low = 1;
    int high = 255;
    // Steps cover codes 1..255 unless a range with two distinct, set ends narrows them. At most
    // one full pass is tried, so the loop ends even when no character fits the mask.
    if (!(range_.low == range_.high) && !range_.low.isNone() && !range_.high.isNone()) {
        low = range_.low.asChar().unicode();
        high = range_.high.asChar().unicode();
    }
    const int step = delta < 0 ? -1 : 1;
    for (int tries = 0; tries <= high - low + 1; ++tries) {
        code += step;
        if (code > high || code < low) {
            if (!wrap)
                return std::nullopt;
            code = step > 0 ? low : high;
        }
        QChar c{char16_t(code)};
        const QChar original = c;
        // A character the mask check would alter is skipped, so stepping lands only on characters
        // the mask takes as they are.
        if (CharIsOkForMask(c, maskChar, QLatin1Char(' '), true, userData_, intl_) && c == original)
            return c;
    }
    return std::nullopt;
}

FldValue TFldEntryModel::ReadCharValue(QChar first) const {
    switch (dataType_) {
    case FldDataType::Boolean:
        // Boolean and YesNo fields hold one character, compared after upper-casing with the
        // locale's true or yes character; any other character reads as false. CheckCharValue
        // accepts only the two answers.
        return FldValue::ofBool(FldUpCase(first) == intl_.TrueChar);
    case FldDataType::YesNo:
        return FldValue::ofBool(FldUpCase(first) == intl_.YesChar);
    default:
        return FldValue::ofChar(first);
    }
}

QChar TFldEntryModel::CharValueText(const FldValue& value) const {
    switch (dataType_) {
    case FldDataType::Boolean:
        return value.asBool() ? intl_.TrueChar : intl_.FalseChar;
    case FldDataType::YesNo:
        return value.asBool() ? intl_.YesChar : intl_.NoChar;
    default:
        return value.asChar();
    }
}

unsigned TFldEntryModel::CheckCharValue(QChar first) const {
    const QChar upper = FldUpCase(first);
    switch (dataType_) {
    case FldDataType::Boolean:
        return upper == intl_.TrueChar || upper == intl_.FalseChar ? 0 : FldErrOutOfRange;
    case FldDataType::YesNo:
        return upper == intl_.YesChar || upper == intl_.NoChar ? 0 : FldErrOutOfRange;
    default:
        return InRange(dataType_, FldValue::ofChar(first), range_) ? 0 : FldErrOutOfRange;
    }
}

bool TFldEntryModel::IsDecimalKey(QChar c) const {
    if (c == intl_.DecimalChar)
        return true;
    const QChar other = intl_.DecimalChar == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    // Besides the locale's own decimal character, a float field whose mask has no ',' also takes
    // the other of '.' and ','. Under a ',' locale a typed '.' then counts as the decimal point.
    return c == other && IsFloatType(dataType_) && !mask_.contains(QLatin1Char(','));
}

bool TFldEntryModel::AcceptChar(QChar& c, QChar maskChar, QChar previous) const {
    const QChar point = QLatin1Char('.');
    const bool number = IsNumericType(dataType_);
    if (number) {
        // For numbers, a decimal key is checked against the mask as '.' and then turned into the
        // locale's character. A plain '.' that is not a decimal key is refused.
        if (IsDecimalKey(c))
            c = point;
        else if (c == point)
            return false;
    }
    // Control characters pass only while armed by ccCtrlChar.
    if (c.unicode() < 32 && !ctrlChar_)
        return false;
    const bool ok = CharIsOkForMask(c, maskChar, previous, true, userData_, intl_);
    if (ok && number && c == point)
        c = intl_.DecimalChar;
    return ok;
}

bool TFldEntryModel::LeaveCommand(FldCommand command) {
    switch (command) {
    case ccDown:
    case ccUp:
        // Up and down move straight to the next or previous control when autoAdvanceUpDown_ is
        // set; otherwise they follow the left-right advance setting. Every movement command counts
        // as handled, whether or not focus moved.
        if (!autoAdvanceUpDown_)
            AdvanceCheck(command == ccDown, false);
        else if (command == ccDown)
            MoveToNextControl();
        else
            MoveToPrevControl();
        return true;
    case ccLeft:
    case ccWordLeft:
    case ccRight:
    case ccWordRight:
        AdvanceCheck(command == ccRight || command == ccWordRight, false);
        return true;
    default:
        return false;
    }
}

void TFldEntryModel::Extend(int oldCaret) {
    extension_ = std::clamp(extension_, 0, maxLength_);
    // The end that sat at the old caret follows the extension, and the swap keeps selStart_ no
    // greater than selEnd_.
    if (selStart_ == oldCaret)
        selStart_ = extension_;
    else
        selEnd_ = extension_;
    if (selEnd_ < selStart_)
        std::swap(selStart_, selEnd_);
}

void TFldEntryModel::ErrorSignal() {
    // The beep is only requested through the outcome; producing it is left to the caller.
    if (beepOnError_)
        outcome_.beep = true;
}

bool TFldEntryModel::AdvanceCheck(bool forward, bool typedChar) {
    if (!forward) {
        if (autoAdvanceLeftRight_)
            MoveToPrevControl();
        return autoAdvanceLeftRight_;
    }
    // Moving back uses only the left-right setting. Moving forward uses the
    // auto-advance-on-character setting when a typed character caused it. The return value tells
    // whether focus was moved.
    const bool moves = typedChar ? autoAdvanceChar_ : autoAdvanceLeftRight_;
    if (moves)
        MoveToNextControl();
    return moves;
}

void TFldEntryModel::ToggleInsertState() {
    insertState_ = !insertState_;
    // The change is reported through the outcome so the caller can update the caret shape or
    // indicator.
    outcome_.insertStateChanged = true;
}

} // namespace mobrivex
