#pragma once
#include "core/forms/commandtarget.h"

struct Session;
class QWidget;
class TSteuerForm;

// The settings window and the commands the overviews are joined to.
class VacationOverviewLinks : public CommandTarget {
  public:
    virtual TSteuerForm* steuerForm() const = 0;
};

// Creates the year overview windows of absences, the year calendar and their
// text window, and wires them to the main window's commands and the settings window.
void CreateVacationOverviewWindows(Session& session, QWidget* parent, VacationOverviewLinks& windows);
