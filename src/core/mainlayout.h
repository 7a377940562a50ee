#pragma once
// How the main window starts: the workstation values it reads, its size and
// size limits, and where its named controls sit in either layout. Kept apart
// from the window so that the rules can be checked without one.
#include <QList>
#include <QRect>
#include <QString>

struct CoreSession;

// Where the planner's parts sit in the main window, in pixels: set when the
// window starts and when its rows, ticker or width change; the views and the
// click dispatch place and find their parts by it.
struct WindowLayoutState {
    int rowHeight = 25;
    double tickerHeight = 0.0;
    double windowHeightReserve = 0.0;
    int deltaPixel = 0, maxDeltaPixel = 0, extraWidth = 0;
    int gridLeft = 28, gridRowsTop = 214;
    int miniCalendarLeft = 56, miniCalendarTop = 28;
    int legendLeft = 704, legendTop = 94;
};

// The application title: the main window's caption and the message box's.
QString ApplicationTitle();

struct ScreenMetrics {
    int width = 1920;           // width of the primary screen
    int workAreaHeight = 1040;  // height of the primary screen less task bars
    // Every screen's rectangle on the desktop, the primary first; when empty,
    // the primary screen alone, at 0, 0 and width × workAreaHeight.
    QList<QRect> screens;
};

// The per-workstation values the main window starts from, as stored.
struct WindowSettings {
    int rowsPerPageIndex = 3;  // anzmaps
    int layout = 0;            // anordnung
    int top = 8;               // main_top
    int left = 100;            // main_left
    int deltaPixel = 0;        // deltapixel
    bool readFailed = false;   // the settings file exists but cannot be read
};

// Reads anzmaps, anordnung, main_top, main_left and deltapixel, each only when
// present; numbers as C's atoi reads them.
WindowSettings ReadWindowSettings();

struct SizeLimits {
    int minWidth = 0, maxWidth = 0;
    int minHeight = 0, maxHeight = 0;
};

struct MainWindowGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    SizeLimits limits;
};

// Sets the main window's state at construction (dates, identity, rows, layout,
// widths, grid and calendar places) from the stored values and the screen, and
// returns where and how large the window starts.
MainWindowGeometry StartMainState(CoreSession& session, const WindowSettings& settings,
                                  const ScreenMetrics& screen);

// The window's tracking limits for the current layout, rows, ticker and width.
// The width is fixed; the height may move between the two height limits.
SizeLimits LimitWindowSize(CoreSession& session);

// A named control of the main window: its rectangle inside its parent (an
// empty parent is the client area).
struct ControlPlacement {
    QString name;
    QString parent;
    QRect rect;
};
// Every named control of the current layout, parents before their children.
QList<ControlPlacement> MainControlPlacements(const CoreSession& session);

// "<module code> YYMMDD hh:mm:ss " from the compiler's __DATE__ ("Mar 12 2024")
// and __TIME__ ("10:30:00"); an unknown month reads as 0.
QString BuildCaptionText(const char* date, const char* time, const QString& moduleCode);
