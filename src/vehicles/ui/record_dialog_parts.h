#pragma once

#include "platform/core/money.h"
#include "platform/ui/wait_cursor.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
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
// A read-only numeric field showing a result in the mask.
TFldCustomNumericField* NewResultField(QWidget* parent, const QString& name, const QString& mask,
                                       bool real);
// A bold heading a little larger than the dialog's text.
QLabel* NewPageTitle(QWidget* parent, const QString& text);

// A read-only list of records in report view; each row holds its record's
// key. Clicks on a column header go to onHeaderClick.
QTreeWidget* NewRecordList(QWidget* parent, const QString& name, const QStringList& columns,
                           std::function<void(int column)> onHeaderClick);
// Numbers and amounts: their column and its heading aligned right.
void AlignColumnsRight(QTreeWidget* list, const QList<int>& columns);
// One row of a record list: the record's key and its column texts.
struct RecordRowTexts {
    int key = 0;
    QStringList texts;
};
// The rows in place of the list's, each column as wide as its heading and
// its texts. The rows go in at once, a long list in one step. Gives the
// width of the columns side by side.
int ShowRecordRows(QTreeWidget* list, const QList<RecordRowTexts>& rows);
// Widens the list to show columns of that width side by side, within the
// screen; it never narrows.
void WidenToColumns(QTreeWidget* list, int columnsWidth);
// The key of the selected row; -1 with none.
int SelectedRecordKey(const QTreeWidget* list);
// Removes the selected row.
void RemoveSelectedRow(QTreeWidget* list);
// What a key pressed in a record list asks for: Delete deletes the selected
// record and Enter edits it, as a double click does; other keys are the list's.
enum class RecordListKeyAction { None, Edit, Delete };
RecordListKeyAction RecordListKey(const QKeyEvent& event);

// Shows the warning and puts the focus on the field it is about.
void RefuseEntry(QWidget* field, const QString& message);

// A dialog made under the hour-glass: making it reads its records.
template <typename Dialog, typename... Args> std::unique_ptr<Dialog> MakeDialog(Args&&... args) {
    WaitCursor wait;
    return std::make_unique<Dialog>(std::forward<Args>(args)...);
}

} // namespace mobrivex
