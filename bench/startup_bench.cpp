// The program's start, each a whole process, beside a bare main window with a
// menu and a toolbar; run it on an X display (xvfb-run).
//
// BM_StartToFirstFrame: exec to the main window's first frame, over the data
// folder as shipped and over ten times the standard household; the program
// ends at its first frame (MOBRIVEX_EXIT_AT_FIRST_FRAME).
//
// BM_StartAndAnswers/home, /tree: exec to the main window mapped, and then
// the longest time the window does not answer while the start's work goes on
// (--answers-ms after the map): the run pings the window through its event
// loop as a window manager does (_NET_WM_PING) and times each answer. Over
// the data folder as shipped (empty), the standard household, a large one
// (100 vehicles, ten years each) and a stress case (2,000 vehicles), opening
// on the home page or on the vehicle tree page. With --baseline=PROGRAM
// another build of the program is started in turns with this one over the
// same data folders, and its figures are shown beside ("before"); --rounds=N
// sets the number of starts of each (15).
//
// With --trees=DIR the program's trees are made (once) in DIR and kept, so
// that other tools can time the same commands: DIR/<name>/bin/mobrivex for
// empty, tenfold, standard, large and stress, with XDG_CONFIG_HOME=DIR/config
// (DIR/config-home, DIR/config-tree for the two start pages) and
// XDG_RUNTIME_DIR=DIR/runtime. A smoke run starts the bare window and the
// data folder as shipped only.
#include "form_bench.h"
#include "smoke_run.h"

#include "platform/core/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

using namespace mobrivex;
using namespace mobrivex::bench;

namespace {

QString treesRoot;
QString baselineProgram;
int answersMs = 1500;
benchmark::IterationCount rounds = timedRuns(15);

// 100 vehicles with ten years of records each: 300 log entries, a weekly
// fill and a trip and an expense every other week a vehicle.
test::HouseholdSize largeHousehold() {
    return {100, 10, 30000, 52000, 1500, 250, 30};
}

// root/bin/ holds a copy of the program, root/db/ its data folder: the
// program finds its data folder beside its own. A household is made for the
// given day; none when size is empty.
// The program is copied anew each run, so a kept tree starts this build.
QString makeTree(const QString& name, const std::optional<test::HouseholdSize>& size,
                 const QDate& today) {
    const QString root = QDir(treesRoot).filePath(name);
    const QString program = root + QStringLiteral("/bin/mobrivex");
    const QString data = root + QStringLiteral("/db/");
    if (!Database::existsIn(data)) {
        const QDir source(QStringLiteral(MOBRIVEX_SOURCE_DB_DIR));
        Database::createFromScripts(data, {source.filePath(QStringLiteral("schema.sql")),
                                           source.filePath(QStringLiteral("rows.sql"))});
        QFile::copy(source.filePath(QStringLiteral("mvhelpt.html")),
                    data + QStringLiteral("mvhelpt.html"));
        if (size) {
            Database db(data);
            test::GenerateHousehold(db, *size, today);
        }
    }
    QDir().mkpath(root + QStringLiteral("/bin"));
    QFile::remove(program);
    QFile::copy(QStringLiteral(MOBRIVEX_PROGRAM), program);
    return program;
}

// The other build's copy in the same tree, beside this one's.
QString baselineIn(const QString& program) {
    const QString root = QFileInfo(program).dir().absolutePath() + QStringLiteral("/../before");
    const QString copy = QDir::cleanPath(root + QStringLiteral("/mobrivex"));
    QDir().mkpath(QFileInfo(copy).path());
    QFile::remove(copy);
    QFile::copy(baselineProgram, copy);
    return copy;
}

// This process's environment with the settings folder and the first-frame
// switch as given.
std::vector<std::string> environmentWith(const QString& configHome, bool exitAtFirstFrame) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
            entry.rfind("MOBRIVEX_EXIT_AT_FIRST_FRAME=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + configHome.toStdString());
    if (exitAtFirstFrame)
        env.emplace_back("MOBRIVEX_EXIT_AT_FIRST_FRAME=1");
    return env;
}

pid_t spawn(const QByteArray& program, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, envp.data()) == 0 ? pid
                                                                                            : -1;
}

