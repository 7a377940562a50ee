#pragma once
// The day view: the employees of the page as rows against the hours of the
// shown day, each appointment a bar with its description, the following day
// in a narrow column at the right and the current time as a vertical line.
#include <QString>

// The whole view, on the view canvas.
void PaintDayViewOnCanvas();
// The bars of the day-layout items in the planner's TermineListBox in the row
// whose base line is GridRowsTop + rowOffset; w5 is the five-minute slot width.
void PaintDayRow(int rowOffset, int w5, const QString& key);
// The free part of a day by its week plan character ('2' afternoon, '3'
// morning, '4' the whole working time), in pixels from the start of an hour
// axis with w pixels per five minutes; from = to = 0 when none.
struct FreeSpan {
    int from = 0, to = 0;
    bool wholeDay = false;
};
FreeSpan FreeSpanOf(QChar plan, int w);
// Five-minute slot of an HHMM time.
int SlotOf(int hhmm);
