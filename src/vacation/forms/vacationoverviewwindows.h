#pragma once
#include "core/forms/commandtarget.h"

struct Session;
class QWidget;
class TUeJahrForm;

// The commands the overviews are joined to.
class VacationOverviewLinks : public CommandTarget {};

// Creates the year overview windows of absences, the year calendar and their
// text window, and joins them to the main window's commands. Returns the
// absence overview, which the settings window opens for sick leave.
TUeJahrForm* CreateVacationOverviewWindows(Session& session, QWidget* parent, VacationOverviewLinks& windows);
// The absence overview of sick leave, maximised while it shows.
void ShowSickLeaveYearOverview(TUeJahrForm& overview);