// One start, exec to exit, in milliseconds.
double timedStart(const QByteArray& program, const std::vector<std::string>& env) {
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = spawn(program, env);
    if (pid < 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = timer.nsecsElapsed() / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

QString configFolder(const QString& name) {
    return QDir(treesRoot).filePath(name);
}

// The three starts in turns, so that the machine's drift falls on all alike.
void BM_StartToFirstFrame(benchmark::State& state) {
    const QByteArray bare = QByteArrayLiteral(MOBRIVEX_BARE_WINDOW);
    const QByteArray empty = makeTree(QStringLiteral("empty"), {}, benchToday()).toLocal8Bit();
    const QByteArray tenfold =
        makeTree(QStringLiteral("tenfold"), householdSizeAt(10), benchToday()).toLocal8Bit();
    const auto env = environmentWith(configFolder(QStringLiteral("config")), true);
    for (const QByteArray& program : {bare, empty, tenfold}) {
        if (timedStart(program, env) < 0) {
            state.SkipWithError(("did not start: " + program).constData());
            return;
        }
    }
    std::vector<double> bares, empties, tenfolds;
    for (auto _ : state) {
        bares.push_back(timedStart(bare, env));
        empties.push_back(timedStart(empty, env));
        tenfolds.push_back(timedStart(tenfold, env));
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

// ---- Answers after the map ----------------------------------------------------------

// The X display as a window manager sees it: top-level windows mapped, and
// the answers to pings, which clients send to the root window. One for the
// run: the server may reset when its last client leaves.
class Display {
public:
    Display() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        protocols_ = atom("WM_PROTOCOLS");
        ping_ = atom("_NET_WM_PING");
        windowType_ = atom("_NET_WM_WINDOW_TYPE");
        normal_ = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_flush(c_);
    }
    ~Display() { xcb_disconnect(c_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_); }

    // The next normal top-level window mapped within the time, 0 if none.
    xcb_window_t waitForMainWindow(const QElapsedTimer& clock, qint64 untilMs) {
        while (xcb_generic_event_t* e = next(clock, untilMs)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(e, &std::free);
            if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
            if (isNormal(window))
                return window;
        }
        return 0;
    }

    // Pings the window again and again until the time is up; the longest
    // wait for an answer, or -1 when one did not come.
    double longestAnswer(xcb_window_t window, const QElapsedTimer& clock, qint64 untilMs) {
        double longest = 0;
        for (uint32_t serial = 1; clock.elapsed() < untilMs; ++serial) {
            const qint64 sent = clock.nsecsElapsed();
            sendPing(window, serial);
            if (!waitForAnswer(serial, clock, untilMs + 5000))
                return -1;
            longest = std::max(longest, (clock.nsecsElapsed() - sent) / 1e6);
        }
        return longest;
    }

private:
    xcb_atom_t atom(const char* name) {
        const auto cookie = xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool isNormal(xcb_window_t window) {
        const auto cookie = xcb_get_property(c_, 0, window, windowType_, XCB_ATOM_ATOM, 0, 16);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c_, cookie, nullptr), &std::free);
        if (!reply)
            return false;
        // The preferred type comes first; a splash names the normal type after its own.
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        return xcb_get_property_value_length(reply.get()) >= 4 && types[0] == normal_;
    }

    void sendPing(xcb_window_t window, uint32_t serial) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = ping_;
        message.data.data32[1] = serial; // the time stamp the answer carries back
        message.data.data32[2] = window;
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
    }

    bool waitForAnswer(uint32_t serial, const QElapsedTimer& clock, qint64 untilMs) {
        while (xcb_generic_event_t* e = next(clock, untilMs)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(e, &std::free);
            if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(e);
            if (answer->window == root_ && answer->data.data32[0] == ping_ &&
                answer->data.data32[1] == serial)
                return true;
        }
        return false;
    }

    // The next event, waiting for it until the time is up.
    xcb_generic_event_t* next(const QElapsedTimer& clock, qint64 untilMs) {
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_))
                return e;
            const qint64 left = untilMs - clock.elapsed();
            if (left <= 0 || xcb_connection_has_error(c_))
                return nullptr;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<qint64>(left, 100)));
        }
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t ping_ = 0;
    xcb_atom_t windowType_ = 0;
    xcb_atom_t normal_ = 0;
};

Display& display() {
    static Display d;
    return d;
}

struct Answers {
    double mappedMs = -1;
    double longestGapMs = -1;
};

