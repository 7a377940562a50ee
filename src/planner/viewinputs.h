#pragma once
// What the planner views read from the rest of the program, each rule in one
// place: the frame colour, a row's colour, name and presence and the change
// poll. The kind colours and names (core/kindcolours.h), the week plan rules
// (staff/weekplans.h) and the masking of private descriptions
// (appointments/monthfile.h) serve the units below the planner too and come
// along with this header.
#include <QChar>
#include <QString>
#include <optional>

#include "appointments/monthfile.h"
#include "core/kindcolours.h"
#include "core/wincolor.h"
#include "staff/weekplans.h"

struct CoreSession;
struct PlannerLayer;
struct StaffLayer;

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
// The employee's workstation has the data folder open.
bool IsPresent(PlannerLayer& session, const QString& key);
// Key of the employee working at this workstation; empty when none.
QString WorkstationEmployee(PlannerLayer& session);

// The change poll that every full view painter runs first. What it met waits
// in RefusalsMet, in order, for the main window to tell once the painting is
// done: a message box in the middle of a paint would paint again.
void PollSharedFiles(PlannerLayer& session);
