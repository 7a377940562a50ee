#pragma once
// Operations of the planner view, the main window and a few windows that the
// units below them call. Each interface is implemented by one window; the
// program connects them at start-up (app/wiring.h), and an unconnected one does
// nothing. Tests connect their own.
#include <QChar>
#include <QDate>
#include <QString>

#include "core/upwardcalls.h"

struct CoreSession;

class DatePickerTargets;
class QLineEdit;

// The main window with its planner views.
class PlannerView {
  public:
    virtual ~PlannerView() = default;
    virtual void PaintDayView() = 0;
    virtual void PaintWeekView() = 0;
    virtual void PaintMonthView() = 0;
    virtual void ShowDayView() = 0;
    // The main window's status texts, paging buttons or synchronisation
    // image changed: show them.
    virtual void ShowMainStatus() = 0;
};

class IdlePlannerView : public PlannerView {
  public:
    void PaintDayView() override {}
    void PaintWeekView() override {}
    void PaintMonthView() override {}
    void ShowDayView() override {}
    void ShowMainStatus() override {}
};

// The window that edits the appointment clipboard.
class AppointmentClipboardWindow {
  public:
    virtual ~AppointmentClipboardWindow() = default;
    // Empties the appointment clipboard and shows its caption empty.
    virtual void EmptyAppointmentClipboard() = 0;
};

class IdleAppointmentClipboardWindow : public AppointmentClipboardWindow {
  public:
    void EmptyAppointmentClipboard() override {}
};

// The date picker window.
class DatePicker {
  public:
    virtual ~DatePicker() = default;
    // Lets the user pick a day for the field registered under code, next to field.
    virtual void PickDate(const DatePickerTargets& targets, QChar code, QLineEdit* field) = 0;
};

class IdleDatePicker : public DatePicker {
  public:
    void PickDate(const DatePickerTargets&, QChar, QLineEdit*) override {}
};

// The window of the online entries' intake log.
class IntakeLogWindow {
  public:
    virtual ~IntakeLogWindow() = default;
    // Shows the intake log of day (the hints window's notice of a refused online entry).
    virtual void ShowIntakeLog(const QDate& day) = 0;
};

class IdleIntakeLogWindow : public IntakeLogWindow {
  public:
    void ShowIntakeLog(const QDate&) override {}
};

// The iCalendar window.
class IcsExportWindow {
  public:
    virtual ~IcsExportWindow() = default;
    // Writes one day-dialog item (day YYYYMMDD) as an .ics file: through the
    // save dialog, or directly into "ics-dateien" for the change notice.
    virtual void ExportItemToIcs(const QString& item, const QString& day, bool direct,
                                 const QString& employeeKey) = 0;
};

class IdleIcsExportWindow : public IcsExportWindow {
  public:
    void ExportItemToIcs(const QString&, const QString&, bool, const QString&) override {}
};

// The vacation accounts.
class VacationAccountView {
  public:
    virtual ~VacationAccountView() = default;
    // Shows the employee's vacation account in the notice window (the planner's click on a row).
    virtual void ShowVacationAccount(const QString& employeeKey) = 0;
};

class IdleVacationAccountView : public VacationAccountView {
  public:
    void ShowVacationAccount(const QString&) override {}
};

using DatePickerSlot = UpwardSlot<DatePicker, IdleDatePicker>;

struct ViewWindows {
    UpwardSlot<PlannerView, IdlePlannerView> plannerView{"session.views.plannerView"};
    UpwardSlot<AppointmentClipboardWindow, IdleAppointmentClipboardWindow> clipboardWindow{
        "session.views.clipboardWindow"};
    DatePickerSlot datePicker{"session.views.datePicker"};
    UpwardSlot<IntakeLogWindow, IdleIntakeLogWindow> intakeLog{"session.views.intakeLog"};
    UpwardSlot<IcsExportWindow, IdleIcsExportWindow> icsExport{"session.views.icsExport"};
    UpwardSlot<VacationAccountView, IdleVacationAccountView> vacationAccount{"session.views.vacationAccount"};
};

void PaintDayView(CoreSession& session);
void PaintWeekView(CoreSession& session);
void PaintMonthView(CoreSession& session);
void ShowDayView(CoreSession& session);
void EmptyAppointmentClipboard(CoreSession& session);
void ShowMainStatus(CoreSession& session);
// Repaints the view of session.view.viewMode: the day or the week view, else the month view.
void RepaintByViewMode(CoreSession& session);
