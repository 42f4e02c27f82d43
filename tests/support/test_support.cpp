#include "test_support.h"

#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <clocale>
#include <ctime>
#include <gtest/gtest.h>

#ifdef MOBRIVEX_SANITIZE
// The sanitizers' options for every test program, which the runtime asks for
// at start: an undefined behaviour is told with where it happened, and a
// leak that is not the program's is let pass. p11-kit, which the printing
// stack loads, makes a locale when it is loaded; with LOCPATH set, as the
// locale tests set it, glibc keeps the locale path it split for good (the
// quick unwinder stops in glibc, so the leak is known by glibc's frame).
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}
#endif

namespace mobrivex::test {

namespace {

void bind(Query& query, const QString& param, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        query.setDate(param, value.toDate());
        break;
    case QMetaType::QDateTime:
        query.setDateTime(param, value.toDateTime());
        break;
    case QMetaType::Bool:
        query.setBoolean(param, value.toBool());
        break;
    case QMetaType::Double:
        query.setFloat(param, value.toDouble());
        break;
    case QMetaType::QString:
        query.setString(param, value.toString());
        break;
    default:
        if (value.isNull())
            query.setNull(param);
        else
            query.setInteger(param, value.toLongLong());
    }
}

} // namespace

QString sourceDbFolder() {
    return QStringLiteral(MOBRIVEX_SOURCE_DB_DIR);
}

// The data folder is "db" in a folder of its own, as the program keeps it:
// what a restore or a start leaves beside it stays the test's own.
TempDataFolder::TempDataFolder(Contents contents) {
    QDir(dir_.path()).mkpath(QStringLiteral("db"));
    if (contents == Contents::NoTables) {
        Database::createIn(path());
    } else {
        QStringList scripts{QDir(sourceDbFolder()).filePath(QStringLiteral("schema.sql"))};
        if (contents == Contents::StartingRows)
            scripts << QDir(sourceDbFolder()).filePath(QStringLiteral("rows.sql"));
        Database::createFromScripts(path(), scripts);
    }
    db_ = std::make_unique<Database>(path());
}

TempDataFolder::~TempDataFolder() = default;

QString TempDataFolder::path() const {
    return dir_.path() + QStringLiteral("/db/");
}

Database& TempDataFolder::database() {
    return *db_;
}

int TempDataFolder::insertRow(const QString& table, const QVariantMap& values) {
    QStringList columns;
    QStringList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << quotedIdentifier(it.key());
        params << QLatin1Char(':') + it.key();
    }
    Query insert(*db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quotedIdentifier(table), columns.join(QLatin1Char(',')),
                                params.join(QLatin1Char(','))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(insert, it.key(), it.value());
    insert.execute();
    return static_cast<int>(db_->lastInsertRowId());
}

QVariantMap TempDataFolder::rowOf(const QString& table, const QString& keyColumn, int key) {
    Query query(*db_, QStringLiteral("SELECT * FROM %1 WHERE %2 = :Key")
                          .arg(quotedIdentifier(table), quotedIdentifier(keyColumn)));
    query.setInteger(QStringLiteral("Key"), key);
    query.open();
    QVariantMap row;
    if (query.eof())
        return row;
    for (const QString& name : query.fieldNames())
        row.insert(name, query.field(name).value());
    return row;
}

int TempDataFolder::countRows(const QString& table) {
    Query query(*db_, QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(quotedIdentifier(table)));
    query.open();
    return query.field(QStringLiteral("N")).asInt();
}

int TempDataFolder::countRows(const QString& table, const QString& column, int value) {
    Query query(*db_, QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2 = :Value")
                          .arg(quotedIdentifier(table), quotedIdentifier(column)));
    query.setInteger(QStringLiteral("Value"), value);
    query.open();
    return query.field(QStringLiteral("N")).asInt();
}

void TempDataFolder::runSql(const QString& sql) {
    db_->executeScript(sql);
}

QString OldRecordIndexesScript() {
    QString script;
    for (const char* table : {"vfuelcp", "vehmhist", "vbexrec", "vbdislog", "vehrfee"})
        script += QStringLiteral("DROP INDEX %1_vehicle_date; CREATE INDEX %1_vehicle ON %1 "
                                 "(VRecKey);")
                      .arg(QLatin1String(table));
    return script;
}

QStringList IndexesOf(Database& db) {
    Query q(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                               "ORDER BY name"));
    q.open();
    QStringList indexes;
    for (q.first(); !q.eof(); q.next())
        indexes << q.field(0).asString() + QStringLiteral(": ") + q.field(1).asString();
    return indexes;
}

