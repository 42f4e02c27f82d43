// The program's start, from exec to its main window's first frame, over the
// data folder as shipped and over ten times the standard household, beside a
// bare main window with a menu and a toolbar. Each start is a whole process
// that ends at its first frame (MOBRIVEX_EXIT_AT_FIRST_FRAME); run it on an X
// display (xvfb-run). With --trees=DIR the program's trees are made (once) in
// DIR and kept, so that other tools can time the same commands:
//   DIR/empty/bin/mobrivex, DIR/tenfold/bin/mobrivex, with
//   MOBRIVEX_EXIT_AT_FIRST_FRAME=1, XDG_CONFIG_HOME=DIR/config and
//   XDG_RUNTIME_DIR=DIR/runtime set.
#include "form_bench.h"
#include "smoke_run.h"

#include "platform/core/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace mobrivex;
using namespace mobrivex::bench;

namespace {

QString treesRoot;

// root/bin/ holds a copy of the program, root/db/ its data folder: the
// program finds its data folder beside its own.
QString makeTree(const QString& name, int scale) {
    const QString root = QDir(treesRoot).filePath(name);
    const QString program = root + QStringLiteral("/bin/mobrivex");
    if (QFile::exists(program))
        return program;
    QDir().mkpath(root + QStringLiteral("/bin"));
    const QDir source(QStringLiteral(MOBRIVEX_SOURCE_DB_DIR));
    Database::createFromScripts(root + QStringLiteral("/db"),
                                {source.filePath(QStringLiteral("schema.sql")),
                                 source.filePath(QStringLiteral("rows.sql"))});
    if (scale > 0) {
        Database db(root + QStringLiteral("/db/"));
        test::GenerateHousehold(db, householdSizeAt(scale), benchToday());
    }
    QFile::copy(QStringLiteral(MOBRIVEX_PROGRAM), program);
    return program;
}

// One start, exec to exit, in milliseconds.
double timedStart(const QByteArray& program) {
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = timer.nsecsElapsed() / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The three starts in turns, so that the machine's drift falls on all alike.
void BM_StartToFirstFrame(benchmark::State& state) {
    const QByteArray bare = QByteArrayLiteral(MOBRIVEX_BARE_WINDOW);
    const QByteArray empty = makeTree(QStringLiteral("empty"), 0).toLocal8Bit();
    const QByteArray tenfold = makeTree(QStringLiteral("tenfold"), 10).toLocal8Bit();
    for (const QByteArray& program : {bare, empty, tenfold}) {
        if (timedStart(program) < 0) {
            state.SkipWithError(("did not start: " + program).constData());
            return;
        }
    }
    std::vector<double> bares, empties, tenfolds;
    for (auto _ : state) {
        bares.push_back(timedStart(bare));
        empties.push_back(timedStart(empty));
        tenfolds.push_back(timedStart(tenfold));
        state.SetIterationTime(empties.back() / 1000);
    }
    const double bareMs = median(bares);
    const double emptyMs = median(empties);
    const double tenfoldMs = median(tenfolds);
    state.counters["bare_ms"] = bareMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["tenfold_ms"] = tenfoldMs;
    state.counters["empty/bare"] = emptyMs / bareMs;
    state.counters["tenfold/empty"] = tenfoldMs / emptyMs;
}
BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timedRuns(30));

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::unique_ptr<QTemporaryDir> scratch;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--trees=", 8) == 0)
            treesRoot = QString::fromLocal8Bit(argv[i] + 8);
        else
            args.push_back(argv[i]);
    }
    if (treesRoot.isEmpty()) {
        scratch = std::make_unique<QTemporaryDir>();
        treesRoot = scratch->path();
    }
    qputenv("MOBRIVEX_EXIT_AT_FIRST_FRAME", "1");
    qputenv("XDG_CONFIG_HOME", QDir(treesRoot).filePath(QStringLiteral("config")).toLocal8Bit());
    // A runtime folder of the runs' own, so that a copy of the program the
    // user already runs (or a test does) holds no lock these starts meet: a
    // second copy would stop at its "already running" message.
    const QString runtime = QDir(treesRoot).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
