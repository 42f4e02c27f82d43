#pragma once

#include "vehicles/data/maintenance_schedule.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace mobrivex {

class Database;
class TFldNumericField;
template <typename Row> class RecordList;

// Opens the maintenance dialog of the vehicle, modally; true when anything
// was written through it (the caller then refreshes what it shows). A
// vehicle that cannot be read (one removed meanwhile among them) is told and
// the dialog is not opened.
bool ExecuteMaintenanceDialog(Database& db, int vehicleKey, QWidget* parent = nullptr);

// One vehicle's maintenance schedule and its maintenance and repair log. On
// the vehicle's first visit it builds the schedule from the templates; then
// it lists the items in use and the log, opens the item dialogs, takes items
// out of use, deletes log rows and prints both lists.
class TDlgMaintenance : public QDialog {
    Q_OBJECT
public:
    TDlgMaintenance(Database& db, int vehicleKey, QWidget* parent = nullptr);

    bool Changed() const { return changed_; }
    // Whether the vehicle was read; when not, nothing is built or offered.
    bool VehicleRead() const { return vehicleRead_; }

    void BuildInitialSchedule();
    void FillScheduleList();
    void FillLogList();
    void DeactivateScheduleItem(int mid);
    void DeleteLogEntry(int mnum);
    void PrintSchedule();
    void PrintLog();
    void LoadActivePage();
    void SaveActivePage();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSchedulePage(QWidget* page);
    void buildLogPage(QWidget* page);
    void applyUnitCaptions();
    void connectHandlers();
    void UpdateScheduleButtons();
    void UpdateLogButtons();
    void PageControlMaintChange(int index);
    std::optional<int> selectedKey(QTreeView* list, const QString& warning, bool focusList);
    void refillAfter(bool changed, bool schedule, bool log);

    void ButtonSPerformClick();
    void ButtonSAddClick();
    void ButtonSEditClick();
    void ButtonSDeleteClick();
    void ButtonPrintClick();
    void ButtonLAddClick();
    void ButtonLEditClick();
    void ButtonLDeleteClick();
    void ButtonLPrintClick();
    void ListViewSchedColumnClick(int column);
    void ListViewLogColumnClick(int column);
    void ListViewSchedClick();
    void ListViewLogClick();

    Database& db_;
    MaintenanceVehicle vehicle_;
    int scheduleSortColumn_ = ScheduleStartColumn;
    int logSortColumn_ = LogStartColumn;
    bool changed_ = false;
    bool vehicleRead_ = false;
    bool pageLoaded_ = false;

    QTabWidget* PageControlMaint = nullptr;
    QWidget* TabSheetSchedule = nullptr;
    QWidget* TabSheetLog = nullptr;
    QLabel* LabelTitleMaintPage = nullptr;
    QLabel* LabelTitleLogPage = nullptr;
    QLabel* MemoScheduleHelp = nullptr;
    QLabel* MemoLogHelp = nullptr;
    QPushButton* ButtonSPerform = nullptr;
    QPushButton* ButtonSAdd = nullptr;
    QPushButton* ButtonSEdit = nullptr;
    QPushButton* ButtonSDelete = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QTreeView* ListViewSched = nullptr;
    RecordList<ScheduleLine>* scheduleRows_ = nullptr;
    QPushButton* ButtonLAdd = nullptr;
    QPushButton* ButtonLEdit = nullptr;
    QPushButton* ButtonLDelete = nullptr;
    QPushButton* ButtonLPrint = nullptr;
    QLabel* LabelShow = nullptr;
    QComboBox* ComboBoxShow = nullptr;
    TFldNumericField* FldNumericFieldTotalCosts = nullptr;
    QTreeView* ListViewLog = nullptr;
    RecordList<LogLine>* logRows_ = nullptr;
    QPushButton* ButtonClose = nullptr;
};

} // namespace mobrivex
