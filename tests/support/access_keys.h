#pragma once

#include "open_windows.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QMenu;

namespace mobrivex::test {

// The access keys (Alt and the letter after a single '&') that two controls
// of a window share while the user sees them together: the buttons, check
// boxes, labels with a buddy that takes the focus, group boxes, tabs and
// menu-bar titles shown,
// with every page of each tab or page stack in turn. One line per clash:
// "Alt+P: &Perf. Maint. ... (ButtonSPerform), &Print ... (ButtonPrint)";
// then one per such label and per tab title that has no key at all:
// "no key: Make: (LabelMake)", and one per label whose buddy is a box of
// controls, where its key would lead nowhere.
QStringList accessKeyClashes(QWidget& window);
// The same among the visible commands of one menu.
QStringList accessKeyClashes(const QMenu& menu);

// Opens each window in turn (a dialog, a page) and expects no clash in it nor
// in any menu it holds.
void expectUniqueAccessKeys(const std::vector<OpenWindow>& windows);

} // namespace mobrivex::test
