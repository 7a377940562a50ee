#pragma once
// What a writer of a time-recording file did, and why it did not do all of it:
// the caller tells the refusal, also beside a saved result (a lock that
// stayed behind after the save).
#include "core/refusal.h"

template <class Result>
struct [[nodiscard]] Written {
    Result result{};
    Refusal refusal;
    bool operator==(Result other) const { return result == other; }
};
