#include "staff/staffstate.h"

#include "core/refresh.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "session/session.h"

void InstallStaffPollSteps() {
    PollHooks& h = PollOwners();
    // The poll runs without a session at hand: the bridge.
    h.EmployeeSelection = [] { return EmployeeSelectionKeys(ActiveSession()); };
    h.ReloadContacts = [] { ReloadContactLines(ActiveSession()); };
    h.ReloadDepartments = [] { ReloadDepartmentLists(ActiveSession()); };
    h.ReloadNamedFilters = [] { ReloadNamedFilters(ActiveSession()); };
    h.ReloadPasswords = [] { ReloadPasswordLines(ActiveSession()); };
    h.RestoreDepartment = [](int index) { RestoreDepartment(ActiveSession(), index); };
    h.RestoreFilter = [](int index) { RestoreFilter(ActiveSession(), index); };
}

