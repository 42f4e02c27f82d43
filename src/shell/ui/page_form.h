#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QMenu;

namespace mobrivex {

class TFormAutoMain;
struct TNavigateHistory;

// Menu merge groups of the main window's menu bar.
namespace MenuGroup {
constexpr int File = 1;
constexpr int View = 3;
constexpr int Help = 8;
} // namespace MenuGroup

// A menu that a page adds to the main window's menu bar while it is shown;
// it takes the place of the main window's menu of the same group.
struct TMergedMenu {
    int group = 0;
    QMenu* menu = nullptr;
};

// A page of the main window: filled into its client area, one at a time.
class TPageForm : public QWidget {
    Q_OBJECT
public:
    explicit TPageForm(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual QList<TMergedMenu> mergedMenus() const { return {}; }
};

// Pages are registered by id by the program's start-up: they belong to the
// subsystems above the shell, which the shell cannot call, so it knows no page
// but home. An id with no page creates nothing.
using PageCreator = std::function<QWidget*(TFormAutoMain& owner, const TNavigateHistory& request)>;
void RegisterPage(int pageId, PageCreator creator);
void UnregisterPage(int pageId);
QWidget* CreateRegisteredPage(TFormAutoMain& owner, const TNavigateHistory& request);

} // namespace mobrivex
