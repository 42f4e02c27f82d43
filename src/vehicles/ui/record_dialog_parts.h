#pragma once

#include "platform/core/money.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/wait_cursor.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace mobrivex {

class TFldCustomNumericField;
class TFldSimpleField;
class TMoneyEdit;

// What the loan, fuel and business-use dialogs build their forms from,
// beside the shared dialog fields.

// A push button with its object name. Enter presses it while it has the
// focus; elsewhere Enter presses the dialog's default button.
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption);
// A small button that works figures out anew, with the hint as its tip; a
// caption of its own tells two such buttons of one dialog apart.
QToolButton* NewRefreshButton(QWidget* parent, const QString& name, const QString& hint,
                              const QString& caption = QStringLiteral("Refresh"));
// Enter presses the tool button while it has the focus, as it does a push
// button, rather than the dialog's default button.
void PressOnEnter(QAbstractButton* button);
// The form's Cancel: the focus goes to it from a field, or from a money edit
// whose text is no amount, without a word, so the dialog can always be left.
void MakeCancelButton(QAbstractButton* cancel);
// A money edit; amounts come back in Money, to the cent.
TMoneyEdit* NewMoneyEdit(QWidget* parent, const QString& name);
Money MoneyOf(const TMoneyEdit& edit);
void ShowMoney(TMoneyEdit& edit, Money amount);
// A simple field for a number with decimals: an interest rate, a fuel amount.
TFldSimpleField* NewDecimalField(QWidget* parent, const QString& name, int decimals, int maxLength);
// Its value, and whether its text is a number (an empty field is, and reads 0).
struct DecimalEntry {
    double value = 0;
    bool valid = true;
};
DecimalEntry ReadDecimalEntry(TFldSimpleField& field);
// A simple field for free text of at most maxLength characters.
TFldSimpleField* NewTextField(QWidget* parent, const QString& name, int maxLength);
// A read-only numeric field showing a result in the mask; a '$' run stands
// for the currency, which goes where the locale puts it.
TFldCustomNumericField* NewResultField(QWidget* parent, const QString& name, const QString& mask,
                                       bool real);
// A bold heading a little larger than the dialog's text.
QLabel* NewPageTitle(QWidget* parent, const QString& text);

// A dialog made under the hour-glass: making it reads its records.
template <typename Dialog, typename... Args> std::unique_ptr<Dialog> MakeDialog(Args&&... args) {
    WaitCursor wait;
    return std::make_unique<Dialog>(std::forward<Args>(args)...);
}

} // namespace mobrivex
