/*
 * Stretches test waits by an environment factor read once; factors up to 1 or unreadable change
 * nothing, and results cap at int's maximum.
 */
#include "support/testtime.h"

#include <QString>
#include <algorithm>
#include <limits>

int TestWait(int ms) {
    static const double factor = [] {
        bool ok = false;
        const double f = qEnvironmentVariable("VELORIN_TEST_TIME_FACTOR").toDouble(&ok);
        return ok && f > 1 ? f : 1.0;
    }();
    return int(std::min(ms * factor, double(std::numeric_limits<int>::max())));
}
