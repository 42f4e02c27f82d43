#pragma once

#include "platform/core/result.h"

#include <QDialog>

class QLayout;
class QPushButton;

namespace mobrivex {

class Database;

// What the add and edit dialogs of a vehicle's records share: the mode
// ("Add", or "Edit" with the record's key), OK (the default) and Cancel
// below the form, and the changed flag the caller reads back.
class RecordEditDialog : public QDialog {
    Q_OBJECT
public:
    // Something was written.
    bool Changed() const { return changed_; }

protected:
    RecordEditDialog(Database& db, int vehicleKey, const QString& mode, int key,
                     const QString& name, const QString& caption, QWidget* parent);

    bool adding() const { return mode_ == QLatin1String("Add"); }
    // The form, with OK and Cancel below it; called once the form's fields are made.
    void setForm(QLayout* form);
    // A save's answer: a failure is shown and the dialog stays open with what
    // the user typed; a key closes it as changed.
    void finishSave(const Result<int>& saved);
    virtual void ButtonOKClick() = 0;

    Database& db_;
    int vehicleKey_;
    int key_;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    QString mode_;
    bool changed_ = false;
};

} // namespace mobrivex
