#include "session/session.h"

void StartFreshSession(Session& session) {
    Session fresh;
    // What the opening of another folder keeps: the run's and this
    // workstation's state, read from the registry and the screen at start or
    // chosen by the user, and the dialogs of the opening itself. Everything
    // else starts fresh: the folder's settings, catalogue and side lists, the
    // polls' seen times, the staff lists, dialogs and selection, the day store,
    // editors and hints, the neighbour months, the reminders' list, the
    // recurring, vacation, office, time-recording and web-publishing parts.
    // The shown month and the employee lists are kept: the poll after the
    // opening reloads the employees and the month, the lists cleared here it
    // does not.
    fresh.main = std::move(session.main);
    fresh.main.paintSuppressed = false;
    fresh.shownMonth = std::move(session.shownMonth);
    fresh.employeeLists = std::move(session.employeeLists);
    fresh.employeeLists.longNames.Clear();
    fresh.employeeLists.presenceList.Clear();
    fresh.user = std::move(session.user);
    fresh.schoolHolidays = std::move(session.schoolHolidays);
    fresh.view = session.view;
    fresh.view.currentPage = 1;
    fresh.windowLayout = std::move(session.windowLayout);
    fresh.workstation = std::move(session.workstation);
    fresh.cipher = std::move(session.cipher);
    fresh.dataFolder = std::move(session.dataFolder);
    fresh.dataFolderDialog = session.dataFolderDialog;
    fresh.about = std::move(session.about);
    fresh.help = std::move(session.help);
    fresh.noticeLook = std::move(session.noticeLook);
    fresh.programEnd = std::move(session.programEnd);
    fresh.changeFiles = std::move(session.changeFiles);
    // The holiday table follows the year it was computed for, kept with it.
    fresh.publicHolidays = std::move(session.publicHolidays);
    // The implementers connected at start-up belong to the run.
    fresh.pollCalls = std::move(session.pollCalls);
    fresh.polledLists = std::move(session.polledLists);
    fresh.appliedSettings = std::move(session.appliedSettings);
    fresh.views = std::move(session.views);
    fresh.helpWindow = std::move(session.helpWindow);
    fresh.miniCalendar = session.miniCalendar;
    fresh.yearVacationAccounts = session.yearVacationAccounts;
    fresh.waysOut = session.waysOut;
    fresh.openingSteps = session.openingSteps;
    fresh.planner.view = std::move(session.planner.view);
    fresh.planner.hover = std::move(session.planner.hover);
    fresh.planner.ticker = std::move(session.planner.ticker);
    fresh.planner.mainTimer.Timer1Interval = session.planner.mainTimer.Timer1Interval;
    fresh.planner.mainTimer.ReminderTickCount = 0;
    fresh.planner.geometry = session.planner.geometry;
    fresh.planner.tiles = std::move(session.planner.tiles);
    fresh.planner.canvas = session.planner.canvas;
    fresh.planner.surface = session.planner.surface;
    fresh.planner.quickRepaints = session.planner.quickRepaints;
    fresh.planner.tickerItems = std::move(session.planner.tickerItems);
    fresh.planner.tickerHits = std::move(session.planner.tickerHits);
    // The windows the click dispatch and the hover open stay connected, and so do the cell actions.
    fresh.planner.clickWindows = session.planner.clickWindows;
    fresh.planner.clickActions = session.planner.clickActions;
    fresh.planner.quickEntryTalk = session.planner.quickEntryTalk;
    fresh.planner.contactCard = session.planner.contactCard;
    fresh.planner.timerCalls = std::move(session.planner.timerCalls);
    // What the user copied may be pasted into the other folder.
    fresh.appointments.clipboard = std::move(session.appointments.clipboard);
    fresh.appointments.clipboardCaption = std::move(session.appointments.clipboardCaption);
    fresh.appointments.clipboardOverwriteAllowed = session.appointments.clipboardOverwriteAllowed;
    fresh.appointments.quickEntries = std::move(session.appointments.quickEntries);
    fresh.appointments.operatingSystem = std::move(session.appointments.operatingSystem);
    // The open windows stay connected.
    fresh.appointments.windows = std::move(session.appointments.windows);
    fresh.recurring.dayDialogWindow = session.recurring.dayDialogWindow;
    fresh.staff.adminPages = std::move(session.staff.adminPages);
    fresh.staff.workstationWatch = std::move(session.staff.workstationWatch);
    fresh.staff.passwordPrompt = std::move(session.staff.passwordPrompt);
    fresh.folderPicker = std::move(session.folderPicker);
    // A web action's guard refers to this flag and clears it when it ends.
    fresh.webPublish.webBusy = session.webPublish.webBusy;
    // The web side's steps, connected to this session at start.
    fresh.webPublish.uploadOwners = std::move(session.webPublish.uploadOwners);
    fresh.webPublish.siteWriters = std::move(session.webPublish.siteWriters);
    // The kinds chosen for the statistics hold for the run.
    fresh.statistics.kindFlags = std::move(session.statistics.kindFlags);

    session = std::move(fresh);
}
