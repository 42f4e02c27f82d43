/*
 * Factory helpers that give the vehicle record dialogs matching fields: dates, counts, notes,
 * buttons and read-only boxes. Readers turn what was typed into date and number entries whose
 * state is empty, invalid or valid, for the data checks. The date and count fields are made with
 * no controller of their own, reparented to the dialog and switched to soft validation.
 */
#include "vehicles/ui/dialog_fields.h"

#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/field_length.h"
#include "shell/data/program_state.h"
#include "vehicles/ui/date_field.h"
#include "vehicles/ui/digit_field.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>

namespace mobrivex {

namespace {

// Longest note allowed, in characters; NewNoteMemo enforces it on every text change.
constexpr int NoteLimit = 250;

} // namespace

TFldPictureField* NewDateField(QWidget* parent, const QString& name) {
    TFldPictureField* field = newDateField(nullptr, name);
    field->setParent(parent);
    field->Model().SetSoftValidation(true);
    return field;
}

TFldSimpleField* NewCountField(QWidget* parent, const QString& name, int maxDigits) {
    // The pages' digit field, on the form's controller, showing what it is given.
    TFldSimpleField* field = newDigitField(nullptr, name, maxDigits);
    field->setParent(parent);
    field->SetUninitialized(false);
    field->Model().SetSoftValidation(true);
    // Empty until a value is given, not 0.
    field->ClearWindowText();
    return field;
}

DateEntry ReadDateEntry(TFldPictureField& field) {
    // A text that makes no date reads as empty to the field itself; one with
    // a digit typed is a date typed wrong, whether or not the field has
    // checked it on losing the focus (Enter presses OK without that).
    if (field.IsEmpty()) {
        // For example, a text with no digit at all reads as empty, while a partly typed date, such
        // as one with only a month, is Invalid.
        const QString text = field.Model().text();
        const bool typed =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        return typed ? DateEntry{EntryState::Invalid, QDate()} : DateEntry{};
    }
    // A field that is not empty but fails its own check, or gives a date that is not valid, reads
    // as Invalid with a null date.
    const QDate date = field.Model().IsValid() ? field.GetAsDate() : QDate();
    return date.isValid() ? DateEntry::of(date) : DateEntry{EntryState::Invalid, QDate()};
}

NumberEntry ReadNumberEntry(TFldSimpleField& field) {
    // An empty field gives the default entry, and a failed check gives Invalid with 0; otherwise
    // the entry holds the integer read.
    if (field.IsEmpty())
        return {};
    if (!field.Model().IsValid())
        return {EntryState::Invalid, 0};
    return NumberEntry::of(field.GetAsInteger());
}

void ShowNumber(TFldSimpleField& field, int value) {
    // A value of 0 clears the field instead of showing 0, so ReadNumberEntry reads an unset value
    // back as empty.
    if (value == 0)
        field.ClearWindowText();
    else
        field.SetAsInteger(value);
}

QToolButton* NewCalendarButton(QWidget* parent, const QString& name, TFldPictureField* field,
                               std::function<void()> picked) {
    QToolButton* button = newDatePickerButton(name, field, std::move(picked));
    button->setParent(parent);
    return button;
}

QToolButton* NewAddressButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Address book entry of this business"));
    // Tab reaches the button, but a click does not take the focus away from the field being typed
    // in.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLineEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    setFieldLength(edit, maxLength);
    return edit;
}

QPlainTextEdit* NewNoteMemo(QWidget* parent, const QString& name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    // The check runs after each change, so pasting 300 characters keeps only the first 250.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        if (text.size() <= NoteLimit)
            return;
        // Typing or pasting past the limit keeps the first 250 characters.
        const QSignalBlocker quiet(memo);
        memo->setPlainText(text.left(NoteLimit));
        // The cursor moves to the end, where the cut text now stops.
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

QLabel* NewBuddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

void MakeReadOnly(QWidget* box) {
    // Entry fields use their own read-only switch; any other widget gets its readOnly property set
    // by name.
    if (auto* field = qobject_cast<TFldBaseEntryField*>(box))
        field->SetReadOnly(true);
    else
        box->setProperty("readOnly", true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette colours = box->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Window));
    box->setPalette(colours);
}

QWidget* WithUnitWord(QWidget* field) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    // The unit word is read from the program state once, when the box is made.
    auto* unit = new QLabel(globals().distanceUnitPlural.toLower());
    unit->setObjectName(field->objectName() + QStringLiteral("Unit"));
    row->addWidget(unit);
    row->addStretch();
    return box;
}

void SetTabChain(const QList<QWidget*>& controls) {
    // Each control is chained to the one before it, so a list of fewer than two controls changes
    // nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace mobrivex
