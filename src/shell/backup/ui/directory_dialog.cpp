/*
 * A folder picker: a list of drive folders from DriveFolders and a tree of the chosen drive, whose
 * children are read from disk only when a node is expanded. Each item keeps its full path, ending
 * in a separator, under PathRole, and under FilledRole whether its children have been read.
 * SetDirectory picks the drive with the longest matching folder and walks down the tree name by
 * name, expanding each node so that fillChildren loads the next level. Directory gives the current
 * item's path; SelectDirectory runs the picker modally and returns that path only on OK.
 */
#include "shell/backup/ui/directory_dialog.h"

#include "shell/backup/data/transfer_system.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Item data: the folder's full path with its trailing separator.
constexpr int PathRole = Qt::UserRole;
// Item data: true once fillChildren has listed the folder, so a second expansion adds no duplicate
// children.
constexpr int FilledRole = Qt::UserRole + 1;

// Real file systems only: no kernel, boot or snap mounts.
bool isUserVolume(const QStorageInfo& volume) {
    const QString root = volume.rootPath();
    // A volume counts only when it is valid, ready and backed by a /dev/ device; a tmpfs mount
    // fails the device test, and a mount under /boot, /snap or /var/snap fails the path test.
    return volume.isValid() && volume.isReady() && volume.device().startsWith("/dev/") &&
           !root.startsWith(QStringLiteral("/boot")) && !root.startsWith(QStringLiteral("/snap")) &&
           !root.startsWith(QStringLiteral("/var/snap"));
}

} // namespace

QStringList DriveFolders() {
    // The root and the home folder come first, so index 0, shown at start, is the root; each
    // mount's folder gets a trailing separator so that one already listed, such as "/", is not
    // added twice.
    QStringList folders{QDir::rootPath(), WithTrailingSeparator(QDir::homePath())};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = WithTrailingSeparator(volume.rootPath());
        if (isUserVolume(volume) && !folders.contains(root))
            folders << root;
    }
    return folders;
}

TDlgDirectory::TDlgDirectory(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgDirectory"));
    setWindowTitle(QStringLiteral("Select a Directory"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* drivesLabel = new QLabel(QStringLiteral("Dri&ves:"));
    DriveComboBox = new QComboBox;
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    DriveComboBox->addItems(DriveFolders());
    drivesLabel->setBuddy(DriveComboBox);
    // activated fires only on the person's choice, not on setCurrentIndex, so SetDirectory shows
    // the drive itself.
    connect(DriveComboBox, &QComboBox::activated, this, &TDlgDirectory::DriveComboBoxChange);

    auto* foldersLabel = new QLabel(QStringLiteral("&Folders:"));
    DirectoryListBox = new QTreeWidget;
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setHeaderHidden(true);
    DirectoryListBox->setMinimumSize(420, 300);
    foldersLabel->setBuddy(DirectoryListBox);
    // Every expansion, including the setExpanded calls in showDrive and SetDirectory, reads that
    // folder's children.
    connect(DirectoryListBox, &QTreeWidget::itemExpanded, this, &TDlgDirectory::fillChildren);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout->addWidget(drivesLabel);
    layout->addWidget(DriveComboBox);
    layout->addWidget(foldersLabel);
    layout->addWidget(DirectoryListBox, 1);
    layout->addWidget(buttons);
    // Starts on the first drive, the root; SetDirectory may show another.
    showDrive(DriveComboBox->itemText(0));
}

void TDlgDirectory::DriveComboBoxChange(int index) {
    // A negative index names no item and is ignored.
    if (index >= 0)
        showDrive(DriveComboBox->itemText(index));
}

QTreeWidgetItem* TDlgDirectory::addFolder(QTreeWidgetItem* parent, const QString& path,
                                          const QString& text) {
    // A top item goes straight into the tree, any other under its parent, which owns it.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(DirectoryListBox);
    item->setText(0, text);
    item->setData(0, PathRole, WithTrailingSeparator(path));
    item->setData(0, FilledRole, false);
    // Children are read when the folder is opened.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// Lists subfolders once, sorted by name ignoring case; QDir's default filter leaves hidden folders
// out. The path already ends in a separator, so "/media/" plus "usb" gives "/media/usb", which
// addFolder ends with "/".
void TDlgDirectory::fillChildren(QTreeWidgetItem* item) {
    if (item->data(0, FilledRole).toBool())
        return;
    // Marked before reading, so a folder that cannot be listed is not tried again either.
    item->setData(0, FilledRole, true);
    const QString path = item->data(0, PathRole).toString();
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        addFolder(item, path + name, name);
    // An empty or unreadable folder loses its expand arrow.
    item->setChildIndicatorPolicy(names.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                  : QTreeWidgetItem::ShowIndicator);
}

void TDlgDirectory::showDrive(const QString& root) {
    // Clearing deletes every item of the drive shown before.
    DirectoryListBox->clear();
    QTreeWidgetItem* top = addFolder(nullptr, root, root);
    // Expanding the top item lists its subfolders at once through fillChildren.
    top->setExpanded(true);
    DirectoryListBox->setCurrentItem(top);
}

void TDlgDirectory::SetDirectory(const QString& path) {
    QString folder = CanonicalPath(path.isEmpty() ? QDir::homePath() : path);
    // Climbs to the nearest existing folder: for "/media/usb/old/a.txt" with only "/media/usb"
    // there, the last part is dropped until "/media/usb" is reached; it stops at the root.
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).path();
    folder = WithTrailingSeparator(folder);
    // The drive is the longest drive folder that holds the folder.
    int drive = 0;
    for (int i = 0; i < DriveComboBox->count(); ++i) {
        const QString root = DriveComboBox->itemText(i);
        if (folder.startsWith(root) && root.size() > DriveComboBox->itemText(drive).size())
            drive = i;
    }
    DriveComboBox->setCurrentIndex(drive);
    showDrive(DriveComboBox->itemText(drive));
    QTreeWidgetItem* item = DirectoryListBox->topLevelItem(0);
    // The part below the drive folder, such as "backup/"; split on "/" without empty parts, it
    // gives one name per level.
    const QString rest = folder.mid(DriveComboBox->itemText(drive).size());
    for (const QString& name : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Expanding fills the children first, so the match below can find the next name.
        item->setExpanded(true);
        QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < item->childCount() && !child; ++i) {
            if (item->child(i)->text(0) == name)
                child = item->child(i);
        }
        // A name not in the tree, such as a hidden folder, ends the walk at the deepest folder
        // found.
        if (!child)
            break;
        item = child;
    }
    DirectoryListBox->setCurrentItem(item);
}

void TDlgDirectory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a laid-out list knows where the middle is.
    if (QTreeWidgetItem* item = DirectoryListBox->currentItem())
        DirectoryListBox->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

QString TDlgDirectory::Directory() const {
    const QTreeWidgetItem* item = DirectoryListBox->currentItem();
    // No current item gives an empty string, the same as a cancel.
    return item ? item->data(0, PathRole).toString() : QString();
}

QString SelectDirectory(QWidget* parent, const QString& start) {
    TDlgDirectory dialog(parent);
    dialog.SetDirectory(start);
    // Cancel gives an empty string, and so does OK with no item current.
    return dialog.exec() == QDialog::Accepted ? dialog.Directory() : QString();
}

} // namespace mobrivex
