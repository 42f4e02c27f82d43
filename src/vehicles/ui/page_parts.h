#pragma once

#include <QDialogButtonBox>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QObject;
class QPushButton;
class QWidget;

namespace mobrivex {

// The explanatory panel at the side of a page, headed "Information".
QWidget* newSidePanel(const QString& text);

// A menu command of a page: its body runs under the slot guard.
QAction* addMenuCommand(QMenu* menu, QObject* context, const QString& name, const QString& text,
                        std::function<void()> run);

// A push button of a form with its caption and component name.
QPushButton* newButton(const QString& caption, const QString& name);

// The buttons of a form at its bottom, each with its role; the first is the
// default button.
using FormButton = std::pair<QPushButton*, QDialogButtonBox::ButtonRole>;
QDialogButtonBox* newButtonRow(std::initializer_list<FormButton> buttons);

// The title at the top of a form (LabelPageTitle), in large bold type.
QLabel* newFormTitle();

} // namespace mobrivex
