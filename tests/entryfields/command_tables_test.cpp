/*
 * Exercises key-to-command translation. TFldCommandProcessor owns an ordered list of
 * TFldCommandTable objects, and each table is a named list of FldCommandEntry rows that can be
 * switched on or off. Each row holds two keys with their shift states and a command. Translate
 * walks the active tables in order and keeps pending state between calls for two-key entries and
 * literal keys, so call order matters and Reset clears that state. Tables can be edited, found by
 * name regardless of case, saved and loaded as fixed-column text, and stored as a binary list that
 * keeps only how the built-in tables changed.
 */
#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/key_codes.h"

#include "qt_print.h"
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mobrivex;
using enum mobrivex::FldCommand;

namespace {

// A shorter name for the control shift state, used in the key tables below.
constexpr int Ctrl = ShiftCtrl;

// One call to Translate, with the command it must return at that point in the sequence.
struct KeyPress {
    int key;
    int shift;
    FldCommand expected;
};

// The processor keeps pair and literal state between calls, so the presses must run in the given
// order. The step number shows which one failed.
void expectSequence(TFldCommandProcessor& processor, std::initializer_list<KeyPress> presses) {
    int step = 0;
    for (const KeyPress& p : presses) {
        EXPECT_EQ(processor.Translate(p.key, p.shift), p.expected)
            << "step " << step << ": " << CommandName(p.expected).toStdString();
        ++step;
    }
}

// Writes the bytes as given, with no line-ending conversion, so the CRLF cases reach the loader
// unchanged. Returns the path inside the temporary folder.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
}

} // namespace

