// The steps the windows' links offer beyond handing out the owned windows:
// the windows above a window's own subsystem, opened for it.
#include <QFrame>
#include <QLabel>

#include "app/mainform.h"
#include "appointments/forms/eventlogform.h"
#include "core/forms/modal.h"
#include "exchange/forms/outlookexportform.h"
#include "office/forms/mailaccountform.h"
#include "office/forms/uploadconnectionform.h"
#include "planner/forms/monthexportform.h"
#include "printing/forms/weekplanform.h"
#include "recurring/forms/appointmenttransferform.h"
#include "recurring/forms/changehistoryform.h"
#include "recurring/forms/founddayform.h"
#include "statistics/forms/weekstatisticsform.h"
#include "statistics/forms/yearstatisticsform.h"
#include "timerec/forms/timerecordingmenuform.h"
#include "vacation/forms/vacationaccountform.h"
#include "vacation/forms/vacationoverviewwindows.h"
#include "vacation/forms/vacationrequestform.h"
#include "webpublish/forms/webwindowform.h"

// Returned as FoundDayWindow, so callers need not know the concrete form.
FoundDayWindow* TMainForm::foundDayWindow() const {
    return masuTermForm_;
}

QFrame* TMainForm::SearchMarker() const {
    return SuchShape;
}

QLabel* TMainForm::ClipboardCaption() const {
    return ZwAblSText;
}

QString TMainForm::TransferAppointments(const QString& oldKey, const StringList& employeeKeys,
                                        QWidget* parent) {
    TTermDatKopForm transfer(session_, oldKey, employeeKeys, parent);
    ShowModal(transfer);
    // The form is a local object that survives the modal run, so its result can still be read
    // before it is destroyed on return.
    return transfer.OfferedNewKey();
}

void TMainForm::ShowOutlookExport(QWidget* parent) {
    // The dialog is built anew for each call and borrows maWahlForm_, which stays owned by the
    // main window.
    TExpOutlookForm outlookExport(session_, maWahlForm_, parent);
    ShowModal(outlookExport);
}

void TMainForm::ShowVacationRequest(QWidget* parent) {
    // Looks for a request form from an earlier call among the parent's children and creates one
    // only if there is none. The parent owns it, so the same form is reused until the parent is
    // deleted. The parent must not be null, as it is dereferenced at once.
    auto* form = parent->findChild<TUrlAntragForm*>();
    if (!form) form = new TUrlAntragForm(session_, pdfEmailForm_, parent);
    ShowModal(*form);
}

void TMainForm::ShowVacationAccounts(QWidget* parent) {
    TRestUrlForm accounts(session_, parent);
    accounts.ShowModalLocked();
}

void TMainForm::ShowEmployeeWeekPlans() {
    // The result of the modal run is dropped on purpose; callers learn nothing about how the
    // window was closed.
    if (maWochPlanForm_) (void)maWochPlanForm_->ShowModalLocked();
}

void TMainForm::ShowAppointmentExport() {
    TTermAusForm monthExport(session_, maWahlForm_, this);
    ShowModal(monthExport);
}

bool TMainForm::ShowMailConnection() {
    // The return value tells whether the window exists, not whether the user confirmed anything in
    // it.
    if (!emailVerbForm_) return false;
    // The same window object serves every call, so the password is hidden before each showing
    // rather than once at creation.
    emailVerbForm_->HidePassword();
    ShowModal(*emailVerbForm_);
    return true;
}

bool TMainForm::ShowUploadConnection() {
    // Follows the pattern of ShowMailConnection: false means only that the window was not built.
    if (!ftpVerbForm_) return false;
    ftpVerbForm_->HidePassword();
    ShowModal(*ftpVerbForm_);
    return true;
}

void TMainForm::ShowWebSettings() {
    // Unlike the two connection windows, a missing window is not reported to the caller.
    if (!webAnsichtForm_) return;
    webAnsichtForm_->HidePassword();
    ShowModal(*webAnsichtForm_);
}

void TMainForm::ShowEventLog() {
    // A fresh window per call, so nothing from an earlier showing is carried over in it.
    TTermProtoForm eventLog(session_, this);
    ShowModal(eventLog);
}

void TMainForm::ShowDayWeekStatistics() {
    if (wocheFO1Form_) wocheFO1Form_->OpenFromSettings(920);
}

void TMainForm::ShowMonthYearStatistics() {
    if (monatFO2Form_) monatFO2Form_->OpenFromSettings(1080);
}

void TMainForm::ShowSickLeaveYearOverview() {
    // The :: is needed to reach the free function, as this method hides its name.
    if (absenceOverview_) ::ShowSickLeaveYearOverview(*absenceOverview_);
}

void TMainForm::ShowTimeRecordingMenu() {
    // Set by CreateOwnedForms from the time recording module's result; before that there is no
    // menu to show.
    if (timeRecordingMenu_) ShowModal(*timeRecordingMenu_);
}

void TMainForm::ShowAppointmentChangeHistory() {
    TGelTerminForm history(session_, masuTermForm_, this);
    ShowModal(history);
}
