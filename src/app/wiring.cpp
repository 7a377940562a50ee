#include "app/wiring.h"

#include <QGuiApplication>
#include <QObject>

#include "app/mainform.h"
#include "app/polledunits.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/datepickerform.h"
#include "core/busycursor.h"
#include "core/forms/helpwindow.h"
#include "core/forms/messageboxform.h"
#include "core/forms/noticewindowform.h"
#include "core/messages.h"
#include "exchange/forms/icalendarform.h"
#include "planner/clickdispatch.h"
#include "office/forms/folderpickerdialog.h"
#include "planner/forms/timerform.h"
#include "planner/maintimer.h"
#include "planner/quickentry.h"
#include "session/session.h"
#include "staff/employeeselection.h"
#include "staff/forms/passwordform.h"
#include "staff/staffstate.h"
#include "vacation/vacationaccounts.h"
#include "webpublish/forms/intakelogviewerform.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webupload.h"
#include "website/activesite.h"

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
        : QObject(mainWindow), session(s), timerSteps(s), vacationAccount(s), polled(s), staffPoll(s) {}
    ~UnitImplementers() override {
        session.planner.timerCalls.sideSteps.Release(timerSteps);
        session.helpWindow.Release(helpWindow);
        session.views.vacationAccount.Release(vacationAccount);
        session.pollCalls.staffSteps.Release(staffPoll);
        session.webPublish.siteWriters.Release(sitePictures);
        session.webPublish.uploadOwners.Release(uploadSteps);
        session.staff.workstationWatch.Release(employeeWatch);
        ReleaseCoreStepUnits();
        // The desktop's folder picker.
        session.folderPicker.Release(folderPicker);
        ReleasePlannerCellUnits();
    }

    // The planner's cell actions and the quick entries' repaints.
    void ReleasePlannerCellUnits() {
        session.planner.clickActions.Release(clickActions);
        session.planner.quickRepaints.Release(quickRepaints);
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
    PolledUnits polled;
    StaffPollUnit staffPoll;
    // The web publishing run's steps: the site's pictures and the upload's own steps.
    ActiveSitePictures sitePictures{session};
    PublishingUploadSteps uploadSteps{session};
    // The main timer's share of another employee at this PC.
    TimerEmployeeWatch employeeWatch{session};
    PlannerOpeningSteps openingSteps{session};
    EmployeeSelectionChoice chosenSelection{session};
    WebTransferCancel transfers{session};
    // The planner's cell actions and the quick entries' repaints.
    PlannerClickActions clickActions;
    PlannerQuickEntryRepaints quickRepaints;
    // The desktop's folder picker.
    FolderPickerDialog folderPicker;
};

// The desktop's message box and notice window: the main window's.
class MainMessageWindows : public MessageWindow {
  public:
    explicit MainMessageWindows(TMainForm& mainWindow) : mainWindow_(mainWindow) {}
    int Ask(const QString& text, int kind) override {
        return mainWindow_.zeigeNachrichtForm()->Ask(text, kind);
    }
    void ShowNotice(const QString& text) override { mainWindow_.zeigeBotschaftForm()->ShowText(text); }

  private:
    TMainForm& mainWindow_;
};

// The window system's wait cursor.
class WaitCursor : public BusyCursor {
  public:
    void ShowBusy(bool busy) override {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
};

// The desktop's implementers live as long as the main window, whose child they are.
struct DesktopImplementers : QObject {
    explicit DesktopImplementers(TMainForm& mainWindow) : QObject(&mainWindow), messages(mainWindow) {}
    ~DesktopImplementers() override {
        Dialogs().messageWindow.Release(messages);
        DesktopCursor().Release(cursor);
    }
    MainMessageWindows messages;
    WaitCursor cursor;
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

    // The settings applied at every opening and the lists and steps of the poll.
    ConnectPolledUnits(session, units->polled);
    session.pollCalls.staffSteps.Connect(units->staffPoll);
    session.pollCalls.folderReopening.Connect(mainWindow);
    // webPublish.siteWriters, webPublish.uploadOwners
    session.webPublish.siteWriters.Connect(units->sitePictures);
    session.webPublish.uploadOwners.Connect(units->uploadSteps);

    // staff.workstationWatch, staff.passwordPrompt
    session.staff.workstationWatch.Connect(units->employeeWatch);
    ConnectWindow(session.staff.passwordPrompt, mainWindow.aktPassForm());
    // Core's calendar, holiday, ways-out, opening and program-end calls.
    session.openingSteps.Connect(units->openingSteps);
    session.waysOut.chosenSelection.Connect(units->chosenSelection);
    session.waysOut.transfers.Connect(units->transfers);
    // The planner's cell actions and the quick entries' repaints; the windows
    // the planner and the appointments open connect themselves.
    session.planner.clickActions.Connect(units->clickActions);
    session.planner.quickRepaints.Connect(units->quickRepaints);
    // The desktop's folder picker.
    session.folderPicker.Connect(units->folderPicker);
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
    // The planner's cell actions and the quick entries' repaints.
    session.planner.clickActions.Disconnect();
    session.planner.quickRepaints.Disconnect();
    // The desktop's folder picker.
    session.folderPicker.Disconnect();
}

void ConnectDesktopWindows(TMainForm& mainWindow) {
    auto* desktop = new DesktopImplementers(mainWindow);
    Dialogs().messageWindow.Connect(desktop->messages);
    DesktopCursor().Connect(desktop->cursor);
}

void DisconnectDesktopWindows() {
    Dialogs().messageWindow.Disconnect();
    DesktopCursor().Disconnect();
}

PolledUnits::PolledUnits(Session& s)
    : session(s),
      contactCaptions(s),
      mail(s),
      pdfUpload(s),
      web(s),
      recurring(s),
      weekPlans(s),
      vacationAccounts(s),
      neighbourMonths(s),
      eventLog(s) {}

PolledUnits::~PolledUnits() {
    AppliedSettings& applied = session.appliedSettings;
    applied.contactCaptions.Release(contactCaptions);
    applied.mail.Release(mail);
    applied.pdfUpload.Release(pdfUpload);
    applied.web.Release(web);
    PolledLists& lists = session.polledLists;
    lists.recurring.Release(recurring);
    lists.weekPlans.Release(weekPlans);
    lists.vacationAccounts.Release(vacationAccounts);
    lists.neighbourMonths.Release(neighbourMonths);
    session.pollCalls.eventLog.Release(eventLog);
}

void ConnectPolledUnits(Session& session, PolledUnits& units) {
    AppliedSettings& applied = session.appliedSettings;
    applied.contactCaptions.Connect(units.contactCaptions);
    applied.mail.Connect(units.mail);
    applied.pdfUpload.Connect(units.pdfUpload);
    applied.web.Connect(units.web);
    PolledLists& lists = session.polledLists;
    lists.recurring.Connect(units.recurring);
    lists.weekPlans.Connect(units.weekPlans);
    lists.vacationAccounts.Connect(units.vacationAccounts);
    lists.neighbourMonths.Connect(units.neighbourMonths);
    session.pollCalls.eventLog.Connect(units.eventLog);
}
