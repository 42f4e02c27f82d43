/*
 * Builds the home page: the logo and product name above a rule, and five picture links that each
 * post a navigation request to the main window. The page's File menu is handed over through
 * mergedMenus; while the page is shown, the main window puts it in the File group in place of its
 * own. The menu's actions reach the main window through shellWindows().
 */
#include "shell/ui/home_page.h"

#include "platform/ui/slot_guard.h"
#include "shell/backup/ui/backup_dialog.h"
#include "shell/backup/ui/restore_dialog.h"
#include "shell/data/program_state.h"
#include "shell/ui/artwork.h"
#include "shell/ui/main_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// A picture with its caption under it; a click on either follows the link.
class TLink : public QWidget {
public:
    TLink(const QString& name, Artwork art, const QString& caption, const QString& hint, int page,
          QWidget* parent)
        : QWidget(parent), page_(page) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setToolTip(hint);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 0, 8, 0);
        auto* image = new QLabel;
        image->setPixmap(drawArtwork(art, 64));
        image->setAlignment(Qt::AlignCenter);
        auto* label = new QLabel(caption);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // The fixed caption width keeps every link equally wide. A long caption such as "Internet
        // Vehicle Info. Resources" wraps onto more lines instead of widening its link.
        label->setFixedWidth(110);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(image, 0, Qt::AlignHCenter);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left release inside the link counts, so pressing and then dragging off the link
        // cancels the click. The navigation is posted rather than run, because Navigate deletes
        // the current page, and this link with it, which must not happen inside the link's own
        // event handler.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            PostNavigate(page_);
    }

private:
    int page_;
};

} // namespace

TFormAutoHome::TFormAutoHome(QWidget* parent) : TPageForm(parent) {
    setObjectName(QStringLiteral("FormAutoHome"));
    setWindowTitle(QStringLiteral("Main Page"));
    // Auto-fill is what makes the Window colour set below actually paint the page's background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* top = new QHBoxLayout;
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(drawArtwork(Artwork::Logo, 96));
    auto* titles = new QVBoxLayout;
    auto* name = new QLabel(ProductName);
    name->setObjectName(QStringLiteral("ImageProductName"));
    QFont nameFont = name->font();
    nameFont.setPointSize(nameFont.pointSize() * 3);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #1f3a5f;"));
    auto* tagLine = new QLabel(
        QStringLiteral("Every vehicle of the household, its upkeep and its costs, in one place"));
    tagLine->setObjectName(QStringLiteral("ImageTagLine"));
    tagLine->setStyleSheet(QStringLiteral("color: #d96c1e;"));
    // The stretches above and below centre the name and tag line against the taller logo.
    titles->addStretch();
    titles->addWidget(name);
    titles->addWidget(tagLine);
    titles->addStretch();
    // The stretches on both sides keep the logo and titles together in the middle of the row.
    top->addStretch();
    top->addWidget(logo);
    top->addSpacing(16);
    top->addLayout(titles);
    top->addStretch();

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("Bevel"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The rule stays 600 pixels wide whatever the window's width, and is centred when it is added
    // to the page layout.
    line->setFixedWidth(600);

    auto* links = new QHBoxLayout;
    links->addStretch();
    links->addWidget(
        new TLink(QStringLiteral("LinkVehicles"), Artwork::Vehicles, QStringLiteral("Vehicles"),
                  QStringLiteral("Click to track automobiles"), PageId::CarList, this));
    links->addWidget(new TLink(
        QStringLiteral("LinkInsurance"), Artwork::Insurance, QStringLiteral("Insurance Policies"),
        QStringLiteral("Click to track insurance policies"), PageId::InsurancePolicies, this));
    links->addWidget(new TLink(
        QStringLiteral("LinkAddressBook"), Artwork::AddressBook, QStringLiteral("Address Book"),
        QStringLiteral("Click here to see address book"), PageId::AddressBook, this));
    links->addWidget(
        new TLink(QStringLiteral("LinkToDoList"), Artwork::ToDoList, QStringLiteral("To-Do List"),
                  QStringLiteral("Click here to see to-do list"), PageId::ToDoList, this));
    links->addWidget(new TLink(QStringLiteral("LinkInternet"), Artwork::Internet,
                               QStringLiteral("Internet Vehicle Info. Resources"),
                               QStringLiteral("Click here to access info on the internet"),
                               PageId::InternetResources, this));
    links->addStretch();

    // The pictures, the line 5 pixels below them and the links 22 pixels
    // below the line form one block, centred both ways.
    auto* page = new QVBoxLayout(this);
    page->addStretch();
    page->addLayout(top);
    page->addSpacing(5);
    page->addWidget(line, 0, Qt::AlignHCenter);
    page->addSpacing(22);
    page->addLayout(links);
    page->addStretch();

    // The menu is kept so mergedMenus can hand it to the main window each time the menus are
    // merged.
    fileMenu_ = buildFileMenu();
}

QMenu* TFormAutoHome::buildFileMenu() {
    auto* menu = new QMenu(QStringLiteral("&File"), this);
    menu->setObjectName(QStringLiteral("MenuHomeFile"));
    // Each action made here runs its work through guardSlot with the menu as the connection's
    // context, so the connection ends when the menu is deleted.
    auto add = [menu](const QString& name, const QString& text, std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, menu,
                         [menu, run = std::move(run)] { guardSlot(menu, run); });
        return a;
    };
    // The hook may be unset. The action is then disabled, and the slot checks the hook again
    // before calling it.
    add(QStringLiteral("MenuHomeEmail"), QStringLiteral("&EMail To-Do List ..."), [] {
        if (mainHooks().emailToDoList)
            mainHooks().emailToDoList();
    })->setEnabled(static_cast<bool>(mainHooks().emailToDoList));
    add(QStringLiteral("MenuHomeBackup"), QStringLiteral("&Backup ..."), [] {
        // Backup and restore need the main window's database, so without a registered main window
        // they do nothing.
        if (TFormAutoMain* main = shellWindows().formAutoMain)
            ShowBackupDialog(main->database(), main);
    });
    add(QStringLiteral("MenuHomeRestore"), QStringLiteral("&Restore ..."), [] {
        if (TFormAutoMain* main = shellWindows().formAutoMain) {
            ShowRestoreDialog(main->database(), main);
            // The Go-to list is refilled because the restored database may hold different
            // vehicles.
            main->FillGoToCombo();
        }
    });
    menu->addSeparator();
    QAction* exit = menu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("MenuHomeExit"));
    // Exit closes the main window rather than this page. Unlike the other actions, it is not
    // routed through guardSlot.
    connect(exit, &QAction::triggered, this, [] {
        if (TFormAutoMain* main = shellWindows().formAutoMain)
            main->close();
    });
    return menu;
}

} // namespace mobrivex
