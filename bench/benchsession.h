#pragma once
// The benchmarks of a program run on one session, the state of one data folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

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

// The process's peak resident memory so far, in kilobytes.
inline long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
