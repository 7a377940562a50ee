#include "app/wiring.h"

#include <QObject>

#include "app/mainform.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/datepickerform.h"
#include "core/forms/helpwindow.h"
#include "exchange/forms/icalendarform.h"
#include "planner/forms/timerform.h"
#include "planner/maintimer.h"
#include "session/session.h"
#include "staff/employeeselection.h"
#include "vacation/vacationaccounts.h"
#include "webpublish/forms/intakelogviewerform.h"
#include "webpublish/webupload.h"

namespace {

// A window the main window did not build (a test of one window) stays unconnected.
template <typename Slot, typename Window>
void ConnectWindow(Slot& slot, Window* window) {
    if (window) slot.Connect(*window);
}

// The implementers that are units rather than windows. They live as long as
// the main window, whose child they are, and let go of their slots with it.
struct UnitImplementers : QObject {
    UnitImplementers(Session& s, QObject* mainWindow)
        : QObject(mainWindow), session(s), timerSteps(s), vacationAccount(s) {}
    ~UnitImplementers() override {
        session.planner.timerCalls.sideSteps.Release(timerSteps);
        session.helpWindow.Release(helpWindow);
        session.views.vacationAccount.Release(vacationAccount);
        ReleaseCoreStepUnits();
    }

    // The implementers of core's calendar, holiday, ways-out, opening and program-end calls.
    void ReleaseCoreStepUnits() {
        session.openingSteps.Release(openingSteps);
        session.waysOut.chosenSelection.Release(chosenSelection);
        session.waysOut.transfers.Release(transfers);
    }

    Session& session;
    InterimTimerSteps timerSteps;
    ProgramHelpWindow helpWindow;
    VacationAccountNotice vacationAccount;
    PlannerOpeningSteps openingSteps{session};
    EmployeeSelectionChoice chosenSelection{session};
    WebTransferCancel transfers{session};
};

}  // namespace

void ConnectUpwardCalls(Session& session, TMainForm& mainWindow) {
    ViewWindows& views = session.views;
    views.plannerView.Connect(mainWindow);
    ConnectWindow(views.clipboardWindow, mainWindow.schnellForm());
    ConnectWindow(views.datePicker, mainWindow.auswTagForm());
    ConnectWindow(views.intakeLog, mainWindow.webMailProtoForm());
    ConnectWindow(views.icsExport, mainWindow.icalTerminForm());

    auto* units = new UnitImplementers(session, &mainWindow);
    MainTimerCalls& timer = session.planner.timerCalls;
    timer.window.Connect(mainWindow);
    ConnectWindow(timer.reminderWindow, mainWindow.timerForm());
    timer.sideSteps.Connect(units->timerSteps);

    session.helpWindow.Connect(units->helpWindow);
    views.vacationAccount.Connect(units->vacationAccount);

    // Core's calendar, holiday, ways-out, opening and program-end calls.
    session.openingSteps.Connect(units->openingSteps);
    session.waysOut.chosenSelection.Connect(units->chosenSelection);
    session.waysOut.transfers.Connect(units->transfers);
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

    // Core's calendar, holiday, ways-out, opening and program-end calls.
    session.openingSteps.Disconnect();
    session.waysOut.chosenSelection.Disconnect();
    session.waysOut.transfers.Disconnect();
}
