#include "app/wiring.h"

#include <QGuiApplication>
#include <QObject>

#include "app/mainform.h"
#include "app/unitimplementers.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/datepickerform.h"
#include "appointments/forms/dayeditorform.h"
#include "core/busycursor.h"
#include "core/forms/messageboxform.h"
#include "core/forms/noticewindowform.h"
#include "core/messages.h"
#include "exchange/forms/icalendarform.h"
#include "office/forms/folderpickerdialog.h"
#include "planner/forms/timerform.h"
#include "recurring/forms/daydialogform.h"
#include "recurring/forms/recurringeditorform.h"
#include "session/session.h"
#include "staff/forms/passwordform.h"
#include "timerec/forms/employeecardform.h"
#include "webpublish/forms/intakelogviewerform.h"

namespace {

// A window the main window did not build (a test of one window) stays unconnected.
template <typename Slot, typename Window>
void ConnectWindow(Slot& slot, Window* window) {
    if (window) slot.Connect(*window);
}

// The dialogs the logic opens that no window of the program holds: the
// desktop's folder picker. They live as long as the main window.
struct DialogImplementers : QObject {
    DialogImplementers(Session& s, QObject* mainWindow) : QObject(mainWindow), session(s) {}
    ~DialogImplementers() override { session.folderPicker.Release(folderPicker); }
    Session& session;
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

    // The implementers that are units rather than windows live as long as the
    // main window, whose child they are, and let go of their slots with it.
    auto* units = new UnitImplementers(session, &mainWindow);
    units->Connect();
    MainTimerCalls& timer = session.planner.timerCalls;
    timer.window.Connect(mainWindow);
    ConnectWindow(timer.reminderWindow, mainWindow.timerForm());

    session.pollCalls.folderReopening.Connect(mainWindow);
    // The windows the planner, the appointments and the day dialog open.
    session.planner.surface.Connect(mainWindow);
    session.planner.clickWindows.Connect(mainWindow);
    ConnectWindow(session.planner.contactCard, mainWindow.employeeCard());
    AppointmentWindows& appointmentWindows = session.appointments.windows;
    ConnectWindow(appointmentWindows.editors.oneTime, mainWindow.termNeuForm());
    ConnectWindow(appointmentWindows.employeeChooser, mainWindow.termNeuForm());
    ConnectWindow(appointmentWindows.editors.recurring, mainWindow.wdhTerminForm());
    ConnectWindow(appointmentWindows.captionTimePicker, mainWindow.schnellForm());
    ConnectWindow(session.recurring.dayDialogWindow, mainWindow.maTerminForm());
    ConnectWindow(session.staff.passwordPrompt, mainWindow.aktPassForm());
    // The desktop's folder picker; the windows the planner and the
    // appointments open connect themselves.
    auto* dialogs = new DialogImplementers(session, &mainWindow);
    session.folderPicker.Connect(dialogs->folderPicker);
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
    // The planner's cell actions and the quick entries' repaints.
    session.planner.clickActions.Disconnect();
    session.planner.quickRepaints.Disconnect();
    session.planner.contactCard.Disconnect();
    session.planner.surface.Disconnect();
    session.planner.clickWindows.Disconnect();
    AppointmentWindows& appointmentWindows = session.appointments.windows;
    appointmentWindows.editors.oneTime.Disconnect();
    appointmentWindows.employeeChooser.Disconnect();
    appointmentWindows.editors.recurring.Disconnect();
    appointmentWindows.captionTimePicker.Disconnect();
    session.recurring.dayDialogWindow.Disconnect();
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
