#pragma once
// The benchmarks of a program run on one session, the state of one data folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "session/session.h"

// A benchmark that works on the session of the program.
using SessionBenchmark = void (*)(benchmark::State& state, Session& session);

// Registers run under name, to run on session.
inline benchmark::internal::Benchmark* RegisterOnSession(const char* name, SessionBenchmark run,
                                                         Session& session) {
    return benchmark::RegisterBenchmark(name,
                                        [run, &session](benchmark::State& state) { run(state, session); });
}

// Makes the session, lets registerBenchmarks register what runs on it (none
// for benchmarks of plain values), and runs the benchmarks the command line asks for.
inline int RunBenchmarksOnASession(int argc, char** argv,
                                   void (*registerBenchmarks)(Session& session) = nullptr) {
    const auto session = std::make_unique<Session>();
    if (registerBenchmarks) registerBenchmarks(*session);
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
