#pragma once
// Operations of the planner view and the main window that the units below
// them call. The windows install them; until one is installed its call does
// nothing. Tests install their own.
#include <functional>

struct ViewHooks {
    std::function<void()> PaintDayView;
    std::function<void()> PaintWeekView;
    std::function<void()> PaintMonthView;
    std::function<void()> ShowDayView;
    // Empties the appointment clipboard and shows its caption empty.
    std::function<void()> EmptyAppointmentClipboard;
    // The main window's status texts, paging buttons or synchronisation
    // image changed: show them.
    std::function<void()> ShowMainStatus;
};

ViewHooks& Views();
void ResetViewHooks();

void PaintDayView();
void PaintWeekView();
void PaintMonthView();
void ShowDayView();
void EmptyAppointmentClipboard();
void ShowMainStatus();
// Repaints the view of ViewMode: 0 the day view, 2 the week view, else the month view.
void RepaintByViewMode();
