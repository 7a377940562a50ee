#pragma once
// Operations of the planner view and the main window that the units below
// them call. The windows install them (the start-up checks that each one has
// its owner); an uninstalled one does nothing. Tests install their own.
#include "core/hooks.h"

#include <QChar>
#include <QDate>
#include <QString>

struct CoreSession;

class DatePickerTargets;
class QLineEdit;

struct ViewHooks {
    Hook<void()> PaintDayView{"Views().PaintDayView"};
    Hook<void()> PaintWeekView{"Views().PaintWeekView"};
    Hook<void()> PaintMonthView{"Views().PaintMonthView"};
    Hook<void()> ShowDayView{"Views().ShowDayView"};
    // Empties the appointment clipboard and shows its caption empty.
    Hook<void()> EmptyAppointmentClipboard{"Views().EmptyAppointmentClipboard"};
    // The main window's status texts, paging buttons or synchronisation
    // image changed: show them.
    Hook<void()> ShowMainStatus{"Views().ShowMainStatus"};
    // Lets the user pick a day for the field registered under code, next to field.
    Hook<void(const DatePickerTargets& targets, QChar code, QLineEdit* field)> PickDate{"Views().PickDate"};
    // Shows the intake log of day (the hints window's notice of a refused online entry).
    Hook<void(const QDate& day)> ShowIntakeLog{"Views().ShowIntakeLog"};
    // Writes one day-dialog item (day YYYYMMDD) as an .ics file: through the
    // save dialog, or directly into "ics-dateien" for the change notice.
    Hook<void(const QString& item, const QString& day, bool direct, const QString& employeeKey)> ExportItemToIcs{
        "Views().ExportItemToIcs"};
};

ViewHooks& Views();
void ResetViewHooks();

void PaintDayView();
void PaintWeekView();
void PaintMonthView();
void ShowDayView();
void EmptyAppointmentClipboard();
void ShowMainStatus();
// Repaints the view of View().viewMode: 0 the day view, 2 the week view, else the month view.
void RepaintByViewMode(CoreSession& session);
