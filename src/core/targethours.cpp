/*
 * Gives callers the active session's target hours by reference, so their changes reach the
 * session.
 */
#include "core/targethours.h"
#include "core/coresession.h"

TargetHoursState& TargetHours() {
    return ActiveCoreSession().targetHours;
}
