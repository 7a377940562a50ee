#pragma once
// The planner's mouse-move and key handlers: the hand cursor over what a
// click reacts to, the modifier marker beside the clipboard caption, and the
// ticker strip following the employee-day under the pointer.
#include <QString>

#include "core/refusal.h"
#include "core/wincolor.h"

struct PlannerLayer;

struct HoverState {
    // The main window's modifier marker FarbeDnDLabel: ">" after Shift, "<" after Ctrl.
    QString MarkerCaption;
    bool MarkerVisible = false;
    TColor MarkerColour = kLightGrey;
    TColor MarkerFontColour = clBlack;
    bool HandCursor = false;
};

// The main window's mouse move at (x, y); pixel is the canvas colour there.
void TrackMouseOverView(PlannerLayer& session, int x, int y, bool shift, bool ctrl, TColor pixel);
constexpr int kShiftKey = 16, kCtrlKey = 17;
void TrackKeyDown(PlannerLayer& session, int key);
void TrackKeyUp(PlannerLayer& session, int key);

// The employee info card's captions for the view's currentEmployeeKey.
struct ContactCard {
    QString employeeKey, phoneCaption, mobileCaption, mailCaption, departmentCaption;
};
ContactCard ContactCardOf(PlannerLayer& session, const QString& key);
// The window of the employee info card.
class ContactCardWindow {
  public:
    virtual ~ContactCardWindow() = default;
    // Shows the card modally; returns after it closed.
    virtual void ShowContactCard(const ContactCard& card) = 0;
};

// Without the card window nothing opens.
class IdleContactCardWindow : public ContactCardWindow {
  public:
    void ShowContactCard(const ContactCard& card) override;
};
// The card of the view's currentEmployeeKey; refused as not yet available
// while no card window is connected.
[[nodiscard]] Refusal ShowEmployeeContact(PlannerLayer& session, int row);
