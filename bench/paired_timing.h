#pragma once

// Ours and a reference timed side by side in one benchmark: each iteration
// runs both, the iteration's time is ours, and the counter "ratio" is ours
// divided by the reference over the whole run, so that a loaded machine slows
// both alike.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

namespace bench {

class PairedTiming {
public:
    // Times one call of `work`; returns its seconds.
    template <typename Work>
    static double Seconds(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        std::forward<Work>(work)();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    template <typename Ours, typename Reference>
    void Iterate(benchmark::State& state, Ours&& ours, Reference&& reference) {
        const double mine = Seconds(ours);
        reference_ += Seconds(reference);
        ours_ += mine;
        state.SetIterationTime(mine);
    }

    double Ours() const { return ours_; }
    double Reference() const { return reference_; }
    void Report(benchmark::State& state, const char* name = "ratio") const {
        if (reference_ > 0) state.counters[name] = ours_ / reference_;
    }

private:
    double ours_ = 0, reference_ = 0;
};

}  // namespace bench
