#include "platform/ui/editable_combo.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

namespace mobrivex {

namespace {

// Gives the completer the combo's items before the first key reaches it.
class ItemsOnFirstUse : public QObject {
public:
    ItemsOnFirstUse(QComboBox* combo, QCompleter* completer)
        : QObject(combo), combo_(combo), completer_(completer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            takeItems();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void takeItems() {
        combo_->removeEventFilter(this);
        combo_->lineEdit()->removeEventFilter(this);
        completer_->setModel(combo_->model());
        deleteLater();
    }

    QComboBox* combo_;
    QCompleter* completer_;
};

} // namespace

void MakeEditable(QComboBox* combo) {
    // As QComboBox::setEditable(true) does, with a completer of our own: the
    // box makes none when its line edit comes with one.
    auto* edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    auto* completer = new QCompleter(edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionColumn(combo->modelColumn());
    edit->setCompleter(completer);
    combo->setLineEdit(edit);
    combo->setCompleter(completer);
    auto* items = new ItemsOnFirstUse(combo, completer);
    combo->installEventFilter(items);
    edit->installEventFilter(items);
    if (!combo->testAttribute(Qt::WA_Resized))
        combo->adjustSize();
}

} // namespace mobrivex
