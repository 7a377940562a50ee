/*
 * Switches and returns the active statistics state; only its address is stored, so it must stay
 * alive.
 */
#include "statistics/statisticssession.h"

#include "core/coresession.h"

StatisticsSession& ActiveStatisticsSession() {
    return ActiveSessionPart<StatisticsSession>();
}

void ActivateStatisticsSession(StatisticsSession& session) {
    ActiveSessionPointer<StatisticsSession>() = &session;
}
