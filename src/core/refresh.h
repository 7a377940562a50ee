#pragma once
// Change polling: how a workstation notices what the others changed. Every
// repaint of the planner first calls RefreshChangedFiles, which compares the
// shared files' modification times with the ones it saw last and reloads what
// changed (the employee list and its group at most every 10 s, the shown
// month at most every 5 s and at once after navigation). A new time of the
// change marker dvchange.vld reloads the side files; from the second one on it
// reopens the data folder. In cloud mode the own change files are laid over
// what was loaded. A poll reads files; it paints nothing.
//
// Lists of units that come later are reached through the hooks of session.pollHooks:
// each owner installs its step once at start-up, which checks that none is
// left without an owner. The lists the poll fills itself: session.employeeLists.shownEmployees/allEmployees,
// presenceList, longNames, session.shownMonth.monthEntries/monthDescriptions. The lists of the
// units above core (recurring appointments, week plans, vacation accounts,
// neighbour months) are reloaded by their owners' installed steps.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/stringlist.h"
#include "core/upwardcalls.h"

struct CoreSession;

// The poll's own values; window thread only.
struct PollState {
    // Other units set a check second to 0 to force the next poll to look at
    // once; monthFileSeenTime "0" makes it reload the shown month's files.
    int lastEmployeeCheckSecond = 0;  // employee list and the files checked with it
    int lastMonthCheckSecond = 0;     // the shown month's files
    QString monthFileSeenTime;        // "YYYY-MM-DD hh:mm:ss.zzz" (UTC) of the month file last loaded
    // Department or named-filter position remembered from the last run; the
    // first poll applies it once. -5: nothing to apply.
    int restoreDepartmentIndex = -5, restoreFilterIndex = -5;
    int PollSecondOfDay = 0;
    // Modification times as "YYYY-MM-DD hh:mm:ss.zzz" (UTC): as just read / as last
    // acted upon. A seen text "0" never equals a real time and forces a reload.
    QString EmployeeFileTimeText, EmployeeSeenTimeText;
    QString PresenceFileTimeText, PresenceSeenTimeText;
    QString RecurringFileTimeText, RecurringSeenTimeText;
    QString ChangeMarkerFileTimeText, ChangeMarkerSeenTimeText;
    QString MonthFileTimeText;  // seen text: monthFileSeenTime
    QString PrevMonthFileTimeText, PrevMonthSeenTimeText;
    QString NextMonthFileTimeText, NextMonthSeenTimeText;
    // The neighbour months were looked at for the shown month (a view showed their days).
    bool previousMonthPolled = false, nextMonthPolled = false;
    int FilterWasActive = 0;          // 1 while the rows come from an employee selection
    int ChangeMarkerChangeCount = 0;  // new marker times seen since the folder was set up

    // The shown month's names, rebuilt by every month check.
    QString MonthFileName, MonthFilePath;                        // dvYYYYMM.vld
    QString MonthDescriptionFileName, MonthDescriptionFilePath;  // deYYYYMM.vld
    QString MonthLockFileName, MonthLockFilePath;                // ~dvYYYYMM.vld

    // What the main window shows of the last poll.
    QString pollTimeHint;              // "hh:mm:ss" of the poll
    QString clockCaption;              // "hh:mm" (in cloud mode with seconds)
    QString employeeCountCaption;      // "%i von %i" shown of all employees
    QString departmentCaption;         // " " and the department or filter restored at start
    int EmployeeFileMissingShown = 0;  // the missing employee list was reported
};

// Forgets every file the polls have seen: every seen time and check time
// forces the next poll to reload, the marker count is 0. The remembered
// department and filter stay. The opening of another data folder calls it.
void ForgetPolledFiles(CoreSession& session);

