#pragma once

#include "organizer/ui/form_parts.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;

// Adds a to-do item (todoId 0) or edits one: its category, description and
// due date.
class TDlgATodoForm : public TFormDialog {
    Q_OBJECT
public:
    TDlgATodoForm(Database& db, int todoId, QWidget* parent = nullptr);

    bool AddMode() const { return todoId_ == 0; }
    int TodoId() const { return todoId_; }
    // Set by Cancel (and by closing the window): the opener refreshes only
    // when it is false.
    bool Cancelled() const { return cancelled_; }

protected:
    void FormShow() override;
    void reject() override;

private:
    void buildForm();
    void ButtonCalendarClick();
    void OKBtnClick();

    Database& db_;
    int todoId_;
    bool cancelled_ = false;
    QComboBox* CBCategory = nullptr;
    QPlainTextEdit* MemoDescription = nullptr;
    TFldPictureField* FldPFDate = nullptr;
    QToolButton* ButtonCalendar = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace mobrivex
