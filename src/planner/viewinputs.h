#pragma once
// What the planner views read from the rest of the program, each rule in one
// place: the kind colours and names, the frame colour, a row's colour, week
// plan, name and presence, the two predicates every view uses, and the
// masking of private descriptions.
#include <QChar>
#include <QString>
#include <optional>

#include "planner/wincolor.h"

struct CoreSession;
struct PlannerLayer;
struct StaffLayer;

// Kind letters in kind order; kinds 1..12 are in use.
inline const QString kKindLetters = QStringLiteral("EISGUKOFTPARLMNXYZVW");

struct KindColours {
    TColor fill;
    TColor text;
};
// Colours of the kind with that letter; any letter outside kinds 1..12 is black on lime.
KindColours KindColoursOf(CoreSession& session, QChar letter);
// Name of the kind at index i (0 = E) as the kind combo boxes offer it.
QString KindNameAt(PlannerLayer& session, int index);
// Frames, day numbers, today's marks and counters.
TColor FrameColour(PlannerLayer& session);

// The colour of the employee's line in the department colours; none without a line.
std::optional<TColor> DepartmentColourOf(PlannerLayer& session, const QString& key);
// The employee's department colour while rows are shown in department colours, else white.
TColor RowColourOf(PlannerLayer& session, const QString& key);
// A working day's cell: the row colour when it also colours the day area, else white.
TColor WorkingDayColourOf(PlannerLayer& session, TColor rowColour);
// Department colours fill the rows' day areas too, not only the name fields.
bool RowsInDepartmentColours(PlannerLayer& session);
// The employee's week plan formatted with "%7s": Monday .. Sunday, "1111144" without a line.
QString WeekPlanOf(PlannerLayer& session, const QString& key);
// The employee's workstation has the data folder open.
bool IsPresent(PlannerLayer& session, const QString& key);
// Key of the employee working at this workstation; empty when none.
QString WorkstationEmployee(PlannerLayer& session);

// Whether the week plan is drawn on weekday index d (0 Monday .. 6 Sunday),
// h = 1 on a holiday; by the Saturday, Sunday and holiday flags of wplan_ssf.
int WeekPlanApplies(PlannerLayer& session, int d, int h);
// A description as the views show it: a private one (beginning with "~") only
// when EmployeeHasNoPassword (staff/passwords.h) holds for its employee,
// otherwise "ausgeblendet".
QString ShownDescription(StaffLayer& session, const QString& key, const QString& description);

// The change poll that every full view painter runs first.
void PollSharedFiles(PlannerLayer& session);
