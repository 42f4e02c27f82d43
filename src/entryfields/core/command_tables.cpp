/*
 * Builds the three built-in key tables (Default, a Ctrl+Q/Ctrl+K table, and Grid), keeps tables as
 * text files and as a binary list, and turns keys into field commands. An entry's first key and
 * shift and optional second key and shift pack into one 32-bit key. Tables compare that key, and
 * it must be unique within one table. TFldCommandProcessor owns its tables, starting with the
 * three built-ins with only Default active. Translate walks the active tables in list order and
 * keeps a small state across calls for two-key pairs and for one literal key after ccCtrlChar.
 * ReadTableList replaces every table and resets that state.
 */
#include "entryfields/core/command_tables.h"

#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/key_codes.h"
#include "platform/core/file_writing.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

namespace mobrivex {

using enum FldCommand;

namespace {

// Indexed straight by command code from ccNone to ccWordRight, so this order must follow
// FldCommand's codes exactly.
const char* const CommandNames[] = {
    "ccNone",         "ccBack",         "ccBotOfPage",   "ccBotRightCell", "ccCompleteDate",
    "ccCompleteTime", "ccCopy",         "ccCtrlChar",    "ccCut",          "ccDec",
    "ccDel",          "ccDelBol",       "ccDelEol",      "ccDelLine",      "ccDelWord",
    "ccDown",         "ccEnd",          "ccExtendDown",  "ccExtendEnd",    "ccExtendHome",
    "ccExtendLeft",   "ccExtendPgDn",   "ccExtendPgUp",  "ccExtendRight",  "ccExtendUp",
    "ccExtBotOfPage", "ccExtFirstPage", "ccExtLastPage", "ccExtTopOfPage", "ccExtWordLeft",
    "ccExtWordRight", "ccFirstPage",    "ccGotoMarker0", "ccGotoMarker1",  "ccGotoMarker2",
    "ccGotoMarker3",  "ccGotoMarker4",  "ccGotoMarker5", "ccGotoMarker6",  "ccGotoMarker7",
    "ccGotoMarker8",  "ccGotoMarker9",  "ccHome",        "ccInc",          "ccIns",
    "ccLastPage",     "ccLeft",         "ccNewLine",     "ccNextPage",     "ccPageLeft",
    "ccPageRight",    "ccPaste",        "ccPrevPage",    "ccRedo",         "ccRestore",
    "ccRight",        "ccScrollDown",   "ccScrollUp",    "ccSetMarker0",   "ccSetMarker1",
    "ccSetMarker2",   "ccSetMarker3",   "ccSetMarker4",  "ccSetMarker5",   "ccSetMarker6",
    "ccSetMarker7",   "ccSetMarker8",   "ccSetMarker9",  "ccTab",          "ccTableEdit",
    "ccTopLeftCell",  "ccTopOfPage",    "ccUndo",        "ccUp",           "ccWordLeft",
    "ccWordRight"};

// Indexed by code minus ccTypedChar's code, up to ccPairPending; the same order rule holds.
const char* const MadeCommandNames[] = {"ccTypedChar",  "ccMouseDown",   "ccMouseDrag",
                                        "ccNoCommand",  "ccMouseDblClk", "ccPairBroken",
                                        "ccPairPending"};

constexpr std::uint8_t S = ShiftShift;
constexpr std::uint8_t C = ShiftCtrl;
constexpr std::uint8_t A = ShiftAlt;
constexpr std::uint8_t SC = ShiftShift | ShiftCtrl;
// A second-key shift that takes either no shift or Ctrl, as translateInTable checks.
constexpr std::uint8_t Any = ShiftNoneOrCtrl;

// A one-key entry; translateInTable reads a key2 of 0 as "no second key".
FldCommandEntry one(int key, std::uint8_t shift, FldCommand cmd) {
    return {static_cast<std::uint8_t>(key), shift, 0, 0, cmd};
}

// The first key always needs Ctrl. For example, pair('Q', 'S') is Ctrl+Q followed by S or Ctrl+S.
FldCommandEntry pair(int key1, int key2, FldCommand cmd) {
    return {static_cast<std::uint8_t>(key1), C, static_cast<std::uint8_t>(key2), Any, cmd};
}

// Relies on the ten marker commands having consecutive codes after first; n runs from 0 to 9.
FldCommand marker(FldCommand first, int n) {
    return commandOfCode(static_cast<std::uint16_t>(commandCode(first) + n));
}

// Shift and Shift+Ctrl with the movement keys: the same in Default and Grid.
QList<FldCommandEntry> selectionEntries() {
    return {
        one(VK_LEFT, S, ccExtendLeft),     one(VK_RIGHT, S, ccExtendRight),
        one(VK_HOME, S, ccExtendHome),     one(VK_END, S, ccExtendEnd),
        one(VK_LEFT, SC, ccExtWordLeft),   one(VK_RIGHT, SC, ccExtWordRight),
        one(VK_PRIOR, S, ccExtendPgUp),    one(VK_NEXT, S, ccExtendPgDn),
        one(VK_UP, S, ccExtendUp),         one(VK_DOWN, S, ccExtendDown),
        one(VK_HOME, SC, ccExtFirstPage),  one(VK_END, SC, ccExtLastPage),
        one(VK_PRIOR, SC, ccExtTopOfPage), one(VK_NEXT, SC, ccExtBotOfPage),
    };
}

// These lists pass through Add in the processor's constructor. A key given twice within one table
// would throw EDuplicateCommand there.
QList<FldCommandEntry> defaultTable() {
    QList<FldCommandEntry> t = {
        one(VK_LEFT, 0, ccLeft),       one(VK_RIGHT, 0, ccRight),    one(VK_LEFT, C, ccWordLeft),
        one(VK_RIGHT, C, ccWordRight), one(VK_HOME, 0, ccHome),      one(VK_END, 0, ccEnd),
        one(VK_DELETE, 0, ccDel),      one(VK_BACK, 0, ccBack),      one(VK_BACK, S, ccBack),
        one(VK_PRIOR, C, ccTopOfPage), one(VK_NEXT, C, ccBotOfPage), one(VK_INSERT, 0, ccIns),
        one('Z', C, ccUndo),           one(VK_BACK, A, ccRestore),   one(VK_UP, 0, ccUp),
        one(VK_DOWN, 0, ccDown),       one(VK_RETURN, C, ccNewLine),
    };
    t << selectionEntries();
    t << QList<FldCommandEntry>{
        one(VK_DELETE, S, ccCut),     one('X', C, ccCut),          one(VK_INSERT, C, ccCopy),
        one('C', C, ccCopy),          one(VK_INSERT, S, ccPaste),  one('V', C, ccPaste),
        one(VK_PRIOR, 0, ccPrevPage), one(VK_NEXT, 0, ccNextPage), one(VK_HOME, C, ccFirstPage),
        one(VK_END, C, ccLastPage),   one(VK_TAB, 0, ccTab),       one(VK_TAB, C, ccTab),
        one('Z', SC, ccRedo),
    };
    // Ctrl+digit goes to that marker, and Shift+Ctrl+digit sets it.
    for (int n = 0; n <= 9; ++n)
        t << one('0' + n, C, marker(ccGotoMarker0, n));
    for (int n = 0; n <= 9; ++n)
        t << one('0' + n, SC, marker(ccSetMarker0, n));
    return t;
}

// Single Ctrl+letter keys move and edit. Commands of two keys start with Ctrl+Q (go to marker,
// line ends, restore) or Ctrl+K (set marker).
QList<FldCommandEntry> wordStarTable() {
    QList<FldCommandEntry> t = {
        one('S', C, ccLeft),      one('D', C, ccRight),      one('E', C, ccUp),
        one('X', C, ccDown),      one('R', C, ccPrevPage),   one('C', C, ccNextPage),
        one('W', C, ccScrollUp),  one('Z', C, ccScrollDown), one('A', C, ccWordLeft),
        one('F', C, ccWordRight), pair('Q', 'S', ccHome),    pair('Q', 'D', ccEnd),
        one('G', C, ccDel),       one('H', C, ccBack),       one('Y', C, ccDelLine),
        pair('Q', 'Y', ccDelEol), one('V', C, ccIns),        one('T', C, ccDelWord),
        one('P', C, ccCtrlChar),  pair('Q', 'L', ccRestore),
    };
    for (int n = 0; n <= 9; ++n)
        t << pair('Q', '0' + n, marker(ccGotoMarker0, n));
    for (int n = 0; n <= 9; ++n)
        t << pair('K', '0' + n, marker(ccSetMarker0, n));
    return t;
}

// Unlike Default, Ctrl+Left/Right move by page sideways, Ctrl+Z is ccRestore, Ctrl+Up/Down reach
// the corner cells, and F2 starts table editing.
QList<FldCommandEntry> gridTable() {
    QList<FldCommandEntry> t = {
        one(VK_LEFT, 0, ccLeft),       one(VK_RIGHT, 0, ccRight), one(VK_LEFT, C, ccPageLeft),
        one(VK_RIGHT, C, ccPageRight), one(VK_HOME, 0, ccHome),   one(VK_END, 0, ccEnd),
        one(VK_DELETE, 0, ccDel),      one(VK_BACK, 0, ccBack),   one(VK_NEXT, C, ccBotOfPage),
        one(VK_PRIOR, C, ccTopOfPage), one(VK_INSERT, 0, ccIns),  one('Z', C, ccRestore),
        one(VK_UP, 0, ccUp),           one(VK_DOWN, 0, ccDown),
    };
    t << selectionEntries();
    t << QList<FldCommandEntry>{
        one('X', C, ccCut),           one('C', C, ccCopy),          one('V', C, ccPaste),
        one(VK_PRIOR, 0, ccPrevPage), one(VK_HOME, C, ccFirstPage), one(VK_NEXT, 0, ccNextPage),
        one(VK_END, C, ccLastPage),   one(VK_UP, C, ccTopLeftCell), one(VK_DOWN, C, ccBotRightCell),
        one(VK_F2, 0, ccTableEdit),
    };
    return t;
}

const QString DefaultName = QStringLiteral("Default");
const QString WordStarName = QStringLiteral("WordStar");
const QString GridName = QStringLiteral("Grid");

// Table names are compared without case everywhere here: in lookups, in the built-in checks and in
// the clash renaming.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void refuseLine(const QString& source, int line, const QString& reason) {
    throw ECommandFileError(
        QStringLiteral("Command table file \"%1\", line %2: %3").arg(source).arg(line).arg(reason));
}

// One entry line: five whole numbers within their byte and word ranges.
FldCommandEntry parseEntryLine(const QString& line, const QString& source, int lineNumber) {
    // Splitting after simplified lets tabs and runs of blanks separate the numbers.
    const QStringList fields = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 5)
        refuseLine(source, lineNumber, QStringLiteral("five numbers are expected."));
    int values[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = fields.at(i).toInt(&ok);
        // The first four fields are bytes (key1, shift1, key2, shift2), and the fifth is the
        // 16-bit command code. A signed text such as "-1" parses but fails the range check.
        const int limit = i < 4 ? 255 : 65535;
        if (!ok)
            refuseLine(source, lineNumber,
                       QStringLiteral("\"%1\" is not a number.").arg(fields.at(i)));
        if (values[i] < 0 || values[i] > limit)
            refuseLine(source, lineNumber,
                       QStringLiteral("%1 is outside 0 to %2.").arg(values[i]).arg(limit));
    }
    return {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
            static_cast<std::uint8_t>(values[2]), static_cast<std::uint8_t>(values[3]),
            commandOfCode(static_cast<std::uint16_t>(values[4]))};
}

