#pragma once

#include <cstdlib>

namespace mobrivex {

// What must hold for every input: an input that breaks it ends the run, and
// libFuzzer keeps it.
inline void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace mobrivex
