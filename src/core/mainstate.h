#pragma once
// State the whole program shares, kept out of the windows so that the rules
// can be driven without them. The main window's own fields live in MainState
// (reached through Main()); the main unit's globals are declared below.
#include <QDateTime>
#include <QString>
#include <array>

#include "core/calendar.h"
#include "core/stringlist.h"

struct MainState {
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

    // Layout of the shown month (ShownYear/ShownMonth, weekday of ShownDay), set
    // by ComputeMonthLayout; the views lay out their days by it. DayWeekday
    // follows the day as clicks and hovering step it.
    MonthGrid shownMonth;
    QString shownWeekdayName;  // German name of shownMonth.DayWeekday
    QString shownMonthName;    // German name of ShownMonth

    // Further controls of the main window that the opening of a data folder
    // sets; the window shows them too (ShowMainStatus).
    QString Caption;                      // the window's caption
    bool SchluesselImageVisible = false;  // appointment files are enciphered
    bool BkpHinweisLabelVisible = false;  // the folder is a backup folder
    QString BkpHinweisLabel;
    QString SaferStatusLabel = QStringLiteral("---");  // status letters and their hint
    QString SaferStatusHint;
    bool WEBLabelVisible = true;
    int UeFarbeColour = 255;              // the vacation kind's colour sample
    QString UeJahrSBtnHint;
    QString TickerSBtnCaption = QStringLiteral("Terminticker an");
    bool AlarmImageVisible = false;       // reminders are on
    QString AlarmImageHint;
    bool AbtFarbenSBtnEnabled = true;
    bool OlDirectSBtnEnabled = true;
    bool Timer1Enabled = false;           // the main timer runs
    // The hints button: "Termin !" in colour 185 while this workstation's
    // employee has a hint, else "Termin ?" in black.
    QString LaTeChSBtnCaption = QStringLiteral("Termin?");
    int LaTeChSBtnFontColour = 0;
    QString OlDirectSBtnCaption = QStringLiteral("Outlook(0)");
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
    QString FirmaSText;
    bool AnfangSBtnEnabled = false, LastSBtnEnabled = false;
    bool NextSBtnEnabled = false, EndeSBtnEnabled = false;
    bool SyncroImageVisible = false;
};

// The one instance of the main window's state.
MainState& Main();
// Back to the state of a freshly started program (used by tests).
void ResetMainState();

// ---- Globals of the main unit -------------------------------------------------
extern int TodayYear, TodayMonth, TodayDay;
extern int ShownYear, ShownMonth, ShownDay;
extern int ViewMode;          // 0 day, 1 month, 2 week
extern int RowsPerPageIndex;  // 0..25
extern int RowsPerPage;       // 5..30
extern int CurrentPage;       // 1-based
extern int RowHeight;
extern double TickerHeight;
extern double WindowHeightReserve;
extern int DeltaPixel, MaxDeltaPixel, ExtraWidth;
extern int GridLeft, GridRowsTop;
extern int MiniCalendarLeft, MiniCalendarTop, LegendLeft, LegendTop;
extern QChar HolidayCountry;
extern int HolidaysComputedYear;
extern int TodayWeekNumber;
extern int PaintSuppressed;
extern int FirstShowDone;
// Set from the workstation's settings at the first opening of a run.
extern int AutoRefreshTickInterval;  // 30-second ticks between the timer's refreshes; 0: every tick
extern int TimeButtonsEnabled;       // 0/1: times are typed instead of picked
extern QString DataFolderPath;    // ends with "/"
extern QString EmployeeFilePath;
extern QString ProgramVersionText;
// Key of this run's last appointment change: a day key, or "W..." for recurring ones.
extern QString LastChangedEntry;
// The employee whose day was clicked or is being worked on.
extern QString CurrentEmployeeKey;

// Change polling. Setting a check second to 0 forces the next poll to look at
// once; MonthFileSeenTime "0" makes it reload the shown month's files.
extern int LastEmployeeCheckSecond;  // employee list and the files checked with it
extern int LastMonthCheckSecond;     // the shown month's files
extern QString MonthFileSeenTime;    // "YYYY-MM-DD hh:mm:ss.zzz" of the month file last loaded
// Days of the neighbouring months shown by the month and the week view (0/1).
extern int ShowPreviousMonthDays, ShowNextMonthDays;
extern int WeekShowsPreviousMonth, WeekShowsNextMonth;
// Department or named-filter position remembered from the last run; the first
// poll applies it once. -5: nothing to apply.
extern int RestoreDepartmentIndex, RestoreFilterIndex;

// Enciphering of appointment files. The values are workstation settings
// (crypt_alphabet, crypt_code, crypt_code_old); every workstation of a data
// folder must hold the same.
extern QString CipherAlphabet;
extern int CipherCodeNumber;
extern int OlderCipherCodeNumber;
QString DefaultCipherAlphabet();
constexpr int kDefaultCipherCodeNumber = 37;
constexpr int kDefaultOlderCipherCodeNumber = 23;
// Takes the three values from this workstation's settings; a missing or empty
// value keeps its default.
void ReadCipherSettings();
