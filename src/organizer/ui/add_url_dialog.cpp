/*
 * Collects a description, a URL (for a web site only), a target folder and a note for a new
 * resource entry. The constructor builds the widgets, records the URL field's starting text, then
 * fills a private tree with copies of the main tree's folders; each copy stores its source's
 * absolute index under FolderIndexRole. While copying, copying_ is set, so the expand signals
 * raised by setExpanded only change folder images and never move the current item. ButtonOKClick
 * checks the input, fills result_ and accepts; callers read result() once exec returns.
 */
#include "organizer/ui/add_url_dialog.h"

#include "organizer/ui/resource_dialog_parts.h"
#include "platform/core/scope_guard.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/date_helpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// ButtonOKClick reads this role back from the chosen copy as the result's folderIndex.
constexpr int FolderIndexRole = Qt::UserRole; // TFolderTreeNodeData: the folder's absolute index

} // namespace

TDlgAddURL::TDlgAddURL(const QTreeWidget& mainTree, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgAddURL"));
    setWindowTitle(QStringLiteral("Adding Web Site Address/Folder"));
    buildForm();
    startURL_ = EditURL->text();
    const WaitCursor wait;
    // The copy needs TreeViewFolderTree, so it must come after buildForm; the wait cursor covers
    // only the copy.
    copyFolders(mainTree);
}

void TDlgAddURL::buildForm() {
    auto* type = new QGroupBox(QStringLiteral(" Type "));
    type->setObjectName(QStringLiteral("RadioGroupType"));
    RadioButtonWebSite = new QRadioButton(QStringLiteral("Web Site"));
    RadioButtonWebSite->setObjectName(QStringLiteral("RadioButtonWebSite"));
    RadioButtonWebSite->setChecked(true);
    RadioButtonFolder = new QRadioButton(QStringLiteral("Folder"));
    RadioButtonFolder->setObjectName(QStringLiteral("RadioButtonFolder"));
    auto* typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(RadioButtonWebSite);
    typeLayout->addWidget(RadioButtonFolder);
    typeLayout->addStretch();
    // Only the web-site button is connected. Both buttons share one group box, so switching to
    // Folder also toggles the web-site button and still reaches typeChanged.
    connect(RadioButtonWebSite, &QRadioButton::toggled, this, &TDlgAddURL::typeChanged);

    EditDesc = new QLineEdit;
    EditDesc->setObjectName(QStringLiteral("EditDesc"));
    setFieldLength(EditDesc, MaxResourceTextLength);
    EditURL = new QLineEdit(QStringLiteral("http://www."));
    EditURL->setObjectName(QStringLiteral("EditURL"));
    setFieldLength(EditURL, MaxResourceTextLength);
    LabelURL = new QLabel(QStringLiteral("&URL:"));
    LabelURL->setObjectName(QStringLiteral("LabelURL"));
    LabelURL->setBuddy(EditURL);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Description:"), EditDesc);
    fields->addRow(LabelURL, EditURL);

    TreeViewFolderTree = new QTreeWidget;
    TreeViewFolderTree->setObjectName(QStringLiteral("TreeViewFolderTree"));
    TreeViewFolderTree->setHeaderHidden(true);
    TreeViewFolderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Expanding and collapsing both go to folderOpened, which takes the image from the item's new
    // state.
    connect(TreeViewFolderTree, &QTreeWidget::itemExpanded, this, &TDlgAddURL::folderOpened);
    connect(TreeViewFolderTree, &QTreeWidget::itemCollapsed, this, &TDlgAddURL::folderOpened);

    MemoNote = new QPlainTextEdit;
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    MemoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoNote->setTabChangesFocus(true);
    // Four text lines plus 12 pixels of frame, so a line spacing of 16 gives a height of 76.
    MemoNote->setFixedHeight(MemoNote->fontMetrics().lineSpacing() * 4 + 12);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addLayout(fields);
    auto* folderLabel = new QLabel(QStringLiteral("Create it in the &following  folder:"));
    folderLabel->setBuddy(TreeViewFolderTree);
    layout->addWidget(folderLabel);
    layout->addWidget(TreeViewFolderTree, 1);
    auto* noteLabel = new QLabel(QStringLiteral("&Note:"));
    noteLabel->setBuddy(MemoNote);
    layout->addWidget(noteLabel);
    layout->addWidget(MemoNote);
    layout->addLayout(OkCancelRow(*this, [this] { ButtonOKClick(); }));
    FixDialogSize(*this, QSize(420, 460));
}