[[noreturn]] void damagedTableData() {
    throw ECmdProcessorError(QStringLiteral("The stored command tables are damaged."));
}

} // namespace

// n may reach 0xFFFF minus ccUser's code, so that the sum still fits 16 bits; anything outside
// that throws InvalidParameter.
FldCommand userCommand(int n) {
    constexpr int highest = 0xFFFF - commandCode(ccUser);
    if (n < 0 || n > highest)
        throw InvalidParameter();
    return commandOfCode(static_cast<std::uint16_t>(commandCode(ccUser) + n));
}

// Gives -1 for every command that is not a user command.
int userCommandNumber(FldCommand command) {
    return isUserCommand(command) ? commandCode(command) - commandCode(ccUser) : -1;
}

QString CommandName(FldCommand command) {
    const int code = commandCode(command);
    // Direct indexing needs ccNone at code 0 and no gaps up to ccWordRight.
    if (code <= commandCode(ccWordRight))
        return QLatin1String(CommandNames[code]);
    if (code >= commandCode(ccTypedChar) && code <= commandCode(ccPairPending))
        return QLatin1String(MadeCommandNames[code - commandCode(ccTypedChar)]);
    if (command == ccUser)
        return QStringLiteral("ccUser");
    if (isUserCommand(command))
        return QStringLiteral("ccUser%1").arg(userCommandNumber(command));
    // A code outside all these ranges gets an empty name.
    return {};
}

