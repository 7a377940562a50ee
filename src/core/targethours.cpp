#include "core/targethours.h"
#include "core/coresession.h"

ZeitSollState& ZeitSoll() {
    return ActiveCoreSession().targetHours;
}

void ResetZeitSollState() { ZeitSoll() = ZeitSollState{}; }
