/*
 * Keeps the appointment lists and grids of the months around the shown one in step with the shown
 * date. Both directions run through LoadNeighbourMonthFile, which works out the neighbour's year
 * and month, reads its file again if path or file time changed, merges change files in cloud mode
 * and then rebuilds the grid. The lists and grids live in session.planner.neighbourMonths, the
 * remembered paths and times in the catalogue and the poll state. ReadStartMonthsAhead stands
 * apart and works from the clock's date, not the shown one.
 */
#include "planner/neighbourmonths.h"

#include <QDate>
#include <QFileInfo>
#include <optional>

#include "appointments/eventlog.h"
#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/extrafreedays.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "planner/plannersession.h"
#include "platform/clock.h"

namespace {
// Lays out the month before (step -1) or after (+1) the shown one; nothing past
// the calendar's ends.
std::optional<MonthGrid> LayOutNeighbourMonth(PlannerLayer& session, int step) {
    // January 2024 with step -1 crosses the year and gives December 2023; June with step 1 simply
    // gives July.
    const bool crossesYear = step < 0 ? session.view.shownMonth == 1 : session.view.shownMonth == 12;
    if (crossesYear && (step < 0 ? session.view.shownYear <= 1980 : session.view.shownYear >= 2030))
        return std::nullopt;
    const int year = crossesYear ? session.view.shownYear + step : session.view.shownYear;
    const int month = crossesYear ? (step < 0 ? 12 : 1) : session.view.shownMonth + step;
    return LayOutMonth(year, month, session.view.shownDay, ShortFebruaryRow::KeepEmpty);
}
}  // namespace

void BuildPrevMonthGrid(PlannerLayer& session) {
    const std::optional<MonthGrid> g = LayOutNeighbourMonth(session, -1);
    // Leaves before the first assignment, so the four copies always come from one and the same
    // layout.
    if (!g) return;
    NeighbourMonthsState& s = session.planner.neighbourMonths;
    s.PrevMonthDayCount = g->DayCount;
    s.PrevMonthCellCodes = g->Codes;
    s.PrevMonthRowTable = g->Rows;
    s.PrevMonthWeekNumbers = g->WeekNumbers;
}

void BuildNextMonthGrid(PlannerLayer& session) {
    const std::optional<MonthGrid> g = LayOutNeighbourMonth(session, 1);
    if (!g) return;
    NeighbourMonthsState& s = session.planner.neighbourMonths;
    s.NextMonthDayCount = g->DayCount;
    s.NextMonthCellCodes = g->Codes;
    s.NextMonthRowTable = g->Rows;
    s.NextMonthWeekNumbers = g->WeekNumbers;
    // The first weekday is kept for the following month only; the previous month has no such
    // field.
    s.NextMonthFirstWeekday = g->FirstWeekday;
}

