#pragma once
// What an operation of several steps asks the user and tells him on its way,
// each at the moment it is met, so that he sees it where he always saw it:
// the window that started the operation answers with its message box, a test
// with a script.
#include <QString>
#include <functional>

#include "core/refusal.h"

struct UserTalk {
    // A question with "Ja"/"Nein": true for "Ja".
    std::function<bool(const QString& question)> confirm;
    // What was refused, or a note after which the operation goes on.
    std::function<void(const Refusal& refusal)> tell;
};
