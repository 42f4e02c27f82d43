#include "form_bench.h"

#include "platform/core/database.h"
#include "shell/data/program_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace mobrivex::bench {

namespace {

struct Folder {
    QTemporaryDir dir;
    test::Household household;
    QString path() const { return dir.path() + QLatin1Char('/'); }
};

std::map<int, std::unique_ptr<Folder>>& folders() {
    static std::map<int, std::unique_ptr<Folder>> made;
    return made;
}

Folder& folderAt(int scale) {
    auto& made = folders()[scale];
    if (!made) {
        made = std::make_unique<Folder>();
        const QDir source(QStringLiteral(MOBRIVEX_SOURCE_DB_DIR));
        Database::createFromScripts(made->dir.path(),
                                    {source.filePath(QStringLiteral("schema.sql")),
                                     source.filePath(QStringLiteral("rows.sql"))});
        setDataDir(made->path());
        if (scale > 0)
            made->household =
                test::GenerateHousehold(dataDatabase(), householdSizeAt(scale), benchToday());
    }
    return *made;
}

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
    return scale <= 0 ? test::HouseholdSize{0, 0, 0, 0, 0, 0} : test::HouseholdSize().scaled(scale);
}

Database& useHousehold(int scale) {
    Folder& folder = folderAt(scale);
    if (globals().dataDir != folder.path())
        setDataDir(folder.path());
    return dataDatabase();
}

const test::Household& householdAt(int scale) {
    return folderAt(scale).household;
}

void runRawQueries(Database& db, const std::vector<RawQuery>& queries) {
    for (const RawQuery& q : queries) {
        sqlite3_stmt* s = db.prepare(q.sql);
        for (const auto& [name, value] : q.params)
            bind(s, name, value);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0, n = sqlite3_column_count(s); c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
}

double medianMs(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

namespace {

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

double medianOpenMs(int runs, const FormOpen& form) {
    timedOpen(form);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timedOpen(form));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

void timeFormOpen(benchmark::State& state, int scale,
                  const std::function<FormOpen(int scale)>& formAt,
                  const std::function<std::vector<RawQuery>(Database&, int scale)>& queriesAt) {
    constexpr int Runs = 7;
    useHousehold(0);
    const double emptyMs = medianOpenMs(Runs, formAt(0));
    Database& db = useHousehold(scale);
    const std::vector<RawQuery> queries = queriesAt(db, scale);
    const double queriesMs = medianMs(Runs, [&] { runRawQueries(db, queries); });
    const FormOpen form = formAt(scale);
    timedOpen(form);
    std::vector<double> opens;
    for (auto _ : state) {
        const double ms = timedOpen(form);
        opens.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    std::sort(opens.begin(), opens.end());
    const double openMs = opens[opens.size() / 2];
    state.counters["open_ms"] = openMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["queries_ms"] = queriesMs;
    state.counters["data_ms"] = openMs - emptyMs;
    state.counters["data/queries"] = (openMs - emptyMs) / queriesMs;
    state.counters["rows"] = householdSizeAt(scale).rows();
}

} // namespace mobrivex::bench
