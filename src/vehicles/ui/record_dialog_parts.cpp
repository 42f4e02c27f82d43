/*
 * Builds the widgets that the record dialogs lay out: named buttons, refresh buttons, money edits,
 * decimal, text and read-only result fields, and page titles. Each maker creates its widget under
 * the given parent, sets the object name and the few settings its use needs, and returns it. Enter
 * handling comes from an event filter parented to the button it watches, so the filter is deleted
 * along with that button. The money and decimal readers turn field text into values for callers to
 * check.
 */
#include "vehicles/ui/record_dialog_parts.h"

#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"
#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/message_dialogs.h"
#include "vehicles/ui/dialog_fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace mobrivex {

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter on the focused button presses it, not the default one: Cancel
    // with the focus must not press OK.
    button->setAutoDefault(true);
    return button;
}

namespace {

// Presses its button on Enter while the button has the focus.
class EnterPresses : public QObject {
public:
    // Parented to the button, so the filter lives exactly as long as the button does.
    explicit EnterPresses(QAbstractButton* button) : QObject(button), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Return and keypad Enter both count. The keypad modifier is masked out, so keypad
            // Enter alone matches, while Shift+Enter or Ctrl+Enter pass through untouched.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (button_->isEnabled())
                    button_->click();
                // The key is consumed even on a disabled button, so it never falls through to the
                // dialog's default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
};

// The style's refresh icon, made once: making it reads its image files.
const QIcon& refreshIcon(const QStyle* style) {
    // Made from the style of the first button that asks for it; later calls return that same icon
    // whatever style they pass.
    static const QIcon icon = style->standardIcon(QStyle::SP_BrowserReload);
    return icon;
}

} // namespace

void PressOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterPresses(button));
}

void MakeCancelButton(QAbstractButton* cancel) {
    // When FormController finds no controller, the button is left as an ordinary one.
    if (TFldController* controller = FormController(cancel))
        controller->SetBtnCancel(cancel);
}

QToolButton* NewRefreshButton(QWidget* parent, const QString& name, const QString& hint,
                              const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(refreshIcon(button->style()));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(hint);
    // Tab focus only: clicking the button does not take the focus away from a field.
    button->setFocusPolicy(Qt::TabFocus);
    PressOnEnter(button);
    return button;
}

TMoneyEdit* NewMoneyEdit(QWidget* parent, const QString& name) {
    auto* edit = new TMoneyEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Room for "$9,999,999.99".
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("$9,999,999.99")) +
                          16);
    return edit;
}

Money MoneyOf(const TMoneyEdit& edit) {
    // The edit's double is rounded to whole cents, so a value carrying more than two decimals
    // comes back to the cent.
    return Money::fromDouble(edit.GetValue()).roundedToCents();
}

void ShowMoney(TMoneyEdit& edit, Money amount) {
    edit.SetValue(amount.toDouble());
}

TFldSimpleField* NewDecimalField(QWidget* parent, const QString& name, int decimals,
                                 int maxLength) {
    auto* field = new TFldSimpleField(parent);
    field->setObjectName(name);
    field->SetDataType(sftReal);
    field->Model().SetDecimalPlaces(decimals);
    field->SetMaxLength(maxLength);
    // With soft validation, a check happens when the value is read. ReadDecimalEntry looks at the
    // model's lastError after calling GetAsFloat.
    field->Model().SetSoftValidation(true);
    // Starts blank, so IsEmpty holds until the user types something.
    field->ClearWindowText();
    return field;
}

DecimalEntry ReadDecimalEntry(TFldSimpleField& field) {
    if (field.IsEmpty())
        return {};
    const double value = field.GetAsFloat();
    // GetAsFloat must run first, because its lastError decides whether the text counts as a
    // number.
    return {value, field.Model().lastError() == 0};
}

TFldSimpleField* NewTextField(QWidget* parent, const QString& name, int maxLength) {
    auto* field = new TFldSimpleField(parent);
    field->setObjectName(name);
    field->SetDataType(sftString);
    field->SetMaxLength(maxLength);
    return field;
}

TFldCustomNumericField* NewResultField(QWidget* parent, const QString& name, const QString& mask,
                                       bool real) {
    auto* field = new TFldNumericField(parent);
    field->setObjectName(name);
    field->SetDataType(real ? nftReal : nftLongInt);
    // The mask's currency run is placed where the shared international settings order it.
    field->SetPictureMask(MoneyMaskInOrder(mask, TFldIntlSup::shared()));
    MakeReadOnly(field);
    field->SetUninitialized(true);
    return field;
}

QLabel* NewPageTitle(QWidget* parent, const QString& text) {
    auto* title = new QLabel(parent);
    title->setObjectName(QStringLiteral("LabelPageTitle"));
    // Titles name the vehicle as the user wrote it.
    title->setTextFormat(Qt::PlainText);
    title->setText(text);
    QFont font = title->font();
    font.setBold(true);
    // The title is 1.3 times the dialog font's point size, so a 9-point font gives an 11.7-point
    // title.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    return title;
}

} // namespace mobrivex
