/*
 * Makes a date field and its calendar button. The field gets a date mask in the locale's order;
 * the button opens the shared date picker and writes the chosen day back into the field.
 */
#include "vehicles/ui/date_field.h"

#include "entryfields/core/international_settings.h"
#include "entryfields/widgets/date_picker.h"
#include "entryfields/widgets/picture_field.h"
#include "shell/ui/main_window.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace mobrivex {

TFldPictureField* newDateField(TFldController* controller, const QString& name) {
    auto* field = new TFldPictureField;
    field->SetController(controller);
    field->setObjectName(name);
    field->SetDataType(pftDate);
    // In any order of its parts the mask is 10 characters long, which the maximum length matches.
    field->SetPictureMask(TFldIntlSup::shared().DateMaskInOrder(QStringLiteral("MM/DD/yyyy")));
    field->SetMaxLength(10);
    return field;
}

QToolButton* newDatePickerButton(const QString& name, TFldPictureField* field,
                                 std::function<void()> picked) {
    QToolButton* button = NewPickerButton(name, QStringLiteral("Calendar"));
    QObject::connect(button, &QToolButton::clicked, button,
                     [button, field = QPointer(field), picked = std::move(picked)] {
                         TFormDate* picker = sharedDatePicker();
                         if (!picker || !field)
                             return;
                         // An empty field presets the picker with a null QDate.
                         const QDate preset = field->IsEmpty() ? QDate() : field->GetAsDate();
                         picker->showFor(button, preset, [field, picked](const QDate& day) {
                             // Checked again because the day arrives later, by which time the
                             // field may have been deleted.
                             if (!field)
                                 return;
                             field->SetAsDate(day);
                             // Marked modified, the same as a typed change would be.
                             field->Model().SetModified(true);
                             if (picked)
                                 picked();
                         });
                     });
    return button;
}

QWidget* dateFieldRow(TFldPictureField* field, QToolButton* button) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field);
    layout->addWidget(button);
    // The stretch keeps the field and its button together at the left.
    layout->addStretch();
    return row;
}

} // namespace mobrivex
