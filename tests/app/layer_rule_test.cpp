// The layer rules over the source tree.
//
// The window-free folders (every data/, core/ and models/ folder under src/)
// include no header of Qt's window modules (Gui, Widgets, PrintSupport), in
// whatever spelling, and no header of the program's own window side. The
// build keeps Qt's window modules off their include path; this catches the
// spellings that path would still find (<qt6/QtWidgets/...> through the
// system's own include folder) and says where the include is.
//
// Every table is named in SQL by its store alone: the one module that reads
// and writes it, which every other module calls. Statements over several
// tables (joins, sums across tables, the cascade delete of a vehicle) live in
// the query module of their subsystem, and the schema's own module (the
// schema upgrade) names whatever tables it changes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QStringList WindowModules = {QStringLiteral("qtgui"), QStringLiteral("qtwidgets"),
                                   QStringLiteral("qtprintsupport")};
const QStringList WindowFreeModules = {QStringLiteral("QtCore"), QStringLiteral("QtNetwork")};
const QStringList WindowFreeFolders = {QStringLiteral("data"), QStringLiteral("core"),
                                       QStringLiteral("models")};

QString sourceDir() {
    return QStringLiteral(MOBRIVEX_SOURCE_DIR);
}

QSet<QString> headerNames(const QString& module) {
    QSet<QString> names;
    for (const QString& name :
         QDir(QDir(QStringLiteral(MOBRIVEX_QT_HEADERS)).filePath(module)).entryList(QDir::Files))
        names.insert(name.toLower());
    return names;
}

// Every header a window module installs and no window-free one does
// (QMessageBox, qwidget.h, QColor ...), in lower case: a name that would
// compile on a file system that ignores case counts too.
const QSet<QString>& windowHeaders() {
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const QString& module : {QStringLiteral("QtGui"), QStringLiteral("QtWidgets"),
                                      QStringLiteral("QtPrintSupport")})
            all.unite(headerNames(module));
        for (const QString& module : WindowFreeModules)
            all.subtract(headerNames(module));
        return all;
    }();
    return names;
}

// A header of this program outside the window-free folders ("platform/ui/...",
// "shell/backup/ui/...").
bool programWindowHeader(const QStringList& parts) {
    if (parts.size() < 3 || !QFileInfo(QDir(sourceDir()).filePath(parts.at(0))).isDir())
        return false;
    const QStringList folders = parts.mid(1, parts.size() - 2);
    return std::none_of(folders.begin(), folders.end(),
                        [](const QString& folder) { return WindowFreeFolders.contains(folder); });
}

// Why the line breaks the layer rule; empty when it is no include or a
// window-free one.
QString WindowInclude(const QString& line) {
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    const QRegularExpressionMatch match = include.match(line);
    if (!match.hasMatch())
        return QString();
    const QString header = match.captured(1).trimmed();
    const QStringList parts = header.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (WindowModules.contains(part.toLower()))
            return QStringLiteral("a Qt window module");
    }
    if (!parts.isEmpty() && windowHeaders().contains(parts.last().toLower()))
        return QStringLiteral("a header of a Qt window module");
    if (programWindowHeader(parts))
        return QStringLiteral("the program's window side");
    return QString();
}

// ---- Tables named in SQL --------------------------------------------------------

// The module of a source file: its path under src/ without the extension, so
// that a header and its source are one module.
QString moduleOf(const QString& path) {
    const QString relative = QDir(sourceDir()).relativeFilePath(path);
    return relative.left(relative.lastIndexOf(QLatin1Char('.')));
}