namespace {
bool CloudMode(PlannerLayer& session) {
    return session.folderSettings.cloudMode;
}

// The month before (step -1) or after (step +1) the shown month: its list
// reloaded when its file's time changed. The calendar ends with 1980 and 2030.
void LoadNeighbourMonthFile(PlannerLayer& session, int step) {
    PollState& p = session.poll;
    const bool previous = step < 0;
    int year = session.view.shownYear, month = session.view.shownMonth + step;
    bool exists = true;
    if (month < 1 || month > 12) {
        exists = previous ? session.view.shownYear > 1980 : session.view.shownYear < 2030;
        year += step;
        month = previous ? 12 : 1;
        // Free day names go by year, so they are loaded just when the neighbour lies in another
        // year than the shown month.
        if (exists) LoadFreeDayNames(session, ExtraFreeDaysFilePathOf(session, year));
    }
    // These references pick the path, times and list of one direction, so that the steps below
    // serve both without mixing their state.
    QString& polledPath =
        previous ? session.catalogue.PreviousMonthFilePath : session.catalogue.NextMonthFilePath;
    QString& fileTimeText = previous ? p.PrevMonthFileTimeText : p.NextMonthFileTimeText;
    QString& seenTimeText = previous ? p.PrevMonthSeenTimeText : p.NextMonthSeenTimeText;
    StringList& list = previous ? session.planner.neighbourMonths.PreviousMonthList
                                : session.planner.neighbourMonths.NextMonthList;

    // Beyond the calendar's ends the path is empty, which leads to the branch that empties the
    // list.
    const QString path = exists ? MonthFilePath(session, year, month) : QString();
    // Another path means another month. Resetting the seen time forces a read even if both files
    // happen to carry the same time.
    if (path != polledPath) {
        polledPath = path;
        seenTimeText = QStringLiteral("0");
    }
    const QString time = path.isEmpty() ? QString() : FileTimeText(path);
    // The list is emptied if there is no path or no such file. A file that exists but yields no
    // time goes to the other branch, where the empty time prevents a reload and the old lines
    // stay.
    if (time.isEmpty() && (path.isEmpty() || !QFileInfo::exists(path))) {
        list.Clear();
        seenTimeText = QStringLiteral("0");
    } else {
        fileTimeText = time;
        if (!fileTimeText.isEmpty() && fileTimeText != seenTimeText) {
            // Noted before the read, so a file that cannot be read is not tried again until its
            // time or path changes.
            seenTimeText = fileTimeText;
            // Waits on the month's lock before reading, so that a writer holding it can finish
            // first.
            WaitWhileLocked(DataFilePath(session, MonthLockName(year, month)));
            // Emptied before the read, so a failed read does not leave lines of another month or
            // an older state behind.
            list.Clear();
            // Read while a view paints: the main window tells it once the painting is done.
            session.refusalsMet.Add(LoadData(session, path, list));
            // Merged right after a fresh read, into the lines just loaded; the null argument is
            // the place where the shown month passes its descriptions.
            if (CloudMode(session)) MergeMonthChangeFilesInto(session, list, nullptr, year, month);
        }
    }
    // Built on every call, even if the file was not read again, because the grid depends on the
    // shown date and not on the file.
    if (previous)
        BuildPrevMonthGrid(session);
    else
        BuildNextMonthGrid(session);
}

}  // namespace

void LoadPreviousMonthFile(PlannerLayer& session) {
    LoadNeighbourMonthFile(session, -1);
}

void LoadNextMonthFile(PlannerLayer& session) {
    LoadNeighbourMonthFile(session, 1);
}

void MergeMonthChangeFiles(PlannerLayer& session, int target, int year, int month) {
    // The target picks the list alone; year and month come from the caller and must fit it. Any
    // other target does nothing, and cloud mode is not tested here as it is in
    // LoadNeighbourMonthFile.
    switch (target) {
        case 0:
            MergeMonthChangeFilesInto(session, session.planner.neighbourMonths.PreviousMonthList, nullptr,
                                      year, month);
            break;
        case 1:
            MergeMonthChangeFilesInto(session, session.shownMonth.monthEntries,
                                      &session.shownMonth.monthDescriptions, year, month);
            break;
        case 2:
            MergeMonthChangeFilesInto(session, session.planner.neighbourMonths.NextMonthList, nullptr, year,
                                      month);
            break;
        default:
            break;
    }
}

void NeighbourMonthLoads::LoadPreviousMonth() {
    LoadPreviousMonthFile(session_);
}

void NeighbourMonthLoads::LoadNextMonth() {
    LoadNextMonthFile(session_);
}

void ReadStartMonthsAhead(PlannerLayer& session, const QString& folder) {
    const QDate today = Clock::Now().date();
    QStringList paths;
    // The shown month first: the first poll reads it before its neighbours.
    for (const int step : {0, -1, 1}) {
        // Counting from the first of the month keeps the step exact across a year: in January,
        // step -1 gives 1 December of the year before.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(step);
        // Near the calendar's ends fewer than three paths are handed on.
        if (first.year() >= 1980 && first.year() <= 2030)
            paths << folder + MonthFileName(first.year(), first.month());
    }
    ReadDataFilesAhead(session, paths);
}
