#pragma once

struct PlannerLayer;
// The repaints after a quick entry: every row's day area of the current page
// (when the month file was reloaded meanwhile) or only the changed
// employee-day. Both work on the geometry of the last full paint and poll
// nothing; EdgeDayContext selects a neighbour month's columns.
void RefreshDayViewRows(PlannerLayer& session);
void RefreshMonthViewRows(PlannerLayer& session);
void RefreshWeekViewRows(PlannerLayer& session);
// The refresh of the current session.view.viewMode.
void RefreshCurrentViewRows(PlannerLayer& session);
// The employee-day of session.view.currentEmployeeKey on the shown date in the row
// ClickedRowOffset: the whole row in the day view, the one cell otherwise.
void PaintAppointmentCells(PlannerLayer& session);
