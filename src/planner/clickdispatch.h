#pragma once
// The planner's mouse press: one hit test over the geometry of the last
// paint (mini calendar, quick-kind legend, the rows of the current view)
// that sets the shared date and selection state and calls the action of
// the spot. The windows it opens and the actions it calls are tables in the
// session's planner part.
#include <QPoint>
#include <QString>
#include <functional>

#include "planner/quickentry.h"

struct PlannerLayer;

struct MouseFlags {
    bool left = false, right = false, middle = false;
    bool shift = false, ctrl = false;
};

// The main window's mouse press at (x, y) of the client area.
void FormMouseDown(PlannerLayer& session, int x, int y, MouseFlags flags);

// What the dispatch opens; each returns when its window closed. The windows
// install them into PlannerSession::clickWindows; a missing one does nothing.
struct ClickWindowHooks {
    std::function<void()> ShowDayDialog;      // TMaTerminForm for the view's currentEmployeeKey
    std::function<void()> ShowMonthOverview;  // TMonatDruckForm
    std::function<void()> ShowWeekOverview;   // TMaWocheForm, given session.planner.weekOverview
    std::function<QPoint()> CursorPosition;   // screen position of the pointer
    std::function<void(QPoint)> SetCursorPosition;
    // Readies the notice window for the overwrite question: its purpose,
    // "&Ja" and a visible "&Nein", so that its OK allows the overwrite.
    std::function<void()> PrepareOverwriteQuestion;
};

// The actions a day cell calls (PlannerSession::clickActions); they default to
// the real quick entries and the clipboard's cut, and can be replaced to watch
// the dispatch.
struct ClickActionTable {
    std::function<void(PlannerLayer&)> QuickFullDayEntry;
    std::function<void(PlannerLayer&)> ToggleSickDay;
    std::function<void(PlannerLayer&, PasteMode)> PasteClipboardAppointment;
    std::function<bool(PlannerLayer&)> CutSelectedAppointment;
};
// The real actions.
[[nodiscard]] ClickActionTable RealClickActions();
// Back to the real actions.
void ResetClickActions(PlannerLayer& session);

// What the week overview is opened with (its StaticText1, ZeigMonatSText and week index).
struct WeekOverviewRequest {
    QString EmployeeKey;
    QString MonthCaption;
    int WeekOverviewWeekIndex = 0;
};

// Texts of the dispatch.
inline const QString kNoAppointmentHere =
    QStringLiteral("Kein Termin in diesem Bereich des Tages vorhanden !");
inline const QString kOverwriteClipboardQuestion = QStringLiteral(
    "Termin in Zwischenablage wurde noch nicht eingefügt !\nTermin unwiderruflich überschreiben ?");
