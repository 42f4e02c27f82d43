#pragma once

#include <QDialog>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace mobrivex {

// Picks a folder: a list of drives (the file system, the home folder and
// mounted media) and the folder tree of the chosen one.
class TDlgDirectory : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDirectory(QWidget* parent = nullptr);

    // Opens on this folder, or on the nearest folder above it that exists.
    void SetDirectory(const QString& path);
    // The chosen folder, with its trailing separator; "" when none is chosen.
    QString Directory() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DriveComboBoxChange(int index);
    void showDrive(const QString& root);
    void fillChildren(QTreeWidgetItem* item);
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& path, const QString& text);

    QComboBox* DriveComboBox = nullptr;
    QTreeWidget* DirectoryListBox = nullptr;
};

// The folders the drive list offers.
QStringList DriveFolders();

// Opens the picker on `start`; the chosen folder, or "" when cancelled.
QString SelectDirectory(QWidget* parent, const QString& start);

} // namespace mobrivex
