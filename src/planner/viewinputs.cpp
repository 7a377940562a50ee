#include "planner/viewinputs.h"

#include "appointments/monthfile.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/passwords.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"

TColor FrameColour(Session& session) {
    return session.folderSettings.frameColour;
}

std::optional<TColor> DepartmentColourOf(Session& session, const QString& key) {
    const StringList& colours = session.staff.contacts.EmployeeColours;
    const int i = colours.IndexOfName(key);
    if (i < 0) return std::nullopt;
    return FromQColor(ColourFromText(colours.ValueFromIndex(i)));
}

TColor RowColourOf(Session& session, const QString& key) {
    if (!session.workstation.departmentColours) return clWhite;
    return DepartmentColourOf(session, key).value_or(clWhite);
}

TColor WorkingDayColourOf(Session& session, TColor rowColour) {
    return session.workstation.departmentColoursInAppointmentArea ? rowColour : clWhite;
}

bool RowsInDepartmentColours(Session& session) {
    return session.workstation.departmentColours && session.workstation.departmentColoursInAppointmentArea;
}

bool IsPresent(Session& session, const QString& key) {
    const StringList& presence = session.employeeLists.presenceList;
    return !presence.IsEmpty() && presence.IndexOfName(key) >= 0;
}

QString WorkstationEmployee(Session& session) {
    return session.workstation.workstationEmployee;
}

void PollSharedFiles(Session& session) {
    RefreshChangedFiles(session);
}
