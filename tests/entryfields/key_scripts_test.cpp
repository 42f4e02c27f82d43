// The key-script helper of the model tests: a script that cannot be read
// fails the test that runs it instead of typing something else.
#include "entryfields/models/simple_field_model.h"

#include "key_scripts.h"
#include "qt_print.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

TFldSimpleFieldModel textField() {
    TFldSimpleFieldModel field(usIntl());
    field.Create();
    field.setFocused(true);
    return field;
}

} // namespace

TEST(KeyScripts, CharactersAreTypedAndNamesAreCommands) {
    TFldSimpleFieldModel field = textField();
    press(field, QStringLiteral("abc<L><BS>d<END>e"));
    EXPECT_EQ(field.text(), QStringLiteral("adce"));
    EXPECT_EQ(field.caret(), 4);
}

TEST(KeyScripts, AnUnreadableScriptFailsAndStopsThere) {
    struct Case {
        QString keys;
        QString failure;
        QString typed; // what went in before the script stopped
    } cases[] = {
        {"ab<NOPE>c", "unknown key name <NOPE>", "ab"},
        {"ab<bs>c", "unknown key name <bs>", "ab"},
        {"a<>b", "unknown key name <>", "a"},
        {"ab<BS", "no '>' after '<' at 2", "ab"},
        {"<", "no '>' after '<' at 0", ""},
    };
    for (const Case& c : cases) {
        TFldSimpleFieldModel field = textField();
        EXPECT_NONFATAL_FAILURE(press(field, c.keys), c.failure.toStdString());
        EXPECT_EQ(field.text(), c.typed) << c.keys.toStdString();
    }
}