// key1 fills bits 0-7, shift1 bits 8-15, key2 bits 16-23 and shift2 bits 24-31; fromKey undoes
// this. For example, 'Z' with shift 0 and no second key gives 0x5A.
std::uint32_t FldCommandEntry::key() const {
    return static_cast<std::uint32_t>(key1) | static_cast<std::uint32_t>(shift1) << 8 |
           static_cast<std::uint32_t>(key2) << 16 | static_cast<std::uint32_t>(shift2) << 24;
}

FldCommandEntry FldCommandEntry::fromKey(std::uint32_t key, FldCommand cmd) {
    return {static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>(key >> 8 & 0xFF),
            static_cast<std::uint8_t>(key >> 16 & 0xFF),
            static_cast<std::uint8_t>(key >> 24 & 0xFF), cmd};
}

QList<FldCommandEntry> BuiltInCommands(const QString& tableName) {
    if (sameName(tableName, DefaultName))
        return defaultTable();
    if (sameName(tableName, WordStarName))
        return wordStarTable();
    if (sameName(tableName, GridName))
        return gridTable();
    // An unknown name gives an empty list.
    return {};
}

bool IsBuiltInTableName(const QString& tableName) {
    return sameName(tableName, DefaultName) || sameName(tableName, WordStarName) ||
           sameName(tableName, GridName);
}

