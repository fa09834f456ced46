#pragma once

// The main of a benchmark that needs Qt's application object: the offscreen
// platform, SDL's offscreen drivers and the null audio output, unless the
// environment names others.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace tk {

inline int RunQtBenchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tk

#define TK_QT_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return tk::RunQtBenchmarks(argc, argv); }
