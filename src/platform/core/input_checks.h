#pragma once

#include <QList>
#include <QString>

namespace mobrivex {

// One check of a dialog's input, as data code finds it: a problem that stops
// the save, or a question the user may answer Yes to go on. field names the
// field the focus goes back to. A dialog's checks come as a list, in order:
// the questions met, then the first problem that stops, if any.
template <typename Field> struct InputCheck {
    Field field;
    QString message;
    bool question = false;
};

template <typename Field> using InputChecks = QList<InputCheck<Field>>;

} // namespace mobrivex
