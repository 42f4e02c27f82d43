/*
 * Builds, once per scale and kept for the whole run, a data folder whose database is created from
 * the shipped schema and rows scripts and then filled with a generated household. Forms reach that
 * database through useHousehold, and their SQL can be replayed straight on SQLite with
 * runRawQueries, either as given or as captured by readsOf while a form opens. timeFormOpen times
 * the baseline open, the raw queries and the open at the scale in turns, then reports their
 * medians and the difference and ratio derived from them.
 */
#include "form_bench.h"

#include "platform/core/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace mobrivex::bench {

namespace {

// Members are destroyed in reverse order, so db closes before the temporary directory holding its
// files is removed.
struct Folder {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    test::Household household;
};

// A function-local static, so the map is built on first use and every folder lives until the
// program exits.
std::map<int, std::unique_ptr<Folder>>& folders() {
    static std::map<int, std::unique_ptr<Folder>> made;
    return made;
}

Folder& folderAt(int scale) {
    // operator[] inserts an empty pointer for a new scale, which marks the folder as not yet
    // built.
    auto& made = folders()[scale];
    if (!made) {
        made = std::make_unique<Folder>();
        const QDir source(QStringLiteral(MOBRIVEX_SOURCE_DB_DIR));
        Database::createFromScripts(made->dir.path(),
                                    {source.filePath(QStringLiteral("schema.sql")),
                                     source.filePath(QStringLiteral("rows.sql"))});
        made->db = std::make_unique<Database>(made->dir.path() + QLatin1Char('/'));
        made->household = test::GenerateHousehold(*made->db, householdSizeAt(scale), benchToday());
    }
    return *made;
}

// Names come without the colon, which is added here; a name the statement lacks gives index 0 and
// is skipped. SQLITE_TRANSIENT makes SQLite copy the text before the local UTF-8 buffer is freed.
void bind(sqlite3_stmt* s, const QString& name, const QVariant& value) {
    const int index =
        sqlite3_bind_parameter_index(s, (QLatin1Char(':') + name).toUtf8().constData());
    if (index == 0)
        return;
    if (value.typeId() == QMetaType::QString) {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(s, index, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(s, index, value.toLongLong());
    }
}

} // namespace

QDate benchToday() {
    return QDate(2024, 6, 14);
}

test::HouseholdSize householdSizeAt(int scale) {
    // Negative scales keep the standard vehicles and multiply their rows: -10 gives denser(10).
    if (scale < 0)
        return test::HouseholdSize().denser(-scale);
    // The baseline: the same vehicles with their schedules and loans, and no records,
    // so a form meets a vehicle it can open rather than one it refuses as removed.
    if (scale == 0)
        return test::HouseholdSize{test::HouseholdSize().vehicles, 0, 0, 0, 0, 0, 0};
    return test::HouseholdSize().scaled(scale);
}

Database& useHousehold(int scale) {
    return *folderAt(scale).db;
}

const test::Household& householdAt(int scale) {
    return folderAt(scale).household;
}

// Sorts its own copy; with an even count it takes the upper middle, so four values give the third
// smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void runRawQueries(Database& db, const std::vector<RawQuery>& queries) {
    for (const RawQuery& q : queries) {
        sqlite3_stmt* s = db.prepare(q.sql);
        for (const auto& [name, value] : q.params)
            bind(s, name, value);
        // Each column is fetched as text so SQLite does the conversion work a form would, and
        // DoNotOptimize keeps the read from being dropped.
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0, n = sqlite3_column_count(s); c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        }
        // Resetting and clearing leaves the statement ready for the next iteration with no values
        // bound.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
}

namespace {

int recordRead(unsigned, void* context, void* statement, void*) {
    auto* s = static_cast<sqlite3_stmt*>(statement);
    // Statements that write are left out, so a replay never changes the data.
    if (sqlite3_stmt_readonly(s) == 0)
        return 0;
    // The expanded SQL has the bound values written in, which is why params stays empty.
    char* sql = sqlite3_expanded_sql(s);
    if (sql)
        static_cast<std::vector<RawQuery>*>(context)->push_back({QString::fromUtf8(sql), {}});
    sqlite3_free(sql);
    return 0;
}

} // namespace

std::vector<RawQuery> readsOf(Database& db, const std::function<void()>& open) {
    std::vector<RawQuery> reads;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, recordRead, &reads);
    open();
    // Tracing is switched off again because the callback holds a pointer to the local reads
    // vector.
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return reads;
}

namespace {

// prepare and finish run outside the timer, so only open is counted.
double timedOpen(const FormOpen& form) {
    if (form.prepare)
        form.prepare();
    QElapsedTimer timer;
    timer.start();
    form.open();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (form.finish)
        form.finish();
    return ms;
}

} // namespace

void timeFormOpen(benchmark::State& state, int scale,
                  const std::function<FormOpen(int scale)>& formAt,
                  const std::function<std::vector<RawQuery>(Database&, int scale)>& queriesAt) {
    const FormOpen empty = formAt(0);
    const FormOpen form = formAt(scale);
    Database& db = useHousehold(scale);
    const std::vector<RawQuery> queries = queriesAt(db, scale);
    const auto rawQueries = [&] {
        QElapsedTimer timer;
        timer.start();
        runRawQueries(db, queries);
        return timer.nsecsElapsed() / 1e6;
    };
    // Warmed, then taken in turns, so the machine's drift falls on all three alike.
    timedOpen(empty);
    timedOpen(form);
    rawQueries();
    std::vector<double> opens, empties, raws;
    for (auto _ : state) {
        empties.push_back(timedOpen(empty));
        raws.push_back(rawQueries());
        opens.push_back(timedOpen(form));
        // Manual time is in seconds, so milliseconds are divided by 1000.
        state.SetIterationTime(opens.back() / 1000);
    }
    const double openMs = median(opens);
    const double emptyMs = median(empties);
    const double queriesMs = median(raws);
    state.counters["open_ms"] = openMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["queries_ms"] = queriesMs;
    // For example, open 12 ms, empty 4 ms and queries 2 ms give data_ms 8 and data/queries 4.
    state.counters["data_ms"] = openMs - emptyMs;
    state.counters["data/queries"] = (openMs - emptyMs) / queriesMs;
    state.counters["rows"] = householdSizeAt(scale).rows();
}

} // namespace mobrivex::bench
