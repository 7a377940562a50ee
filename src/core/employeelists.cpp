#include "core/employeelists.h"

#include "core/coresession.h"

EmployeeListsState& EmployeeLists() {
    return ActiveCoreSession().employeeLists;
}
