#pragma once

// Keys as a script for the editing models: plain characters are typed as a
// user types them; <...> names a command.
#include "entryfields/core/command_tables.h"
#include "entryfields/models/entry_model.h"

#include <QHash>

namespace mobrivex::test {

struct Signals {
    bool beep = false;
    FldAdvance advance = FldAdvance::None;
};

inline Signals press(TFldEntryModel& field, const QString& keys) {
    using enum FldCommand;
    static const QHash<QString, FldCommand> commands = {
        {"BS", ccBack},           {"DEL", ccDel},           {"L", ccLeft},
        {"R", ccRight},           {"HOME", ccHome},         {"END", ccEnd},
        {"INS", ccIns},           {"DBOL", ccDelBol},       {"DEOL", ccDelEol},
        {"DWORD", ccDelWord},     {"DLINE", ccDelLine},     {"UP", ccUp},
        {"DOWN", ccDown},         {"INC", ccInc},           {"DEC", ccDec},
        {"SL", ccExtendLeft},     {"SR", ccExtendRight},    {"SHOME", ccExtendHome},
        {"SEND", ccExtendEnd},    {"WL", ccWordLeft},       {"WR", ccWordRight},
        {"DATE", ccCompleteDate}, {"TIME", ccCompleteTime}, {"RESTORE", ccRestore},
        {"CTRL", ccCtrlChar},     {"CUT", ccCut},           {"SWL", ccExtWordLeft},
        {"SWR", ccExtWordRight},
    };
    Signals seen;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        FldCommandInput input;
        if (keys.at(i) == QLatin1Char('<')) {
            const qsizetype close = keys.indexOf(QLatin1Char('>'), i);
            input.command = commands.value(keys.mid(i + 1, close - i - 1));
            i = close;
        } else {
            field.Dispatch({FldCommand::ccNoCommand});
            input.command = FldCommand::ccTypedChar;
            input.character = keys.at(i);
        }
        const FldOutcome outcome = field.Dispatch(input);
        seen.beep = seen.beep || outcome.beep;
        if (outcome.advance != FldAdvance::None)
            seen.advance = outcome.advance;
    }
    return seen;
}

inline FldOutcome paste(TFldEntryModel& field, const QString& text) {
    FldCommandInput input{FldCommand::ccPaste};
    input.text = text;
    return field.Dispatch(input);
}

// A field holding a text with the caret placed, nothing selected.
inline void place(TFldEntryModel& field, const QString& text, int caret) {
    field.setText(text);
    field.SetCaretPosition(caret);
    field.ClearSelection();
}

inline const TFldIntlSup& usIntl() {
    static const TFldIntlSup intl; // "$", '.', ','
    return intl;
}

} // namespace mobrivex::test
