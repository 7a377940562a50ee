#include "staff/staffstate.h"

#include "core/refresh.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

void InstallStaffPollSteps(StaffLayer& session) {
    PollHooks& h = session.pollHooks;
    h.EmployeeSelection = [&session] { return EmployeeSelectionKeys(session); };
    h.ReloadContacts = [&session] { ReloadContactLines(session); };
    h.ReloadDepartments = [&session] { ReloadDepartmentLists(session); };
    h.ReloadNamedFilters = [&session] { ReloadNamedFilters(session); };
    h.ReloadPasswords = [&session] { ReloadPasswordLines(session); };
    h.RestoreDepartment = [&session](int index) { RestoreDepartment(session, index); };
    h.RestoreFilter = [&session](int index) { RestoreFilter(session, index); };
}