// ---- TFldCommandTable

void TFldCommandTable::checkIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw InvalidParameter();
}

FldCommandEntry TFldCommandTable::GetEntry(int index) const {
    checkIndex(index, Count());
    return entries_.at(index);
}

// Linear search; the first equal key wins, and -1 means none.
int TFldCommandTable::IndexOf(std::uint32_t key) const {
    for (int i = 0; i < Count(); ++i) {
        if (entries_.at(i).key() == key)
            return i;
    }
    return -1;
}

void TFldCommandTable::InsertEntry(int index, const FldCommandEntry& entry) {
    checkIndex(index, Count() + 1);
    entries_.insert(index, entry);
}

void TFldCommandTable::ReplaceEntry(int index, const FldCommandEntry& entry) {
    checkIndex(index, Count());
    entries_[index] = entry;
}

void TFldCommandTable::DeleteEntry(int index) {
    checkIndex(index, Count());
    entries_.removeAt(index);
}

void TFldCommandTable::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ECommandFileError(
            QStringLiteral("Command table file \"%1\" cannot be read.").arg(fileName));
    LoadFromText(QString::fromUtf8(file.readAll()), fileName);
}

// The first line is the table name, kept as written though tested trimmed, and every non-blank
// later line is one entry. Nothing changes until every line passes, so a refused text leaves
// TableName and the entries as they were; IsActive is never touched.
void TFldCommandTable::LoadFromText(const QString& text, const QString& sourceName) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // This lets text with CRLF line ends parse the same as LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // An empty text still splits into one empty line, so it is refused here.
    if (lines.first().trimmed().isEmpty())
        throw ECommandFileError(
            QStringLiteral("Command table file \"%1\" holds no table name.").arg(sourceName));
    QList<FldCommandEntry> entries;
    QHash<std::uint32_t, int> lineOfKey;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const FldCommandEntry entry = parseEntryLine(lines.at(i), sourceName, i + 1);
        // A key already given is refused with the line that first gave it.
        if (const auto seen = lineOfKey.constFind(entry.key()); seen != lineOfKey.constEnd())
            refuseLine(sourceName, i + 1,
                       QStringLiteral("the same keys are already given on line %1.").arg(*seen));
        lineOfKey.insert(entry.key(), i + 1);
        entries.append(entry);
    }
    TableName = lines.first();
    entries_ = entries;
}

