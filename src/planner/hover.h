#pragma once
// The planner's mouse-move and key handlers: the hand cursor over what a
// click reacts to, the modifier marker beside the clipboard caption, and the
// ticker strip following the employee-day under the pointer.
#include <QString>
#include <functional>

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
// Shows the card modally; the time-recording window installs it into the
// session's planner part. Returns after the card closed.
using ContactCardShower = std::function<void(const ContactCard& card)>;
void InstallContactCardShower(PlannerLayer& session, ContactCardShower shower);
void ShowEmployeeContact(PlannerLayer& session, int row);
