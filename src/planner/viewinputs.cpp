#include "planner/viewinputs.h"
#include "core/workstationstate.h"
#include "core/employeelists.h"

#include "appointments/monthfile.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "staff/weekplans.h"
#include "staff/passwords.h"
#include "staff/contacts.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"
#include "session/session.h"

KindColours KindColoursOf(QChar letter) {
    const int i = kKindLetters.indexOf(letter);
    if (letter.isNull() || i < 0 || i >= 12) return {clLime, clBlack};
    return {FolderSettingsState().KindColour[i], FolderSettingsState().KindTextColour[i]};
}

QString KindNameAt(int index) {
    return KindName(ActiveSession().folderSettings, index);
}

TColor FrameColour() {
    return FolderSettingsState().frameColour;
}

std::optional<TColor> DepartmentColourOf(const QString& key) {
    const StringList& colours = EmployeeContacts().EmployeeColours;
    const int i = colours.IndexOfName(key);
    if (i < 0) return std::nullopt;
    return FromQColor(ColourFromText(colours.ValueFromIndex(i)));
}

TColor RowColourOf(const QString& key) {
    if (!WorkstationSettingsState().departmentColours) return clWhite;
    return DepartmentColourOf(key).value_or(clWhite);
}

TColor WorkingDayColourOf(TColor rowColour) {
    return WorkstationSettingsState().departmentColoursInAppointmentArea ? rowColour : clWhite;
}

bool RowsInDepartmentColours() {
    return WorkstationSettingsState().departmentColours &&
           WorkstationSettingsState().departmentColoursInAppointmentArea;
}

QString WeekPlanOf(const QString& key) {
    const StringList& plans = WeekPlans().WeekPlanList;
    const int i = plans.IndexOfName(key);
    const QString plan = i < 0 ? QStringLiteral("1111144") : plans.ValueFromIndex(i);
    return plan.rightJustified(7, u' ');
}

bool IsPresent(const QString& key) {
    const StringList& presence = EmployeeLists().presenceList;
    return !presence.IsEmpty() && presence.IndexOfName(key) >= 0;
}

QString WorkstationEmployee() {
    return WorkstationSettingsState().workstationEmployee;
}

int WeekPlanApplies(int d, int h) {
    auto off = [](int i) {
        return i < SystemSettings().weekPlanFlags.size() && SystemSettings().weekPlanFlags[i] == u'0';
    };
    if ((d == 5 && off(0)) || (d == 6 && off(1)) || (h == 1 && off(2))) return 0;
    return 1;
}

QString ShownDescription(const QString& key, const QString& description) {
    return MaskedDescription(description, EmployeeHasNoPassword(ActiveSession(), key) == 1);
}

void PollSharedFiles() {
    RefreshChangedFiles(ActiveSession());
}
