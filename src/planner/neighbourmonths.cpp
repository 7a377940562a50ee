#include "planner/neighbourmonths.h"
#include "core/coresession.h"
#include "core/shownmonth.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/extrafreedays.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/viewdate.h"

#include <optional>
#include "planner/plannersession.h"

NeighbourMonthsState& NeighbourMonths() {
    return ActivePlannerSession().neighbourMonths;
}


namespace {
// Lays out the month before (step -1) or after (+1) the shown one; nothing past
// the calendar's ends.
std::optional<MonthGrid> LayOutNeighbourMonth(int step) {
    const bool crossesYear = step < 0 ? View().shownMonth == 1 : View().shownMonth == 12;
    if (crossesYear && (step < 0 ? View().shownYear <= 1980 : View().shownYear >= 2030)) return std::nullopt;
    const int year = crossesYear ? View().shownYear + step : View().shownYear;
    const int month = crossesYear ? (step < 0 ? 12 : 1) : View().shownMonth + step;
    return LayOutMonth(year, month, View().shownDay, ShortFebruaryRow::KeepEmpty);
}
}  // namespace

void BuildPrevMonthGrid() {
    const std::optional<MonthGrid> g = LayOutNeighbourMonth(-1);
    if (!g) return;
    NeighbourMonthsState& s = NeighbourMonths();
    s.PrevMonthDayCount = g->DayCount;
    s.PrevMonthCellCodes = g->Codes;
    s.PrevMonthRowTable = g->Rows;
    s.PrevMonthWeekNumbers = g->WeekNumbers;
}

void BuildNextMonthGrid() {
    const std::optional<MonthGrid> g = LayOutNeighbourMonth(1);
    if (!g) return;
    NeighbourMonthsState& s = NeighbourMonths();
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

namespace {
bool CloudMode() {
    return FolderSettingsState().cloudMode;
}

void Run(const std::function<void()>& step) {
    if (step) step();
}

void LoadFreeDayNamesOf(int year) {
    if (PollOwners().LoadFreeDayNames) PollOwners().LoadFreeDayNames(ActiveCoreSession(), ExtraFreeDaysFilePathOf(ActiveCoreSession(), year));
}

// The month before (step -1) or after (step +1) the shown month: its list
// reloaded when its file's time changed. The calendar ends with 1980 and 2030.
void LoadNeighbourMonthFile(int step) {
    PollState& p = Poll();
    const bool previous = step < 0;
    int year = View().shownYear, month = View().shownMonth + step;
    bool exists = true;
    if (month < 1 || month > 12) {
        exists = previous ? View().shownYear > 1980 : View().shownYear < 2030;
        year += step;
        month = previous ? 12 : 1;
        if (exists) LoadFreeDayNamesOf(year);
    }
    QString& polledPath = previous ? Catalogue().PreviousMonthFilePath : Catalogue().NextMonthFilePath;
    QString& fileTimeText = previous ? p.PrevMonthFileTimeText : p.NextMonthFileTimeText;
    QString& seenTimeText = previous ? p.PrevMonthSeenTimeText : p.NextMonthSeenTimeText;
    StringList& list = previous ? NeighbourMonths().PreviousMonthList : NeighbourMonths().NextMonthList;

    const QString path = exists ? MonthFilePath(ActiveCoreSession(), year, month) : QString();
    if (path != polledPath) {
        polledPath = path;
        seenTimeText = QStringLiteral("0");
    }
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        list.Clear();
        seenTimeText = QStringLiteral("0");
    } else {
        fileTimeText = FileTimeText(path);
        if (!fileTimeText.isEmpty() && fileTimeText != seenTimeText) {
            seenTimeText = fileTimeText;
            WaitWhileLocked(DataFilePath(ActiveCoreSession(), MonthLockName(year, month)));
            list.Clear();
            LoadDataFile(ActiveCoreSession(), path, list);
            if (CloudMode()) MergeMonthChangeFilesInto(ActiveCoreSession(), list, nullptr, year, month);
        }
    }
    Run(previous ? PollOwners().BuildPrevMonthGrid : PollOwners().BuildNextMonthGrid);
}

}  // namespace

void LoadPreviousMonthFile() {
    LoadNeighbourMonthFile(-1);
}

void LoadNextMonthFile() {
    LoadNeighbourMonthFile(1);
}

void MergeMonthChangeFiles(int target, int year, int month) {
    switch (target) {
        case 0:
            MergeMonthChangeFilesInto(ActiveCoreSession(), NeighbourMonths().PreviousMonthList, nullptr, year, month);
            break;
        case 1:
            MergeMonthChangeFilesInto(ActiveCoreSession(), DisplayedMonth().monthEntries, &DisplayedMonth().monthDescriptions, year, month);
            break;
        case 2:
            MergeMonthChangeFilesInto(ActiveCoreSession(), NeighbourMonths().NextMonthList, nullptr, year, month);
            break;
        default:
            break;
    }
}

void InstallNeighbourMonthOwner() {
    InstallPolledNeighbourMonths(ActiveCoreSession(), LoadPreviousMonthFile, LoadNextMonthFile);
}
