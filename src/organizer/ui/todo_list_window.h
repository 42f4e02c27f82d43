#pragma once

#include "organizer/data/todo_list.h"

#include "organizer/ui/form_parts.h"
#include <QStringList>

class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTreeView;

namespace mobrivex {

class Database;
template <typename Row> class RecordList;

// The to-do list: the items due within a range, in a category, ticked off,
// added, edited, deleted and printed.
class TTodoListForm : public TFormDialog {
    Q_OBJECT
public:
    // Product mode: 0 this program, 5 the sibling program, -1 none.
    TTodoListForm(Database& db, int productMode, QWidget* parent = nullptr);

    void FillTaskGrid();
    // The Todoid of each listed row, in grid order.
    const QList<int>& ListedIds() const { return ids_; }

    void BtnAddClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void Print1Click();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    QMenuBar* buildMenus();
    void FillTodoCategoryCombo();
    int categoryFilter() const;
    void resizeColumns();
    void showRows(QList<TaskRow> rows);
    void selectCellsOf(int column);
    void SGTasksSelectCell(int column);
    void SGTasksClick(int row, int column);
    void SGTasksDblClick(int row);
    void updateButtons();
    int currentTodoId() const;
    bool rowHasItem(int row) const;
    void openTodoDialog(int todoId);
    void showSaved(int todoId);

    Database& db_;
    int productMode_;
    QList<int> ids_;
    int rowCount_ = TaskGridStartRows;
    QComboBox* CBTime = nullptr;
    QComboBox* CBCategory = nullptr;
    RecordList<TaskRow>* rows_ = nullptr;
    QTreeView* SGTasks = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnClose = nullptr;
    QAction* MenuEdit = nullptr;
    QAction* MenuDelete = nullptr;
};

// Opens the to-do list as the pages do: under the hour-glass, modally.
void ShowTodoList(Database& db, QWidget* parent);

} // namespace mobrivex
