#include "staff/staffstate.h"

#include "core/openinghooks.h"
#include "core/refresh.h"
#include "planner/maintimer.h"
#include "staff/aktpass.h"
#include "staff/mafilter.h"
#include "staff/malbez.h"
#include "staff/matelef.h"
#include "staff/mawahl.h"
#include "staff/mliste.h"
#include "staff/steuer.h"
#include "staff/zusfilter.h"

void ResetStaffState() {
    ResetSteuerState();
    ResetAktPassState();
    ResetMaFilterState();
    ResetMaLBezState();
    ResetMaTelefState();
    ResetMaWahlState();
    ResetMListeState();
    ResetZusFilterState();
}

void InstallStaffPollSteps() {
    PollHooks& h = PollOwners();
    h.EmployeeSelection = EmployeeSelectionKeys;
    h.ReloadContacts = ReloadContactLines;
    h.ReloadDepartments = ReloadDepartmentLists;
    h.ReloadNamedFilters = ReloadNamedFilters;
    h.ReloadPasswords = ReloadPasswordLines;
    h.RestoreDepartment = RestoreDepartment;
    h.RestoreFilter = RestoreFilter;
}

void DropFolderStateOfLaterUnits() {
    ResetMaFilterState();
    DepartmentsExist = 0;
    ResetTickCounters();
}
