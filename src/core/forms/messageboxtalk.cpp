/*
 * Wraps AskUser and ShowRefusal as a UserTalk; only answer 1 counts as yes, so 99 means no.
 */
#include "core/forms/messageboxtalk.h"

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"

UserTalk MessageBoxTalk() {
    return {[](const QString& question) { return AskUser(question, 10) == 1; },
            [](const Refusal& refusal) { (void)ShowRefusal(refusal); }};
}
