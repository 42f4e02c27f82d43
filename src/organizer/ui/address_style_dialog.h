#pragma once

#include "organizer/data/address_print_settings.h"
#include "reports/output/report_printer.h"

#include "organizer/ui/form_parts.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace mobrivex {

class Database;
class TFldPictureField;

// What the two address print-style dialogs share: what to print (the
// current name, all names, one category or, for personal addresses, a range
// of initial letters; this program prints businesses only, so it offers no
// choice of the type), the fonts, the margins and their checks, the printer
// and its setup. A dialog works on a copy of its style's settings: printing
// or previewing and then closing keeps the copy for the next opening in this
// run; Cancel drops it.
class TAddrStyleDlg : public TFormDialog {
    Q_OBJECT
public:
    struct Opening {
        AddressPrintType printType = AddressPrintType::Business;
        int productMode = 0;
        int categoryId = -1; // the ChoiceID the opener shows; -1 every category
        int businessKey = 0;
        int personalKey = 0;
    };

    const AddressPrintSettings& Settings() const { return work_; }
    const PrinterMetrics& Printer() const { return printer_; }
    bool Printed() const { return printed_; }

    // Print (OK) or preview.
    void PrintClick(bool preview);
    void SetupClick();

protected:
    TAddrStyleDlg(Database& db, AddressPrintSettings& settings, const Opening& opening,
                  QWidget* parent);

    // The parts of the form, for the two dialogs to lay out.
    QWidget* headingPanel(const QString& first, const QString& second);
    QGroupBox* rangeGroup(const QString& fromLabel, const QString& toLabel);
    QGroupBox* fontGroup();
    QGroupBox* marginGroup();
    QLayout* buttonRow();

    // The style's own checks and its printable rectangle; an empty text when
    // the content fits.
    virtual QString checkContent(bool preview) = 0;
    virtual ContentSize contentSize() const = 0;
    virtual PrintRect printRect(const Margins& margins) const = 0;
    virtual AddressPrintJob::Style style() const = 0;
    virtual QString marginWarning(MarginFit fit) const = 0;
    // Font sizes the style allows: 0 for any.
    virtual int minimumFontSize(bool heading) const = 0;
    virtual int maximumFontSize(bool heading) const = 0;
    // Shows the settings in the style's own controls.
    virtual void showOwnSettings() {}

    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void done(int result) override;

    Database& db_;
    AddressPrintSettings& settings_;
    AddressPrintSettings work_;
    int productMode_;

private:
    void showSettings();
    void showFonts();
    void enableSelection();
    void FontClick(bool heading);
    bool marginFieldLeft(TFldPictureField* field, int side);
    TFldPictureField* marginField(int side) const;
    void readPrinter();

    TRpPrinter device_;
    PrinterMetrics printer_;
    bool printed_ = false;
    bool cancelled_ = false;

    QButtonGroup* rangeButtons_ = nullptr;
    QRadioButton* RBSelection = nullptr;
    QComboBox* ComboBoxSelCat = nullptr;
    QLabel* LabelFrom = nullptr;
    QLabel* LabelTo = nullptr;
    QLineEdit* EditFrom = nullptr;
    QLineEdit* EditTo = nullptr;
    QLabel* PanelHeadingFont = nullptr;
    QLabel* PanelBodyFont = nullptr;
    TFldPictureField* FldTop = nullptr;
    TFldPictureField* FldRight = nullptr;
    TFldPictureField* FldLeft = nullptr;
    TFldPictureField* FldBottom = nullptr;
    QPushButton* OKBtn = nullptr;
};

} // namespace mobrivex