// Each byte field is right-aligned in 4 places and the code in 6. Values of at most 3 and 5 digits
// therefore always leave a blank between numbers, which parseEntryLine needs, so the text reads
// back through LoadFromText.
QString TFldCommandTable::ToText() const {
    QString text = TableName + QLatin1Char('\n');
    for (const FldCommandEntry& e : entries_) {
        text += QStringLiteral("%1%2%3%4%5\n")
                    .arg(e.key1, 4)
                    .arg(e.shift1, 4)
                    .arg(e.key2, 4)
                    .arg(e.shift2, 4)
                    .arg(commandCode(e.cmd), 6);
    }
    return text;
}

void TFldCommandTable::SaveToFile(const QString& fileName) const {
    const Result<> written = writeWholeFile(fileName, ToText().toUtf8());
    if (!written)
        throw ECommandFileError(QStringLiteral("Command table file \"%1\" cannot be written: %2.")
                                    .arg(fileName, written.failure().detail));
}

// A table with a built-in name stores only its differences from the built-in list. First comes a
// ccNone pair for each built-in key it lacks, then each entry whose key is new or whose command
// differs. Any other table stores every entry. For example, an unchanged Default writes a count of
// 0.
void TFldCommandTable::WriteCommandList(QDataStream& out) const {
    out << TableName << IsActive;
    QList<QPair<std::uint32_t, FldCommand>> pairs;
    if (IsBuiltInTableName(TableName)) {
        const QList<FldCommandEntry> builtIn = BuiltInCommands(TableName);
        for (const FldCommandEntry& e : builtIn) {
            if (IndexOf(e.key()) < 0)
                pairs.append({e.key(), ccNone});
        }
        for (const FldCommandEntry& e : entries_) {
            const auto match =
                std::find_if(builtIn.begin(), builtIn.end(),
                             [&e](const FldCommandEntry& b) { return b.key() == e.key(); });
            if (match == builtIn.end() || match->cmd != e.cmd)
                pairs.append({e.key(), e.cmd});
        }
    } else {
        for (const FldCommandEntry& e : entries_)
            pairs.append({e.key(), e.cmd});
    }
    out << static_cast<qint32>(pairs.size());
    for (const auto& [key, cmd] : pairs)
        out << static_cast<quint32>(key) << static_cast<quint16>(commandCode(cmd));
}

