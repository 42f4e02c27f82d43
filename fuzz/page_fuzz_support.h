#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace mobrivex {
class TRpMetafile;
}

// The start the page targets share: an offscreen GUI application for the
// whole run; with MOBRIVEX_FUZZ_SEEDS set, the target's seeds are written
// into that folder and the program ends.
void startPageFuzzing(int* argc, char*** argv,
                      const std::function<void(const QString& folder)>& writeSeeds);

// How many pages were refused and drawn, and the slowest drawing, told when
// the run ends; with MOBRIVEX_FUZZ_SLOWEST set, the input of the slowest is
// kept in that file, to be timed outside the sanitizers.
struct PageTally {
    qint64 refused = 0;
    qint64 drawn = 0;
    qint64 slowestNanoseconds = 0;
    ~PageTally();
    void drawnIn(qint64 nanoseconds, const std::uint8_t* data, std::size_t size);
};

// Draws the page as the preview shows it in a window of 1000 x 800 pixels:
// zoomed to fit, at 100 % and at the largest zoom, scrolled to the point
// (across, down), each from 0 to 1 of the page; stops the run when a drawing
// spends more than a screen may.
void drawAsThePreviewShows(const mobrivex::TRpMetafile& page, double across, double down);
