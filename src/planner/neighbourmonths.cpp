#include "planner/neighbourmonths.h"

#include "core/mainstate.h"
#include "core/refresh.h"

MonPlusState& MonPlus() {
    static MonPlusState state;
    return state;
}

void ResetMonPlusState() {
    MonPlus() = MonPlusState{};
}

namespace {
// Lays out the month before (step -1) or after (+1) the shown one in the search
// grid; false past the calendar's ends, where nothing is laid out.
bool LayOutNeighbourMonth(int step) {
    const bool crossesYear = step < 0 ? ShownMonth == 1 : ShownMonth == 12;
    if (crossesYear && (step < 0 ? ShownYear <= 1980 : ShownYear >= 2030)) return false;
    SearchYear = crossesYear ? ShownYear + step : ShownYear;
    SearchMonth = crossesYear ? (step < 0 ? 12 : 1) : ShownMonth + step;
    BuildMonthGrid();
    return true;
}
}  // namespace

void BuildPrevMonthGrid() {
    if (!LayOutNeighbourMonth(-1)) return;
    MonPlusState& s = MonPlus();
    s.PrevMonthDayCount = static_cast<int>(SearchMonthDayCount);
    s.PrevMonthCellCodes = SearchMonthCellCodes;
    s.PrevMonthRowTable = SearchMonthRowTable;
    s.PrevMonthWeekNumbers = SearchMonthWeekNumbers;
}

void BuildNextMonthGrid() {
    if (!LayOutNeighbourMonth(1)) return;
    MonPlusState& s = MonPlus();
    s.NextMonthDayCount = static_cast<int>(SearchMonthDayCount);
    s.NextMonthCellCodes = SearchMonthCellCodes;
    s.NextMonthRowTable = SearchMonthRowTable;
    s.NextMonthWeekNumbers = SearchMonthWeekNumbers;
    s.NextMonthFirstWeekday = static_cast<int>(SearchMonthFirstWeekday);
}

void InstallNeighbourMonthPollSteps() {
    PollHooks& h = PollOwners();
    h.BuildPrevMonthGrid = BuildPrevMonthGrid;
    h.BuildNextMonthGrid = BuildNextMonthGrid;
}
