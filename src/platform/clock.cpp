/*
 * Serves the time from the system or from a pinned value, with clockMutex guarding the flag and
 * the value together. Wait either sleeps for real or only moves the pinned time on.
 */
#include "platform/clock.h"

#include <QThread>
#include <atomic>
#include <mutex>

namespace {
std::mutex clockMutex;
bool fixed = false;
QDateTime fixedNow;
std::atomic<bool> instantWaits{false};
}  // namespace

namespace Clock {
QDateTime Now() {
    std::lock_guard<std::mutex> lock(clockMutex);
    return fixed ? fixedNow : QDateTime::currentDateTime();
}

QDate Today() {
    return Now().date();
}

void Wait(int milliseconds) {
    if (milliseconds <= 0) return;
    if (instantWaits) {
        // Advance locks clockMutex itself, so Wait must not hold it here: std::mutex is not
        // recursive.
        Advance(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void SetFixed(const QDateTime& now) {
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = true;
    fixedNow = now;
}

void Advance(qint64 milliseconds) {
    std::lock_guard<std::mutex> lock(clockMutex);
    // Without a fixed time nothing moves, so an instant wait then simply returns.
    if (fixed) fixedNow = fixedNow.addMSecs(milliseconds);
}

void ClearFixed() {
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = false;
}

bool IsFixed() {
    std::lock_guard<std::mutex> lock(clockMutex);
    return fixed;
}

void SetInstantWaits(bool instant) {
    instantWaits = instant;
}
}  // namespace Clock
