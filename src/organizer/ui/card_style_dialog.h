/*
 * Declares the card-style address print dialog and its launcher. TAddrCardStyleDlg answers the
 * base dialog's hooks with card values: no content message, font limits of 0, the Cards style and
 * the card margin warning.
 */
#pragma once

#include "organizer/ui/address_style_dialog.h"

namespace mobrivex {

// Prints the address book as cards of a chosen printout size.
class TAddrCardStyleDlg : public TAddrStyleDlg {
    Q_OBJECT
public:
    TAddrCardStyleDlg(Database& db, const Opening& opening, QWidget* parent = nullptr);

protected:
    // Returns an empty message whatever the flag.
    QString checkContent(bool) override { return QString(); }
    ContentSize contentSize() const override;
    PrintRect printRect(const Margins& margins) const override;
    AddressPrintJob::Style style() const override { return AddressPrintJob::Style::Cards; }
    QString marginWarning(MarginFit fit) const override { return CardMarginWarning(fit); }
    // Both font limits are 0 for cards, whatever the flag.
    int minimumFontSize(bool) const override { return 0; }
    int maximumFontSize(bool) const override { return 0; }
    void showOwnSettings() override;

private:
    QWidget* printoutGroup();

    // Its index is the index into CardPrintoutSizes.
    QComboBox* ComboBoxSize = nullptr;
    // Holds the two radio buttons, keyed by their CardSections value.
    QButtonGroup* sections_ = nullptr;
};

void ShowAddrCardStyleDlg(Database& db, AddressPrintType type, int productMode, int categoryId,
                          int businessKey, int personalKey, QWidget* parent = nullptr);

} // namespace mobrivex
