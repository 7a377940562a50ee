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
#include "core/forms/messagewindow.h"
#include "core/forms/noticewindowform.h"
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

// The implementers that are units rather than windows, and the dialogs no
// window holds (the desktop's folder picker). They live as long as the main
// window, whose child they are, and let go of their slots with it.
struct ProgramImplementers : QObject {
    static constexpr const char* kName = "upwardCallImplementers";
    ProgramImplementers(Session& s, QObject* mainWindow) : QObject(mainWindow), session(s), units(s) {
        setObjectName(QString::fromLatin1(kName));
        units.Connect();
        session.folderPicker.Connect(folderPicker);
    }
    ~ProgramImplementers() override { session.folderPicker.Release(folderPicker); }
    Session& session;
    UnitImplementers units;
    FolderPickerDialog folderPicker;
};

// Every slot a window implements, with that window: none where the main window
// did not build it (a test of one window).
template <typename Visit>
void EachWindowSlot(Session& session, TMainForm& mainWindow, Visit visit) {
    ViewWindows& views = session.views;
    visit(views.plannerView, &mainWindow);
    visit(views.clipboardWindow, mainWindow.schnellForm());
    visit(views.datePicker, mainWindow.auswTagForm());
    visit(views.intakeLog, mainWindow.webMailProtoForm());
    visit(views.icsExport, mainWindow.icalTerminForm());
    MainTimerCalls& timer = session.planner.timerCalls;
    visit(timer.window, &mainWindow);
    visit(timer.reminderWindow, mainWindow.timerForm());
    visit(session.pollCalls.folderReopening, &mainWindow);
    // The windows the planner, the appointments and the day dialog open.
    visit(session.planner.surface, &mainWindow);
    visit(session.planner.clickWindows, &mainWindow);
    visit(session.planner.contactCard, mainWindow.employeeCard());
    AppointmentWindows& appointmentWindows = session.appointments.windows;
    visit(appointmentWindows.editors.oneTime, mainWindow.termNeuForm());
    visit(appointmentWindows.employeeChooser, mainWindow.termNeuForm());
    visit(appointmentWindows.editors.recurring, mainWindow.wdhTerminForm());
    visit(appointmentWindows.captionTimePicker, mainWindow.schnellForm());
    visit(session.recurring.dayDialogWindow, mainWindow.maTerminForm());
    visit(session.staff.passwordPrompt, mainWindow.aktPassForm());
}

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
    EachWindowSlot(session, mainWindow, [](auto& slot, auto* window) {
        if (window) slot.Connect(*window);
    });
    new ProgramImplementers(session, &mainWindow);
}

void DisconnectUpwardCalls(Session& session, TMainForm& mainWindow) {
    EachWindowSlot(session, mainWindow, [](auto& slot, auto*) { slot.Disconnect(); });
    const QList<QObject*> owners = mainWindow.findChildren<QObject*>(
        QString::fromLatin1(ProgramImplementers::kName), Qt::FindDirectChildrenOnly);
    qDeleteAll(owners);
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
