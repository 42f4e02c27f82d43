#pragma once

#include <QString>

namespace mobrivex {

// The first problem an input check found: the message the dialog shows as a
// warning and the field that gets the focus back.
template <typename Field> struct EntryProblem {
    Field field;
    QString message;
};

} // namespace mobrivex
