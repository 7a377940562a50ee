#include "core/forms/refusalview.h"

#include "core/forms/messagebox.h"
#include "core/messages.h"

int ShowRefusal(const Refusal& refusal) {
    if (!refusal) return int(DialogAnswer::None);
    if (refusal.shownAs == ShownAs::MessageBox) return ShowMessageDialog(RefusalText(refusal));
    ShowNotice(RefusalText(refusal));
    return int(DialogAnswer::None);
}

void ShowRefusals(const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) ShowRefusal(refusal);
}
