#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace mobrivex {

class Database;
class TFldController;
class TPolicyEditor;

// Adds or edits one insurance policy with the vehicles it covers and its
// premium to-do. The pages open it in policy mode, the policy number typed.
class TDlgVehIns : public QDialog {
    Q_OBJECT
public:
    TDlgVehIns(Database& db, QWidget* parent = nullptr);

    // Before showing: the policy (-1 adds one), the mode, and the vehicle
    // from whose dialog or node it is opened.
    void SetPolicyParams(int key, bool policyMode, int vehicleKey);

    // After closing: whether the policy was written, its key, and
    // "Company, number".
    bool Changed() const { return changed_; }
    int InsRecID() const;
    QString PolicyCaption() const;

    void setVisible(bool visible) override;

private:
    void FormShow();
    void ButtonInsOKClick();

    Database& db_;
    int key_ = -1;
    bool policyMode_ = true;
    int vehicleKey_ = 0;
    bool changed_ = false;
    bool shown_ = false;

    TFldController* controller_ = nullptr;
    QLabel* LabelPageTitle = nullptr;
    TPolicyEditor* editor_ = nullptr;
    QPushButton* ButtonInsOK = nullptr;
    QPushButton* ButtonInsCancel = nullptr;
};

} // namespace mobrivex
