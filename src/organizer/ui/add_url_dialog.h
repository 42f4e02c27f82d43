#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mobrivex {

// What the user asked to add; nothing when the description is empty.
struct TAddURLResult {
    QString description; // as typed
    bool isWebSite = true;
    QString url;          // trimmed; empty for a folder
    int folderIndex = -1; // absolute index, in the main tree, of the folder to add to
    QStringList note;
};

// Adds a web site or a folder to the resources tree: the user picks the
// folder from a copy of the main tree's folders.
class TDlgAddURL : public QDialog {
    Q_OBJECT
public:
    explicit TDlgAddURL(const QTreeWidget& mainTree, QWidget* parent = nullptr);
    const TAddURLResult& result() const { return result_; }

private:
    void buildForm();
    void copyFolders(const QTreeWidget& mainTree);
    void copyFolder(const QTreeWidget& mainTree, const QTreeWidgetItem& source,
                    QTreeWidgetItem& copy);
    void typeChanged();
    void folderOpened(QTreeWidgetItem* item);
    void ButtonOKClick();

    TAddURLResult result_;
    QString startURL_;
    bool copying_ = false;

    QRadioButton* RadioButtonWebSite = nullptr;
    QRadioButton* RadioButtonFolder = nullptr;
    QLineEdit* EditDesc = nullptr;
    QLabel* LabelURL = nullptr;
    QLineEdit* EditURL = nullptr;
    QTreeWidget* TreeViewFolderTree = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
};

} // namespace mobrivex
