#pragma once
// The department colour overview: the departments as coloured boxes, six at
// a time; opened from the contact dialog it recolours that dialog's working
// copy, opened from the main window it only shows.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

struct StaffLayer;

enum class ColourOverview { ReadOnly = 0, Recolour = 1 };  // the form's Tag

constexpr int kColourRows = 6;

struct DepartmentColourPage {
    ColourOverview use = ColourOverview::ReadOnly;
    QStringList departments;  // sorted
    int first = 0;            // the department in the top row
};

// The main window's overview shows the departments as saved; the contact
// dialog's the ones it is editing.
DepartmentColourPage OpenDepartmentColours(StaffLayer& session, ColourOverview use);
QString DepartmentColourTitle(int count);
bool PagingShown(const DepartmentColourPage& p);
bool CanPageUp(const DepartmentColourPage& p);
bool CanPageDown(const DepartmentColourPage& p);
void PageDown(DepartmentColourPage& p);
void PageUp(DepartmentColourPage& p);

// The box of row r (client coordinates) and the department shown in it (-1 none).
QRect ColourBox(int row);
int DepartmentAt(const DepartmentColourPage& p, const QPoint& point);
QColor DepartmentColour(StaffLayer& session, const DepartmentColourPage& p, int index);
// Stores colour as the department's decimal value (red in the lowest byte) in
// the contact dialog's working copy and marks that dialog changed; only with
// Recolour, and only for a department that has a line. 1 when changed.
[[nodiscard]] int RecolourDepartment(StaffLayer& session, const DepartmentColourPage& p, int index,
                                     const QColor& colour);