// For a built-in name, the pairs are applied on top of that built-in list. An unknown key is
// appended, ccNone removes the entry, and any other command replaces the entry's command. For any
// other name every pair is appended. Damaged data throws before any member changes.
void TFldCommandTable::ReadCommandList(QDataStream& in) {
    QString name;
    bool active = true;
    qint32 count = 0;
    in >> name >> active >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        damagedTableData();
    const bool builtIn = IsBuiltInTableName(name);
    QList<FldCommandEntry> entries = builtIn ? BuiltInCommands(name) : QList<FldCommandEntry>();
    for (qint32 i = 0; i < count; ++i) {
        quint32 key = 0;
        quint16 code = 0;
        in >> key >> code;
        if (in.status() != QDataStream::Ok)
            damagedTableData();
        const FldCommand cmd = commandOfCode(code);
        const auto at = std::find_if(entries.begin(), entries.end(),
                                     [key](const FldCommandEntry& e) { return e.key() == key; });
        if (!builtIn || at == entries.end())
            entries.append(FldCommandEntry::fromKey(key, cmd));
        else if (cmd == ccNone)
            entries.erase(at);
        else
            at->cmd = cmd;
    }
    TableName = name;
    IsActive = active;
    entries_ = entries;
}

// ---- TFldCommandProcessor

TFldCommandProcessor::TFldCommandProcessor() {
    // Only Default starts active, so the other two tables take no keys until switched on.
    for (const QString& name : {DefaultName, WordStarName, GridName}) {
        auto table = std::make_unique<TFldCommandTable>();
        table->TableName = name;
        table->IsActive = name == DefaultName;
        tables_.push_back(std::move(table));
        for (const FldCommandEntry& entry : BuiltInCommands(name))
            Add(name, entry);
    }
    Reset();
}

TFldCommandTable& TFldCommandProcessor::Table(int index) {
    // An index outside the list throws ETableNotFound rather than InvalidParameter.
    if (index < 0 || index >= TableCount())
        throw ETableNotFound();
    return *tables_[index];
}

TFldCommandTable* TFldCommandProcessor::GetTable(const QString& name) {
    for (const auto& table : tables_) {
        if (sameName(table->TableName, name))
            return table.get();
    }
    return nullptr;
}

void TFldCommandProcessor::Add(const QString& tableName, const FldCommandEntry& entry) {
    TFldCommandTable* table = GetTable(tableName);
    if (!table)
        throw ETableNotFound();
    if (table->IndexOf(entry.key()) >= 0)
        throw EDuplicateCommand();
    table->AddEntry(entry);
}

// A clashing name loses its trailing digits, always keeping at least one character, and takes the
// lowest free number from 1. For example, adding "Grid2" while "Grid2" exists tries "Grid1" first;
// a second "Default" becomes "Default1".
TFldCommandTable& TFldCommandProcessor::AddTable(std::unique_ptr<TFldCommandTable> table) {
    if (GetTable(table->TableName)) {
        QString base = table->TableName;
        while (base.size() >= 2 && base.back().isDigit())
            base.chop(1);
        int counter = 1;
        while (GetTable(base + QString::number(counter)))
            ++counter;
        table->TableName = base + QString::number(counter);
    }
    tables_.push_back(std::move(table));
    return *tables_.back();
}

TFldCommandTable& TFldCommandProcessor::LoadCommandTable(const QString& fileName) {
    auto table = std::make_unique<TFldCommandTable>();
    // A file that fails to load throws here, before anything is added.
    table->LoadFromFile(fileName);
    return AddTable(std::move(table));
}

void TFldCommandProcessor::SaveCommandTable(const QString& tableName, const QString& fileName) {
    // An unknown table name writes nothing and reports nothing.
    if (TFldCommandTable* table = GetTable(tableName))
        table->SaveToFile(fileName);
}

void TFldCommandProcessor::Reset() {
    state_ = PairState::Idle;
    pendingKey_ = 0;
    pendingShift_ = 0;
}

