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
// Lists of units that come later are reached through the slots of session.pollCalls
// and session.polledLists, connected to their units at start-up, which checks that
// none is left unconnected. The lists the poll fills itself:
// session.employeeLists.shownEmployees/allEmployees, presenceList, longNames,
// session.shownMonth.monthEntries/monthDescriptions. The lists of the units above core (recurring
// appointments, week plans, vacation accounts, neighbour months) are reloaded by their units.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/refusal.h"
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

// The poll's steps of the employee units, in the order the poll runs them.
class StaffPollSteps {
  public:
    virtual ~StaffPollSteps() = default;
    // The keys of the employee selection in their order (TMaFilterForm::selectedKeys);
    // empty while no selection is active.
    virtual QStringList EmployeeSelection() = 0;
    // Change-marker group (week plans, long names and vacation accounts are the
    // poll's own): contact data; departments and their colours (only while the
    // department window is hidden); the shared and personal named filters with
    // FilterREdit; the passwords with their cloud-mode merge (target 1).
    virtual void ReloadContacts() = 0;
    virtual void ReloadDepartments() = 0;
    virtual void ReloadNamedFilters() = 0;
    virtual void ReloadPasswords() = 0;
    // Once after start-up: apply the remembered department or named-filter
    // position to the selection and set session.poll.employeeCountCaption and departmentCaption.
    virtual void RestoreDepartment(int index) = 0;
    virtual void RestoreFilter(int index) = 0;
};

class IdleStaffPollSteps : public StaffPollSteps {
  public:
    QStringList EmployeeSelection() override { return {}; }
    void ReloadContacts() override {}
    void ReloadDepartments() override {}
    void ReloadNamedFilters() override {}
    void ReloadPasswords() override {}
    void RestoreDepartment(int) override {}
    void RestoreFilter(int) override {}
};

// The main window's reopening of the data folder.
class DataFolderReopening {
  public:
    virtual ~DataFolderReopening() = default;
    // From the second new change-marker time on: the main window's OpenDataFolder, then
    // its PaintMiniCalendar.
    virtual void ReopenDataFolder() = 0;
};

class IdleDataFolderReopening : public DataFolderReopening {
  public:
    void ReopenDataFolder() override {}
};

// The shared event log.
class EventLogLines {
  public:
    virtual ~EventLogLines() = default;
    // Records an event when the event log is on (the implementer decides).
    virtual void WriteEventLog(const QString& event) = 0;
};

class IdleEventLogLines : public EventLogLines {
  public:
    void WriteEventLog(const QString&) override {}
};

// Calls of the poll (and of core's other event writers) to later units.
struct PollCalls {
    UpwardSlot<StaffPollSteps, IdleStaffPollSteps> staffSteps{"session.pollCalls.staffSteps"};
    UpwardSlot<DataFolderReopening, IdleDataFolderReopening> folderReopening{
        "session.pollCalls.folderReopening"};
    UpwardSlot<EventLogLines, IdleEventLogLines> eventLog{"session.pollCalls.eventLog"};
};

// Writes text into the event log through session's event log (the callers
// decide whether the log is on); nothing while none is connected.
void WriteEventLogLine(CoreSession& session, const QString& text);

// Lists kept by the units above core that the poll reloads at their places in
// its order, each through its unit.
// The recurring appointments.
class PolledRecurringList {
  public:
    virtual ~PolledRecurringList() = default;
    // Reads the list anew; false when it could not be read (tried again at the next check).
    virtual bool Reload() = 0;
    // In cloud mode: lays the own change files over the list.
    virtual void MergeOwnChanges() = 0;
};

class IdlePolledRecurringList : public PolledRecurringList {
  public:
    bool Reload() override { return false; }
    void MergeOwnChanges() override {}
};

// A list of the change-marker group (the week plans first, the vacation accounts last).
class PolledList {
  public:
    virtual ~PolledList() = default;
    virtual void Reload() = 0;
};

class IdlePolledList : public PolledList {
  public:
    void Reload() override {}
};

// The months before / after the shown month, while a view shows their days.
class PolledNeighbourMonths {
  public:
    virtual ~PolledNeighbourMonths() = default;
    virtual void LoadPreviousMonth() = 0;
    virtual void LoadNextMonth() = 0;
};

class IdlePolledNeighbourMonths : public PolledNeighbourMonths {
  public:
    void LoadPreviousMonth() override {}
    void LoadNextMonth() override {}
};

using PolledListSlot = UpwardSlot<PolledList, IdlePolledList>;

struct PolledLists {
    UpwardSlot<PolledRecurringList, IdlePolledRecurringList> recurring{"session.polledLists.recurring"};
    PolledListSlot weekPlans{"session.polledLists.weekPlans"};
    PolledListSlot vacationAccounts{"session.polledLists.vacationAccounts"};
    UpwardSlot<PolledNeighbourMonths, IdlePolledNeighbourMonths> neighbourMonths{
        "session.polledLists.neighbourMonths"};
};

// The folder's cloud-mode switch, as dvconfig.vld says it now (read afresh:
// always when readAlways, else when its time changed; a change file refused
// for a folder that left cloud mode says it too), holds here from now on: the
// folder is taken as it now is, every polled file read anew, and the next
// poll reopens the folder. True when the switch changed here. Every day save
// calls it before it decides how to write, the poll at every look.
bool FollowFolderCloudMode(CoreSession& session, bool readAlways);

// The main window's RefreshChangedFiles: the poll, first step of every repaint.
// What it met (a file that could not be created or read), in order, for the
// caller to tell.
[[nodiscard]] std::vector<Refusal> PollChangedFiles(CoreSession& session);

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
