/*
 * Helpers shared by the organizer's forms. TFormDialog calls the subclass's FormShow on the first
 * show only, and the button and menu factories route their handlers through guardSlot with a
 * context object. Small builders make the heading widgets and apply a product mode to a window's
 * caption and category combo.
 */
#include "organizer/ui/form_parts.h"

#include "organizer/ui/choice_combos.h"
#include "platform/ui/slot_guard.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace mobrivex {

// The base showEvent runs first so the window is already shown when FormShow fills it. shown_
// keeps a dialog that is hidden and shown again from refilling its lists.
void TFormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        guardSlot(this, [this] { FormShow(); });
    }
}

QPushButton* NamedButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The handler is copied into the lambda. Because context is the receiver, Qt drops the connection
// when context is destroyed, so the handler never runs against a deleted form.
void OnClick(QAbstractButton* button, QObject* context, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [context, handler] { guardSlot(context, handler); });
}

QAction* AddMenuAction(QMenu* menu, const QString& name, const QString& text, QObject* context,
                       std::function<void()> handler) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, context,
                     [context, handler] { guardSlot(context, handler); });
    return action;
}

QLabel* HeadingPicture(Artwork art, const QColor& panel) {
    QImage picture;
    BrushCopyImage(picture, drawArtwork(art, 48).toImage(), panel, QColor(0xFF, 0x00, 0xFF));
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("ImageHeading"));
    label->setPixmap(QPixmap::fromImage(picture));
    return label;
}

QLabel* HeadingTitle(const QString& title) {
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("LabelHeading"));
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    return label;
}

// With -1 the combo is left untouched. Any other mode selects the combo entry whose ID matches,
// but only 0 and 5 change the caption; a mode of 3, for example, moves the combo and keeps the
// current title.
void ApplyProductMode(QWidget& window, QComboBox* category, int productMode,
                      const QString& mobrivexCaption, const QString& sanovexCaption) {
    if (productMode == -1)
        return;
    category->setCurrentIndex(IndexOfComboID(category, productMode));
    if (productMode == 0)
        window.setWindowTitle(mobrivexCaption);
    else if (productMode == 5)
        window.setWindowTitle(sanovexCaption);
}

} // namespace mobrivex
