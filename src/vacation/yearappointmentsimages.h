#pragma once
// The four images of the yearly appointments window: the chart of day cells
// and bars, the calendar strip above it, the name column and the corner box.
// Each is a drawing the window paints only where it is shown; the whole image
// is the same drawing over all of it.
#include <QColor>
#include <QImage>

#include "vacation/bandedjpeg.h"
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

// One image as a drawing in its own coordinates; rows outside the painter's
// device are skipped, so a part of a long chart draws quickly. The drawings
// of an overview refer to it: it must outlive them.
struct OverviewPicture {
    QSize size;
    QColor background;
    int dotsPerMeter = 0;
    PictureDrawing draw;

    // The part region (inside size) as an image of its own.
    QImage Region(const QRect& region) const;
    QImage Whole() const { return Region(QRect(QPoint(0, 0), size)); }
};

OverviewPicture ChartPicture(const YearAppointmentsOverview& overview, const OverviewLook& look);
OverviewPicture StripPicture(const YearAppointmentsOverview& overview, const OverviewLook& look);
OverviewPicture NamePicture(const YearAppointmentsOverview& overview, const OverviewLook& look);
OverviewPicture CornerPicture(const YearAppointmentsOverview& overview, const OverviewLook& look);

inline QImage DrawChartImage(const YearAppointmentsOverview& overview, const OverviewLook& look) {
    return ChartPicture(overview, look).Whole();
}
inline QImage DrawStripImage(const YearAppointmentsOverview& overview, const OverviewLook& look) {
    return StripPicture(overview, look).Whole();
}
inline QImage DrawNameImage(const YearAppointmentsOverview& overview, const OverviewLook& look) {
    return NamePicture(overview, look).Whole();
}
inline QImage DrawCornerImage(const YearAppointmentsOverview& overview, const OverviewLook& look) {
    return CornerPicture(overview, look).Whole();
}

// The absence overview's name column (row number, name, Haben, Ist, Rest) and corner box.
struct AbsenceNameRow {
    QString name, haben, ist, rest;
};
OverviewPicture AbsenceNamePicture(const QVector<AbsenceNameRow>& rows, bool sickOnly,
                                   const OverviewLook& look);
OverviewPicture AbsenceCornerPicture(int year, bool sickOnly, const OverviewLook& look);
