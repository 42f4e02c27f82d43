#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace mobrivex {

class Database;
class ListSortOrder;
class RecordListModel;
template <typename Row> class RecordList;
struct ExpenseRow;
struct TripRow;
class TFldCustomNumericField;

// The business use of the vehicle: its distance log and its expense
// records, each listed with its total, added, edited and deleted here, and
// printed for a period.
class TDlgVehBussUse : public QDialog {
    Q_OBJECT
public:
    TDlgVehBussUse(Database& db, int vehicleKey, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One page's list and its buttons.
    struct RecordPage {
        QTreeView* list = nullptr;
        QPushButton* add = nullptr;
        QPushButton* edit = nullptr;
        QPushButton* remove = nullptr;
        TFldCustomNumericField* total = nullptr;
    };

    QWidget* buildPage(const QString& name, const QString& prefix, const QString& listName,
                       RecordListModel* rows, const QString& totalCaption, const QString& totalName,
                       const QString& totalMask, bool realTotal, RecordPage& page);
    void FormCreate();
    void LoadActivePage();
    void SaveActivePage();
    void FillDistLogList();
    void FillExpenseList();
    void UpdateButtons(const RecordPage& page);
    void ListClick(const RecordPage& page);
    void AddClick(const RecordPage& page);
    void EditClick(const RecordPage& page);
    void DeleteClick(const RecordPage& page);
    void ColumnClick(const RecordPage& page, int column);
    // Opens the page's record dialog; true when it wrote.
    bool openRecord(const RecordPage& page, const QString& mode, int key);
    void refill(const RecordPage& page);
    void ButtonBussPrintClick();
    bool isTrips(const RecordPage& page) const { return &page == &trips_; }

    Database& db_;
    int vehicleKey_;
    int storedPage_ = 0; // the page the settings hold

    QLabel* LabelPageTitle = nullptr;
    QTabWidget* PageControlBussUse = nullptr;
    QWidget* TabSheetDistanceLog = nullptr;
    QWidget* TabSheetExpRec = nullptr;
    RecordPage trips_;    // ListViewDistLog, ButtonDLAdd .., FldNumericTotalBussDist
    RecordPage expenses_; // ListViewExpRecord, ButtonERAdd .., FldNumericFieldTotalExp
    RecordList<TripRow>* tripRows_ = nullptr;
    RecordList<ExpenseRow>* expenseRows_ = nullptr;
    QPushButton* ButtonBussPrint = nullptr;
    QPushButton* ButtonClose = nullptr;
};

// Opens the business-use dialog of the vehicle, modally.
void ExecuteBusinessUseDialog(Database& db, int vehicleKey, QWidget* parent = nullptr);

} // namespace mobrivex
