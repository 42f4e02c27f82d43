/*
 * Drives an editing model from a key script: press walks the string, sends each <NAME> as the
 * command scriptCommand maps it to and each other character through type, and folds every outcome
 * into one Signals. paste, place and usIntl set up a field or its settings for a test. A malformed
 * script records a nonfatal gtest failure and returns what was gathered so far, so keys before the
 * fault stay applied to the field.
 */
#include "key_scripts.h"

#include <QHash>
#include <gtest/gtest.h>

namespace mobrivex::test {

namespace {

using enum FldCommand;

// The command a <NAME> stands for; none for a name the scripts do not use.
std::optional<FldCommand> scriptCommand(const QString& name) {
    // Built once on first call; lookups are case-sensitive, so "<bs>" finds nothing and fails as
    // an unknown name.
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
    const auto found = commands.constFind(name);
    if (found == commands.constEnd())
        return std::nullopt;
    return *found;
}

// A typed character reaches the field as the keys deliver it: first the
// key that no table knows (arming the character), then the character.
FldOutcome type(TFldEntryModel& field, QChar c) {
    // The arming dispatch's outcome is dropped, so a beep or advance from it never reaches press;
    // only the typed character's outcome is returned.
    field.Dispatch({ccNoCommand});
    FldCommandInput input(ccTypedChar);
    input.character = c;
    return field.Dispatch(input);
}

} // namespace

Signals press(TFldEntryModel& field, const QString& keys) {
    Signals seen;
    // An index loop, because a named key moves i on to its '>' inside the body.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        FldOutcome outcome;
        if (keys.at(i) == QLatin1Char('<')) {
            // The search starts at the '<' itself; "<>" yields an empty name, which then fails as
            // unknown.
            const qsizetype close = keys.indexOf(QLatin1Char('>'), i);
            if (close < 0) {
                ADD_FAILURE() << "key script \"" << keys.toStdString() << "\": no '>' after '<' at "
                              << i;
                return seen;
            }
            // For "ab<BS>c", i is 2 and close is 5, so mid(3, 2) gives "BS".
            const QString name = keys.mid(i + 1, close - i - 1);
            const std::optional<FldCommand> command = scriptCommand(name);
            if (!command) {
                ADD_FAILURE() << "key script \"" << keys.toStdString() << "\": unknown key name <"
                              << name.toStdString() << ">";
                return seen;
            }
            outcome = field.Dispatch(*command);
            // The loop's ++i then steps past the '>' to the next key.
            i = close;
        } else {
            outcome = type(field, keys.at(i));
        }
        // Once any key beeps, the result beeps.
        seen.beep = seen.beep || outcome.beep;
        // None never overwrites, so the last key that asked for a move wins.
        if (outcome.advance != FldAdvance::None)
            seen.advance = outcome.advance;
    }
    return seen;
}

FldOutcome paste(TFldEntryModel& field, const QString& text) {
    FldCommandInput input(ccPaste);
    input.text = text;
    return field.Dispatch(input);
}

// Caret after text, so it is placed in the new text; the selection is cleared last.
void place(TFldEntryModel& field, const QString& text, int caret) {
    field.setText(text);
    field.SetCaretPosition(caret);
    field.ClearSelection();
}

const TFldIntlSup& usIntl() {
    static const TFldIntlSup intl;
    return intl;
}

} // namespace mobrivex::test
