#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QDataStream;

namespace mobrivex {

// Editing command codes: 0 .. 75 from the key tables, 249 .. 255 made by the
// fields and the processor, 256 and up the form's own (user) commands, which
// the fields hand to OnUserCommand. Codes without a name are valid values:
// tables loaded from files may hold any 16-bit code.
enum class FldCommand : std::uint16_t {
    ccNone = 0,
    ccBack,
    ccBotOfPage,
    ccBotRightCell,
    ccCompleteDate,
    ccCompleteTime,
    ccCopy,
    ccCtrlChar,
    ccCut,
    ccDec,
    ccDel,
    ccDelBol,
    ccDelEol,
    ccDelLine,
    ccDelWord,
    ccDown,
    ccEnd,
    ccExtendDown,
    ccExtendEnd,
    ccExtendHome,
    ccExtendLeft,
    ccExtendPgDn,
    ccExtendPgUp,
    ccExtendRight,
    ccExtendUp,
    ccExtBotOfPage,
    ccExtFirstPage,
    ccExtLastPage,
    ccExtTopOfPage,
    ccExtWordLeft,
    ccExtWordRight,
    ccFirstPage,
    ccGotoMarker0,
    ccGotoMarker1,
    ccGotoMarker2,
    ccGotoMarker3,
    ccGotoMarker4,
    ccGotoMarker5,
    ccGotoMarker6,
    ccGotoMarker7,
    ccGotoMarker8,
    ccGotoMarker9,
    ccHome,
    ccInc,
    ccIns,
    ccLastPage,
    ccLeft,
    ccNewLine,
    ccNextPage,
    ccPageLeft,
    ccPageRight,
    ccPaste,
    ccPrevPage,
    ccRedo,
    ccRestore,
    ccRight,
    ccScrollDown,
    ccScrollUp,
    ccSetMarker0,
    ccSetMarker1,
    ccSetMarker2,
    ccSetMarker3,
    ccSetMarker4,
    ccSetMarker5,
    ccSetMarker6,
    ccSetMarker7,
    ccSetMarker8,
    ccSetMarker9,
    ccTab,
    ccTableEdit,
    ccTopLeftCell,
    ccTopOfPage,
    ccUndo,
    ccUp,
    ccWordLeft,
    ccWordRight,
    ccTypedChar = 249,
    ccMouseDown = 250,
    ccMouseDrag = 251,
    ccNoCommand = 252,
    ccMouseDblClk = 253,
    ccPairBroken = 254,
    ccPairPending = 255,
    ccUser = 256,
};

constexpr std::uint16_t commandCode(FldCommand command) {
    return static_cast<std::uint16_t>(command);
}
constexpr FldCommand commandOfCode(std::uint16_t code) {
    return static_cast<FldCommand>(code);
}
constexpr bool isUserCommand(FldCommand command) {
    return commandCode(command) >= commandCode(FldCommand::ccUser);
}
// User command number n: ccUser for 0, "ccUser5" for 5; n runs from 0 to
// 65279 ("Parameter value is invalid" otherwise).
FldCommand userCommand(int n);
// The number of a user command (0 for ccUser); -1 for any other command.
int userCommandNumber(FldCommand command);

// "ccLeft", "ccPairPending", "ccUser", "ccUser5"; empty for unused codes.
QString CommandName(FldCommand command);

// The shift bits of a key: 2 Shift, 4 Ctrl, 8 Alt; as the second key of a
// pair, 128 stands for none or Ctrl.
enum FldShift : std::uint8_t {
    ShiftNone = 0,
    ShiftShift = 2,
    ShiftCtrl = 4,
    ShiftAlt = 8,
    ShiftNoneOrCtrl = 128,
};

// One key, or two keys in a row, with their shift states and the command.
struct FldCommandEntry {
    std::uint8_t key1 = 0;
    std::uint8_t shift1 = 0;
    std::uint8_t key2 = 0;
    std::uint8_t shift2 = 0;
    FldCommand cmd = FldCommand::ccNone;

