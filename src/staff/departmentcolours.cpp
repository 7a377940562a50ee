/*
 * Shows the departments as coloured boxes, kColourRows at a time, and in Recolour mode writes a
 * new colour back. OpenDepartmentColours fixes the list of names once; the page holds names only.
 * Colours are looked up by name at each call, so a recoloured box shows its new value without
 * reopening the page. DepartmentAt turns a point into an index into the whole departments list,
 * not a row number, and DepartmentColour and RecolourDepartment take that index.
 */
#include "staff/departmentcolours.h"

#include "core/colours.h"
#include "staff/contacts.h"
#include "staff/employees.h"
#include "staff/staffsession.h"

namespace {

constexpr int kBoxLeft = 24, kBoxTop = 62, kBoxWidth = 200, kBoxHeight = 24, kRowPitch = 36;

const StringList& ColoursOf(StaffLayer& session, ColourOverview use) {
    const EmployeeContactsState& s = session.staff.contacts;
    return use == ColourOverview::Recolour ? s.EditColours : s.DepartmentColours;
}

}  // namespace

DepartmentColourPage OpenDepartmentColours(StaffLayer& session, ColourOverview use) {
    DepartmentColourPage p;
    p.use = use;
    // Recolour takes departmentItems in the order it already has; only the read-only names are
    // sorted here.
    p.departments = use == ColourOverview::Recolour ? session.staff.contacts.departmentItems
                                                    : SortedAlphabetically(NamesOf(ColoursOf(session, use)));
    return p;
}

QString DepartmentColourTitle(int count) {
    if (count == 1) return QStringLiteral("Übersicht  1 Abteilung");
    return QStringLiteral("Übersicht  ") + QString::number(count) + QStringLiteral(" Abteilungen");
}

bool PagingShown(const DepartmentColourPage& p) {
    return p.departments.size() > kColourRows;
}
bool CanPageUp(const DepartmentColourPage& p) {
    return p.first > 0;
}
bool CanPageDown(const DepartmentColourPage& p) {
    // With 8 departments first runs from 0 to 2: at 2, 2 + 6 < 8 is false, so paging down never
    // leaves an empty row.
    return p.first + kColourRows < p.departments.size();
}

void PageDown(DepartmentColourPage& p) {
    if (CanPageDown(p)) ++p.first;
}

void PageUp(DepartmentColourPage& p) {
    if (CanPageUp(p)) --p.first;
}

QRect ColourBox(int row) {
    // The pitch is 12 more than the height: row 0 spans y 62 to 86 and row 1 starts at 98, so a
    // point between them hits no box.
    return QRect(kBoxLeft, kBoxTop + row * kRowPitch, kBoxWidth, kBoxHeight);
}

int DepartmentAt(const DepartmentColourPage& p, const QPoint& point) {
    for (int row = 0; row < kColourRows; ++row) {
        const QRect box = ColourBox(row);
        // Strictly inside its edges.
        if (point.x() > box.left() && point.x() < box.left() + kBoxWidth && point.y() > box.top() &&
            point.y() < box.top() + kBoxHeight) {
            const int index = p.first + row;
            return index < p.departments.size() ? index : -1;
        }
    }
    return -1;
}

QColor DepartmentColour(StaffLayer& session, const DepartmentColourPage& p, int index) {
    if (index < 0 || index >= p.departments.size()) return QColor(Qt::white);
    return ColourFromText(ColoursOf(session, p.use).Value(p.departments[index]));
}

int RecolourDepartment(StaffLayer& session, const DepartmentColourPage& p, int index, const QColor& colour) {
    if (p.use != ColourOverview::Recolour || index < 0 || index >= p.departments.size()) return 0;
    EmployeeContactsState& s = session.staff.contacts;
    const int line = s.EditColours.IndexOfName(p.departments[index]);
    if (line < 0) return 0;
    s.EditColours[line] = s.EditColours.Name(line) + u'=' + QString::number(FromQColor(colour));
    s.Changed = 1;
    return 1;
}
