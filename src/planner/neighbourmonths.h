#pragma once
// Appointments of the months before and after the shown month, for the views
// that show those days, and the calendar grids of those two months.
#include "core/calendar.h"
#include "core/refresh.h"
#include "core/stringlist.h"

struct PlannerLayer;

struct NeighbourMonthsState {
    StringList PreviousMonthList;  // lines of the previous month's dvYYYYMM.vld
    StringList NextMonthList;      // lines of the next month's dvYYYYMM.vld

    // The layout of the month before the shown one ...
    int PrevMonthDayCount = 0;
    CellCodes PrevMonthCellCodes;
    RowTable PrevMonthRowTable{};
    WeekLabels PrevMonthWeekNumbers;
    // ... and for the month after it.
    int NextMonthDayCount = 0;
    CellCodes NextMonthCellCodes;
    RowTable NextMonthRowTable{};
    WeekLabels NextMonthWeekNumbers;
    int NextMonthFirstWeekday = 0;
};

// Lay out the month before / after session.view.shownYear-session.view.shownMonth and keep the parts of
// its layout above. The calendar ends with 1980 and 2030: past an end the
// copies stay as they were.
void BuildPrevMonthGrid(PlannerLayer& session);
void BuildNextMonthGrid(PlannerLayer& session);

// The appointment files of the month before / after the shown month, for the
// views that show their days (and the week overview, the day marks). A file
// read again after its time changed that cannot be read waits in RefusalsMet
// and leaves the list empty.
void LoadPreviousMonthFile(PlannerLayer& session);
void LoadNextMonthFile(PlannerLayer& session);
// Kind 1 change files of year/month over a month list: target 0 the
// previous-month list, 1 the shown month (monthEntries and monthDescriptions),
// 2 the next-month list.
void MergeMonthChangeFiles(PlannerLayer& session, int target, int year, int month);
// The poll's loads of the two neighbour months.
class NeighbourMonthLoads : public PolledNeighbourMonths {
  public:
    explicit NeighbourMonthLoads(PlannerLayer& session) : session_(session) {}
    void LoadPreviousMonth() override;
    void LoadNextMonth() override;

  private:
    PlannerLayer& session_;
};
// Reads the files of today's month and of its neighbours in folder (ending
// with "/") ahead, for a start: its first paint shows their days.
void ReadStartMonthsAhead(PlannerLayer& session, const QString& folder);
