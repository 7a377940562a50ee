/*
 * Shows a refusal in the window its shownAs asks for and turns it into 0, or into 1 without any
 * message.
 */
#include "core/tellrefusal.h"

#include "core/messages.h"

int TellRefusal(const Refusal& refusal) {
    if (!refusal) return 1;
    if (refusal.shownAs == ShownAs::Notice)
        ShowNotice(RefusalText(refusal));
    else
        ShowMessageDialog(RefusalText(refusal));
    return 0;
}
