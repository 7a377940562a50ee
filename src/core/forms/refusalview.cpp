#include "core/forms/refusalview.h"

#include <QApplication>

#include "core/forms/messagebox.h"
#include "core/modaldialog.h"

int ShowRefusal(const Refusal& refusal) {
    if (!refusal) return int(DialogAnswer::None);
    if (refusal.shownAs == ShownAs::MessageBox) return ShowMessageDialog(RefusalText(refusal));
    ShowNotice(RefusalText(refusal));
    return int(DialogAnswer::None);
}

void ShowRefusals(const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) ShowRefusal(refusal);
}

bool RefusalsCanBeToldNow() {
    return NoModalDialogOpen() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void TellRefusalsMet(RefusalsMet& met) {
    // One at a time: a box shown here opens its own loop, in which more may be
    // met, and a refusal is taken out only when it can be shown at once.
    while (!met.Empty() && RefusalsCanBeToldNow()) (void)ShowRefusal(met.TakeFirst());
}