// The store of each table, by module. Tables the program makes at run time
// (the internet resources' tree, the printed loan schedule) are listed with
// those of db/schema.sql; a table no module reads has no store.
const QHash<QString, QStringList>& TableStores() {
    static const QHash<QString, QStringList> stores = [] {
        const QList<std::pair<const char*, QStringList>> owned = {
            {"shell/data/vehicle_store", {"vehicle"}},
            {"shell/data/calendar_store", {"CalInfo", "ALARM", "Alarmid"}},
            {"shell/data/shared_stores", {"GENERIC", "BizAddr"}},
            {"shell/data/todo_store", {"TODO01"}},
            {"vehicles/data/insurance_policies", {"vins", "vpolnum"}},
            {"vehicles/data/maintenance_store", {"vehmtmpl", "vehmsch", "vehmhist"}},
            {"vehicles/data/vehicle_registration", {"vehrfee"}},
            {"vehicles/data/distance_log", {"vbdislog"}},
            {"vehicles/data/expense_records", {"vbexrec", "vbextype"}},
            {"vehicles/data/fuel_purchases", {"vfuelcp", "vfuelcal"}},
            {"vehicles/data/loan_lease_store", {"vloan", "vehlease"}},
            {"vehicles/data/loan_schedule_table", {"vtmplas"}},
            {"organizer/data/choice_lists", {"Choices"}},
            {"organizer/data/address_book", {"BZSFIELD"}},
            {"organizer/data/address_print_records", {"ResAddr"}},
            {"organizer/data/todo_list", {"SvRept"}},
            {"organizer/data/internet_resources", {"iirtmpl", "viir"}},
            {nullptr, {"CATEGORY"}},
        };
        QHash<QString, QStringList> byTable;
        for (const auto& [module, tables] : owned)
            for (const QString& table : tables)
                byTable[table.toLower()] =
                    module ? QStringList{QString::fromLatin1(module)} : QStringList{};
        return byTable;
    }();
    return stores;
}

// The modules that may name any table: the query module of each subsystem
// and the schema's own.
const QStringList QueryModules = {QStringLiteral("vehicles/data/vehicle_queries"),
                                  QStringLiteral("shell/data/schema_upgrade")};

struct Schema {
    QStringList tables;
    QSet<QString> columns; // every column name, as written
};

Schema readSchema() {
    Schema schema;
    QFile file(QStringLiteral(MOBRIVEX_SCHEMA));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return schema;
    static const QRegularExpression table(QStringLiteral(R"(^CREATE TABLE (\w+))"));
    static const QRegularExpression column(QStringLiteral(R"(^\s+(\w+)\s+[A-Za-z])"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (const QRegularExpressionMatch m = table.match(line); m.hasMatch())
            schema.tables << m.captured(1);
        else if (const QRegularExpressionMatch c = column.match(line); c.hasMatch())
            schema.columns.insert(c.captured(1));
    }
    return schema;
}

// The string literals of a line of code, outside comments; inComment carries
// a block comment over to the next line.
QStringList stringLiterals(const QString& line, bool& inComment) {
    QStringList literals;
    QString current;
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
        if (inComment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                inComment = false;
                ++i;
            }
        } else if (inString) {
            if (c == QLatin1Char('\\')) {
                current += next;
                ++i;
            } else if (c == QLatin1Char('"')) {
                literals << current;
                inString = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            break;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            inComment = true;
            ++i;
        } else if (c == QLatin1Char('"')) {
            inString = true;
            current.clear();
        } else if (c == QLatin1Char('\'') && next != QChar()) {
            // A character literal: '"' opens no string.
            const qsizetype close = line.indexOf(QLatin1Char('\''), i + 2);
            i = close < 0 ? i : close;
        }
    }
    return literals;
}

