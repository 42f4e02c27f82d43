/*
 * Keeps a tree of web links and folders in a database table as flat rows and rebuilds the tree
 * from them. TreeRows walks the tree depth-first and numbers each node with its position in the
 * whole tree, its level and its index among its siblings. SaveTree replaces the table's rows with
 * these, making the table from the template's columns first when it is missing. LoadTree reads the
 * rows back in that numbering, and BuildTree rebuilds the nodes from each row's level alone. The
 * file also keeps the dialog's size in the form settings and decides which typed addresses may be
 * handed to a browser.
 */
#include "organizer/data/internet_resources.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace mobrivex {

namespace {

const QString WindowFormName = QStringLiteral("DlgIIR");
const QString LoadAction = QStringLiteral("read the internet resources");
const QString SaveAction = QStringLiteral("save the internet resources");

// Both reading and writing go through this one list, so a column added here is loaded and saved
// alike.
constexpr Column<TIIRRow> RowColumns[] = {
    {"NDesc", &TIIRRow::NDesc},         {"URL", &TIIRRow::URL},
    {"IsFolder", &TIIRRow::IsFolder},   {"Expanded", &TIIRRow::Expanded},
    {"NAbsIndex", &TIIRRow::NAbsIndex}, {"NLevel", &TIIRRow::NLevel},
    {"NIndex", &TIIRRow::NIndex},       {"Note", LinesOrNull<TIIRRow>{&TIIRRow::Note}},
};

// The table takes the template's columns with their declared types.
void createFromTemplate(Database& db, const QString& table) {
    Query columns(db,
                  QStringLiteral("SELECT name, type FROM pragma_table_info(:Table) ORDER BY cid"));
    columns.setString(QStringLiteral("Table"), IIRTemplateTable);
    columns.open();
    // The width is the first parenthesized number of the declared type, so "VARCHAR(255)" gives
    // 255; a type without one captures nothing, and an empty capture reads as 0.
    static const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
    QList<FieldDef> fields;
    for (; !columns.eof(); columns.next()) {
        const QString declared = columns.field(QStringLiteral("type")).asString();
        fields << FieldDef{columns.field(QStringLiteral("name")).asString(),
                           fieldTypeOfDeclared(declared),
                           width.match(declared).captured(1).toInt()};
    }
    if (fields.isEmpty())
        throw EDatabaseError(
            QStringLiteral("The template table %1 is missing").arg(IIRTemplateTable));
    db.createTable(table, fields);
}

void insertRows(Database& db, const QString& table, const std::vector<TIIRRow>& rows) {
    // "WHERE 0" matches no row, so the live query opens empty and is used only to append.
    LiveQuery insert(db, table, QStringLiteral("WHERE 0"));
    for (const TIIRRow& row : rows) {
        insert.append();
        writeColumns(insert, RowColumns, row);
        insert.post();
    }
}

// absIndex is shared across the whole recursion, so numbers run on in write order. Example: a root
// holding folder A (with link x) and then link B gives A 1/level 1/index 0, x 2/level 2/index 0, B
// 3/level 1/index 1; the root itself gets no row.
void appendRows(const TIIRNode& node, int level, int& absIndex, std::vector<TIIRRow>& rows) {
    for (int i = 0; i < node.childCount(); ++i) {
        const TIIRNode& child = *node.child(i);
        TIIRRow row;
        row.NDesc = child.caption;
        row.URL = child.isFolder ? FolderURL : child.address;
        row.IsFolder = child.isFolder;
        // Only a folder with something in it can be open.
        row.Expanded = child.isFolder && child.expanded && child.childCount() > 0;
        row.NAbsIndex = ++absIndex;
        row.NLevel = level;
        row.NIndex = i;
        row.Note = child.note;
        rows.push_back(row);
        appendRows(child, level + 1, absIndex, rows);
    }
}

} // namespace

// The parent is set before ownership moves; the pointer returned stays valid while the node is
// held in the tree.
TIIRNode* TIIRNode::addChild(std::unique_ptr<TIIRNode> node) {
    node->parent_ = this;
    children_.push_back(std::move(node));
    return children_.back().get();
}

Result<TIIRTable> LoadTree(Database& db, const QString& table) {
    return guardDatabase(db, LoadAction, [&] {
        TIIRTable result;
        result.exists = db.tableExists(table);
        if (!result.exists)
            return result;
        // The table name is quoted because it is formatted into the SQL text; NAbsIndex order
        // restores the order TreeRows wrote.
        Query q(
            db,
            QStringLiteral("SELECT * FROM %1 ORDER BY NAbsIndex ASC").arg(quotedIdentifier(table)));
        q.open();
        const ColumnReader<TIIRRow> reader(q, RowColumns);
        for (; !q.eof(); q.next())
            reader.read(result.rows.emplace_back());
        return result;
    });
}

