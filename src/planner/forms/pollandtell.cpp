/*
 * The poll comes first, so refusals it meets are told straight away.
 */
#include "planner/forms/pollandtell.h"

#include "core/forms/refusalview.h"
#include "planner/plannersession.h"
#include "planner/viewinputs.h"

void PollAndTell(PlannerLayer& session) {
    PollSharedFiles(session);
    TellRefusalsMet(session.refusalsMet);
}