// While idle, the first entry whose first key and shift match decides. If it has a second key, the
// first key is recorded and ccPairPending returned, without looking further in this table.
// ccCtrlChar also makes the next key literal. While a pair waits, the entry must match the
// recorded first key and the new second key, and ccNone entries are passed over. A ccNone result
// makes Translate try the next table.
FldCommand TFldCommandProcessor::translateInTable(const TFldCommandTable& table, int key,
                                                  int shift) {
    for (const FldCommandEntry& e : table.entries()) {
        if (state_ == PairState::Idle) {
            if (e.key1 != key || e.shift1 != shift)
                continue;
            if (e.key2 != 0) {
                state_ = PairState::FirstKeyTaken;
                pendingKey_ = static_cast<std::uint8_t>(key);
                pendingShift_ = static_cast<std::uint8_t>(shift);
                return ccPairPending;
            }
            if (e.cmd == ccCtrlChar)
                state_ = PairState::NextKeyLiteral;
            return e.cmd;
        }
        // ShiftNoneOrCtrl accepts the second key either plain or with Ctrl.
        const bool secondShiftMatches =
            e.shift2 == shift ||
            (e.shift2 == ShiftNoneOrCtrl && (shift == ShiftNone || shift == ShiftCtrl));
        if (e.key1 == pendingKey_ && e.shift1 == pendingShift_ && e.key2 == key &&
            secondShiftMatches && e.cmd != ccNone) {
            state_ = e.cmd == ccCtrlChar ? PairState::NextKeyLiteral : PairState::Idle;
            return e.cmd;
        }
    }
    return ccNone;
}

bool TFldCommandProcessor::HasCommandFor(int key, int shift) const {
    // While a pair waits, every key counts, so the second key reaches Translate. Otherwise only
    // first keys of the active tables are checked.
    if (state_ == PairState::FirstKeyTaken)
        return true;
    for (const auto& table : tables_) {
        if (!table->IsActive)
            continue;
        for (const FldCommandEntry& entry : table->entries()) {
            if (entry.key1 == key && entry.shift1 == shift)
                return true;
        }
    }
    return false;
}

FldCommand TFldCommandProcessor::Translate(int key, int shift) {
    // A lone modifier key neither completes nor breaks a waiting pair.
    if (IsModifierKey(key))
        return state_ == PairState::FirstKeyTaken ? ccPairPending : ccNoCommand;
    // The key right after ccCtrlChar gives ccNoCommand and returns to idle, so the field takes it
    // as typed.
    if (state_ == PairState::NextKeyLiteral) {
        state_ = PairState::Idle;
        return ccNoCommand;
    }
    const bool pairPending = state_ == PairState::FirstKeyTaken;
    // The first active table in list order that gives a command other than ccNone wins.
    for (const auto& table : tables_) {
        if (!table->IsActive)
            continue;
        if (const FldCommand cmd = translateInTable(*table, key, shift); cmd != ccNone)
            return cmd;
    }
    // With no match the state returns to idle. A pair that was waiting gives ccPairBroken, so the
    // field can drop both keys.
    state_ = PairState::Idle;
    return pairPending ? ccPairBroken : ccNoCommand;
}

QByteArray TFldCommandProcessor::WriteTableList() const {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Tables go out in list order, which is also the order Translate gives priority to.
    out << static_cast<qint32>(tables_.size());
    for (const auto& table : tables_)
        table->WriteCommandList(out);
    return data;
}

void TFldCommandProcessor::ReadTableList(const QByteArray& data) {
    QDataStream in(data);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        damagedTableData();
    // Tables are read into a new list and swapped in only when all have read. Damaged data throws
    // and keeps the old tables. Names are taken as read, without AddTable's renaming.
    std::vector<std::unique_ptr<TFldCommandTable>> tables;
    for (qint32 i = 0; i < count; ++i) {
        auto table = std::make_unique<TFldCommandTable>();
        table->ReadCommandList(in);
        tables.push_back(std::move(table));
    }
    tables_ = std::move(tables);
    // A recorded first key or literal state may not suit the new tables, so it is cleared.
    Reset();
}

} // namespace mobrivex
