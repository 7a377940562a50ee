#include "core/refresh.h"

#include <QFile>
#include <QFileInfo>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changefold.h"
#include "core/changemerge.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/presence.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "platform/clock.h"

void WriteEventLogLine(CoreSession& session, const QString& text) {
    session.pollCalls.eventLog->WriteEventLog(text);
}

void ForgetPolledFiles(CoreSession& session) {
    // The remembered department and filter come from the workstation's
    // settings, not from files seen: they stay.
    PollState& poll = session.poll;
    const int department = poll.restoreDepartmentIndex, filter = poll.restoreFilterIndex;
    poll = PollState{};
    poll.restoreDepartmentIndex = department;
    poll.restoreFilterIndex = filter;
    poll.monthFileSeenTime = QStringLiteral("0");
    DataFolderCatalogue& c = session.catalogue;
    c.ShownMonthFilePath.clear();
    c.PreviousMonthFilePath.clear();
    c.NextMonthFilePath.clear();
}

QString FileTimeText(const QString& path) {
    // One stat, and the time in UTC: the poll reads no time zone per file.
    const QDateTime written = QFile(path).fileTime(QFileDevice::FileModificationTime).toUTC();
    if (!written.isValid()) return {};
    const QDate d = written.date();
    const QTime t = written.time();
    // Milliseconds too: a change written in the second of the last look would
    // otherwise stay unseen until the next one.
    return QString::asprintf("%4.4d-%2.2d-%2.2d %2.2d:%2.2d:%2.2d.%3.3d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec());
}

void PlainReadIfExists(const QString& path, StringList& list) {
    // A failed read leaves the list untouched.
    if (QFileInfo::exists(path)) LoadTextFileOnce(path, list);
}

void WaitWhileLocked(const QString& lockPath) {
    bool waited = false;
    for (int i = 0; i < 2 && QFileInfo::exists(lockPath); ++i) {
        if (!waited) ShowBusyCursor(true);
        waited = true;
        Clock::WaitOneSecond();
    }
    if (waited) ShowBusyCursor(false);
}

int ConvertFiveDayWeekPlans(StringList& weekPlans) {
    if (weekPlans.IsEmpty() || weekPlans.ValueFromIndex(0).size() != 5) return 0;
    for (int i = 0; i < weekPlans.Count(); ++i)
        if (weekPlans.ValueFromIndex(i).size() == 5) weekPlans[i] += QStringLiteral("44");
    return 1;
}

namespace {

constexpr int kEmployeeInterval = 10;
constexpr int kMonthInterval = 5;

// At least interval seconds since the last check; a time of day below it
// means that the day changed meanwhile.
bool CheckDue(int now, int last, int interval) {
    return now > last + interval - 1 || now < last;
}

bool CloudMode(CoreSession& session) {
    return session.folderSettings.cloudMode;
}

// A file of the employee check: reloaded when its time changed; a missing one
// is created empty. notCreatedText when it could not be created: the rest of
// the poll is skipped.
Refusal CheckTimedFile(const QString& path, QString& fileTimeText, QString& seenTimeText,
                       const QString& notCreatedText, const std::function<bool(const QString&)>& reload) {
    const QString time = FileTimeText(path);
    if (time.isEmpty() && !QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(path))
            return Refusal::Stated(notCreatedText);
        return {};
    }
    fileTimeText = time;
    if (fileTimeText.isEmpty() || fileTimeText == seenTimeText) return {};
    // A read that failed is tried again at the next check.
    if (reload(path)) seenTimeText = fileTimeText;
    return {};
}

Refusal RefreshEmployeeRows(CoreSession& session, bool checkDue) {
    Refusal refusal;
    PollState& p = session.poll;
    const QStringList selection = session.pollCalls.staffSteps->EmployeeSelection();
    if (!selection.isEmpty()) {
        session.employeeLists.shownEmployees = StringList(selection);
        p.FilterWasActive = 1;
        return {};
    }
    if (checkDue) {
        const QString path = session.dataFolder.employeeFilePath.isEmpty()
                                 ? DataFilePath(session, session.catalogue.EmployeeFileName)
                                 : session.dataFolder.employeeFilePath;
        const QString time = FileTimeText(path);
        if (!time.isEmpty() || QFileInfo::exists(path)) {
            p.EmployeeFileMissingShown = 0;
            p.EmployeeFileTimeText = time;
            const bool changed =
                !p.EmployeeFileTimeText.isEmpty() && p.EmployeeFileTimeText != p.EmployeeSeenTimeText;
            StringList rows;
            if ((changed || p.FilterWasActive == 1) && LoadTextFileOnce(path, rows)) {
                p.EmployeeSeenTimeText = p.EmployeeFileTimeText;
                session.employeeLists.shownEmployees = rows;
                session.employeeLists.allEmployees = rows;
                p.employeeCountCaption = QString::asprintf("%i von %i", rows.Count(), rows.Count());
            }
        } else if (!p.EmployeeFileMissingShown) {
            // Once per absence: the poll runs at every repaint.
            p.EmployeeFileMissingShown = 1;
            refusal = Refusal::Stated(QStringLiteral("Keine Mitarbeiter-Datei gefunden"));
        }
    }
    if (p.FilterWasActive == 1) {
        p.FilterWasActive = 0;
        session.employeeLists.shownEmployees = session.employeeLists.allEmployees;
    }
    return refusal;
}

void ReloadChangeMarkerGroup(CoreSession& session) {
    const DataFolderCatalogue& c = session.catalogue;
    StaffPollSteps& staff = *session.pollCalls.staffSteps;
    session.polledLists.weekPlans->Reload();
    staff.ReloadContacts();
    staff.ReloadDepartments();
    staff.ReloadNamedFilters();
    PlainReadIfExists(c.LongNameFilePath, session.employeeLists.longNames);
    staff.ReloadPasswords();
    session.polledLists.vacationAccounts->Reload();
}

// Presence, recurring appointments and the change marker. A refusal: a file
// could not be created and the poll ends.
Refusal CheckEmployeeGroup(CoreSession& session) {
    PollState& p = session.poll;
    const DataFolderCatalogue& c = session.catalogue;
    session.poll.lastEmployeeCheckSecond = p.PollSecondOfDay;

    if (Refusal r = CheckTimedFile(c.PresenceFilePath, p.PresenceFileTimeText, p.PresenceSeenTimeText,
                                   QStringLiteral("Anwesenheits-Datei kann nicht angelegt werden"),
                                   [&session](const QString&) { return ReadPresenceList(session); }))
        return r;
    if (CloudMode(session)) MergePresenceChangeFiles(session);

    if (Refusal r =
            CheckTimedFile(c.RecurringFilePath, p.RecurringFileTimeText, p.RecurringSeenTimeText,
                           QStringLiteral("Datei für wdk.Termine kann nicht angelegt werden"),
                           [&session](const QString&) { return session.polledLists.recurring->Reload(); }))
        return r;
    if (CloudMode(session)) session.polledLists.recurring->MergeOwnChanges();

    p.ChangeMarkerFileTimeText = FileTimeText(c.ChangeMarkerFilePath);
    if (!p.ChangeMarkerFileTimeText.isEmpty() && p.ChangeMarkerFileTimeText != p.ChangeMarkerSeenTimeText) {
        p.ChangeMarkerSeenTimeText = p.ChangeMarkerFileTimeText;
        ReloadChangeMarkerGroup(session);
        // The first new time after the folder was set up only reloads the group.
        if (p.ChangeMarkerChangeCount > 0) session.pollCalls.folderReopening->ReopenDataFolder();
        ++p.ChangeMarkerChangeCount;
    }
    return {};
}

// The months before and after the shown one only while the shown view shows
// their days: with every check of the month, and at once when a view first
// needs them (a switch of the view within the check interval).
void LoadShownNeighbourMonths(CoreSession& session, bool monthChecked) {
    const ViewState& v = session.view;
    const bool week = v.viewMode == ViewMode::Week, month = v.viewMode != ViewMode::Day && !week;
    PollState& p = session.poll;
    if (((month && v.showPreviousMonthDays == 1) || (week && v.weekShowsPreviousMonth == 1)) &&
        (monthChecked || !p.previousMonthPolled)) {
        p.previousMonthPolled = true;
        session.polledLists.neighbourMonths->LoadPreviousMonth();
    }
    if (((month && v.showNextMonthDays == 1) || (week && v.weekShowsNextMonth == 1)) &&
        (monthChecked || !p.nextMonthPolled)) {
        p.nextMonthPolled = true;
        session.polledLists.neighbourMonths->LoadNextMonth();
    }
}

// Reads the shown month's files into its lists; false when a file was found
// cut, emptied or gone after this workstation read it whole (a sync tool
// replacing it): its list then holds it as last read whole, nothing is told,
// and the next look reads it again. A month that cannot be read shows no
// days, never those of the month before.
bool LookAtShownMonth(CoreSession& session, const QString& path, bool otherMonth,
                      std::vector<Refusal>& refusals) {
    ShownMonthState& shown = session.shownMonth;
    StringList entries = otherMonth ? StringList() : shown.monthEntries, descriptions;
    bool whole = true;
    const auto look = [&](const QString& file, StringList& list) {
        if (!QFileInfo::exists(file) && !SeenWithText(session, file)) return;
        Refusal r = LookAtData(session, file, list);
        if (r.reason == RefusalReason::Incomplete) {
            list = StringList(LastWholeLines(session, file));
            whole = false;
        } else if (r) {
            refusals.push_back(std::move(r));
        }
    };
    look(path, entries);
    look(session.poll.MonthDescriptionFilePath, descriptions);
    shown.monthEntries = std::move(entries);
    shown.monthDescriptions = std::move(descriptions);
    return whole;
}

void CheckShownMonth(CoreSession& session, std::vector<Refusal>& refusals) {
    PollState& p = session.poll;
    DataFolderCatalogue& c = session.catalogue;
    p.MonthFileName = MonthFileName(session.view.shownYear, session.view.shownMonth);
    const QString path = MonthFilePath(session, session.view.shownYear, session.view.shownMonth);
    const bool otherMonth = path != c.ShownMonthFilePath;
    if (otherMonth) p.previousMonthPolled = p.nextMonthPolled = false;
    if (!otherMonth && !CheckDue(p.PollSecondOfDay, session.poll.lastMonthCheckSecond, kMonthInterval)) {
        LoadShownNeighbourMonths(session, false);
        return;
    }

    if (otherMonth) {
        c.ShownMonthFilePath = path;
        session.poll.monthFileSeenTime = QStringLiteral("0");
    }
    session.poll.lastMonthCheckSecond = p.PollSecondOfDay;
    p.MonthFilePath = path;
    p.MonthDescriptionFilePath =
        DescriptionFilePath(session, session.view.shownYear, session.view.shownMonth);
    p.MonthDescriptionFileName = QFileInfo(p.MonthDescriptionFilePath).fileName();

    p.MonthFileTimeText = FileTimeText(path);
    if (!p.MonthFileTimeText.isEmpty() || QFileInfo::exists(path)) {
        if (!p.MonthFileTimeText.isEmpty() && p.MonthFileTimeText != session.poll.monthFileSeenTime) {
            p.MonthLockFileName = MonthLockName(session.view.shownYear, session.view.shownMonth);
            p.MonthLockFilePath = DataFilePath(session, p.MonthLockFileName);
            WaitWhileLocked(p.MonthLockFilePath);
            if (LookAtShownMonth(session, path, otherMonth, refusals)) {
                session.poll.monthFileSeenTime = p.MonthFileTimeText;
                WriteEventLogLine(session, QStringLiteral("main einlesen %1").arg(p.MonthFileName));
            }
        }
    } else {
        // A month read here with text and gone now is away for a moment: it
        // stays as last read whole. Only a save makes a month anew.
        const bool seen = SeenWithText(session, path);
        session.shownMonth.monthEntries = StringList(seen ? LastWholeLines(session, path) : QStringList());
        session.shownMonth.monthDescriptions =
            StringList(seen ? LastWholeLines(session, p.MonthDescriptionFilePath) : QStringList());
        session.poll.monthFileSeenTime = QStringLiteral("0");
    }

    LoadShownNeighbourMonths(session, true);
}

void RestoreRememberedSelection(CoreSession& session) {
    StaffPollSteps& staff = *session.pollCalls.staffSteps;
    if (session.poll.restoreDepartmentIndex != -5) {
        staff.RestoreDepartment(session.poll.restoreDepartmentIndex);
        session.poll.restoreDepartmentIndex = session.poll.restoreFilterIndex = -5;
    }
    if (session.poll.restoreFilterIndex != -5) {
        staff.RestoreFilter(session.poll.restoreFilterIndex);
        session.poll.restoreFilterIndex = -5;
    }
}

}  // namespace

