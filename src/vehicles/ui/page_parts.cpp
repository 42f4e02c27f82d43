#include "vehicles/ui/page_parts.h"

#include "platform/ui/slot_guard.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace mobrivex {

QWidget* newSidePanel(const QString& text) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("PanelInformation"));
    panel->setFrameShape(QFrame::StyledPanel);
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
                        std::function<void()> run, bool available) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setEnabled(available);
    QObject::connect(action, &QAction::triggered, context,
                     [context, run = std::move(run)] { guardSlot(context, run); });
    return action;
}

} // namespace mobrivex
