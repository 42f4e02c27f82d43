#include "entryfields/widgets/money_edit.h"

#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"
#include "entryfields/widgets/field_controller.h"
#include "platform/ui/message_dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

namespace mobrivex {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSign(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// The other common decimal character goes in as well: dropped, it would make
// "89.90" under a French locale 8990; in the text, it is refused as no amount.
bool isMoneyChar(QChar c, QChar currencyChar, const TFldIntlSup& intl) {
    return isAsciiDigit(c) || isSign(c) || c == intl.DecimalChar || IsMoneyThousandsChar(c, intl) ||
           c == QLatin1Char('.') || c == QLatin1Char(',') ||
           (!currencyChar.isNull() && c == currencyChar);
}

bool holdsSign(const QString& text) {
    return text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'));
}

// The currency string as the edit writes it, wherever it stands, counts as
// the currency character: pasted text is checked without it.
QString withoutCurrencyText(QString text, const TFldIntlSup& intl) {
    const MoneyCurrency currency = MoneyCurrencyOf(intl);
    for (const QString& mark : {currency.before, currency.after}) {
        if (!mark.trimmed().isEmpty())
            text.replace(mark, QString());
    }
    return text;
}

// Pasted text may hold only the characters that can be typed; where they
// stand is checked when the edit is left.
class TMoneyCharValidator : public QValidator {
public:
    TMoneyCharValidator(QChar currencyChar, QObject* parent)
        : QValidator(parent), currencyChar_(currencyChar) {}

    State validate(QString& input, int&) const override {
        const TFldIntlSup& intl = TFldIntlSup::shared();
        for (QChar c : withoutCurrencyText(input, intl)) {
            if (!isMoneyChar(c, currencyChar_, intl))
                return Invalid;
        }
        return Acceptable;
    }

private:
    QChar currencyChar_;
};

// The rules of the amount itself: the sign first. Digits and separators go
// in wherever they are typed: a key dropped would leave an amount ten or a
// thousand times another ("1,234.56" under a German locale kept as 1,23),
// where a text that is no amount is told of when the edit is left.
bool amountKeyAccepted(const QString& rest, qsizetype pos, QChar key) {
    if (holdsSign(rest.mid(pos)))
        return false;
    if (isSign(key))
        return pos == 0 && !holdsSign(rest);
    return true;
}

} // namespace

QChar MoneyCurrencyChar(const TFldIntlSup& intl) {
    return intl.CurrencyLtStr.isEmpty() ? QChar() : intl.CurrencyLtStr.at(0);
}

bool MoneyKeyAccepted(const QString& text, int selStart, int selEnd, QChar key, QChar currencyChar,
                      const TFldIntlSup& intl) {
    if (!isMoneyChar(key, currencyChar, intl))
        return false;
    QString rest = text.left(selStart) + text.mid(selEnd);
    const qsizetype pos = selStart;
    const bool isCurrency = !currencyChar.isNull() && key == currencyChar;
    const qsizetype mark = currencyChar.isNull() ? -1 : rest.indexOf(currencyChar);
    const MoneyCurrency currency = MoneyCurrencyOf(intl);
    if (!currency.after.isEmpty()) {
        // The currency ends the amount: it goes last, once, and keys go in front
        // of it and its blank.
        if (isCurrency)
            return mark < 0 && pos == rest.size() && !rest.isEmpty();
        if (mark >= 0) {
            qsizetype end = mark;
            while (end > 0 && rest.at(end - 1).isSpace())
                --end;
            if (pos > end)
                return false;
            rest.truncate(end);
        }
        return amountKeyAccepted(rest, pos, key);
    }
    // Nothing goes in front of the currency character or the sign.
    if ((!currencyChar.isNull() && rest.indexOf(currencyChar, pos) >= 0) ||
        holdsSign(rest.mid(pos)))
        return false;
    if (isCurrency)
        return pos == 0 && mark < 0;
    // The amount starts after the currency written in front of it.
    qsizetype start = 0;
    if (!currency.before.isEmpty() && rest.startsWith(currency.before))
        start = currency.before.size();
    else if (mark == 0)
        start = 1;
    return pos >= start && amountKeyAccepted(rest.mid(start), pos - start, key);
}

MoneyTextCheck CheckMoneyText(const QString& text, QChar currencyChar, const TFldIntlSup& intl) {
    const MoneyParseResult parsed = ParseMoney(text, currencyChar, intl);
    if (parsed.status == MoneyParseStatus::TooLarge)
        return {std::nullopt, MoneyParseTooLargeText};
    if (parsed.status == MoneyParseStatus::Invalid)
        return {std::nullopt, MoneyInvalidText + QStringLiteral("  ") + MoneyFormText(intl)};
    if (FormatMoney(parsed.amount.toDouble(), intl).tooLarge)
        return {std::nullopt, MoneyFormatTooLargeText};
    return {parsed.amount, QString()};
}

TMoneyEdit::TMoneyEdit(QWidget* parent)
    : QLineEdit(parent), CurrencyChar(MoneyCurrencyChar(TFldIntlSup::shared())) {
    setValidator(new TMoneyCharValidator(CurrencyChar, this));
}

void TMoneyEdit::SetValue(double value) {
    const MoneyText money = FormatMoney(value, TFldIntlSup::shared());
    if (money.tooLarge)
        showWarning(MoneyFormatTooLargeText);
    showMoneyText(money.text);
}

double TMoneyEdit::GetValue() const {
    return GetMoney().toDouble();
}

Money TMoneyEdit::GetMoney() const {
    const MoneyTextCheck check = CheckMoneyText(text(), CurrencyChar, TFldIntlSup::shared());
    return check.amount.value_or(Money());
}

bool TMoneyEdit::CheckText() {
    const MoneyTextCheck check = CheckMoneyText(text(), CurrencyChar, TFldIntlSup::shared());
    if (!check.amount)
        showWarning(check.problem);
    return check.amount.has_value();
}

void TMoneyEdit::showMoneyText(const QString& amount) {
    const MoneyCurrency currency = MoneyCurrencyOf(TFldIntlSup::shared());
    setText(currency.before + amount + currency.after);
}

void TMoneyEdit::keyPressEvent(QKeyEvent* event) {
    // Only what the line edit would type in is filtered, not shortcuts.
    const QString typed = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shortcut =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (typed.size() == 1 && typed.at(0).isPrint() && !shortcut) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
        if (!MoneyKeyAccepted(text(), start, end, typed.at(0), CurrencyChar,
                              TFldIntlSup::shared())) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TMoneyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move to another control counts as leaving; a menu or another
    // window (our own warning among them) does not.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || text().isEmpty())
        return;
    const MoneyTextCheck check = CheckMoneyText(text(), CurrencyChar, TFldIntlSup::shared());
    if (check.amount) {
        showMoneyText(FormatMoney(check.amount->toDouble(), TFldIntlSup::shared()).text);
        return;
    }
    keepFocus(check.problem, reason);
}

// A text that is no amount keeps the focus until it reads, as an entry field
// that fails its check does: the warning is told once the focus has settled,
// the focus comes back and the click that took it goes nowhere. The form's
// Cancel takes the focus without a word.
void TMoneyEdit::keepFocus(const QString& problem, Qt::FocusReason reason) {
    QWidget* gaining = QApplication::focusWidget();
    TFldController* controller = FormController(this);
    if (!controller) {
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                showWarning(problem);
                setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        return;
    }
    if (controller->IsSpecialButton(gaining))
        return;
    if (reason == Qt::MouseFocusReason && gaining && gaining->window() == window())
        controller->SwallowClick(gaining);
    controller->ReportFailure(this, [problem] { showWarning(problem); });
}

bool MoneyEditsRead(QWidget* form) {
    for (TMoneyEdit* edit : form->findChildren<TMoneyEdit*>()) {
        if (!edit->isEnabled() || edit->isReadOnly() || edit->text().isEmpty() || edit->CheckText())
            continue;
        if (TFldController* controller = FormController(edit))
            controller->PostRefocus(edit);
        else
            edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

} // namespace mobrivex
