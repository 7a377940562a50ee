#pragma once
// How a window tells what its operation refused: the message box with "OK"
// or the borderless notice, with the text the reason has always shown.
#include <vector>

#include "core/refusal.h"

// Shows refusal; nothing when nothing was refused. The box's answer (1, 0 or
// 99), 99 for the notice and for nothing shown.
int ShowRefusal(const Refusal& refusal);
// Shows each refusal in the order met.
void ShowRefusals(const std::vector<Refusal>& refusals);

// True while no modal dialog shows, so that a message box may open now.
[[nodiscard]] bool RefusalsCanBeToldNow();
// Shows what waits in met, each refusal once, while no modal dialog shows;
// what cannot be shown now stays there for the next time.
void TellRefusalsMet(RefusalsMet& met);
