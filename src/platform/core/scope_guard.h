#pragma once

#include <utility>

namespace mobrivex {

// Runs its function however the scope is left; it must not throw.
template <typename Fn> class ScopeExit {
public:
    explicit ScopeExit(Fn fn) : fn_(std::move(fn)) {}
    ~ScopeExit() { fn_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Fn fn_;
};

// Raises a flag for the scope and gives it back the value it had, so a
// re-entered guard keeps the flag raised until the outermost one ends.
class FlagRaised {
public:
    explicit FlagRaised(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagRaised() { flag_ = before_; }
    FlagRaised(const FlagRaised&) = delete;
    FlagRaised& operator=(const FlagRaised&) = delete;

private:
    bool& flag_;
    bool before_;
};

// Counts the scopes open on a counter (recursion depth).
class DepthCounted {
public:
    explicit DepthCounted(int& depth) : depth_(depth) { ++depth_; }
    ~DepthCounted() { --depth_; }
    DepthCounted(const DepthCounted&) = delete;
    DepthCounted& operator=(const DepthCounted&) = delete;

private:
    int& depth_;
};

} // namespace mobrivex
