#include "staff/staffstate.h"

#include "core/refresh.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"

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

