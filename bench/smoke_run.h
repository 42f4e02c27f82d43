#pragma once

// scripts/test runs every benchmark once, at its smallest size, with
// MOBRIVEX_BENCH_SMOKE set (bench/CMakeLists.txt, CTest label "bench"): it
// shows that each one builds, runs and ends. No figure is read from it.
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace mobrivex::bench {

inline bool smokeRun() {
    return std::getenv("MOBRIVEX_BENCH_SMOKE") != nullptr;
}

// The runs to time, or one in a smoke run.
inline benchmark::IterationCount timedRuns(benchmark::IterationCount runs) {
    return smokeRun() ? 1 : runs;
}

} // namespace mobrivex::bench