qint64 TablePageOffset(Database& db, const QString& table) {
    Query size(db, QStringLiteral("PRAGMA page_size"));
    size.open();
    Query root(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = :Name"));
    root.setString(QStringLiteral("Name"), table);
    root.open();
    return qint64(root.field(QStringLiteral("rootpage")).asInt() - 1) *
           size.field(QStringLiteral("page_size")).asInt();
}

void UseUsLocale() {
    std::setlocale(LC_ALL, "C");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(us);
    LocaleProvider::setOverride(LocaleProvider::fromLocale(us));
}

namespace {

// The C library's locale of that name made from the system's locale sources
// (the locales package) into the build tree, once for every test program: a
// locale another program made, or is making, is used as it stands. Empty
// when it cannot be made.
QString madeCLocale(const QString& name) {
    const QDir folder(QStringLiteral(MOBRIVEX_TEST_LOCALE_DIR));
    const QString locale = name + QStringLiteral(".UTF-8");
    const auto made = [&] {
        return QFileInfo::exists(folder.filePath(locale + QStringLiteral("/LC_NUMERIC")));
    };
    if (made())
        return locale;
    QDir().mkpath(folder.path());
    // Made aside and moved in whole, so no program sees half a locale.
    QTemporaryDir aside(folder.filePath(locale + QStringLiteral("-XXXXXX")));
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), name, QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     QDir(aside.path()).filePath(locale)});
    localedef.waitForFinished(-1);
    QDir().rename(QDir(aside.path()).filePath(locale), folder.filePath(locale));
    return made() ? locale : QString();
}

} // namespace

ScopedLocale::ScopedLocale(const QString& name) {
    const QString cLocale = madeCLocale(name);
    qputenv("LOCPATH", MOBRIVEX_TEST_LOCALE_DIR);
    if (cLocale.isEmpty() || !std::setlocale(LC_ALL, cLocale.toLatin1().constData()))
        ADD_FAILURE() << "The C library's locale " << qPrintable(name)
                      << " could not be made with localedef (package locales)";
    const QLocale locale(name);
    QLocale::setDefault(locale);
    LocaleProvider::setOverride(LocaleProvider::fromLocale(locale));
}

ScopedLocale::ScopedLocale(const LocaleEnvironment& environment) {
    static const char* const variables[] = {
        "LANG",    "LANGUAGE",   "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",
        "LC_TIME", "LC_COLLATE", "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",
        "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
        "LOCPATH"};
    for (const char* variable : variables)
        keptEnvironment_.push_back(std::make_unique<ScopedEnvironment>(variable, QString()));
    for (const auto& [variable, value] : environment) {
        // A user's locale the C library is to take is made first; C, POSIX
        // and C.UTF-8 are the system's own.
        const QString name = QString::fromLatin1(value).section(QLatin1Char('.'), 0, 0);
        if (QByteArrayView(variable) != "LANGUAGE" && name.contains(QLatin1Char('_'))) {
            madeCLocale(name);
            qputenv("LOCPATH", MOBRIVEX_TEST_LOCALE_DIR);
        }
        qputenv(variable, value);
    }
    if (!std::setlocale(LC_ALL, ""))
        ADD_FAILURE() << "The C library took no locale from the environment";
    LocaleProvider::clearOverride();
    QLocale::setDefault(LocaleProvider::current().dateLocale);
}

// The environment comes back after this, as the members go.
ScopedLocale::~ScopedLocale() {
    UseUsLocale();
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QString& value)
    : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), kept_(qgetenv(name)) {
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, QFile::encodeName(value));
}

ScopedEnvironment::~ScopedEnvironment() {
    if (wasSet_)
        qputenv(name_, kept_);
    else
        qunsetenv(name_);
}

void PrepareTestProgram(const QTemporaryDir& scratch) {
    qputenv("TZ", MOBRIVEX_TEST_TZ);
    tzset(); // before anything reads the local time
    const QString runtime = QDir(scratch.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
}

void StartTestProgram(const QTemporaryDir& scratch, int& argc, char** argv) {
    UseUsLocale();
    SettingsStore::setFilePath(QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));
    ::testing::InitGoogleTest(&argc, argv);
}

QString RenderFolder(int argc, char** argv, const char* usage) {
    if (argc < 2) {
        QTextStream(stderr) << "usage: " << usage << "\n";
        return QString();
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    return folder;
}

} // namespace mobrivex::test
