#include "app/wiring.h"

#include "app/mainform.h"
#include "app/unitimplementers.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/datepickerform.h"
#include "exchange/forms/icalendarform.h"
#include "planner/forms/timerform.h"
#include "session/session.h"
#include "staff/forms/passwordform.h"
#include "webpublish/forms/intakelogviewerform.h"

namespace {

// A window the main window did not build (a test of one window) stays unconnected.
template <typename Slot, typename Window>
void ConnectWindow(Slot& slot, Window* window) {
    if (window) slot.Connect(*window);
}

}  // namespace

void ConnectUpwardCalls(Session& session, TMainForm& mainWindow) {
    ViewWindows& views = session.views;
    views.plannerView.Connect(mainWindow);
    ConnectWindow(views.clipboardWindow, mainWindow.schnellForm());
    ConnectWindow(views.datePicker, mainWindow.auswTagForm());
    ConnectWindow(views.intakeLog, mainWindow.webMailProtoForm());
    ConnectWindow(views.icsExport, mainWindow.icalTerminForm());

    // The implementers that are units rather than windows live as long as the
    // main window, whose child they are, and let go of their slots with it.
    auto* units = new UnitImplementers(session, &mainWindow);
    units->Connect();
    MainTimerCalls& timer = session.planner.timerCalls;
    timer.window.Connect(mainWindow);
    ConnectWindow(timer.reminderWindow, mainWindow.timerForm());

    session.pollCalls.folderReopening.Connect(mainWindow);
    // staff.passwordPrompt
    ConnectWindow(session.staff.passwordPrompt, mainWindow.aktPassForm());
}

void DisconnectUpwardCalls(Session& session) {
    ViewWindows& views = session.views;
    views.plannerView.Disconnect();
    views.clipboardWindow.Disconnect();
    views.datePicker.Disconnect();
    views.intakeLog.Disconnect();
    views.icsExport.Disconnect();
    views.vacationAccount.Disconnect();

    MainTimerCalls& timer = session.planner.timerCalls;
    timer.window.Disconnect();
    timer.reminderWindow.Disconnect();
    timer.sideSteps.Disconnect();

    session.helpWindow.Disconnect();

    // Core's ways-out and opening calls.
    session.openingSteps.Disconnect();
    session.waysOut.chosenSelection.Disconnect();
    session.waysOut.transfers.Disconnect();
    session.webPublish.siteWriters.Disconnect();
    session.webPublish.uploadOwners.Disconnect();

    session.staff.workstationWatch.Disconnect();
    session.staff.passwordPrompt.Disconnect();
    AppliedSettings& applied = session.appliedSettings;
    applied.contactCaptions.Disconnect();
    applied.mail.Disconnect();
    applied.pdfUpload.Disconnect();
    applied.web.Disconnect();
    PolledLists& lists = session.polledLists;
    lists.recurring.Disconnect();
    lists.weekPlans.Disconnect();
    lists.vacationAccounts.Disconnect();
    lists.neighbourMonths.Disconnect();
    PollCalls& poll = session.pollCalls;
    poll.staffSteps.Disconnect();
    poll.folderReopening.Disconnect();
    poll.eventLog.Disconnect();

    // Core's calendar, holiday and program-end calls, the day dialog's list.
    session.miniCalendar.Disconnect();
    session.yearVacationAccounts.Disconnect();
    session.appointments.windows.dayList.Disconnect();
    session.programEnd.ending.Disconnect();
}
