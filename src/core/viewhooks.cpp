/*
 * Forwards plain function calls to the hooks stored in the session passed in. Each call looks its
 * hook up anew, so one installed later takes effect at the next call.
 */
#include "core/viewhooks.h"

#include "core/coresession.h"
#include "core/viewdate.h"

namespace {
// Calling an empty std::function throws, hence the test.
void Call(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

void ResetViewHooks(CoreSession& session) {
    session.viewHooks = ViewHooks{};
}

void PaintDayView(CoreSession& session) {
    Call(session.viewHooks.PaintDayView);
}
void PaintWeekView(CoreSession& session) {
    Call(session.viewHooks.PaintWeekView);
}
void PaintMonthView(CoreSession& session) {
    Call(session.viewHooks.PaintMonthView);
}
void ShowDayView(CoreSession& session) {
    Call(session.viewHooks.ShowDayView);
}
void EmptyAppointmentClipboard(CoreSession& session) {
    Call(session.viewHooks.EmptyAppointmentClipboard);
}
void ShowMainStatus(CoreSession& session) {
    Call(session.viewHooks.ShowMainStatus);
}

// A mode outside the enum's values, such as 7, ends in the month view.
void RepaintByViewMode(CoreSession& session) {
    if (session.view.viewMode == ViewMode::Day)
        PaintDayView(session);
    else if (session.view.viewMode == ViewMode::Week)
        PaintWeekView(session);
    else
        PaintMonthView(session);
}
