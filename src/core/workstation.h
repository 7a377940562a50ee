#pragma once
// This workstation's own settings (velorin.ini), read once per run at the
// first opening of a data folder into the settings window's controls and a few
// globals, and the autostart entry of the desktop session.
#include <QString>

#include "core/refusal.h"

struct CoreSession;

// Besides the controls it sets values of their units' state (session.view.showPreviousMonthDays,
// session.poll.restoreDepartmentIndex, session.workstation.autoRefreshTickInterval,
// session.workstation.timeButtonsEnabled, ...).
constexpr int kNothingToRestore = -5;

// Reads every value in its fixed order. read is false when the settings file
// cannot be read ("Registrierung kann nicht gelesen werden [3455]"); the
// controls keep their state. A long-name list that cannot be read is refused
// too, and the rest is read all the same.
struct [[nodiscard]] WorkstationRead {
    bool read = false;
    Refusal refusal;
};
WorkstationRead LoadWorkstationSettings(CoreSession& session);

// Ticks of the main timer between two refreshes for an item of the refresh
// choice ("30 sec" .. "60 min"); 2 for no item.
int TickIntervalOfItem(int item);

// The autostart entry: an XDG autostart file named like the program file, in
// the autostart folder beside the workstation's settings.
QString AutostartEntryPath();
bool AutostartEntryExists();
// Writes the entry that starts this program file at login / deletes it when
// it exists. No message: the box shows the entry's state at the next start.
void AddAutostartEntry();
void RemoveAutostartEntry();

// The extra-width choice of the settings window for a screen of this width:
// "0 Pixel" alone and disabled up to 1000 px, else one item per 100 px that fits.
void FillExtraWidthChoice(CoreSession& session, int screenWidth);
