#pragma once

#include "vehicles/data/typed_entries.h"

#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace mobrivex {

class TFldPictureField;
class TFldSimpleField;

// The entry fields of the vehicle record dialogs, made alike: dates with the
// mask "MM/DD/yyyy" in the locale's order, counts (readings, months, distances) of at most eight
// digits. They check softly: the dialog's own checks tell the user what is
// wrong when OK is pressed. The form must hold a TFldController.
TFldPictureField* NewDateField(QWidget* parent, const QString& name);
TFldSimpleField* NewCountField(QWidget* parent, const QString& name, int maxDigits = 8);

// What the user typed, for the checks of data code.
DateEntry ReadDateEntry(TFldPictureField& field);
NumberEntry ReadNumberEntry(TFldSimpleField& field);
// 0 when nothing was typed: the checks then tell.
void ShowNumber(TFldSimpleField& field, int value);

// The button beside a date field that opens the shared date picker below
// itself, preset from the field; the day picked goes into the field, which
// is then marked modified, and picked runs.
QToolButton* NewCalendarButton(QWidget* parent, const QString& name, TFldPictureField* field,
                               std::function<void()> picked = {});
// The "..." button beside a business name.
QToolButton* NewAddressButton(QWidget* parent, const QString& name);

// A plain edit of at most maxLength characters.
QLineEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength);
// A note of at most 250 characters with a vertical scroll bar.
QPlainTextEdit* NewNoteMemo(QWidget* parent, const QString& name);
// A label naming its buddy, whose accelerator moves the focus there.
QLabel* NewBuddyLabel(const QString& text, QWidget* buddy);

// A box the user reads and does not type into: read-only, left out of the
// tab chain and drawn in the window's colour inside its frame, so that it does
// not look like a field to fill in. For the entry fields and every widget
// with a readOnly property (line edits, text edits, spin boxes).
void MakeReadOnly(QWidget* box);

// The field with the distance unit's plural word after it, in lower case
// ("miles"); the word's label is named after the field + "Unit".
QWidget* WithUnitWord(QWidget* field);

// Tab moves through the controls in this order, whatever order they were made in.
void SetTabChain(const QList<QWidget*>& controls);

} // namespace mobrivex
