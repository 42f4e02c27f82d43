#pragma once

#include "organizer/ui/address_style_dialog.h"

class QListWidget;

namespace mobrivex {

// Prints the address book as a list report of the chosen fields.
class TAddrRptStyleDlg : public TAddrStyleDlg {
    Q_OBJECT
public:
    TAddrRptStyleDlg(Database& db, const Opening& opening, QWidget* parent = nullptr);

protected:
    QString checkContent(bool preview) override;
    ContentSize contentSize() const override { return ReportContentSize; }
    PrintRect printRect(const Margins& margins) const override;
    AddressPrintJob::Style style() const override { return AddressPrintJob::Style::List; }
    QString marginWarning(MarginFit fit) const override { return ReportMarginWarning(fit); }
    int minimumFontSize(bool heading) const override { return heading ? 10 : 8; }
    int maximumFontSize(bool) const override { return 12; }
    void showOwnSettings() override;

private:
    QWidget* fieldGroup();
    void showFields(int selectedChosen = -1);
    void updateFieldButtons();

    QListWidget* ListSrc = nullptr;
    QListWidget* ListDst = nullptr;
    QPushButton* BtnChoose = nullptr;
    QPushButton* BtnUnchoose = nullptr;
    QPushButton* BtnChooseAll = nullptr;
    QPushButton* BtnUnchooseAll = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
};

// Opens the report-style dialog for the opener's type, product mode,
// category (by its ChoiceID) and current keys.
void ShowAddrRptStyleDlg(Database& db, AddressPrintType type, int productMode, int categoryId,
                         int businessKey, int personalKey, QWidget* parent = nullptr);

} // namespace mobrivex
