#include "access_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <gtest/gtest.h>

namespace mobrivex::test {

namespace {

// The texts that answer to each access key, with whose they are.
class AccessKeys {
public:
    void add(const QString& text, const QObject* owner) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            holders_[key.toString()] << described(text, owner);
    }
    // A text that must have a key of its own.
    void require(const QString& text, const QObject* owner) {
        if (QKeySequence::mnemonic(text).isEmpty())
            missing_ << QStringLiteral("no key: ") + described(text, owner);
        add(text, owner);
    }
    // A label whose key leads nowhere.
    void unreachable(const QString& text, const QObject* owner) {
        missing_ << QStringLiteral("key leads nowhere: ") + described(text, owner);
    }
    QStringList clashes() const {
        QStringList lines;
        for (auto it = holders_.cbegin(); it != holders_.cend(); ++it) {
            if (it.value().size() > 1)
                lines << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
        }
        return lines + missing_;
    }

private:
    static QString described(const QString& text, const QObject* owner) {
        return text + QStringLiteral(" (") + nameOf(owner) + QLatin1Char(')');
    }

    // A tab bar or a button box's button is known by the nearest name.
    static QString nameOf(const QObject* owner) {
        while (owner && owner->objectName().isEmpty())
            owner = owner->parent();
        return owner ? owner->objectName() : QString();
    }

    QMap<QString, QStringList> holders_;
    QStringList missing_;
};

// A box of controls given as a label's buddy: its key would move the focus
// nowhere, since only a buddy that takes the focus is given it.
bool holdsAControl(const QWidget& box) {
    for (const QWidget* child : box.findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            return true;
    return false;
}

QStringList clashesShown(QWidget& window) {
    AccessKeys keys;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            keys.add(button->text(), button);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // Without a buddy a label's '&' is no key; with one it needs one,
            // unless the buddy is a box only read, which takes no focus.
            if (QWidget* buddy = label->buddy()) {
                if (buddy->focusPolicy() != Qt::NoFocus)
                    keys.require(label->text(), label);
                else if (holdsAControl(*buddy))
                    keys.unreachable(label->text(), label);
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            keys.add(group->title(), group);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    keys.require(tabs->tabText(i), tabs);
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (const QAction* menu : bar->actions())
                if (menu->isVisible())
                    keys.add(menu->text(), bar);
        }
    }
    return keys.clashes();
}

// Every combination of the pages of the window's page stacks (a tab
// widget holds one), each shown in turn without telling the window.
void forEachPageShown(QWidget& window, QList<QStackedWidget*> stacks,
                      const std::function<void()>& visit) {
    if (stacks.isEmpty()) {
        visit();
        return;
    }
    QStackedWidget* stack = stacks.takeFirst();
    const int shown = stack->currentIndex();
    const QSignalBlocker quiet(stack);
    for (int i = 0; i < stack->count(); ++i) {
        stack->setCurrentIndex(i);
        forEachPageShown(window, stacks, visit);
    }
    stack->setCurrentIndex(shown);
}

} // namespace

QStringList accessKeyClashes(QWidget& window) {
    QList<QStackedWidget*> stacks;
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>())
        if (stack->window() == &window)
            stacks << stack;
    QStringList clashes;
    forEachPageShown(window, stacks, [&] { clashes << clashesShown(window); });
    clashes.removeDuplicates();
    return clashes;
}

QStringList accessKeyClashes(const QMenu& menu) {
    AccessKeys keys;
    for (const QAction* command : menu.actions())
        if (!command->isSeparator() && command->isVisible())
            keys.add(command->text(), command->objectName().isEmpty()
                                          ? static_cast<const QObject*>(&menu)
                                          : command);
    QStringList clashes = keys.clashes();
    for (QString& clash : clashes)
        clash.prepend(menu.title() + QStringLiteral(" menu: "));
    return clashes;
}

void expectUniqueAccessKeys(const std::vector<OpenWindow>& windows) {
    checkEachShown(windows, [](QWidget& window) {
        QStringList clashes = accessKeyClashes(window);
        for (const QMenu* menu : window.findChildren<QMenu*>())
            clashes << accessKeyClashes(*menu);
        EXPECT_EQ(clashes, QStringList());
    });
}

} // namespace mobrivex::test
