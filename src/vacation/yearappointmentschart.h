#pragma once
// The yearly appointments chart as the printout and the picture draw it: one
// routine over a geometry table per output, from the bar records and year
// tables the overview built when its window was shown.
#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QSize>

#include "vacation/yearappointments.h"

class QPainter;

enum class YearChartOutput { Printout, Picture };

// Arial's stand-ins on this system.
QFont OverviewFont(double points, bool bold = false);

// Size of the whole drawing: the picture's pixels, the printout's printer pixels at 600 dpi.
QSize YearChartSize(YearChartOutput output, int employeeCount);

// The rectangle of one bar record (right and bottom edges excluded, as QRect's
// width and height count them).
QRect OutputBarRect(YearChartOutput output, const YearTables& tables, const OutputBar& bar);

// Draws the whole chart; taken is the time shown in the title box. Rows and
// bars outside the painter's device are skipped, so a band draws quickly.
void DrawYearChart(QPainter& painter, YearChartOutput output, const YearAppointmentsOverview& overview,
                   const QDateTime& taken);
