#pragma once
// The four images of the yearly appointments window: the chart of day cells
// and bars, the calendar strip above it, the name column and the corner box.
// They are drawn once per showing; the window only moves them.
#include <QImage>

#include "vacation/yearappointments.h"

struct OverviewLook {
    int frameColour = 0;
    bool weekSeparators = false;
    int weekSeparatorColour = 0;
    int pixelsPerInch = 96;
    int todayYear = 0, todayMonth = 0, todayDay = 0, todayWeekNumber = 99;
    // Pixels per day column; the day's cell leaves the last two blank.
    int dayColumnWidth = kScreenDayColumnWidth;
    int decemberLabelX = 18;  // the label of the week that holds 1 January when it begins in December
};

constexpr int kStripHeight = 100;
QImage DrawChartImage(const YearAppointmentsOverview& overview, const OverviewLook& look);
QImage DrawStripImage(const YearAppointmentsOverview& overview, const OverviewLook& look);
QImage DrawNameImage(const YearAppointmentsOverview& overview, const OverviewLook& look);
QImage DrawCornerImage(const YearAppointmentsOverview& overview, const OverviewLook& look);

// The absence overview's name column (row number, name, Haben, Ist, Rest) and corner box.
struct AbsenceNameRow {
    QString name, haben, ist, rest;
};
QImage DrawAbsenceNameImage(const QVector<AbsenceNameRow>& rows, bool sickOnly, const OverviewLook& look);
QImage DrawAbsenceCornerImage(int year, bool sickOnly, const OverviewLook& look);
