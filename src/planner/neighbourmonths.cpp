#include "planner/neighbourmonths.h"

#include "core/mainstate.h"
#include "core/refresh.h"

#include <optional>

MonPlusState& MonPlus() {
    static MonPlusState state;
    return state;
}

void ResetMonPlusState() {
    MonPlus() = MonPlusState{};
}

namespace {
// Lays out the month before (step -1) or after (+1) the shown one; nothing past
// the calendar's ends.
std::optional<MonthGrid> LayOutNeighbourMonth(int step) {
    const bool crossesYear = step < 0 ? ShownMonth == 1 : ShownMonth == 12;
    if (crossesYear && (step < 0 ? ShownYear <= 1980 : ShownYear >= 2030)) return std::nullopt;
    const int year = crossesYear ? ShownYear + step : ShownYear;
    const int month = crossesYear ? (step < 0 ? 12 : 1) : ShownMonth + step;
    return LayOutMonth(year, month, ShownDay, ShortFebruaryRow::KeepEmpty);
}
}  // namespace

void BuildPrevMonthGrid() {
    const std::optional<MonthGrid> g = LayOutNeighbourMonth(-1);
    if (!g) return;
    MonPlusState& s = MonPlus();
    s.PrevMonthDayCount = g->DayCount;
    s.PrevMonthCellCodes = g->Codes;
    s.PrevMonthRowTable = g->Rows;
    s.PrevMonthWeekNumbers = g->WeekNumbers;
}

void BuildNextMonthGrid() {
    const std::optional<MonthGrid> g = LayOutNeighbourMonth(1);
    if (!g) return;
    MonPlusState& s = MonPlus();
    s.NextMonthDayCount = g->DayCount;
    s.NextMonthCellCodes = g->Codes;
    s.NextMonthRowTable = g->Rows;
    s.NextMonthWeekNumbers = g->WeekNumbers;
    s.NextMonthFirstWeekday = g->FirstWeekday;
}

void InstallNeighbourMonthPollSteps() {
    PollHooks& h = PollOwners();
    h.BuildPrevMonthGrid = BuildPrevMonthGrid;
    h.BuildNextMonthGrid = BuildNextMonthGrid;
}
