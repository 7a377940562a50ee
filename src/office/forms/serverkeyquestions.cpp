/*
 * Puts the server key questions into message boxes, where answer 1 alone counts as yes.
 */
#include "office/forms/serverkeyquestions.h"

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"

SftpServerKeyQuestions AskingServerKeyQuestions() {
    return {[](const QString& question) { return AskUser(question, 20) == 1; },
            [](const Refusal& refusal) { ShowRefusal(refusal); }};
}
