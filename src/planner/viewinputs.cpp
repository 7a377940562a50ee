#include "planner/viewinputs.h"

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

KindColours KindColoursOf(CoreSession& session, QChar letter) {
    const int i = kKindLetters.indexOf(letter);
    if (letter.isNull() || i < 0 || i >= 12) return {clLime, clBlack};
    return {session.folderSettings.KindColour[i], session.folderSettings.KindTextColour[i]};
}

QString KindNameAt(PlannerLayer& session, int index) {
    return KindName(session.folderSettings, index);
}

TColor FrameColour(PlannerLayer& session) {
    return session.folderSettings.frameColour;
}

std::optional<TColor> DepartmentColourOf(PlannerLayer& session, const QString& key) {
    const StringList& colours = session.staff.contacts.EmployeeColours;
    const int i = colours.IndexOfName(key);
    if (i < 0) return std::nullopt;
    return FromQColor(ColourFromText(colours.ValueFromIndex(i)));
}

TColor RowColourOf(PlannerLayer& session, const QString& key) {
    if (!session.workstation.departmentColours) return clWhite;
    return DepartmentColourOf(session, key).value_or(clWhite);
}

TColor WorkingDayColourOf(PlannerLayer& session, TColor rowColour) {
    return session.workstation.departmentColoursInAppointmentArea ? rowColour : clWhite;
}

bool RowsInDepartmentColours(PlannerLayer& session) {
    return session.workstation.departmentColours && session.workstation.departmentColoursInAppointmentArea;
}

QString WeekPlanOf(PlannerLayer& session, const QString& key) {
    const StringList& plans = session.staff.weekPlans.WeekPlanList;
    const int i = plans.IndexOfName(key);
    const QString plan = i < 0 ? QStringLiteral("1111144") : plans.ValueFromIndex(i);
    return plan.rightJustified(7, u' ');
}

bool IsPresent(PlannerLayer& session, const QString& key) {
    const StringList& presence = session.employeeLists.presenceList;
    return !presence.IsEmpty() && presence.IndexOfName(key) >= 0;
}

QString WorkstationEmployee(PlannerLayer& session) {
    return session.workstation.workstationEmployee;
}

int WeekPlanApplies(PlannerLayer& session, int d, int h) {
    auto off = [&session](int i) {
        return i < session.systemSettings.weekPlanFlags.size() &&
               session.systemSettings.weekPlanFlags[i] == u'0';
    };
    if ((d == 5 && off(0)) || (d == 6 && off(1)) || (h == 1 && off(2))) return 0;
    return 1;
}

QString ShownDescription(StaffLayer& session, const QString& key, const QString& description) {
    return MaskedDescription(description, EmployeeHasNoPassword(session, key));
}

void PollSharedFiles(PlannerLayer& session) {
    RefreshChangedFiles(session);
}
