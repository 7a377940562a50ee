#pragma once
// State the whole program shares, kept out of the windows so that the rules
// can be driven without them. The main window's own fields live in MainState
// (reached through Main()); the shown date is in core/viewdate.h, the window's
// layout in core/mainlayout.h.
#include <QDateTime>
#include <QString>
#include <array>

#include "core/calendar.h"
#include "core/stringlist.h"

struct MainState {
    QString registeredHelpFile;      // the help file registered last (given back before the next)
    // Lists (all plain and unsorted).
    StringList ShownEmployees;       // keys shown in the grid, in row order
    StringList AllEmployees;         // every key of dvma3.vld
    StringList MonthEntries;         // day entries of the shown month
    StringList MonthDescriptions;    // extended descriptions of the shown month
    StringList PresenceList;         // "<key>=in" lines of dvanwe.vld
    StringList LongNames;            // "<key>=<long name>" lines of dvlbez.vld
    StringList SchoolHolidays;       // periods of dvferien.vld
    StringList ChangeNotes{QStringLiteral("change")};  // saved as dvchange.vld
    StringList ChangeFileLines;      // scratch: one change file being written
    StringList ScratchFileList;      // scratch: names found by a change-file search
    StringList ScratchFileLines;     // scratch: lines of one change file being read
    StringList PasswordMergeLines;   // scratch of the password change-file merge
    StringList LatestChangesScratch; // scratch for zureride.vld

    int NoModalDialogOpen = 1;  // 0 while a modal dialog opened from the main window shows
    int DialogResult = 99;      // answer left by the message box: 1, 0 or 99
    int StyleChanged = 0;
    int SettingsSavedOnClose = 0;  // 1 once a way out has written the settings
    int WebBusy = 0;
    int AppointmentKindCount = 12;
    QString StatisticsKindFlags = QStringLiteral("00000000000000000000");

    QString UserName;
    QString ComputerName;
    int UserPrivilege = 8;

    int Layout = 0;           // 0 tool bar on top, 1 vertical panel on the left
    double GridTop = 386.0;   // window height outside the employee rows
    double BaseWidth = 852.0; // window width without extra width
    int RowsThatFit = 0;
    QDateTime StartTime;

    // Layout of the shown month (View().shownYear/View().shownMonth, weekday of View().shownDay), set
    // by ComputeMonthLayout; the views lay out their days by it. DayWeekday
    // follows the day as clicks and hovering step it.
    MonthGrid shownMonth;
    QString shownWeekdayName;  // German name of shownMonth.DayWeekday
    QString shownMonthName;    // German name of View().shownMonth

    // Further controls of the main window that the opening of a data folder
    // sets; the window shows them too (ShowMainStatus).
    QString Caption;                      // the window's caption
    bool encipheredMarkVisible = false;   // appointment files are enciphered
    bool backupFolderNoticeVisible = false;  // the folder is a backup folder
    QString backupFolderNotice;
    QString safetyStatusLetters = QStringLiteral("---");  // status letters and their hint
    QString safetyStatusHint;
    bool webPublishMarkVisible = true;
    QString webPublishMarkHint;  // when the web site was last made
    QString webPublishMarkCaption;
    int vacationColourSample = 255;  // the vacation kind's colour sample
    QString vacationYearButtonHint;
    QString tickerButtonCaption = QStringLiteral("Terminticker an");
    bool reminderMarkVisible = false;  // reminders are on
    QString reminderMarkHint;
    bool departmentColoursButtonEnabled = true;
    bool outlookButtonEnabled = true;
    bool mainTimerRunning = false;  // the main timer runs
    // The hints button: "Termin !" in colour 185 while this workstation's
    // employee has a hint, else "Termin ?" in black.
    QString hintsButtonCaption = QStringLiteral("Termin?");
    int hintsButtonFontColour = 0;
    QString outlookButtonCaption = QStringLiteral("Outlook(0)");
    // The program ends without a folder: the window is parked out of sight
    // and paints nothing more.
    bool Parked = false;

    // Where the holiday name is written under the mini calendar.
    int HolidayNameLeft = 64, HolidayNameTop = 154;
    // Offsets the view uses around the legend and the quick-entry buttons.
    std::array<int, 4> DrawingOffsets{-372, 0, 124, 0};
    // The build caption (module code, build date and time).
    QString BuildText;
    // Whether a copy or cut may replace the clipboard: true when nothing
    // unpasted is held (or the user confirmed overwriting it), false after a
    // copy or cut.
    bool clipboardOverwriteAllowed = true;

    // The list title, the paging buttons and the synchronisation image of the
    // main window: the logic writes them, the window shows them
    // (ShowMainStatus; the count and the department texts are the poll's captions).
    QString companyCaption;
    bool firstPageEnabled = false, previousPageEnabled = false;
    bool nextPageEnabled = false, lastPageEnabled = false;
    bool syncMarkVisible = false;

    // The holiday country of the calendar and the year its holidays were last
    // worked out for (1000: none yet).
    QChar holidayCountry = u'D';
    int holidaysComputedYear = 1000;
    int paintSuppressed = 0;  // 1 while a repaint must not draw
    int firstShowDone = 0;    // 1 once the window's first showing has run
    // Set from the workstation's settings at the first opening of a run.
    int autoRefreshTickInterval = 0;  // 30-second ticks between the timer's refreshes; 0: every tick
    int timeButtonsEnabled = 0;       // 0/1: times are typed instead of picked
    QString programVersion = QStringLiteral("12.03.24");
    // Key of this run's last appointment change: a day key, or "W..." for recurring ones.
    QString lastChangedEntry;
};

// The one instance of the main window's state.
MainState& Main();
