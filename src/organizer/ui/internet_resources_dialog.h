#pragma once

#include "organizer/ui/browser_link.h"

#include <QDialog>
#include <QTreeWidget>

class QLabel;
class QPushButton;

namespace mobrivex {

class Database;

// The resources tree: drags a node onto another to move it, and passes the
// Delete and Enter keys to the dialog.
class TIIRTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TIIRTreeView(QWidget* parent = nullptr);
    int nodeCount() const;
    // A drop at the point of the viewport, told by dropped once the drag is over.
    void dropAt(const QPoint& point);

signals:
    void dropped(QTreeWidgetItem* target);
    void deletePressed();
    void enterPressed();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A tree of web sites sorted into folders, kept in a table of the data
// folder: loaded when the dialog opens, written back whole when it closes.
// A double click or Enter opens a site in the web browser.
class TDlgIIR : public QDialog {
    Q_OBJECT
public:
    explicit TDlgIIR(Database& db, QWidget* parent = nullptr);

    // The table, the caption of the tree's root and the title; a dialog
    // given no table closes as soon as it is shown.
    void SetTableAndTitles(const QString& table, const QString& rootCaption, const QString& title);

    // A node dropped onto the target (none: outside every node).
    void TreeViewIIRDragDrop(QTreeWidgetItem* target);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildForm();
    void FormShow();
    void FormClose();
    void LoadTree();
    void SaveTree();
    void LoadWindowSize();
    void SaveWindowSize();
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonDeleteClick();
    void TreeViewIIRClick();
    void TreeViewIIRDblClick();
    void folderOpened(QTreeWidgetItem* item);
    QTreeWidgetItem* selectedNode() const;

    Database& db_;
    QString table_;
    QString rootCaption_;
    QString title_;
    TExtBrowser browser_;
    QTreeWidgetItem* root_ = nullptr;
    bool loaded_ = false; // the tree holds what the table holds, so it may be saved over it
    bool shown_ = false;
    bool closed_ = false;
    bool restoring_ = false; // the program, not the user, opens folders

    QLabel* LabelPageTitle = nullptr;
    QLabel* ImagePageIcon = nullptr;
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonEdit = nullptr;
    QPushButton* ButtonDelete = nullptr;
    TIIRTreeView* TreeViewIIR = nullptr;
    QPushButton* ButtonClose = nullptr;
};

// The internet resources of the program's vehicles, from the pages that offer them.
void OpenInternetResources(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