    // The four key bytes as one value: what tables look up and keep unique.
    std::uint32_t key() const;
    static FldCommandEntry fromKey(std::uint32_t key, FldCommand cmd);
    friend bool operator==(const FldCommandEntry&, const FldCommandEntry&) = default;
};

// The built-in tables by name ("Default", "WordStar", "Grid", any case);
// empty for any other name.
QList<FldCommandEntry> BuiltInCommands(const QString& tableName);
bool IsBuiltInTableName(const QString& tableName);

// A named, ordered list of command entries.
class TFldCommandTable {
public:
    bool IsActive = true;
    QString TableName = QStringLiteral("(Unknown)");

    int Count() const { return static_cast<int>(entries_.size()); }
    FldCommandEntry GetEntry(int index) const;
    const QList<FldCommandEntry>& entries() const { return entries_; }
    // The first entry with the same four key bytes; -1 when none.
    int IndexOf(std::uint32_t key) const;

    void AddEntry(const FldCommandEntry& entry) { entries_.append(entry); }
    void InsertEntry(int index, const FldCommandEntry& entry);
    void ReplaceEntry(int index, const FldCommandEntry& entry);
    void DeleteEntry(int index);
    void Clear() { entries_.clear(); }

    // The text form: the table name on the first line, then one entry a line
    // as "Key1 Shift1 Key2 Shift2 Cmd". A file with a line that is not a valid
    // entry, or a second entry for the same keys, is refused whole with
    // ECommandFileError naming the line; the table is then left as it was.
    void LoadFromFile(const QString& fileName);
    void LoadFromText(const QString& text, const QString& sourceName);
    void SaveToFile(const QString& fileName) const;
    QString ToText() const;

    // The form of the table that is kept with a form: for a built-in table
    // only its differences from the built-in entries.
    void WriteCommandList(QDataStream& out) const;
    void ReadCommandList(QDataStream& in);

private:
    void checkIndex(int index, int limit) const;
    QList<FldCommandEntry> entries_;
};

// Turns key presses into commands through an ordered list of tables, and
// keeps the state between the keys of a pair.
class TFldCommandProcessor {
public:
    enum class PairState : std::uint8_t { Idle = 0, FirstKeyTaken = 1, NextKeyLiteral = 2 };

    // "Default" (active), "WordStar" and "Grid" (inactive) with their built-in entries.
    TFldCommandProcessor();

    int TableCount() const { return static_cast<int>(tables_.size()); }
    TFldCommandTable& Table(int index);
    TFldCommandTable* GetTable(const QString& name);

    // ETableNotFound for an unknown table, EDuplicateCommand for keys it holds.
    void Add(const QString& tableName, const FldCommandEntry& entry);
    // A taken name gets a counter ("Default" becomes "Default1"); the table
    // goes to the end of the list.
    TFldCommandTable& AddTable(std::unique_ptr<TFldCommandTable> table);
    TFldCommandTable& LoadCommandTable(const QString& fileName);
    void SaveCommandTable(const QString& tableName, const QString& fileName);

    // The command for a key-down: the virtual-key code and the shift state.
    FldCommand Translate(int key, int shift);
    // Whether an active table has a command for the key (or a pair is
    // pending); the state is left as it is.
    bool HasCommandFor(int key, int shift) const;
    void Reset();
    PairState State() const { return state_; }

    QByteArray WriteTableList() const;
    void ReadTableList(const QByteArray& data);

private:
    FldCommand translateInTable(const TFldCommandTable& table, int key, int shift);

    std::vector<std::unique_ptr<TFldCommandTable>> tables_;
    PairState state_ = PairState::Idle;
    std::uint8_t pendingKey_ = 0;
    std::uint8_t pendingShift_ = 0;
};

} // namespace mobrivex
