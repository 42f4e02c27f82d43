#pragma once

#include "platform/core/result.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace mobrivex {
class Database;
}

namespace mobrivex::test {

// The source tree's db/ folder (schema.sql, rows.sql).
QString sourceDbFolder();

// The scratch database of every test that needs one: a folder of its own
// holding a database made from the shipped schema with its starting rows,
// with empty tables, or with no tables at all. It is opened here and handed
// to the code under test; the program's data folder is never touched.
class TempDataFolder {
public:
    enum class Contents { StartingRows, EmptyTables, NoTables };

    explicit TempDataFolder(Contents contents = Contents::StartingRows);
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // With its trailing separator, as the program keeps the data folder.
    QString path() const;
    Database& database();

    // Small helpers over its tables for building fixtures and checking what
    // the routines wrote. Values are typed by their QVariant type: QDate as a
    // date, QDateTime as a moment, bool as 0/1, the rest as they are.

    // Adds a row and gives its key (the rowid, which is the table's auto key).
    int insertRow(const QString& table, const QVariantMap& values);
    // The row whose keyColumn is key, column by column; empty when there is none.
    QVariantMap rowOf(const QString& table, const QString& keyColumn, int key);
    // The number of rows, or of those where column equals value.
    int countRows(const QString& table);
    int countRows(const QString& table, const QString& column, int value);
    void runSql(const QString& sql);

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

// Where in the database's file the table's first page starts: overwriting it
// damages the table while the header and the schema stay sound.
qint64 TablePageOffset(Database& db, const QString& table);

// The script that puts a database made from the shipped schema back to the
// indexes of one made before the record lists' indexes on vehicle and date.
QString OldRecordIndexesScript();
// The database's indexes, each as "name: definition", in name order.
QStringList IndexesOf(Database& db);

// Shows the window, saves what it shows as <folder>/<name>.png, names the
// file on standard output and hides the window: for the programs that render
// the forms to look at them (window kit only).
void SaveWindowImage(QWidget& window, const QString& folder, const QString& name);

// The locale the tests see: a US user's miles, month/day/year and dollars.
// The C library's locale is "C".
void UseUsLocale();

// An environment variable set (an empty value unsets it) for as long as the
// object lives, then as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray kept_;
};

// A user's locale ("de_DE", "fr_FR", "en_GB", "en_US") as a desktop sets it:
// Qt's default locale, the program's locale provider, and the C library's own
// locale installed (made once with localedef into the build tree) and active
// for every category, so that a conversion that follows the C library shows
// its fault. The US locale comes back when it goes.
//
// Or the locale a session's environment names ({{"LANG", "C.UTF-8"}}, with
// LC_ALL, LC_TIME, LANGUAGE and the rest; those not given are unset), taken
// as the program takes it when it starts: the provider reads the
// environment, the C library's locale is set from it, and Qt's default
// locale is the provider's for dates. The environment comes back too.
using LocaleEnvironment = std::vector<std::pair<const char*, const char*>>;
class ScopedLocale {
public:
    explicit ScopedLocale(const QString& name);
    explicit ScopedLocale(const LocaleEnvironment& environment);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::vector<std::unique_ptr<ScopedEnvironment>> keptEnvironment_;
};

// What every test program's main does around its application, so that test
// programs run side by side and alike on every machine: before the
// application is made, the tests' time zone (MOBRIVEX_TEST_TZ) and a lock
// folder of the program's own (the runtime folder, in scratch); once it is
// made, settings of its own in scratch, the US locale and GoogleTest's
// arguments.
void PrepareTestProgram(const QTemporaryDir& scratch);
void StartTestProgram(const QTemporaryDir& scratch, int& argc, char** argv);
// The same for a program that renders the forms to look at them (window kit
// only): PrepareTestProgram before the application is made; once it is made,
// the fonts' stand-ins, the program's display name, the US locale and
// settings of its own in scratch, so each run draws the same pictures.
void StartRenderProgram(const QTemporaryDir& scratch);

// The output folder a render program is given as its first argument, made
// when missing; empty, after the usage line on standard error, when none is.
QString RenderFolder(int argc, char** argv, const char* usage);

// The texts a data routine handed back for the form, in the order the form
// shows them: its notices, then its failure.
template <typename T> QStringList shownTexts(const Result<T>& result) {
    QStringList texts;
    for (const Notice& notice : result.notices())
        texts << notice.text;
    if (!result.ok())
        texts << result.failure().text;
    return texts;
}

} // namespace mobrivex::test
