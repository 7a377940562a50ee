#pragma once
// The quick entries of the planner: each changes one employee-day
// (session.view.currentEmployeeKey on the shown date) directly under the day lock,
// compared first with the month file on disk, and repaints what changed.
//
// Order of every action: the in-memory day is remembered, the right is
// checked and the day lock taken (the password prompt may show), then the
// month file is read again and the day compared with the remembered one; only
// an unchanged day is changed, saved and released. A quick action never
// takes the lock as DayWriter::Editor, so it never opens the editor.
// What an action refused (the right, the lock, the month's read, the save, or
// the notice of what the day does not allow) it returns in the order met; the
// caller tells it.
#include <vector>

#include "core/refusal.h"

struct PlannerLayer;
struct UserTalk;

// A month file found lacking what the records say it holds: with a talk
// that can ask, the user is asked, as the one-time editor's save asks,
// whether to store the month as the records and this workstation leave it
// (KeepLackingMonth); the action then goes on, on the month so stored.
// Right click: an all-day entry of the legend's quick kind on an empty day,
// or removal of a day's single all-day G, U or K entry.
[[nodiscard]] std::vector<Refusal> QuickFullDayEntry(PlannerLayer& session, const UserTalk* talk = nullptr);
// Middle click: adds the all-day sick entry "K01150130#" or removes an identical one.
[[nodiscard]] std::vector<Refusal> ToggleSickDay(PlannerLayer& session, const UserTalk* talk = nullptr);

// Insert puts the clipboard's appointment into the day; Remove takes the
// identical entry out of it (the cut, online deletions).
enum class PasteMode { Insert, Remove };
// Ctrl + left click and the cut.
[[nodiscard]] std::vector<Refusal> PasteIntoDay(PlannerLayer& session, PasteMode mode,
                                                const UserTalk* talk = nullptr);

// The repaints a quick action asks for, in order: the month rows after the
// vacation-only display was switched off, all rows of the current view, or
// the changed employee-day's cells. Tests watch them by connecting their own.
enum class QuickRepaint { VacationOnlyOff, Rows, Cell };
class QuickEntryRepaints {
  public:
    virtual ~QuickEntryRepaints() = default;
    virtual void Repaint(PlannerLayer& session, QuickRepaint what) = 0;
};

// The planner's repaints, also while nothing is connected.
class PlannerQuickEntryRepaints : public QuickEntryRepaints {
  public:
    void Repaint(PlannerLayer& session, QuickRepaint what) override;
};