// One start: exec to the main window mapped, then the longest answer while
// the start's work goes on; the program is then ended.
Answers startAndPing(Display& display, const QByteArray& program,
                     const std::vector<std::string>& env) {
    Answers answers;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(program, env);
    if (pid < 0)
        return answers;
    if (const xcb_window_t window = display.waitForMainWindow(clock, 30000)) {
        answers.mappedMs = clock.nsecsElapsed() / 1e6;
        answers.longestGapMs = display.longestAnswer(window, clock, clock.elapsed() + answersMs);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return answers;
}

struct Start {
    const char* name;
    QByteArray program;
    QByteArray before; // the baseline's copy; empty without one
    std::vector<double> mapped, gaps, beforeMapped, beforeGaps;
};

void record(benchmark::State& state, const Answers& a, std::vector<double>& mapped,
            std::vector<double>& gaps, const char* what) {
    if (a.mappedMs < 0 || a.longestGapMs < 0)
        state.SkipWithError((std::string("no answer: ") + what).c_str());
    mapped.push_back(a.mappedMs);
    gaps.push_back(a.longestGapMs);
}

// The starts in turns, this build and the baseline paired in each, so that
// the machine's drift falls on all alike. Arg: 0 home page, 1 tree page.
void BM_StartAndAnswers(benchmark::State& state) {
    if (!display().ok()) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    const bool tree = state.range(0) == 1;
    const QString config =
        configFolder(tree ? QStringLiteral("config-tree") : QStringLiteral("config-home"));
    {
        QSettings ini(config + QStringLiteral("/Ostrelle Software Corp/Mobrivex.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("Ostrelle Software Corp/Apps/Mobrivex/1.0/FormAutoMain/ModID"),
                     tree ? 124 : 125);
    }
    const auto env = environmentWith(config, false);
    const QDate today = QDate::currentDate();
    std::vector<Start> starts;
    starts.push_back({"bare", QByteArrayLiteral(MOBRIVEX_BARE_WINDOW), {}, {}, {}, {}, {}});
    const std::pair<const char*, std::optional<test::HouseholdSize>> trees[] = {
        {"empty", std::nullopt},
        {"standard", test::HouseholdSize()},
        {"large", largeHousehold()},
        {"stress", test::HouseholdSize().scaled(100)},
    };
    for (const auto& [name, size] : trees) {
        if (smokeRun() && size)
            break;
        const QString program = makeTree(QString::fromLatin1(name), size, today);
        starts.push_back(
            {name,
             program.toLocal8Bit(),
             baselineProgram.isEmpty() ? QByteArray() : baselineIn(program).toLocal8Bit(),
             {},
             {},
             {},
             {}});
    }
    for (auto _ : state) {
        for (Start& s : starts) {
            record(state, startAndPing(display(), s.program, env), s.mapped, s.gaps, s.name);
            if (!s.before.isEmpty())
                record(state, startAndPing(display(), s.before, env), s.beforeMapped, s.beforeGaps,
                       s.name);
        }
        state.SetIterationTime(starts[1].mapped.back() / 1000);
    }
    std::printf("\n%s page: medians of %zu starts, ms (before: %s)\n", tree ? "tree" : "home",
                starts[0].mapped.size(),
                baselineProgram.isEmpty() ? "none" : qPrintable(baselineProgram));
    std::printf("%-10s %10s %10s %12s %12s\n", "start", "mapped", "longest gap", "before mapped",
                "before gap");
    for (const Start& s : starts) {
        const double m = median(s.mapped);
        const double g = median(s.gaps);
        state.counters[std::string(s.name) + "_mapped"] = m;
        state.counters[std::string(s.name) + "_gap"] = g;
        if (s.before.isEmpty()) {
            std::printf("%-10s %10.1f %10.1f\n", s.name, m, g);
            continue;
        }
        const double bm = median(s.beforeMapped);
        const double bg = median(s.beforeGaps);
        state.counters[std::string("before_") + s.name + "_mapped"] = bm;
        state.counters[std::string("before_") + s.name + "_gap"] = bg;
        std::printf("%-10s %10.1f %10.1f %12.1f %12.1f\n", s.name, m, g, bm, bg);
    }
    if (starts.size() < 5)
        return;
    const double empty = median(starts[1].mapped);
    std::printf("large/empty mapped: %.2f; stress/empty mapped: %.2f\n",
                median(starts[3].mapped) / empty, median(starts[4].mapped) / empty);
    state.counters["large/empty"] = median(starts[3].mapped) / empty;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::unique_ptr<QTemporaryDir> scratch;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--trees=", 8) == 0)
            treesRoot = QString::fromLocal8Bit(argv[i] + 8);
        else if (std::strncmp(argv[i], "--baseline=", 11) == 0)
            baselineProgram = QString::fromLocal8Bit(argv[i] + 11);
        else if (std::strncmp(argv[i], "--answers-ms=", 13) == 0)
            answersMs = std::atoi(argv[i] + 13);
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    if (treesRoot.isEmpty()) {
        scratch = std::make_unique<QTemporaryDir>();
        treesRoot = scratch->path();
    }
    // A runtime folder of the runs' own, so that a copy of the program the
    // user already runs (or a test does) holds no lock these starts meet: a
    // second copy would stop at its "already running" message.
    const QString runtime = QDir(treesRoot).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    benchmark::RegisterBenchmark("BM_StartAndAnswers", BM_StartAndAnswers)
        ->ArgName("tree")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rounds);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
