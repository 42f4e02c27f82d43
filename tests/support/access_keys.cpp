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
#include <QTest>
#include <gtest/gtest.h>

namespace mobrivex::test {

namespace {

// The texts that answer to each access key, with whose they are.
class AccessKeys {
public:
    void add(const QString& text, const QObject* owner) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            holders_[key.toString()]
                << text + QStringLiteral(" (") + nameOf(owner) + QLatin1Char(')');
    }
    QStringList clashes() const {
        QStringList lines;
        for (auto it = holders_.cbegin(); it != holders_.cend(); ++it) {
            if (it.value().size() > 1)
                lines << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
        }
        return lines;
    }

private:
    // A tab bar or a button box's button is known by the nearest name.
    static QString nameOf(const QObject* owner) {
        while (owner && owner->objectName().isEmpty())
            owner = owner->parent();
        return owner ? owner->objectName() : QString();
    }

    QMap<QString, QStringList> holders_;
};

QStringList clashesShown(QWidget& window) {
    AccessKeys keys;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            keys.add(button->text(), button);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // Without a buddy a label's '&' is no key.
            if (label->buddy())
                keys.add(label->text(), label);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            keys.add(group->title(), group);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    keys.add(tabs->tabText(i), tabs);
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
    for (const OpenWindow& open : windows) {
        const std::unique_ptr<QWidget> window = open();
        SCOPED_TRACE(window->metaObject()->className());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QStringList clashes = accessKeyClashes(*window);
        for (const QMenu* menu : window->findChildren<QMenu*>())
            clashes << accessKeyClashes(*menu);
        EXPECT_EQ(clashes, QStringList());
        window->close();
    }
}

} // namespace mobrivex::test
