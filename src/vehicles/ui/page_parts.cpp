/*
 * Small factories for the parts of the vehicle pages and forms: the side panel headed
 * "Information", menu commands whose bodies run under the slot guard, named push buttons, a bottom
 * button row whose first button is the default, and a large bold title.
 */
#include "vehicles/ui/page_parts.h"

#include "platform/ui/default_button.h"
#include "platform/ui/slot_guard.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

QWidget* newSidePanel(const QString& text) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("PanelInformation"));
    panel->setFrameShape(QFrame::StyledPanel);
    // The width is 34 average characters of the panel's font, so it grows and shrinks with the
    // font.
    panel->setFixedWidth(panel->fontMetrics().averageCharWidth() * 34);
    auto* column = new QVBoxLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Information"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* body = new QLabel(text);
    body->setWordWrap(true);
    column->addWidget(heading);
    column->addWidget(body);
    column->addStretch();
    return panel;
}

QAction* addMenuCommand(QMenu* menu, QObject* context, const QString& name, const QString& text,
                        std::function<void()> run) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // The context is the receiver, so the connection ends when the context is destroyed. The
    // callable is moved into the lambda.
    QObject::connect(action, &QAction::triggered, context,
                     [context, run = std::move(run)] { guardSlot(context, run); });
    return action;
}

QPushButton* newButton(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

QDialogButtonBox* newButtonRow(std::initializer_list<FormButton> buttons) {
    auto* row = new QDialogButtonBox;
    for (const FormButton& button : buttons)
        row->addButton(button.first, button.second);
    // An empty list makes no default button.
    if (buttons.size() > 0)
        makeDialogDefault(buttons.begin()->first);
    return row;
}

QLabel* newFormTitle() {
    auto* title = new QLabel;
    title->setObjectName(QStringLiteral("LabelPageTitle"));
    // Titles name the vehicle as the user wrote it.
    title->setTextFormat(Qt::PlainText);
    QFont large = title->font();
    large.setBold(true);
    // The point size grows by 40 percent; for example, 9 pt becomes 12.6 pt.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    title->setFont(large);
    return title;
}

} // namespace mobrivex
