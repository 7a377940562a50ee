/*
 * Passes view operations from lower units to the windows connected in the session's slots. The
 * slot's arrow yields its idle object while nothing is connected, so no call here needs a null
 * test. RepaintByViewMode picks one of the three paint calls from the session's view mode.
 */
#include "core/viewwindows.h"

#include "core/coresession.h"
#include "core/viewdate.h"

void PaintDayView(CoreSession& session) {
    session.views.plannerView->PaintDayView();
}
void PaintWeekView(CoreSession& session) {
    session.views.plannerView->PaintWeekView();
}
void PaintMonthView(CoreSession& session) {
    session.views.plannerView->PaintMonthView();
}
void ShowDayView(CoreSession& session) {
    session.views.plannerView->ShowDayView();
}
void EmptyAppointmentClipboard(CoreSession& session) {
    session.views.clipboardWindow->EmptyAppointmentClipboard();
}
void ShowMainStatus(CoreSession& session) {
    session.views.plannerView->ShowMainStatus();
}

void RepaintByViewMode(CoreSession& session) {
    if (session.view.viewMode == ViewMode::Day)
        PaintDayView(session);
    else if (session.view.viewMode == ViewMode::Week)
        PaintWeekView(session);
    else
        PaintMonthView(session);
}
