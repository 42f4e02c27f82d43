#include "platform/ui/field_length.h"

#include "platform/core/text_cuts.h"

#include <QLineEdit>
#include <QValidator>

namespace mobrivex {

namespace {

// Cuts what an edit inserted so that the field's text fits. It needs the text
// before the edit, which the edit no longer holds when it asks: the last text
// the edit showed is kept from its textChanged.
class FieldLengthValidator : public QValidator {
public:
    FieldLengthValidator(int length, QLineEdit* edit)
        : QValidator(edit), length_(length), shown_(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            shown_ = text;
            // A text set from code that still does not fit is cut whole.
            if (text.size() > length_)
                edit->setText(CutText(text, length_));
        });
        // A cut paste is set anew, which clears the edit's modified flag.
        connect(edit, &QLineEdit::textEdited, this, [edit] { edit->setModified(true); });
    }

    int length() const { return length_; }
    void setLength(int length) { length_ = length; }

    State validate(QString& input, int& pos) const override {
        const std::optional<FittedEdit> fitted = FitEdit(shown_, input, pos, length_);
        if (!fitted)
            return Invalid;
        input = fitted->text;
        pos = static_cast<int>(fitted->cursor);
        return Acceptable;
    }

private:
    int length_;
    QString shown_;
};

} // namespace

void SetFieldLength(QLineEdit* edit, int length) {
    auto* given = const_cast<FieldLengthValidator*>(
        dynamic_cast<const FieldLengthValidator*>(edit->validator()));
    if (given)
        given->setLength(length);
    else
        edit->setValidator(new FieldLengthValidator(length, edit));
    if (edit->text().size() > length)
        edit->setText(CutText(edit->text(), length));
}

int FieldLength(const QLineEdit* edit) {
    const auto* validator = dynamic_cast<const FieldLengthValidator*>(edit->validator());
    return validator ? validator->length() : -1;
}

} // namespace mobrivex
