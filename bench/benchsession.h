#pragma once
// The benchmarks of a program run on one session, the state of one data folder.
#include <benchmark/benchmark.h>

#include <memory>

#include "session/session.h"

inline int RunBenchmarksOnASession(int argc, char** argv) {
    const auto session = std::make_unique<Session>();
    ActivateSession(*session);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