Result<> SaveTree(Database& db, const QString& table, const std::vector<TIIRRow>& rows) {
    return guardDatabase(db, SaveAction, [&] {
        // Creating the table, deleting the old rows and inserting the new ones all come before the
        // one commit.
        Transaction transaction(db);
        if (!db.tableExists(table))
            createFromTemplate(db, table);
        Query(db, QStringLiteral("DELETE FROM %1").arg(quotedIdentifier(table))).execute();
        insertRows(db, table, rows);
        transaction.commit();
    });
}

std::unique_ptr<TIIRNode> BuildTree(const QString& rootCaption, const TIIRTable& table) {
    auto root = std::make_unique<TIIRNode>();
    root->caption = rootCaption;
    root->isFolder = true;
    if (!table.exists)
        return root;
    // current is the folder new rows go under, depth its level (the root is 0), and open whether
    // current was saved open.
    TIIRNode* current = root.get();
    int depth = 0;
    bool open = true;
    for (const TIIRRow& row : table.rows) {
        // Climbs until current's level is below the row's. Example: with current at folder A
        // (depth 1), a level-1 row climbs once to the root and becomes A's sibling. Climbing stops
        // at the root.
        while (row.NLevel <= depth && depth >= 1 && current->parent()) {
            current = current->parent();
            --depth;
            // A folder climbed back to is already open only if it opened when an earlier child was
            // added.
            open = current->expanded;
        }
        auto node = std::make_unique<TIIRNode>();
        node->caption = row.NDesc;
        node->isFolder = row.IsFolder;
        node->note = row.Note;
        if (!row.IsFolder)
            node->address = row.URL;
        TIIRNode* added = current->addChild(std::move(node));
        if (open)
            current->expanded = true;
        // Only a folder becomes current; a link leaves it unchanged, so a row deeper than it
        // follows still goes under current.
        if (row.IsFolder) {
            current = added;
            ++depth;
            open = row.Expanded;
        }
    }
    root->expanded = true;
    return root;
}

std::vector<TIIRRow> TreeRows(const TIIRNode& root) {
    std::vector<TIIRRow> rows;
    int absIndex = 0;
    appendRows(root, 1, absIndex, rows);
    return rows;
}

std::optional<QSize> ReadResourcesWindowSize() {
    const FormSettings settings(WindowFormName);
    // A stored -1 cannot be told from a missing key, so it also counts as never saved.
    constexpr int unread = -1;
    const int width = settings.readInteger(QStringLiteral("Width"), unread);
    const int height = settings.readInteger(QStringLiteral("Height"), unread);
    if (width == unread || height == unread)
        return std::nullopt;
    return QSize(width, height);
}

void WriteResourcesWindowSize(const QSize& size) {
    FormSettings settings(WindowFormName);
    settings.writeInteger(QStringLiteral("Width"), size.width());
    settings.writeInteger(QStringLiteral("Height"), size.height());
}

bool CaptionLess(const QString& a, const QString& b) {
    // Case-insensitive first; captions equal except for case fall back to the case-sensitive
    // order, so "Apple" sorts before "apple" and no two differing captions compare equal.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

namespace {

// The address read as typed; a text with no scheme of its own (a port may
// follow a host) is a web site's address.
QUrl addressAsTyped(const QString& typed) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    return QUrl(scheme.match(typed).hasMatch() ? typed : QStringLiteral("http://") + typed,
                QUrl::TolerantMode);
}

} // namespace

bool LinkTooLong(const QString& address) {
    const QString typed = address.trimmed();
    // Beyond the limit as typed, or once its letters beyond ASCII are encoded.
    return typed.size() > MaxLinkLength || addressAsTyped(typed).toEncoded().size() > MaxLinkLength;
}

QUrl BrowsableAddress(const QString& address) {
    const QString typed = address.trimmed();
    // A blank has no place in an address; guessing what was meant garbles it.
    if (typed.isEmpty() || LinkTooLong(typed) ||
        std::any_of(typed.cbegin(), typed.cend(),
                    [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
        return {};
    const QUrl url = addressAsTyped(typed);
    const QString name = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (name != QLatin1String("http") && name != QLatin1String("https") &&
         name != QLatin1String("ftp")))
        return {};
    return url;
}

} // namespace mobrivex
