#pragma once
// The workstation's settings as the program holds them: read by core from the
// workstation's settings at the first opening of a run, shown and changed by
// the settings window, read by the rest of the program.
#include <QString>
#include <QStringList>

// The workstation's PDF action: one of four radio buttons.
enum class PdfAction { NoAction2, Email, Upload2, UplNachricht2 };

struct WorkstationSettings {
    // Views
    bool tickerOnAtStart = true;
    bool departmentColours = false;
    bool departmentColoursInAppointmentArea = true;
    bool departmentColoursInAppointmentAreaEnabled = false;  // follows departmentColours
    bool nextDayInTicker = true;                             // next day's appointments in the ticker
    bool descriptionsInDayView = true;
    bool descriptionsInWeekView = true;
    bool monthShowsPreviousMonthDays = true, monthShowsNextMonthDays = true;
    bool weekShowsPreviousMonthDays = true, weekShowsNextMonthDays = true;
    bool startWithDayView = false, startWithMonthView = true, startWithWeekView = false;  // view shown first
    bool restoreDepartmentOrFilter = false;  // the department or filter of the last run, at start
    bool coreWorkingTimeLines = true;
    bool fiveMinuteTimeAxes = true;  // 5-minute grid on the time axes
    bool weekSeparatorLines = false;
    int weekSeparatorColour;
    bool monthDayGrid = false;
    bool monthShowsOnlyVacation = false;               // not stored
    bool extendedDescriptionsInEmployeeMonth = false;  // in one employee's month overview

    // Employee at this computer: the key and its display name.
    QString workstationEmployee;
    QString workstationEmployeeName;

    // Reminders and presence
    bool remindersOn = false;
    int reminderLeadTimeItem = 0;                                        // item index in WarnzeitItems()
    QString reminderKindFlags = QStringLiteral("11111111111111111111");  // '1' at n-1: remind of kind n
    int reminderSoundItem = 0;
    bool showPresenceLamp = false;
    bool outlookExchange = false;  // not offered
    bool automaticOutlookExport = false;
    int outlookExportIntervalItem = -1;

    int refreshIntervalItem = 0;  // item index, see TickIntervalOfItem
    // Set from the settings at the first opening of a run.
    int autoRefreshTickInterval = 0;  // 30-second ticks between the timer's refreshes; 0: every tick
    int timeButtonsEnabled = 0;       // 0/1: times are typed instead of picked

    // Editing: the time picker's clock-face arrangement of the minutes
    // ("Anordnung Minuten ändern") and the day editor's "Uhrzeit mit
    // Arbeitszeit vorbelegen". Their windows change them; the main window's
    // close stores them.
    bool minuteClockFace = false;
    bool presetTimeFromWorkingHours = false;

    // Program
    bool startWithSystem = false;
    bool notificationAreaAtStart = false;  // into the notification area after start
    bool noCopyCutQuestion = false;        // copying or cutting appointments asks nothing
    bool pdfFolderDialog = false;          // the folder dialog after a PDF is made
    bool pdfPassword = false;
    PdfAction pdfAction = PdfAction::NoAction2;
    bool pdfEmailEnabled = true;
    bool pdfUploadEnabled = true;
    bool pdfUploadWithMessageEnabled = true;

    // Main window layout choices; -1 is no item chosen.
    int layoutItem = 0;           // 0 "oben und unten", 1 "links"
    int rowsPerPageItem = 3;      // employee rows per page
    QStringList extraWidthItems;  // "0 Pixel", "100 Pixel", ...
    bool extraWidthEnabled = true;
    int extraWidthItem = 0;
    QString extraWidthCentimetres = QStringLiteral("in cm");  // the extra width in centimetres
    // The three layout choices as the window showed them last; a change
    // against them needs a restart.
    int layoutItemAtShow = 0, rowsPerPageItemAtShow = 3, extraWidthItemAtShow = 0;

    int shownPage = 0;  // 0..3 the workstation pages, 4 and 5 the system pages

    WorkstationSettings();
};

// Items of the reminder lead time, in minutes.
const QStringList& WarnzeitItems();
// Text of the chosen lead time; empty when the index is no item.
QString WarnzeitText(const WorkstationSettings& settings);
