#include "staff/staffstate.h"

#include "core/openinghooks.h"
#include "core/refresh.h"
#include "planner/maintimer.h"
#include "staff/passwords.h"
#include "staff/employeeselection.h"
#include "staff/longnames.h"
#include "staff/contacts.h"
#include "staff/employeechoice.h"
#include "staff/employeelist.h"
#include "staff/workstationsettings.h"
#include "staff/namedfilters.h"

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

