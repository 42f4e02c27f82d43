#pragma once

// The main of the benchmarks that open the program's windows: offscreen
// unless QT_QPA_PLATFORM names a platform, the settings in a folder of the
// run's own, the clock at the households' day, and every message recorded
// rather than a box waiting for a click (a message fails the run).
#include "form_bench.h"

#include "platform/core/clock.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace mobrivex::bench {

inline int runWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SettingsStore::setFilePath(settings.filePath(QStringLiteral("settings.ini")));
    FixedClock clock(benchToday());
    MessageRecorder messages;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const RecordedMessage& m : messages.messages())
        qWarning("message during the run: %s", qPrintable(m.text));
    return messages.messages().isEmpty() ? 0 : 1;
}

} // namespace mobrivex::bench
