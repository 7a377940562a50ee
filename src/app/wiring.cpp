#include "app/wiring.h"

#include "app/mainform.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/datepickerform.h"
#include "exchange/forms/icalendarform.h"
#include "session/session.h"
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
}

void DisconnectUpwardCalls(Session& session) {
    ViewWindows& views = session.views;
    views.plannerView.Disconnect();
    views.clipboardWindow.Disconnect();
    views.datePicker.Disconnect();
    views.intakeLog.Disconnect();
    views.icsExport.Disconnect();
}