// The tables a string literal names: the literal is the table's name (a
// table constant; not for a name a column shares), or SQL names it after
// FROM, JOIN, INTO, UPDATE, TABLE or ON.
QSet<QString> TablesNamed(const QString& literal, const Schema& schema,
                          const QStringList& runTimeTables = {}) {
    static const QRegularExpression keyword(
        QStringLiteral(R"(\b(?:FROM|JOIN|INTO|UPDATE|TABLE|ON)\s+["`\[]?(\w+))"));
    QSet<QString> named;
    const QStringList tables = schema.tables + runTimeTables;
    if (tables.contains(literal) && !schema.columns.contains(literal))
        named.insert(literal);
    for (auto it = keyword.globalMatch(literal); it.hasNext();) {
        const QString word = it.next().captured(1);
        for (const QString& table : tables)
            if (table.compare(word, Qt::CaseInsensitive) == 0)
                named.insert(table);
    }
    return named;
}

QStringList runTimeTables(const Schema& schema) {
    QStringList tables;
    for (auto it = TableStores().cbegin(); it != TableStores().cend(); ++it) {
        const bool inSchema =
            std::any_of(schema.tables.cbegin(), schema.tables.cend(), [&](const QString& t) {
                return t.compare(it.key(), Qt::CaseInsensitive) == 0;
            });
        if (!inSchema)
            tables << it.key();
    }
    return tables;
}

} // namespace

TEST(LayerRule, EverySpellingOfAWindowHeaderIsCaught) {
    const struct {
        const char* line;
        bool caught;
    } cases[] = {
        {"#include <QMessageBox>", true},
        {"#include <QtWidgets/QMessageBox>", true},
        {"#include <QtWidgets>", true},
        {"#include \"QtGui/QColor\"", true},
        {"#include <qwidget.h>", true},
        {"#include <QtWidgets/qmessagebox.h>", true},
        {"#include <qt6/QtWidgets/QMessageBox>", true},
        {"  #  include<QtPrintSupport/QPrinter>", true},
        {"#include <QPainter>", true},
        {"#include <QColor>", true},
        {"#include <QGuiApplication>", true},
        {"#include <QtGui>", true},
        {"#include <QPrinter>", true},
        {"#include <qtguiglobal.h>", true},
        {"#include \"platform/ui/message_dialogs.h\"", true},
        {"#include \"reports/engine/report.h\"", true},
        {"#include \"vehicles/printouts/lease_report.h\"", true},
        {"#include <QString>", false},
        {"#include <QtCore/QString>", false},
        {"#include <qstring.h>", false},
        {"#include <QtNetwork/QTcpSocket>", false},
        {"#include <QTcpSocket>", false},
        {"#include <QtCore>", false},
        {"#include \"platform/core/query.h\"", false},
        {"#include \"entryfields/models/entry_model.h\"", false},
        {"#include \"shell/data/program_state.h\"", false},
        {"#include <sqlite3.h>", false},
        {"#include <vector>", false},
        {"// #include <QMessageBox>", false},
        {"QString widget = \"#include <QWidget>\";", false},
    };
    ASSERT_FALSE(windowHeaders().isEmpty()) << "no Qt window headers under " MOBRIVEX_QT_HEADERS;
    for (const auto& c : cases)
        EXPECT_EQ(!WindowInclude(QString::fromLatin1(c.line)).isEmpty(), c.caught) << c.line;
}

TEST(LayerRule, TheWindowFreeFoldersIncludeNoWindowHeader) {
    QStringList broken;
    int files = 0;
    QDirIterator it(sourceDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList folders =
            QDir(sourceDir()).relativeFilePath(QFileInfo(path).path()).split(QLatin1Char('/'));
        if (!std::any_of(folders.begin(), folders.end(),
                         [](const QString& f) { return WindowFreeFolders.contains(f); }))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
        ++files;
        QTextStream in(&file);
        for (int number = 1; !in.atEnd(); ++number) {
            const QString line = in.readLine();
            const QString why = WindowInclude(line);
            if (!why.isEmpty())
                broken << QStringLiteral("%1:%2: %3 (%4)")
                              .arg(QDir(sourceDir()).relativeFilePath(path))
                              .arg(number)
                              .arg(line.trimmed(), why);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(broken.isEmpty()) << "window headers in window-free folders:\n"
                                  << qPrintable(broken.join(QLatin1Char('\n')));
}

TEST(LayerRule, EveryWayOfNamingATableInSqlIsCaught) {
    Schema schema;
    schema.tables = {QStringLiteral("vehmhist"), QStringLiteral("Alarmid"),
                     QStringLiteral("vehicle")};
    schema.columns = {QStringLiteral("Alarmid"), QStringLiteral("RDesc")};
    const struct {
        const char* literal;
        QStringList named;
    } cases[] = {
        {"SELECT RDesc FROM vehmhist WHERE MNum = :Key", {"vehmhist"}},
        {"SELECT v.COR, h.* FROM vehmhist h JOIN vehicle v ON v.VRecKey = h.VRecKey",
         {"vehmhist", "vehicle"}},
        {"DELETE FROM VEHMHIST", {"vehmhist"}},
        {"INSERT INTO vehicle (Make) VALUES (:Make)", {"vehicle"}},
        {"UPDATE vehicle SET COR = :COR", {"vehicle"}},
        {"CREATE INDEX vehmhist_vehicle ON vehmhist (VRecKey)", {"vehmhist"}},
        {"SELECT MAX(AlarmID) FROM Alarmid", {"Alarmid"}},
        {"vehmhist", {"vehmhist"}},
        {"Alarmid", {}}, // a column of that name, in a column map
        {"SELECT TodoID, EventID, AlarmID FROM %1", {}},
        {"Select a vehicle from the list", {}},
        {"The vehicle", {}},
        {"RDesc", {}},
    };
    for (const auto& c : cases) {
        const QSet<QString> named = TablesNamed(QString::fromLatin1(c.literal), schema);
        EXPECT_EQ(named, QSet<QString>(c.named.begin(), c.named.end())) << c.literal;
    }

    bool inComment = false;
    EXPECT_EQ(stringLiterals(QStringLiteral(R"(q(db, "SELECT \"a\" FROM t"); // "x")"), inComment),
              QStringList{QStringLiteral(R"(SELECT "a" FROM t)")});
    EXPECT_EQ(stringLiterals(QStringLiteral(R"(f('"', "b"); /* "c")"), inComment),
              QStringList{QStringLiteral("b")});
    EXPECT_TRUE(inComment);
    EXPECT_EQ(stringLiterals(QStringLiteral(R"("d" */ "e")"), inComment),
              QStringList{QStringLiteral("e")});
    EXPECT_FALSE(inComment);
}

TEST(LayerRule, EveryTableIsNamedInSqlByItsStoreAlone) {
    const Schema schema = readSchema();
    ASSERT_GT(schema.tables.size(), 20) << "no tables read from " MOBRIVEX_SCHEMA;
    for (const QString& table : schema.tables)
        EXPECT_TRUE(TableStores().contains(table.toLower()))
            << qPrintable(table) << " has no store in TableStores";
    const QStringList madeAtRunTime = runTimeTables(schema);
    QStringList broken;
    int named = 0;
    QDirIterator it(sourceDir(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString module = moduleOf(path);
        if (QueryModules.contains(module))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
        QTextStream in(&file);
        bool inComment = false;
        for (int number = 1; !in.atEnd(); ++number) {
            const QString line = in.readLine();
            if (line.trimmed().startsWith(QLatin1Char('#')))
                continue;
            for (const QString& literal : stringLiterals(line, inComment)) {
                for (const QString& table : TablesNamed(literal, schema, madeAtRunTime)) {
                    ++named;
                    const QStringList stores = TableStores().value(table.toLower());
                    if (stores.contains(module))
                        continue;
                    broken << QStringLiteral("%1:%2: table %3 named outside its store (%4)")
                                  .arg(QDir(sourceDir()).relativeFilePath(path))
                                  .arg(number)
                                  .arg(table, stores.isEmpty() ? QStringLiteral("none may name it")
                                                               : stores.join(QStringLiteral(", ")));
                }
            }
        }
    }
    EXPECT_GT(named, 50);
    EXPECT_TRUE(broken.isEmpty()) << "tables named in SQL outside their stores:\n"
                                  << qPrintable(broken.join(QLatin1Char('\n')));
}