// A fresh processor always builds Default, WordStar and Grid in that order, and only Default is
// active.
TEST(CommandTables, BuiltInTablesEntryForEntry) {
    TFldCommandProcessor processor;
    ASSERT_EQ(processor.TableCount(), 3);
    EXPECT_EQ(processor.Table(0).TableName, QStringLiteral("Default"));
    EXPECT_TRUE(processor.Table(0).IsActive);
    EXPECT_FALSE(processor.Table(1).IsActive);
    EXPECT_FALSE(processor.Table(2).IsActive);
    EXPECT_EQ(processor.Table(0).Count(), 64);
    EXPECT_EQ(processor.Table(1).Count(), 40);
    EXPECT_EQ(processor.Table(2).Count(), 38);

    // Entries are key1, shift1, key2, shift2 and command. A non-zero key2 marks a two-key entry,
    // such as WordStar's Ctrl+Q S for ccHome at index 10.
    struct Case {
        int table;
        int index;
        FldCommandEntry entry;
    } cases[] = {
        {0, 0, {37, 0, 0, 0, ccLeft}},           {0, 12, {90, 4, 0, 0, ccUndo}},
        {0, 13, {8, 8, 0, 0, ccRestore}},        {0, 16, {13, 4, 0, 0, ccNewLine}},
        {0, 31, {46, 2, 0, 0, ccCut}},           {0, 43, {90, 6, 0, 0, ccRedo}},
        {0, 44, {48, 4, 0, 0, ccGotoMarker0}},   {0, 63, {57, 6, 0, 0, ccSetMarker9}},
        {1, 10, {81, 4, 83, 128, ccHome}},       {1, 18, {80, 4, 0, 0, ccCtrlChar}},
        {1, 19, {81, 4, 76, 128, ccRestore}},    {1, 29, {81, 4, 57, 128, ccGotoMarker9}},
        {1, 30, {75, 4, 48, 128, ccSetMarker0}}, {1, 39, {75, 4, 57, 128, ccSetMarker9}},
        {2, 2, {37, 4, 0, 0, ccPageLeft}},       {2, 11, {90, 4, 0, 0, ccRestore}},
        {2, 35, {38, 4, 0, 0, ccTopLeftCell}},   {2, 37, {113, 0, 0, 0, ccTableEdit}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processor.Table(c.table).GetEntry(c.index), c.entry) << c.table << "/" << c.index;
    // CommandName gives the enumerator's own spelling.
    EXPECT_EQ(CommandName(ccPairPending), QStringLiteral("ccPairPending"));
    EXPECT_EQ(CommandName(ccWordRight), QStringLiteral("ccWordRight"));
    // Code 256 is named ccUser with no number, and later codes add their offset from 256, so 261
    // is ccUser5. An unused code such as 100 has an empty name.
    EXPECT_EQ(CommandName(commandOfCode(256)), QStringLiteral("ccUser"));
    EXPECT_EQ(CommandName(commandOfCode(261)), QStringLiteral("ccUser5"));
    EXPECT_TRUE(CommandName(commandOfCode(100)).isEmpty());
}

// The form's own commands start at 256 and are numbered from there.
TEST(CommandTables, UserCommandsFrom256) {
    // userCommand(n) is code 256 + n, so 5 gives 261.
    EXPECT_EQ(userCommand(0), ccUser);
    EXPECT_EQ(commandCode(userCommand(5)), 261);
    EXPECT_EQ(CommandName(userCommand(5)), QStringLiteral("ccUser5"));
    // Numbers run from 0 to 65279, the top being code 65535, and a built-in command has number -1.
    EXPECT_EQ(userCommandNumber(commandOfCode(65535)), 65279);
    EXPECT_EQ(userCommand(65279), commandOfCode(65535));
    EXPECT_EQ(userCommandNumber(ccPairPending), -1);
    EXPECT_TRUE(isUserCommand(ccUser));
    EXPECT_FALSE(isUserCommand(ccPairPending));
    // Numbers outside 0 to 65279 throw rather than wrap.
    EXPECT_THROW(userCommand(-1), EFldException);
    EXPECT_THROW(userCommand(65280), EFldException);
}

// Every entry of the three built-in tables, as "Key1 Shift1 Key2 Shift2 Cmd".
TEST(CommandTables, EveryBuiltInEntryInTableOrder) {
    // Each string is one table's entries with commands shown as numeric codes, in stored order.
    // Any change to a built-in table's contents or order shows up here.
    const QString expected[] = {
        // Default
        "37 0 0 0 46, 39 0 0 0 55, 37 4 0 0 74, 39 4 0 0 75, 36 0 0 0 42, 35 0 0 0 16, "
        "46 0 0 0 10, 8 0 0 0 1, 8 2 0 0 1, 33 4 0 0 71, 34 4 0 0 2, 45 0 0 0 44, 90 4 0 0 72, "
        "8 8 0 0 54, 38 0 0 0 73, 40 0 0 0 15, 13 4 0 0 47, 37 2 0 0 20, 39 2 0 0 23, "
        "36 2 0 0 19, 35 2 0 0 18, 37 6 0 0 29, 39 6 0 0 30, 33 2 0 0 22, 34 2 0 0 21, "
        "38 2 0 0 24, 40 2 0 0 17, 36 6 0 0 26, 35 6 0 0 27, 33 6 0 0 28, 34 6 0 0 25, "
        "46 2 0 0 8, 88 4 0 0 8, 45 4 0 0 6, 67 4 0 0 6, 45 2 0 0 51, 86 4 0 0 51, "
        "33 0 0 0 52, 34 0 0 0 48, 36 4 0 0 31, 35 4 0 0 45, 9 0 0 0 68, 9 4 0 0 68, "
        "90 6 0 0 53, 48 4 0 0 32, 49 4 0 0 33, 50 4 0 0 34, 51 4 0 0 35, 52 4 0 0 36, "
        "53 4 0 0 37, 54 4 0 0 38, 55 4 0 0 39, 56 4 0 0 40, 57 4 0 0 41, 48 6 0 0 58, "
        "49 6 0 0 59, 50 6 0 0 60, 51 6 0 0 61, 52 6 0 0 62, 53 6 0 0 63, 54 6 0 0 64, "
        "55 6 0 0 65, 56 6 0 0 66, 57 6 0 0 67",
        // WordStar
        "83 4 0 0 46, 68 4 0 0 55, 69 4 0 0 73, 88 4 0 0 15, 82 4 0 0 52, 67 4 0 0 48, "
        "87 4 0 0 57, 90 4 0 0 56, 65 4 0 0 74, 70 4 0 0 75, 81 4 83 128 42, 81 4 68 128 16, "
        "71 4 0 0 10, 72 4 0 0 1, 89 4 0 0 13, 81 4 89 128 12, 86 4 0 0 44, 84 4 0 0 14, "
        "80 4 0 0 7, 81 4 76 128 54, 81 4 48 128 32, 81 4 49 128 33, 81 4 50 128 34, "
        "81 4 51 128 35, 81 4 52 128 36, 81 4 53 128 37, 81 4 54 128 38, 81 4 55 128 39, "
        "81 4 56 128 40, 81 4 57 128 41, 75 4 48 128 58, 75 4 49 128 59, 75 4 50 128 60, "
        "75 4 51 128 61, 75 4 52 128 62, 75 4 53 128 63, 75 4 54 128 64, 75 4 55 128 65, "
        "75 4 56 128 66, 75 4 57 128 67",
        // Grid
        "37 0 0 0 46, 39 0 0 0 55, 37 4 0 0 49, 39 4 0 0 50, 36 0 0 0 42, 35 0 0 0 16, "
        "46 0 0 0 10, 8 0 0 0 1, 34 4 0 0 2, 33 4 0 0 71, 45 0 0 0 44, 90 4 0 0 54, "
        "38 0 0 0 73, 40 0 0 0 15, 37 2 0 0 20, 39 2 0 0 23, 36 2 0 0 19, 35 2 0 0 18, "
        "37 6 0 0 29, 39 6 0 0 30, 33 2 0 0 22, 34 2 0 0 21, 38 2 0 0 24, 40 2 0 0 17, "
        "36 6 0 0 26, 35 6 0 0 27, 33 6 0 0 28, 34 6 0 0 25, 88 4 0 0 8, 67 4 0 0 6, "
        "86 4 0 0 51, 33 0 0 0 52, 36 4 0 0 31, 34 0 0 0 48, 35 4 0 0 45, 38 4 0 0 70, "
        "40 4 0 0 3, 113 0 0 0 69",
    };
    TFldCommandProcessor processor;
    ASSERT_EQ(processor.TableCount(), 3);
    for (int t = 0; t < 3; ++t) {
        QStringList entries;
        // Entries are formatted in stored order with commandCode, matching the fixed strings
        // above.
        for (const FldCommandEntry& e : processor.Table(t).entries())
            entries << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(e.key1)
                           .arg(e.shift1)
                           .arg(e.key2)
                           .arg(e.shift2)
                           .arg(commandCode(e.cmd));
        EXPECT_EQ(entries.join(QStringLiteral(", ")), expected[t]) << t;
    }
}

// With only Default active, Ctrl+Q does nothing because WordStar's pairs are off. Plain letters
// and a lone modifier key give ccNoCommand.
TEST(CommandTables, TranslateWithTheDefaultTable) {
    TFldCommandProcessor processor;
    expectSequence(processor, {
                                  {'Z', Ctrl, ccUndo},
                                  {VK_BACK, ShiftAlt, ccRestore},
                                  {VK_LEFT, ShiftShift | Ctrl, ccExtWordLeft},
                                  {'A', ShiftNone, ccNoCommand},
                                  {VK_SHIFT, ShiftShift, ccNoCommand},
                                  {'Q', Ctrl, ccNoCommand},
                                  {'S', ShiftNone, ccNoCommand},
                              });
}

TEST(CommandTables, TranslateKeyPairsAndLiteralKeys) {
    TFldCommandProcessor processor;
    // Lookup ignores case, and activating WordStar puts its pairs behind Default in the search
    // order.
    processor.GetTable(QStringLiteral("wordstar"))->IsActive = true;
    // Ctrl+Q leaves a pair pending. The second key completes it with no shift or with Ctrl, but
    // Shift or a different key breaks it. Modifier keys alone keep the pair pending. Ctrl+P makes
    // the next real key literal, so it yields ccNoCommand once, and after that keys translate
    // normally. Ctrl+Z matches in both Default and WordStar, and Default wins because it comes
    // first.
    expectSequence(processor, {
                                  {'Q', Ctrl, ccPairPending},
                                  {'S', ShiftNone, ccHome},
                                  {'Q', Ctrl, ccPairPending},
                                  {'S', Ctrl, ccHome},
                                  {'Q', Ctrl, ccPairPending},
                                  {VK_SHIFT, ShiftShift, ccPairPending},
                                  {VK_CONTROL, Ctrl, ccPairPending},
                                  {'D', ShiftNone, ccEnd},
                                  {'Q', Ctrl, ccPairPending},
                                  {'X', ShiftNone, ccPairBroken},
                                  {'X', Ctrl, ccCut}, // the pair is over: Default's Ctrl+X
                                  {'Q', Ctrl, ccPairPending},
                                  {'S', ShiftShift, ccPairBroken},
                                  {'P', Ctrl, ccCtrlChar},
                                  {VK_SHIFT, ShiftShift, ccNoCommand},
                                  {VK_LEFT, ShiftNone, ccNoCommand}, // taken literally
                                  {VK_LEFT, ShiftNone, ccLeft},
                                  {'K', Ctrl, ccPairPending},
                                  {'3', Ctrl, ccSetMarker3},
                                  {'Z', Ctrl, ccUndo}, // Default comes first
                              });
    // This leaves a pair pending so that Reset has state to clear.
    processor.Translate('Q', Ctrl);
    // After Reset, a lone S is an ordinary key again instead of completing Ctrl+Q S.
    processor.Reset();
    EXPECT_EQ(processor.Translate('S', ShiftNone), ccNoCommand);
}

// Add looks up the table by name regardless of case. It refuses keys already present and table
// names that do not exist. Table(i) throws past the last index.
TEST(CommandTables, AddRefusesDuplicatesAndUnknownTables) {
    TFldCommandProcessor processor;
    // Ctrl+Z is already in Default, so the command given does not matter.
    EXPECT_THROW(processor.Add(QStringLiteral("Default"), {90, 4, 0, 0, ccRedo}),
                 EDuplicateCommand);
    EXPECT_THROW(processor.Add(QStringLiteral("Nowhere"), {1, 0, 0, 0, ccLeft}), ETableNotFound);
    processor.Add(QStringLiteral("GRID"), {113, 2, 0, 0, commandOfCode(300)});
    // Grid grows from 38 to 39 entries.
    EXPECT_EQ(processor.GetTable(QStringLiteral("Grid"))->Count(), 39);
    EXPECT_EQ(processor.GetTable(QStringLiteral("nothing")), nullptr);
    EXPECT_THROW(processor.Table(3), ETableNotFound);

    // AddTable appends the table and makes its name unique against the existing tables.
    auto copy = std::make_unique<TFldCommandTable>();
    copy->TableName = QStringLiteral("Default");
    // A clash adds the next free number: "Default" becomes "Default1".
    EXPECT_EQ(processor.AddTable(std::move(copy)).TableName, QStringLiteral("Default1"));
    auto another = std::make_unique<TFldCommandTable>();
    another->TableName = QStringLiteral("Default7");
    EXPECT_EQ(processor.AddTable(std::move(another)).TableName, QStringLiteral("Default7"));
    auto third = std::make_unique<TFldCommandTable>();
    third->TableName = QStringLiteral("Default1");
    // "Default1" now clashes, and it becomes "Default2" rather than "Default11". A trailing number
    // is replaced with the next free one.
    EXPECT_EQ(processor.AddTable(std::move(third)).TableName, QStringLiteral("Default2"));
    EXPECT_EQ(processor.Table(processor.TableCount() - 1).TableName, QStringLiteral("Default2"));
}

TEST(CommandTables, TableEditing) {
    TFldCommandTable table;
    // A new table is named "(Unknown)" and starts active.
    EXPECT_EQ(table.TableName, QStringLiteral("(Unknown)"));
    EXPECT_TRUE(table.IsActive);
    table.AddEntry({1, 0, 0, 0, ccLeft});
    table.AddEntry({3, 0, 0, 0, ccRight});
    table.InsertEntry(1, {2, 0, 0, 0, ccUp});
    table.ReplaceEntry(0, {1, 0, 0, 0, ccHome});
    // IndexOf matches on the keys alone, so a probe entry with ccNone finds the row whatever its
    // command.
    EXPECT_EQ(table.IndexOf(FldCommandEntry{2, 0, 0, 0, ccNone}.key()), 1);
    EXPECT_EQ(table.GetEntry(0).cmd, ccHome);
    table.DeleteEntry(1);
    EXPECT_EQ(table.IndexOf(FldCommandEntry{2, 0, 0, 0, ccNone}.key()), -1);
    // Indexes are checked, and GetEntry or DeleteEntry out of range throws instead of returning a
    // default.
    EXPECT_THROW(table.GetEntry(2), EFldException);
    EXPECT_THROW(table.DeleteEntry(-1), EFldException);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

// Each field is at its largest value, so the column widths are checked at full size.
TEST(CommandTables, SaveAndLoadRoundTripWithFixedColumns) {
    QTemporaryDir dir;
    TFldCommandProcessor processor;
    // WordStar now has 40 + 1 = 41 entries.
    processor.Add(QStringLiteral("WordStar"), {255, 255, 255, 255, commandOfCode(65535)});
    const QString path = dir.filePath(QStringLiteral("wordstar.tbl"));
    processor.SaveCommandTable(QStringLiteral("WordStar"), path);
    // Saving a table that does not exist writes no file.
    processor.SaveCommandTable(QStringLiteral("Missing"), dir.filePath(QStringLiteral("no.tbl")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no.tbl"))));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends with a newline, so splitting leaves an empty last element. That gives 1 + 41 +
    // 1 = 43 parts.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 43); // name, 41 entries, the end
    EXPECT_EQ(lines[0], "WordStar");
    // Each line has the four key fields right-aligned in 4 columns and the command in 6.
    EXPECT_EQ(lines[1], "  83   4   0   0    46");
    EXPECT_EQ(lines[11], "  81   4  83 128    42");
    EXPECT_EQ(lines[41], " 255 255 255 255 65535");
    EXPECT_EQ(lines[42], "");

    // The name read from the file clashes with WordStar, so the loaded table is renamed WordStar1
    // and appended.
    TFldCommandTable& loaded = processor.LoadCommandTable(path);
    EXPECT_EQ(loaded.TableName, QStringLiteral("WordStar1"));
    EXPECT_EQ(loaded.entries(), processor.GetTable(QStringLiteral("WordStar"))->entries());
}

// Each file is checked in full before anything is applied, so on any error the table keeps its old
// name and entry.
TEST(CommandTables, LoadRefusesABadFileWholeNamingTheLine) {
    QTemporaryDir dir;
    struct Case {
        QByteArray contents;
        QString messagePart;
    } cases[] = {
        {"Mine\n 37 0 0 0 46\n 37 0 0 0 55\n",
         QStringLiteral("line 3: the same keys are already given on line 2.")},
        {"Mine\n 37 0 0 0 46\n256 0 0 0 55\n", QStringLiteral("line 3: 256 is outside 0 to 255.")},
        {"Mine\r\n 37 0 0 0 65536\r\n", QStringLiteral("line 2: 65536 is outside 0 to 65535.")},
        {"Mine\n 37 0 0 0 -1\n", QStringLiteral("line 2: -1 is outside 0 to 65535.")},
        {"Mine\n\n 37 0 0 46\n", QStringLiteral("line 3: five numbers are expected.")},
        {"Mine\n 37 0 0 0 46 7\n", QStringLiteral("line 2: five numbers are expected.")},
        {"Mine\n 37 0 x 0 46\n", QStringLiteral("line 2: \"x\" is not a number.")},
        {"", QStringLiteral("holds no table name.")},
        {"\n 37 0 0 0 46\n", QStringLiteral("holds no table name.")},
        {"  \r\n 37 0 0 0 46\r\n", QStringLiteral("holds no table name.")},
    };
    for (const Case& c : cases) {
        TFldCommandTable table;
        table.TableName = QStringLiteral("Before");
        table.AddEntry({1, 2, 3, 4, commandOfCode(5)});
        const QString path = writeFile(dir, QStringLiteral("bad.tbl"), c.contents);
        // A file that loads without error fails the case.
        try {
            table.LoadFromFile(path);
            ADD_FAILURE() << "accepted: " << c.contents.toStdString();
        } catch (const ECommandFileError& e) {
            EXPECT_TRUE(e.message().contains(c.messagePart)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // A failed load leaves the table's name and entries as they were.
        EXPECT_EQ(table.TableName, QStringLiteral("Before"));
        EXPECT_EQ(table.Count(), 1);
    }
    // A missing file or a folder that does not exist raises the same ECommandFileError as bad
    // contents.
    TFldCommandTable table;
    EXPECT_THROW(table.LoadFromFile(dir.filePath(QStringLiteral("absent.tbl"))), ECommandFileError);
    EXPECT_THROW(table.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/t.tbl"))),
                 ECommandFileError);

    // CRLF endings, tabs, extra spaces and blank lines are all accepted.
    const QString good =
        writeFile(dir, QStringLiteral("good.tbl"), "Mine\r\n\t37  0 0 0 46 \r\n\r\n");
    table.LoadFromFile(good);
    EXPECT_EQ(table.TableName, QStringLiteral("Mine"));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetEntry(0), (FldCommandEntry{37, 0, 0, 0, ccLeft}));
}

// WriteTableList stores each table's name and active flag. A built-in table also stores only its
// changed, added or removed entries, while a user table stores all of them.
TEST(CommandTables, StoredFormKeepsOnlyDifferencesOfBuiltInTables) {
    TFldCommandProcessor processor;
    TFldCommandTable* def = processor.GetTable(QStringLiteral("Default"));
    // Default loses Ctrl+Z, its first entry changes command, and one entry is added, which makes
    // three differences.
    def->DeleteEntry(def->IndexOf(FldCommandEntry{'Z', 4, 0, 0, ccNone}.key()));
    def->ReplaceEntry(0, {37, 0, 0, 0, ccHome});
    def->AddEntry({113, 0, 0, 0, commandOfCode(300)});
    processor.GetTable(QStringLiteral("Grid"))->IsActive = true;
    auto own = std::make_unique<TFldCommandTable>();
    own->TableName = QStringLiteral("Mine");
    own->IsActive = false;
    own->AddEntry({65, 4, 66, 128, commandOfCode(257)});
    processor.AddTable(std::move(own));

    // The layout is the table count, then for each table its name, active flag and difference
    // count.
    const QByteArray stored = processor.WriteTableList();
    {
        // Default stores three pairs, WordStar and Grid none, Mine one.
        QDataStream in(stored);
        qint32 tables = 0;
        QString name;
        bool active = false;
        qint32 pairs = 0;
        in >> tables >> name >> active >> pairs;
        EXPECT_EQ(tables, 4);
        EXPECT_EQ(pairs, 3);
    }
    TFldCommandProcessor restored;
    // Reading starts from the built-in tables and applies the differences, so a change made to
    // Default is restored too.
    restored.ReadTableList(stored);
    ASSERT_EQ(restored.TableCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(restored.Table(i).TableName, processor.Table(i).TableName);
        EXPECT_EQ(restored.Table(i).IsActive, processor.Table(i).IsActive);
    }
    // The count is 64 - 1 + 1.
    EXPECT_EQ(restored.Table(0).Count(), 64); // one gone, one added
    EXPECT_EQ(restored.Table(0).IndexOf(FldCommandEntry{'Z', 4, 0, 0, ccNone}.key()), -1);
    EXPECT_EQ(restored.Table(0).GetEntry(0).cmd, ccHome);
    EXPECT_EQ(restored.Table(3).entries(), processor.Table(3).entries());
    EXPECT_EQ(restored.Translate(113, 0), commandOfCode(300));

    TFldCommandProcessor untouched;
    // Truncated data throws, and the processor keeps its three built-in tables untouched.
    EXPECT_THROW(untouched.ReadTableList(stored.left(stored.size() - 3)), ECmdProcessorError);
    EXPECT_EQ(untouched.TableCount(), 3);
}

// A stored difference pairing an existing key with command code 0 deletes that entry.
TEST(CommandTables, StoredDefaultWithoutCtrlZReadsBack63Entries) {
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        // Layout: one table, its name and active flag, one difference, then the key as quint32 and
        // the command as quint16.
        out << qint32(1) << QStringLiteral("Default") << true << qint32(1)
            << quint32(FldCommandEntry{'Z', 4, 0, 0, ccNone}.key()) << quint16(0);
    }
    TFldCommandProcessor processor;
    processor.ReadTableList(data);
    ASSERT_EQ(processor.TableCount(), 1);
    // Default's 64 entries drop to 63, and Ctrl+Z no longer translates.
    EXPECT_EQ(processor.Table(0).Count(), 63);
    EXPECT_EQ(processor.Translate('Z', ShiftCtrl), ccNoCommand);
}

// VirtualKeyOf maps Qt keys to the table key codes. Backtab reads as Tab, and keypad Enter reads
// as Return. Keypad digits and minus get their own codes, apart from the main keys. Shift with a
// shifted symbol gives the digit underneath, and an unknown key gives 0.
TEST(CommandKeys, QtKeysMapToTableKeyCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int vk;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_Backspace, Qt::AltModifier, VK_BACK},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Z, Qt::ControlModifier, 'Z'},
        {Qt::Key_5, Qt::ControlModifier, '5'},
        {Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD0 + 5},
        {Qt::Key_ParenRight, Qt::ShiftModifier | Qt::ControlModifier, '0'},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
        {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_F2, Qt::NoModifier, VK_F2},
        {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
        {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.qtKey, c.modifiers), c.vk) << c.qtKey;
    // ShiftStateOf combines the modifier bits: Shift with Ctrl gives 6. The keypad flag adds
    // nothing, so Alt with the keypad gives 8, the shift of Default's Alt+Backspace entry.
    EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier), 6);
    EXPECT_EQ(ShiftStateOf(Qt::AltModifier | Qt::KeypadModifier), 8);
    EXPECT_TRUE(IsModifierKey(VK_CAPITAL));
    EXPECT_FALSE(IsModifierKey('A'));

    // Shift+Ctrl+0 sets marker 0 however the layout reports the key.
    TFldCommandProcessor processor;
    // Shift+Ctrl+0 often arrives as ')', and mapping it back to '0' lets it match the Shift+Ctrl+0
    // entry for marker 0.
    const auto mods = Qt::ShiftModifier | Qt::ControlModifier;
    EXPECT_EQ(processor.Translate(VirtualKeyOf(Qt::Key_ParenRight, mods), ShiftStateOf(mods)),
              ccSetMarker0);
}
