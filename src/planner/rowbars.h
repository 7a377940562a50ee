#pragma once
// The appointment bars of one employee's row as the day and the week view
// draw them: all-day absences widened to the working time, marks for items
// before or after the shown hours, items cut to those hours and bars
// staggered so that overlapping ones stay apart. A view decides where an
// item's parts sit, where a bar goes and how it, its text and its
// recurrence mark look.
#include <QChar>
#include <QString>

#include "planner/viewinputs.h"

struct PlannerLayer;
class Canvas;

// One item of the planner's list as a view reads it.
struct RowItem {
    int from = 0, to = 0;  // HHMM; an all-day absence is 0115-0130
    QChar recurrence;      // the view's recurrence character
    QChar kind;
    QString description;
};

// A bar within the shown hours: its times, its kind's colours and its top and bottom.
struct RowBar {
    int from = 0, to = 0;
    KindColours colours;
    int top = 0, bottom = 0;
};

class RowBarPainter {
  public:
    virtual ~RowBarPainter() = default;
    virtual RowItem ItemOf(const QString& listItem) const = 0;
    // Sets the canvas up before each item (after its brush went silver).
    virtual void BeginItem(Canvas& c) = 0;
    // The mark of an item that begins before (earlier) or ends after the shown hours.
    virtual void MarkOutside(bool earlier) = 0;
    virtual void PaintBar(const RowItem& item, const RowBar& bar) = 0;
    // Resets the canvas after a painted bar (after its brush went silver).
    virtual void EndItem(Canvas& c) = 0;
};

// The bars of the planner's item list in the row with base line y.
void PaintRowBars(PlannerLayer& session, int y, bool descriptions, RowBarPainter& painter);
