#pragma once

#include <QString>
#include <functional>

// The start the page targets share: an offscreen GUI application for the
// whole run; with MOBRIVEX_FUZZ_SEEDS set, the target's seeds are written
// into that folder and the program ends.
void startPageFuzzing(int* argc, char*** argv,
                      const std::function<void(const QString& folder)>& writeSeeds);
