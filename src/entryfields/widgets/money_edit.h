#pragma once

#include "platform/core/money.h"

#include <QLineEdit>
#include <optional>

namespace mobrivex {

class TFldIntlSup;

// The character the money edit writes before an amount: the first of the
// locale's currency string; none when the locale has no currency string.
QChar MoneyCurrencyChar(const TFldIntlSup& intl);

// Whether a typed character may go into a money text. The selection runs from
// selStart to selEnd (equal: the caret); its characters do not count, since
// the typed one replaces them.
bool MoneyKeyAccepted(const QString& text, int selStart, int selEnd, QChar key, QChar currencyChar,
                      const TFldIntlSup& intl);

// The amount of a money text, or the warning that tells the user why there is
// none (not an amount, or too large to handle or to show).
struct MoneyTextCheck {
    std::optional<Money> amount;
    QString problem;
};
MoneyTextCheck CheckMoneyText(const QString& text, QChar currencyChar, const TFldIntlSup& intl);

// Before a dialog reads its amounts: the first money edit of the form, in
// the order of its children, whose text is no amount is told of and takes
// the focus; false then. Read-only and disabled edits are not asked.
bool MoneyEditsRead(QWidget* form);

// Followed by the form amounts are read in (MoneyFormText).
inline const QString MoneyInvalidText = QStringLiteral("The money amount is not valid.");

// An edit box for money amounts: a currency character, thousands groups and
// two decimals. Typing is filtered; leaving rewrites an amount in that form,
// and tells the user about a text that holds none, which then stays as typed
// with the focus until it reads.
class TMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget* parent = nullptr);

    QChar currencyChar() const { return CurrencyChar; }

    void SetValue(double value);
    // 0 when the text holds no amount; CheckText tells the user why.
    double GetValue() const;
    // The amount exactly as typed, for sums and comparisons; 0 as GetValue.
    Money GetMoney() const;
    // Shows the warning for a text that holds no amount; false then.
    bool CheckText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showMoneyText(const QString& amount);
    void keepFocus(const QString& problem, Qt::FocusReason reason);

    QChar CurrencyChar;
};

} // namespace mobrivex
