// The longest time the window's thread does not answer while the user waits:
// when the insurance policy dialog opens (from a policy's icon, in policy
// mode) and when the to-do list turns to "All". A thread of the run posts to
// the window's thread again and again, as a window manager pings a window,
// and times each answer; the longest is the longest pass of that thread. Over
// households of 100, 500 and 2,000 vehicles (5, 25 and 100 times the standard
// one: 1,500, 7,500 and 30,000 to-dos, up to 500,000 fuel purchases).
//
// Each run also gives the time from the click to the form's first frame
// (to_frame_ms). Medians of the runs; a smoke run times the smallest
// household once. Offscreen unless QT_QPA_PLATFORM says otherwise (under
// xvfb-run: QT_QPA_PLATFORM=xcb).
#include "form_bench.h"
#include "smoke_run.h"
#include "window_bench_main.h"

#include "organizer/data/todo_list.h"
#include "organizer/ui/todo_list_window.h"
#include "platform/core/database.h"
#include "vehicles/ui/vehicle_info_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace mobrivex;
using namespace mobrivex::bench;

namespace {

// What follows a form's first frame and is still counted: the passes that
// lay out or paint what the first one left.
constexpr int SettleMs = 300;

// Pings the window's thread from a thread of its own, each ping once the
// last was answered, and keeps the longest wait for an answer.
class AnswerWatch {
public:
    AnswerWatch() : pinger_([this] { run(); }) {}
    ~AnswerWatch() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        answered_.notify_all();
        pinger_.join();
    }
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;

    double longestMs() const { return longestNs_.load() / 1e6; }

private:
    void run() {
        using Clock = std::chrono::steady_clock;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            const auto sent = Clock::now();
            answer_ = false;
            QMetaObject::invokeMethod(
                &receiver_,
                [this] {
                    {
                        const std::lock_guard answered(mutex_);
                        answer_ = true;
                    }
                    answered_.notify_all();
                },
                Qt::QueuedConnection);
            answered_.wait(lock, [this] { return answer_ || stop_; });
            const auto waited =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent).count();
            if (answer_ && waited > longestNs_.load())
                longestNs_ = waited;
            // A short rest, so the pings themselves cost the window's thread little.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            lock.lock();
        }
    }

    QObject receiver_; // lives in the window's thread; its pending pings go with it
    std::mutex mutex_;
    std::condition_variable answered_;
    bool answer_ = false;
    bool stop_ = false;
    std::atomic<qint64> longestNs_{0};
    std::thread pinger_;
};

// Calls back at the first paint of a widget within the window of that name.
class FirstFrame : public QObject {
public:
    FirstFrame(QString windowName, std::function<void()> painted)
        : windowName_(std::move(windowName)), painted_(std::move(painted)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == windowName_) {
            done_ = true;
            painted_();
        }
        return false;
    }

private:
    QString windowName_;
    std::function<void()> painted_;
    bool done_ = false;
};

// The loop left running until quit, with nothing timed: what a window does
// once it is up.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Pass {
    double longestMs = 0;
    double toFrameMs = 0;
};

// A click on a policy's icon, handled in the loop: the page's opener shows
// the dialog modally; it is closed a while after its first frame.
Pass openPolicyDialog(Database& db, int policy, int vehicle) {
    Pass pass;
    QEventLoop loop;
    QElapsedTimer clock;
    FirstFrame frame(QStringLiteral("DlgVehIns"), [&] {
        pass.toFrameMs = clock.nsecsElapsed() / 1e6;
        QTimer::singleShot(SettleMs, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
    });
    AnswerWatch watch;
    QTimer::singleShot(0, [&] {
        clock.start();
        RunPolicy({db, nullptr, vehicle, policy}, policy);
        loop.quit();
    });
    loop.exec();
    pass.longestMs = watch.longestMs();
    return pass;
}

// The to-do list as the page opens it, on its first range; then the choice
// of "All", handled in the loop.
Pass showAllTodos(Database& db) {
    TTodoListForm form(db, 0);
    form.show();
    settle(SettleMs);
    auto* range = form.findChild<QComboBox*>(QStringLiteral("CBTime"));
    Pass pass;
    QEventLoop loop;
    QElapsedTimer clock;
    bool chosen = false;
    FirstFrame frame(form.objectName(), [&] {
        if (chosen)
            pass.toFrameMs = clock.nsecsElapsed() / 1e6;
    });
    AnswerWatch watch;
    QTimer::singleShot(0, [&] {
        clock.start();
        chosen = true;
        range->setCurrentIndex(RangeAll);
        QTimer::singleShot(SettleMs, &loop, &QEventLoop::quit);
    });
    loop.exec();
    pass.longestMs = watch.longestMs();
    return pass;
}

void report(benchmark::State& state, std::vector<double>& longest, std::vector<double>& toFrame) {
    state.counters["longest_pass_ms"] = median(longest);
    state.counters["to_frame_ms"] = median(toFrame);
    state.counters["vehicles"] = householdSizeAt(static_cast<int>(state.range(0))).vehicles;
    state.counters["todos"] = householdSizeAt(static_cast<int>(state.range(0))).todos;
}

void PolicyDialogOpen(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Database& db = useHousehold(scale);
    const test::Household& household = householdAt(scale);
    std::vector<double> longest, toFrame;
    openPolicyDialog(db, household.policyKeys.first(), household.vehicleKeys.first()); // warm
    for (auto _ : state) {
        const Pass pass =
            openPolicyDialog(db, household.policyKeys.first(), household.vehicleKeys.first());
        longest.push_back(pass.longestMs);
        toFrame.push_back(pass.toFrameMs);
        state.SetIterationTime(pass.longestMs / 1000);
    }
    report(state, longest, toFrame);
}

void TodoListAll(benchmark::State& state) {
    Database& db = useHousehold(static_cast<int>(state.range(0)));
    std::vector<double> longest, toFrame;
    showAllTodos(db); // warm
    for (auto _ : state) {
        const Pass pass = showAllTodos(db);
        longest.push_back(pass.longestMs);
        toFrame.push_back(pass.toFrameMs);
        state.SetIterationTime(pass.longestMs / 1000);
    }
    report(state, longest, toFrame);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(5)
        ->Arg(25)
        ->Arg(100)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(timedRuns(11));
}

BENCHMARK(PolicyDialogOpen)->Apply(sizes);
BENCHMARK(TodoListAll)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
