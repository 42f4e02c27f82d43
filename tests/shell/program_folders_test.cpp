/*
 * Tests start-up rules: deriving the program's root and data folders from the executable's folder,
 * recognising the uninstall switch, the messages an uninstall gives, and picking the distance unit
 * from the locale's measurement code. The uninstall tests keep a MessageRecorder in scope to
 * collect each message and supply the reply, so they run without a person.
 */
#include "platform/core/locale_provider.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/ui/program_start.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

// Each case gives the executable's folder with a trailing slash; the root is that path less its
// last folder, and the data folder is the root plus db/. "/x/abc/" (7 characters) is accepted and
// "/x/ab/" (6) is refused, so the length limit sits between them.
TEST(FolderRules, RootIsTheParentOfTheProgramFolder) {
    struct Case {
        const char* exeDir;
        bool ok;
        const char* rootDir;
        const char* dataDir;
    } cases[] = {
        {"/opt/mobrivex/bin/", true, "/opt/mobrivex/", "/opt/mobrivex/db/"},
        {"/x/abc/", true, "/x/", "/x/db/"}, // exactly 7 characters
        {"/x/ab/", false, "", ""},          // 6 characters: too short
        {"/home/ann/cars/build/bin/", true, "/home/ann/cars/build/", "/home/ann/cars/build/db/"},
        {"/a/programs/", true, "/a/", "/a/db/"}, // a longer folder name than three letters
    };
    for (const Case& c : cases) {
        const ProgramFolders f = FolderRules(QString::fromUtf8(c.exeDir));
        EXPECT_EQ(f.ok, c.ok) << c.exeDir;
        // The folders are compared only for accepted cases; what a refused result holds is not
        // part of the rule.
        if (c.ok) {
            EXPECT_EQ(f.rootDir, QString::fromUtf8(c.rootDir)) << c.exeDir;
            EXPECT_EQ(f.dataDir, QString::fromUtf8(c.dataDir)) << c.exeDir;
        }
    }
}

// The switch must be the first argument, start with a dash and match whatever its case; arguments
// after it do not matter, a slash instead of the dash is refused, and an empty list is no switch.
TEST(FolderRules, UninstallSwitchIsTheFirstArgumentInAnyCase) {
    struct Case {
        QStringList args;
        bool isSwitch;
    } cases[] = {
        {{QStringLiteral("-uninstall")}, true},
        {{QStringLiteral("-UNINSTALL")}, true},
        {{QStringLiteral("-Uninstall"), QStringLiteral("extra")}, true},
        {{QStringLiteral("/uninstall")}, false},
        {{QStringLiteral("x"), QStringLiteral("-uninstall")}, false},
        {{}, false},
    };
    // The arguments are joined into the failure output so a failing case shows which list it was.
    for (const Case& c : cases)
        EXPECT_EQ(IsUninstallSwitch(c.args), c.isSwitch)
            << c.args.join(QLatin1Char(' ')).toStdString();
}

// A Cancel reply to the confirmation ends the uninstall after that single message.
TEST(FolderRules, CancelledUninstallStartsNothing) {
    MessageRecorder recorder;
    recorder.answer(MsgReply::Cancel);
    // The folder does not exist, so the run cannot reach any real files.
    RunUninstall(QStringLiteral("/nonexistent/bin/"));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().kind, MsgKind::Confirmation);
}

// With the recorder's default reply the uninstall goes past the confirmation, finds no log, and
// names uninstall.sh in the given executable folder as the second message.
TEST(FolderRules, UninstallWithoutItsLogNamesTheUninstaller) {
    MessageRecorder recorder;
    RunUninstall(QStringLiteral("/nonexistent/bin/"));
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages().at(1).kind, MsgKind::Error);
    EXPECT_EQ(recorder.messages().at(1).text,
              QStringLiteral("Unable to find the installation log.  Please uninstall manually by "
                             "invoking the following "
                             "executable file: /nonexistent/bin/uninstall.sh."));
}

// The measurement code is "1" only for the US locale; setDistanceUnit takes that code and sets the
// global plural unit name, and usesMiles() must agree with the code.
TEST(MeasurementSystem, MilesOnlyForTheUsSystem) {
    struct Case {
        const char* locale;
        const char* code;
        const char* plural;
    } cases[] = {
        {"en_US", "1", "Miles"},
        {"de_DE", "0", "Kilometers"},
        {"en_GB", "0", "Kilometers"},
    };
    for (const Case& c : cases) {
        // The locale is switched for one pass of the loop only.
        const test::ScopedLocale locale(QString::fromLatin1(c.locale));
        const QString code = LocaleProvider::current().measurement;
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.locale;
        setDistanceUnit(code);
        EXPECT_EQ(globals().distanceUnitPlural, QString::fromUtf8(c.plural));
        EXPECT_EQ(usesMiles(), code == QLatin1String("1"));
    }
    // The distance unit lives in globals(), and the last case left it at kilometers, so it is put
    // back to miles for the tests that follow.
    setDistanceUnit(QStringLiteral("1"));
}
