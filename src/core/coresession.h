#pragma once

#include "core/about.h"
#include "core/backup.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/changejournal.h"
#include "core/datafolderchoice.h"
#include "core/employeelists.h"
#include "core/eventlogswitches.h"
#include "core/extrafreedays.h"
#include "core/filestore.h"
#include "core/folderpicker.h"
#include "core/foldersettings.h"
#include "core/help.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/noticewindow.h"
#include "core/opening.h"
#include "core/openingsteps.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/waysout.h"
#include "core/workstationstate.h"

// The state core keeps for one open data folder. A Session (session/session.h)
// holds it together with the states of the folders above core; a fresh one is
// the state of a program that has not opened a folder yet. Every operation
// takes the session it works on; none is reached from anywhere else.
struct CoreSession {
    MainState main;
    ShownMonthState shownMonth;
    EmployeeListsState employeeLists;
    UserIdentityState user;
    SchoolHolidayState schoolHolidays;
    PollState poll;
    DataFolderCatalogue catalogue;
    FolderSettings folderSettings;
    WorkstationSettings workstation;
    ExtraFreeDayListState extraFreeDays;
    ChangeHistoryState changeHistory;
    ChangeJournalState changeJournal;
    TargetHoursState targetHours;
    ViewState view;
    WindowLayoutState windowLayout;
    DataFolderPaths dataFolder;
    CipherSettings cipher;
    FileStoreState fileStore;
    ChangeFileState changeFiles;
    SystemSettingsState systemSettings;
    PublicHolidayState publicHolidays;
    DataFolderDialogState dataFolderDialog;
    AboutState about;
    SchoolHolidayTestState lastSchoolHolidayTest;
    BackupState backup;
    EventLogSwitchesState eventLogSwitches;
    HelpState help;
    NoticeLook noticeLook;
    ProgramEndState programEnd;  // the run's end, kept for the run
    RefusalsMet refusalsMet;     // for the main window, or the intake's log

    // The steps the units above core install at start-up. They belong to the
    // run: the fresh session of another folder takes them over.
    PollCalls pollCalls;
    PolledLists polledLists;
    AppliedSettings appliedSettings;
    ViewWindows views;
    HelpWindowSlot helpWindow{"session.helpWindow"};
    MiniCalendarSlot miniCalendar{"session.miniCalendar"};
    YearVacationAccountsSlot yearVacationAccounts{"session.yearVacationAccounts"};
    WaysOutCalls waysOut;
    FirstOpeningStepsSlot openingSteps{"session.openingSteps"};
    // Connected by the program, kept across a folder change (see StartFreshSession).
    FolderPickerSlot folderPicker{"session.folderPicker"};
};
