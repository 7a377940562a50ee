#include "core/viewhooks.h"
#include "core/coresession.h"

#include "core/viewdate.h"

namespace {
void Call(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

ViewHooks& Views() {
    static ViewHooks hooks;
    return hooks;
}

void ResetViewHooks() { Views() = ViewHooks{}; }

void PaintDayView() { Call(Views().PaintDayView); }
void PaintWeekView() { Call(Views().PaintWeekView); }
void PaintMonthView() { Call(Views().PaintMonthView); }
void ShowDayView() { Call(Views().ShowDayView); }
void EmptyAppointmentClipboard() { Call(Views().EmptyAppointmentClipboard); }
void ShowMainStatus() { Call(Views().ShowMainStatus); }

void RepaintByViewMode(CoreSession& session) {
    if (session.view.viewMode == 0)
        PaintDayView();
    else if (session.view.viewMode == 2)
        PaintWeekView();
    else
        PaintMonthView();
}
