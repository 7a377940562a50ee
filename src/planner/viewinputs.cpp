/*
 * Answers the views' questions about colours and presence from the session's settings and lists,
 * and runs the change poll while keeping its refusals in order. RowColourOf builds on
 * DepartmentColourOf, and WorkingDayColourOf takes a row colour and decides whether it reaches the
 * day cells.
 */
#include "planner/viewinputs.h"

#include <iterator>
#include <vector>

#include "appointments/monthfile.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "core/workstationstate.h"
#include "planner/plannersession.h"
#include "staff/contacts.h"
#include "staff/passwords.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"

TColor FrameColour(PlannerLayer& session) {
    return session.folderSettings.frameColour;
}

std::optional<TColor> DepartmentColourOf(PlannerLayer& session, const QString& key) {
    const StringList& colours = session.staff.contacts.EmployeeColours;
    const int i = colours.IndexOfName(key, kEmployeeLineMatch);
    if (i < 0) return std::nullopt;
    return FromQColor(ColourFromText(colours.ValueFromIndex(i)));
}

TColor RowColourOf(PlannerLayer& session, const QString& key) {
    // White has two causes here: the switch is off, or the employee has no colour line.
    if (!session.workstation.departmentColours) return clWhite;
    return DepartmentColourOf(session, key).value_or(clWhite);
}

TColor WorkingDayColourOf(PlannerLayer& session, TColor rowColour) {
    return session.workstation.departmentColoursInAppointmentArea ? rowColour : clWhite;
}

bool RowsInDepartmentColours(PlannerLayer& session) {
    return session.workstation.departmentColours && session.workstation.departmentColoursInAppointmentArea;
}

bool IsPresent(PlannerLayer& session, const QString& key) {
    const StringList& presence = session.employeeLists.presenceList;
    return !presence.IsEmpty() && presence.IndexOfName(key) >= 0;
}

QString WorkstationEmployee(PlannerLayer& session) {
    return session.workstation.workstationEmployee;
}

void PollSharedFiles(PlannerLayer& session) {
    // What the poll kept itself (the neighbour months, the event log) came
    // after what it returns: those go before them.
    std::vector<MetRefusal> earlier = session.refusalsMet.Take();
    // The waiting refusals were taken out first, so that those the poll adds itself can be told
    // apart. With A waiting, B returned and C added during the poll, the list ends as A, B, C.
    std::vector<Refusal> met = PollChangedFiles(session);
    std::vector<MetRefusal> during = session.refusalsMet.Take();
    session.refusalsMet.Add(std::move(earlier));
    session.refusalsMet.Add(std::move(met));
    session.refusalsMet.Add(std::move(during));
}
