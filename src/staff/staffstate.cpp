/*
 * Forwards the change poll's calls to the employee units, handing each the session kept by the
 * poll unit. It holds no logic of its own, so a changed reload belongs in the unit concerned.
 */
#include "staff/staffstate.h"

#include "core/refresh.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

QStringList StaffPollUnit::EmployeeSelection() {
    return EmployeeSelectionKeys(session_);
}

void StaffPollUnit::ReloadContacts() {
    ReloadContactLines(session_);
}

void StaffPollUnit::ReloadDepartments() {
    ReloadDepartmentLists(session_);
}

// The leading :: in the body picks the free function; the bare name would find this method, which
// takes no session.
void StaffPollUnit::ReloadNamedFilters() {
    ::ReloadNamedFilters(session_);
}

void StaffPollUnit::ReloadPasswords() {
    ReloadPasswordLines(session_);
}

void StaffPollUnit::RestoreDepartment(int index) {
    ::RestoreDepartment(session_, index);
}

void StaffPollUnit::RestoreFilter(int index) {
    ::RestoreFilter(session_, index);
}