// A copy of every folder of the main tree, each under the copy of its
// parent, open as the folder it copies is when it holds folders itself.
void TDlgAddURL::copyFolders(const QTreeWidget& mainTree) {
    // Only the first top-level item is copied, and it is copied whether or not it is a folder. An
    // empty main tree leaves the folder tree empty.
    const QTreeWidgetItem* root = mainTree.topLevelItem(0);
    if (!root)
        return;
    // This guard on copying_ spans the setExpanded calls below. Their itemExpanded signals reach
    // folderOpened, which must not make each copied folder current.
    const FlagRaised copying(copying_);
    auto* top = new TSortedTreeItem(QStringList{root->text(0)});
    top->setData(0, FolderIndexRole, AbsoluteIndex(mainTree, root));
    SetFolderImages(top, false);
    TreeViewFolderTree->addTopLevelItem(top);
    copyFolder(mainTree, *root, *top);
    // Sorting waits until the whole tree is built; the top item is expanded last.
    SortAll(top);
    top->setExpanded(root->isExpanded());
}

// Recurses depth first. Items that are not TIIRTreeItem folders are skipped, so web sites never
// appear. A copy without folder children stays closed, even when its source holds only web sites
// and is open.
void TDlgAddURL::copyFolder(const QTreeWidget& mainTree, const QTreeWidgetItem& source,
                            QTreeWidgetItem& copy) {
    for (int i = 0; i < source.childCount(); ++i) {
        const QTreeWidgetItem* child = source.child(i);
        const auto* node = dynamic_cast<const TIIRTreeItem*>(child);
        if (!node || !node->isFolder())
            continue;
        auto* folder = new TSortedTreeItem(QStringList{child->text(0)});
        folder->setData(0, FolderIndexRole, AbsoluteIndex(mainTree, child));
        SetFolderImages(folder, false);
        copy.addChild(folder);
        copyFolder(mainTree, *child, *folder);
        if (folder->childCount() > 0)
            folder->setExpanded(child->isExpanded());
    }
}

// A folder needs no URL. Whatever text is left in the field is ignored at OK, where the URL is
// empty for a folder.
void TDlgAddURL::typeChanged() {
    const bool webSite = RadioButtonWebSite->isChecked();
    LabelURL->setEnabled(webSite);
    EditURL->setEnabled(webSite);
}

void TDlgAddURL::folderOpened(QTreeWidgetItem* item) {
    SetFolderImages(item, item->isExpanded());
    if (!copying_)
        TreeViewFolderTree->setCurrentItem(item);
}

// The checks run in order: description, URL (web sites only), then folder. Each failure leaves the
// dialog open with focus on the field at fault.
void TDlgAddURL::ButtonOKClick() {
    const bool webSite = RadioButtonWebSite->isChecked();
    // Only the emptiness test trims; the description is stored as typed.
    if (TrimSpaces(EditDesc->text()).isEmpty()) {
        passCheck(QStringLiteral("Please enter description."), false, EditDesc);
        return;
    }
    if (webSite && TrimSpaces(EditURL->text()) == startURL_) {
        passCheck(QStringLiteral("Please enter URL (web site address)."), false, EditURL);
        return;
    }
    const QList<QTreeWidgetItem*> selected = TreeViewFolderTree->selectedItems();
    if (selected.isEmpty()) {
        showWarning(webSite
                        ? QStringLiteral("Please select a folder in which you want the web site "
                                         "address created.")
                        : QStringLiteral("Please select a folder in which you want the new "
                                         "folder created."));
        TreeViewFolderTree->setFocus();
        return;
    }
    // The folder index comes from the first selected copy's FolderIndexRole data.
    result_ = {EditDesc->text(), webSite, webSite ? TrimSpaces(EditURL->text()) : QString(),
               selected.first()->data(0, FolderIndexRole).toInt(), NoteOfMemo(*MemoNote)};
    accept();
}

} // namespace mobrivex
