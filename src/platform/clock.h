#pragma once
// The one source of "now" and "today", and of the short retry waits. Tests fix
// the time and make waits instant; a waited second then moves the fixed time on.
#include <QDate>
#include <QDateTime>

namespace Clock {
QDateTime Now();
QDate Today();
// Blocks for the given milliseconds (or advances a fixed clock instead).
void Wait(int milliseconds);
inline void WaitOneSecond() {
    Wait(1000);
}

void SetFixed(const QDateTime& now);
void Advance(qint64 milliseconds);
void ClearFixed();
bool IsFixed();
void SetInstantWaits(bool instant);
}  // namespace Clock
