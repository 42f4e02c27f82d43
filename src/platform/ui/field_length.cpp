#include "platform/ui/field_length.h"

#include "platform/core/text_cuts.h"

#include <QLineEdit>
#include <QValidator>
#include <utility>

namespace mobrivex {

namespace {

constexpr int NoLength = -1;

// Keeps what an edit inserted to one line, and cuts it so that the field's
// text fits. The cut needs the text before the edit, which the edit no longer
// holds when it asks: the last text the edit showed is kept from its
// textChanged.
class FieldLengthValidator : public QValidator {
public:
    FieldLengthValidator(int length, QLineEdit* edit)
        : QValidator(edit), length_(length), shown_(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            shown_ = text;
            // A text set from code that still does not fit is cut whole.
            if (length_ != NoLength && text.size() > length_)
                edit->setText(cutText(text, length_));
        });
        // A cut paste is set anew, which clears the edit's modified flag.
        connect(edit, &QLineEdit::textEdited, this, [edit] { edit->setModified(true); });
    }

    int length() const { return length_; }
    void setLength(int length) { length_ = length; }

    State validate(QString& input, int& pos) const override {
        if (QString line = singleLineText(input); line != input) {
            pos = static_cast<int>(singleLineText(input.left(pos)).size());
            input = std::move(line);
        }
        if (length_ == NoLength)
            return Acceptable;
        const std::optional<FittedEdit> fitted = fitEdit(shown_, input, pos, length_);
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

// The edit's rule, made once; a length given before stays unless another is given.
void giveRule(QLineEdit* edit, int length) {
    auto* given = const_cast<FieldLengthValidator*>(
        dynamic_cast<const FieldLengthValidator*>(edit->validator()));
    if (!given)
        edit->setValidator(new FieldLengthValidator(length, edit));
    else if (length != NoLength)
        given->setLength(length);
}

} // namespace

void setFieldLength(QLineEdit* edit, int length) {
    giveRule(edit, length);
    if (edit->text().size() > length)
        edit->setText(cutText(edit->text(), length));
}

void setSingleLine(QLineEdit* edit) {
    giveRule(edit, NoLength);
}

int fieldLength(const QLineEdit* edit) {
    const auto* validator = dynamic_cast<const FieldLengthValidator*>(edit->validator());
    return validator ? validator->length() : NoLength;
}

} // namespace mobrivex