// Steps of the poll that belong to later units, in the order the poll runs them.
struct PollHooks {
    // The keys of the employee selection in their order (TMaFilterForm::selectedKeys);
    // empty while no selection is active.
    Hook<QStringList()> EmployeeSelection{"session.pollHooks.EmployeeSelection"};
    // Change-marker group (week plans, long names and vacation accounts are the
    // poll's own): contact data; departments and their colours (only while the
    // department window is hidden); the shared and personal named filters with
    // FilterREdit; the passwords with their cloud-mode merge (target 1).
    Hook<void()> ReloadContacts{"session.pollHooks.ReloadContacts"};
    Hook<void()> ReloadDepartments{"session.pollHooks.ReloadDepartments"};
    Hook<void()> ReloadNamedFilters{"session.pollHooks.ReloadNamedFilters"};
    Hook<void()> ReloadPasswords{"session.pollHooks.ReloadPasswords"};
    // From the second new change-marker time on: the main window's OpenDataFolder, then
    // its PaintMiniCalendar.
    Hook<void()> ReopenDataFolder{"session.pollHooks.ReopenDataFolder"};
    // Once after start-up: apply the remembered department or named-filter
    // position to the selection and set session.poll.employeeCountCaption and departmentCaption.
    Hook<void(int index)> RestoreDepartment{"session.pollHooks.RestoreDepartment"};
    Hook<void(int index)> RestoreFilter{"session.pollHooks.RestoreFilter"};
    // The neighbour-month loads: the extra free days of the neighbouring year
    // (an empty path empties the names), and the grids of the two months.
    Hook<void(CoreSession& session, const QString& path)> LoadFreeDayNames{
        "session.pollHooks.LoadFreeDayNames"};
    Hook<void()> BuildPrevMonthGrid{"session.pollHooks.BuildPrevMonthGrid"};
    Hook<void()> BuildNextMonthGrid{"session.pollHooks.BuildNextMonthGrid"};
    // Records an event when the event log is on (the hook decides).
    Hook<void(const QString& event)> WriteEventLog{"session.pollHooks.WriteEventLog"};
};

// Writes text into the event log through session's owner of the step (the
// callers decide whether the log is on); nothing before an owner is installed.
void WriteEventLogLine(CoreSession& session, const QString& text);

// Lists kept by the units above core that the poll reloads at their places in
// its order; their owners install the steps at start-up.
struct PolledLists {
    Hook<bool()> ReloadRecurring{"InstallPolledRecurringList: reload"};
    Hook<void()> MergeRecurringChanges{"InstallPolledRecurringList: merge"};
    Hook<void()> ReloadWeekPlans{"InstallPolledWeekPlans"};
    Hook<void()> ReloadVacationAccounts{"InstallPolledVacationAccounts"};
    Hook<void()> LoadPreviousMonth{"InstallPolledNeighbourMonths: previous"};
    Hook<void()> LoadNextMonth{"InstallPolledNeighbourMonths: next"};
};

// The main window's RefreshChangedFiles: the poll, first step of every repaint.
void RefreshChangedFiles(CoreSession& session);

// Lists kept by the units above core, reloaded by the poll at their places in
// its order; each owner installs its steps once at start-up.
// The recurring appointments: reload (1 when read) and, in cloud mode, lay the
// own change files over them.
void InstallPolledRecurringList(CoreSession& session, std::function<bool()> reload,
                                std::function<void()> mergeOwnChanges);
// Change-marker group: the week plans first, the vacation accounts last.
void InstallPolledWeekPlans(CoreSession& session, std::function<void()> reload);
void InstallPolledVacationAccounts(CoreSession& session, std::function<void()> reload);
// The months before / after the shown month, while a view shows their days.
void InstallPolledNeighbourMonths(CoreSession& session, std::function<void()> previous,
                                  std::function<void()> next);

// Week plans of five days (Monday to Friday) get Saturday and Sunday as free
// days ("44") when the first plan has five digits; 1 when the list changed.
int ConvertFiveDayWeekPlans(StringList& weekPlans);
// A file's modification time as the poll compares it; empty when it cannot be read.
QString FileTimeText(const QString& path);
// Reads path into list (one plain read) only when it exists and could be read.
void PlainReadIfExists(const QString& path, StringList& list);
// A writer holds a month's lock: waits at most 2 × 1 s with the hourglass,
// then the caller reads whatever is there.
void WaitWhileLocked(const QString& lockPath);
