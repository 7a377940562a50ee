#pragma once
// The planner's mouse press: one hit test over the geometry of the last
// paint (mini calendar, quick-kind legend, the rows of the current view)
// that sets the shared date and selection state and calls the action of
// the spot. Windows it opens are reached through ClickWindows().
#include <QPoint>
#include <QString>
#include <functional>

struct MouseFlags {
    bool left = false, right = false, middle = false;
    bool shift = false, ctrl = false;
};

// The main window's mouse press at (x, y) of the client area.
void FormMouseDown(int x, int y, MouseFlags flags);

// What the dispatch opens; each returns when its window closed. The windows
// install them; a missing one does nothing.
struct ClickWindowHooks {
    std::function<void()> ShowDayDialog;         // TMaTerminForm for CurrentEmployeeKey
    std::function<void()> ShowMonthOverview;     // TMonatDruckForm
    std::function<void()> ShowWeekOverview;      // TMaWocheForm
    std::function<void(const QString& key)> ShowVacationAccount;
    std::function<QPoint()> CursorPosition;      // screen position of the pointer
    std::function<void(QPoint)> SetCursorPosition;
};
ClickWindowHooks& ClickWindows();
