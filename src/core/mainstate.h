#pragma once
// The main window's own state, kept out of the window so that the rules can
// be driven without it (CoreSession::main). The shown date is in
// core/viewdate.h, the window's layout in core/mainlayout.h, the shown month in
// core/shownmonth.h.
#include <QDateTime>
#include <QString>
#include <array>

// What the logic sets on the main window's controls and the window shows
// (ShowMainStatus): the caption, marks, hints and button captions.
struct MainWindowStatus {
    // Set by the opening of a data folder.
    QString caption;                         // the window's caption
    bool encipheredMarkVisible = false;      // appointment files are enciphered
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
    // The hints button: "Termin !" in colour 185 while this workstation's
    // employee has a hint, else "Termin ?" in black.
    QString hintsButtonCaption = QStringLiteral("Termin?");
    int hintsButtonFontColour = 0;
    QString outlookButtonCaption = QStringLiteral("Outlook(0)");
    // The list title, the paging buttons and the synchronisation image (the
    // count and the department texts are the poll's captions).
    QString companyCaption;
    bool firstPageEnabled = false, previousPageEnabled = false;
    bool nextPageEnabled = false, lastPageEnabled = false;
    bool syncMarkVisible = false;
};

// Where the main window's controls sit: a tool bar row on top with the status
// row below, or one panel column on the left ("oben und unten", "links").
enum class ControlArrangement { TopAndBottom = 0, Left = 1 };

struct MainState {
    MainWindowStatus status;

    bool styleChanged = false;
    bool settingsSavedOnClose = false;  // once a way out has written the settings

    ControlArrangement layout = ControlArrangement::TopAndBottom;
    double gridTop = 386.0;    // window height outside the employee rows
    double baseWidth = 852.0;  // window width without extra width
    int rowsThatFit = 0;
    QDateTime startTime;
    bool mainTimerRunning = false;  // the main timer runs
    // The program ends without a folder: the window is parked out of sight
    // and paints nothing more.
    bool parked = false;

    // Where the holiday name is written under the mini calendar.
    int holidayNameLeft = 64, holidayNameTop = 154;
    // Offsets the view uses around the legend and the quick-entry buttons.
    std::array<int, 4> drawingOffsets{-372, 0, 124, 0};
    bool paintSuppressed = false;  // while a repaint must not draw
    bool firstShowDone = false;    // once the window's first showing has run
};
