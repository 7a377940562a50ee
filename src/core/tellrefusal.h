#pragma once
// The old telling forms of the store, lock and change functions, kept while
// callers in other layers still rely on them: a refusal goes to the message
// box, or to the notice window where its reason shows there.
#include "core/refusal.h"

// Tells refusal; 1 when there was none, else 0 after the message.
int TellRefusal(const Refusal& refusal);
