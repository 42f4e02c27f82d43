#include "platform/ui/editable_combo.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>

namespace mobrivex {

namespace {

// QComboBox::setLineEdit gives a line edit without a completer one of its own
// over the items; one stand-in per application, set and taken away again at
// once, spares that. Inline mode, so it never makes a popup of its own.
QCompleter* standInCompleter() {
    static QPointer<QCompleter> completer;
    if (!completer) {
        completer = new QCompleter(qApp);
        completer->setCompletionMode(QCompleter::InlineCompletion);
    }
    return completer;
}

} // namespace

void makeEditableWithoutCompleter(QComboBox* combo) {
    auto* edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    edit->setCompleter(standInCompleter());
    combo->setLineEdit(edit);
    combo->setCompleter(nullptr);
}

} // namespace mobrivex
