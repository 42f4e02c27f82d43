#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace mobrivex {

namespace {

// What a box's edit holds until the box is used: a completer of no items,
// one for every box (the application owns it), which makes the box make
// none of its own.
QCompleter* standIn() {
    static QPointer<QCompleter> completer;
    if (!completer) {
        completer = new QCompleter(QCoreApplication::instance());
        completer->setCompletionMode(QCompleter::InlineCompletion);
    }
    return completer;
}

// Gives the box its completer, as QComboBox makes one, before the first key
// reaches it.
class CompleterOnFirstUse : public QObject {
public:
    explicit CompleterOnFirstUse(QComboBox* combo) : QObject(combo), combo_(combo) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            makeCompleter();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void makeCompleter() {
        QLineEdit* edit = combo_->lineEdit();
        combo_->removeEventFilter(this);
        edit->removeEventFilter(this);
        auto* completer = new QCompleter(combo_->model(), edit);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCompletionColumn(combo_->modelColumn());
        combo_->setCompleter(completer);
        deleteLater();
    }

    QComboBox* combo_;
};

// As QComboBox::setEditable(true) does, but for the completer: the stand-in
// keeps setLineEdit from making one over the items.
QLineEdit* editWithStandIn(QComboBox* combo) {
    auto* edit = new QLineEdit(combo);
    setSingleLine(edit);
    edit->setPalette(combo->palette());
    edit->setCompleter(standIn());
    combo->setLineEdit(edit);
    if (!combo->testAttribute(Qt::WA_Resized))
        combo->adjustSize();
    return edit;
}

} // namespace

void makeEditable(QComboBox* combo) {
    QLineEdit* edit = editWithStandIn(combo);
    auto* first = new CompleterOnFirstUse(combo);
    combo->installEventFilter(first);
    edit->installEventFilter(first);
}

void makeEditableWithoutCompleter(QComboBox* combo) {
    editWithStandIn(combo);
    combo->setCompleter(nullptr);
}

} // namespace mobrivex
