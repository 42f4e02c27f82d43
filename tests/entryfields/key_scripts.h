#pragma once

// Keys as a script for the editing models: plain characters are typed as a
// user types them; <NAME> names a command (<BS>, <L>, <SHOME> ...). A name the
// script does not know, or a '<' without its '>', fails the test and ends
// the script there.
#include "entryfields/models/entry_model.h"

#include <QString>

namespace mobrivex::test {

struct Signals {
    bool beep = false;
    FldAdvance advance = FldAdvance::None; // the last move the keys asked for
};

Signals press(TFldEntryModel& field, const QString& keys);

FldOutcome paste(TFldEntryModel& field, const QString& text);

// A field holding a text with the caret placed, nothing selected.
void place(TFldEntryModel& field, const QString& text, int caret);

// Settings as the program's defaults: "$", '.', ','.
const TFldIntlSup& usIntl();

} // namespace mobrivex::test
