#pragma once

#include "organizer/printouts/address_printout.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace mobrivex {

class Database;
class TRpPrinter;
class TSpinButton;

// The printer's resolution, printable area and unprintable border, with the
// border kept out of the printable area (the printer's least margins).
PrinterMetrics ReadPrinterMetrics(QPrinter& printer);

// Draws the pages on the program's printer as one job titled "Quilvane
// Zentor"; false (after saying so) when the printer cannot be used. PDF
// output asks for its file first; false, silently, when the user cancels.
bool PrintAddressPages(const AddressPrintout& printout, TRpPrinter& printer,
                       const QList<int>& pages, QWidget* parent = nullptr);

// The address printout's own preview: one page at its printed size, stepped
// with the spin button, printed from here page by page or whole.
class TPrintAddressForm : public QDialog {
    Q_OBJECT
public:
    TPrintAddressForm(const AddressPrintout& printout, TRpPrinter& printer,
                      QWidget* parent = nullptr);

    int CurrentPage() const { return current_; }
    void SetCurrentPage(int page);
    // Printer pixels per screen pixel.
    double Scale() const { return scale_; }
    bool Printed() const { return printed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void showPage();
    void paintPage(QWidget& box);
    void printPages(const QList<int>& pages);

    const AddressPrintout& printout_;
    TRpPrinter& printer_;
    QDateTime printedAt_;
    double scale_ = 1;
    int current_ = 0;
    bool printed_ = false;
    QLabel* DateShown = nullptr;
    QWidget* PaintBox1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
};

// Prints or previews the job's addresses; says so when there is nothing to
// print. True once pages were printed or shown.
bool PrintAddressBook(Database& db, const AddressPrintJob& job, TRpPrinter& printer,
                      QWidget* parent = nullptr);

} // namespace mobrivex
