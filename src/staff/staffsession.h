#pragma once

#include <functional>

#include "core/coresession.h"
#include "staff/adminpages.h"
#include "staff/contactcaptions.h"
#include "staff/contacts.h"
#include "staff/employeechoice.h"
#include "staff/employeelist.h"
#include "staff/employeeselection.h"
#include "staff/filtereditor.h"
#include "staff/longnames.h"
#include "staff/namedfilters.h"
#include "staff/ownpassword.h"
#include "staff/passwordadmin.h"
#include "staff/passwords.h"
#include "staff/planningpresets.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"

// The staff folder's state for one open data folder, a member of Session.
struct StaffSession {
    PasswordPromptState passwords;
    EmployeeContactsState contacts;
    ContactCaptionsState contactCaptions;
    EmployeeChoiceState employeeChoice;
    EmployeeListEditorState employeeList;
    EmployeeFilterState employeeSelection;
    LongNameEditorState longNames;
    NamedFiltersState namedFilters;
    WeekPlansState weekPlans;
    SystemPagesState adminPages;
    PlanningPresetsState planningPresets;
    OwnPasswordState ownPassword;
    PasswordAdminState passwordAdmin;
    FilterEditorState filterEditor;
    // Connected for the run, kept across a folder change (see StartFreshSession).
    UpwardSlot<WorkstationEmployeeWatch, IdleWorkstationEmployeeWatch> workstationWatch{
        "session.staff.workstationWatch"};
    UpwardSlot<PasswordPromptWindow, IdlePasswordPromptWindow> passwordPrompt{"session.staff.passwordPrompt"};
};

// The session as far as staff reaches: the layers below and the staff state.
// Its operations take this type, so they cannot reach the folders above it.
struct StaffLayer : CoreSession {
    StaffSession staff;
};
