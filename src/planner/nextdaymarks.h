#pragma once
// The following day's appointments as small marks in the day view's narrow
// column, and one day's items without painting.
#include <QString>

struct PlannerLayer;

// The day is the ticker date; mode 1: it lies in the shown month, 2: in the
// month after; any other: no one-time entries and only daily and yearly rules.
// x is the column's left edge + 1, y the top of the row's cells.
void PaintDayMarks(PlannerLayer& session, int mode, int x, const QString& key, int y);
// TermineListBox := the items of session.view.currentEmployeeKey on that day of the shown
// month, in the day layout (0) or the month and week layout (1, 2).
void FillDayList(PlannerLayer& session, int layout, int day);

// When the following month's file was last reloaded for the marks.
struct NextMonthReload {
    QString Clock = QStringLiteral("00:00:00");
    int Month = 0, Year = 0;
};