bool FollowFolderCloudMode(CoreSession& session, bool readAlways) {
    ChangeFileState& state = session.changeFiles;
    if (session.dataFolder.path.isEmpty()) return false;
    bool cloud = false;
    if (session.folderSettings.cloudMode && state.folderLeftCloudMode) {
        cloud = false;
    } else {
        const QString time = FileTimeText(session.catalogue.ConfigFilePath);
        if (!readAlways && time == state.settingsSeenTimeText) return false;
        cloud = FolderInCloudMode(session);
        state.settingsSeenTimeText = time;
        if (cloud == session.folderSettings.cloudMode) return false;
    }
    state.folderLeftCloudMode = false;
    // What was laid here before is the synchronisation's to keep from now on.
    if (cloud) state.laidHere.clear();
    session.folderSettings.cloudMode = cloud;
    SetSettingLine(session.folderSettings.settingsLines, QStringLiteral("cachemodus"),
                   cloud ? QStringLiteral("an") : QStringLiteral("aus"));
    ForgetPolledFiles(session);
    state.reopenAfterSwitch = true;
    // What the last poll judged of a folder in the other mode holds nothing
    // for this one: a save made before the next poll judges it as the poll would.
    CheckSynchronisation(session);
    return true;
}

std::vector<Refusal> PollChangedFiles(CoreSession& session) {
    PollState& p = session.poll;
    std::vector<Refusal> refusals;
    const QTime now = Clock::Now().time();
    p.PollSecondOfDay = now.hour() * 3600 + now.minute() * 60 + now.second();
    p.pollTimeHint = QString::asprintf("%2.2d:%2.2d:%2.2d", now.hour(), now.minute(), now.second());
    p.clockCaption =
        CloudMode(session) ? p.pollTimeHint : QString::asprintf("%2.2d:%2.2d", now.hour(), now.minute());
    if (!session.dataFolder.path.isEmpty()) {
        FollowFolderCloudMode(session, false);
        // Out of cloud mode nobody else reads a change file: this workstation
        // lays what it finds, before the folder is read anew.
        if (!session.folderSettings.cloudMode) FoldChangeFiles(session);
        if (session.changeFiles.reopenAfterSwitch) {
            session.changeFiles.reopenAfterSwitch = false;
            session.pollCalls.folderReopening->ReopenDataFolder();
        }
    }
    CheckSynchronisation(session);
    // The sign shows whenever cloud-mode saves are refused for want of
    // synchronisation; the main window learns it from here.
    if (const bool shown = SyncroImageShown(session); shown != session.main.status.syncMarkVisible) {
        session.main.status.syncMarkVisible = shown;
        ShowMainStatus(session);
    }
    if (session.dataFolder.path.isEmpty()) return refusals;  // no folder opened yet

    const bool employeeCheckDue =
        CheckDue(p.PollSecondOfDay, session.poll.lastEmployeeCheckSecond, kEmployeeInterval);
    if (Refusal r = RefreshEmployeeRows(session, employeeCheckDue)) refusals.push_back(std::move(r));
    if (employeeCheckDue) {
        if (Refusal r = CheckEmployeeGroup(session)) {
            refusals.push_back(std::move(r));
            return refusals;
        }
    }

    CheckShownMonth(session, refusals);
    // Own change files still lying in a folder that left cloud mode wait to
    // be laid: the saves they hold stay in view meanwhile.
    MergeMonthChangeFilesInto(session, session.shownMonth.monthEntries, &session.shownMonth.monthDescriptions,
                              session.view.shownYear, session.view.shownMonth);
    RestoreRememberedSelection(session);
    return refusals;
}
