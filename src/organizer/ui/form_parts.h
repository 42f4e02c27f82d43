#pragma once

#include "shell/ui/artwork.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace mobrivex {

// What the organizer's forms have in common.

// A dialog that fills its lists when it is first shown, as the forms do on
// showing; a failure there is shown, never thrown out of the event.
class TFormDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

// A push button with its component name that Enter does not press unless it
// is the dialog's default.
QPushButton* NamedButton(const QString& name, const QString& caption);

// Runs the handler when the button is clicked or the action triggered, with
// the slot guard.
void OnClick(QAbstractButton* button, QObject* context, std::function<void()> handler);
QAction* AddMenuAction(QMenu* menu, const QString& name, const QString& text, QObject* context,
                       std::function<void()> handler);

// The heading picture drawn on the panel's colour, with the title beside it.
QLabel* HeadingPicture(Artwork art, const QColor& panel);
QLabel* HeadingTitle(const QString& title);

// The product mode an opener gives: this program's (0) or the sibling's (5)
// chooses the window's caption and the category shown first; -1 changes
// nothing.
void ApplyProductMode(QWidget& window, QComboBox* category, int productMode,
                      const QString& mobrivexCaption, const QString& sanovexCaption);

} // namespace mobrivex
