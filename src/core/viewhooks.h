#pragma once
// Operations of the planner view and the main window that the units below
// them call. The windows install them (the start-up checks that each one has
// its owner); an uninstalled one does nothing. Tests install their own.
#include <QChar>
#include <QDate>
#include <QString>

#include "core/hooks.h"

struct CoreSession;

class DatePickerTargets;
class QLineEdit;

struct ViewHooks {
    Hook<void()> PaintDayView{"session.viewHooks.PaintDayView"};
    Hook<void()> PaintWeekView{"session.viewHooks.PaintWeekView"};
    Hook<void()> PaintMonthView{"session.viewHooks.PaintMonthView"};
    Hook<void()> ShowDayView{"session.viewHooks.ShowDayView"};
    // Empties the appointment clipboard and shows its caption empty.
    Hook<void()> EmptyAppointmentClipboard{"session.viewHooks.EmptyAppointmentClipboard"};
    // The main window's status texts, paging buttons or synchronisation
    // image changed: show them.
    Hook<void()> ShowMainStatus{"session.viewHooks.ShowMainStatus"};
    // Lets the user pick a day for the field registered under code, next to field.
    Hook<void(const DatePickerTargets& targets, QChar code, QLineEdit* field)> PickDate{
        "session.viewHooks.PickDate"};
    // Shows the intake log of day (the hints window's notice of a refused online entry).
    Hook<void(const QDate& day)> ShowIntakeLog{"session.viewHooks.ShowIntakeLog"};
    // Writes one day-dialog item (day YYYYMMDD) as an .ics file: through the
    // save dialog, or directly into "ics-dateien" for the change notice.
    Hook<void(const QString& item, const QString& day, bool direct, const QString& employeeKey)>
        ExportItemToIcs{"session.viewHooks.ExportItemToIcs"};
    // Shows the employee's vacation account in the notice window (the planner's click on a row).
    Hook<void(const QString& employeeKey)> ShowVacationAccount{"session.viewHooks.ShowVacationAccount"};
};

void ResetViewHooks(CoreSession& session);

void PaintDayView(CoreSession& session);
void PaintWeekView(CoreSession& session);
void PaintMonthView(CoreSession& session);
void ShowDayView(CoreSession& session);
void EmptyAppointmentClipboard(CoreSession& session);
void ShowMainStatus(CoreSession& session);
// Repaints the view of session.view.viewMode: the day or the week view, else the month view.
void RepaintByViewMode(CoreSession& session);
