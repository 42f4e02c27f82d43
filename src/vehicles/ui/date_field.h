#pragma once

#include <QString>
#include <functional>

class QToolButton;
class QWidget;

namespace mobrivex {

class TFldController;
class TFldPictureField;

// A date field of the form's controller: the mask "MM/DD/yyyy" (in the
// locale's order: "DD/MM/yyyy" under a German locale), 10 characters.
TFldPictureField* newDateField(TFldController* controller, const QString& name);

// The calendar button beside a date field: it opens the one shared date
// picker below itself, on the field's date (today when the field is empty),
// and the day picked goes into the field, which is then marked modified, and
// picked runs.
QToolButton* newDatePickerButton(const QString& name, TFldPictureField* field,
                                 std::function<void()> picked = {});

// The date field with its button, side by side.
QWidget* dateFieldRow(TFldPictureField* field, QToolButton* button);

} // namespace mobrivex
