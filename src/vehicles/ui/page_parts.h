#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace mobrivex {

// The explanatory panel at the side of a page, headed "Information".
QWidget* newSidePanel(const QString& text);

// A menu command of a page: its body runs under the slot guard; a command
// whose dialog is not connected yet is disabled.
QAction* addMenuCommand(QMenu* menu, QObject* context, const QString& name, const QString& text,
                        std::function<void()> run, bool available = true);

} // namespace mobrivex
