#pragma once
// The planner's mouse press: one hit test over the geometry of the last
// paint (mini calendar, quick-kind legend, the rows of the current view)
// that sets the shared date and selection state and calls the action of
// the spot. The windows it opens and the actions it calls are reached through
// slots in the session's planner part.
#include <QPoint>
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "planner/quickentry.h"

struct PlannerLayer;

struct MouseFlags {
    bool left = false, right = false, middle = false;
    bool shift = false, ctrl = false;
};

// The main window's mouse press at (x, y) of the client area. What its actions
// refused, in the order they refused it: the window tells each.
[[nodiscard]] std::vector<Refusal> FormMouseDown(PlannerLayer& session, int x, int y, MouseFlags flags);

// What the dispatch opens; each Show… returns when its window closed.
class ClickWindows {
  public:
    virtual ~ClickWindows() = default;
    virtual void ShowDayDialog() = 0;      // TMaTerminForm for the view's currentEmployeeKey
    virtual void ShowMonthOverview() = 0;  // TMonatDruckForm
    virtual void ShowWeekOverview() = 0;   // TMaWocheForm, given session.planner.weekOverview
    virtual QPoint CursorPosition() = 0;   // screen position of the pointer
    virtual void SetCursorPosition(QPoint p) = 0;
    // Asks kOverwriteClipboardQuestion in the notice window with its purpose,
    // "&Ja" and a visible "&Nein", so that its OK allows the overwrite.
    virtual void AskOverwriteQuestion() = 0;
};

// Without the main window nothing opens; the dispatch refuses the click as
// not yet available.
class IdleClickWindows : public ClickWindows {
  public:
    void ShowDayDialog() override {}
    void ShowMonthOverview() override {}
    void ShowWeekOverview() override {}
    QPoint CursorPosition() override { return {}; }
    void SetCursorPosition(QPoint) override {}
    void AskOverwriteQuestion() override {}
};

// The actions a day cell calls; a test connects its own to watch the dispatch.
class ClickActions {
  public:
    virtual ~ClickActions() = default;
    [[nodiscard]] virtual std::vector<Refusal> QuickFullDayEntry(PlannerLayer& session) = 0;
    [[nodiscard]] virtual std::vector<Refusal> ToggleSickDay(PlannerLayer& session) = 0;
    [[nodiscard]] virtual std::vector<Refusal> PasteClipboardAppointment(PlannerLayer& session,
                                                                         PasteMode mode) = 0;
    [[nodiscard]] virtual Refusal CutSelectedAppointment(PlannerLayer& session) = 0;
};

// The real quick entries and the clipboard's cut, also while nothing is connected.
class PlannerClickActions : public ClickActions {
  public:
    [[nodiscard]] std::vector<Refusal> QuickFullDayEntry(PlannerLayer& session) override;
    [[nodiscard]] std::vector<Refusal> ToggleSickDay(PlannerLayer& session) override;
    [[nodiscard]] std::vector<Refusal> PasteClipboardAppointment(PlannerLayer& session,
                                                                 PasteMode mode) override;
    [[nodiscard]] Refusal CutSelectedAppointment(PlannerLayer& session) override;
};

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
