#pragma once
// The month view: the employees of the page as rows against the days of the
// shown month, framed by the last days of the month before and the first days
// of the month after. Every appointment is a thin bar in its kind's colour in
// the morning half, the afternoon half or across a day cell.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/stringlist.h"

// The whole view, on the view canvas (planner/viewcanvas.h).
void PaintMonthViewOnCanvas();
// The bars of the items in the planner's TermineListBox (month layout) in the
// cell of day d of the row whose base line is GridRowsTop + o; the cell is
// column d + b - 2.
void PaintMonthRow(int o, int b, int d);
// The bars of one row's days of the month before (from day firstDay to its
// last day) and of the month after (days 1 .. limit - 1). The shown date is
// that neighbour month's while they run.
void PaintPreviousMonthDays(const QString& key, int firstDay, int rowOffset);
void PaintNextMonthDays(const QString& key, int limit, int rowOffset);

// Walks key's lines of a month list for the days firstDay..lastDay in list
// order, then the days without a line; for each day TermineListBox gets its
// one-time and recurring items (month layout) and paintCell paints them.
void PaintDaysOfMonthList(const StringList& monthList, const QString& key, int firstDay, int lastDay,
                          const std::function<void(int day)>& paintCell);
// The one-time entries of a day line's value as month-layout items
// ("HHMMHHMM---<kind><description>"), at most ten, descriptions cut to 60.
QStringList MonthItemsOfDayEntries(const QString& value);
// Length of the month after the shown one, by the shown year's leap rule.
int FollowingMonthLength();
