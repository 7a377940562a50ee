#pragma once
// The month list drawn as a time chart: a row per day over the display
// period, a bar per appointment, the free parts of the week plan, week bands
// and a legend of the kinds.
#include <QString>
#include <QStringList>

#include "planner/canvas.h"

struct PrintingLayer;

struct MonthGraphicGeometry {
    int axisHours = 1;        // at least one hour: equal ends of the display period would divide by zero
    int fiveMinuteWidth = 1;  // f
    int quarterWidth = 3;     // q
    int axisWidth = 0;
    int clientWidth = 0;
    int viewFrom = 0, viewTo = 0;  // HHMM
    int X(int hhmm) const;         // x of a time on the axis
};
[[nodiscard]] MonthGraphicGeometry MonthGraphicGeometryOf(int viewHoursFrom, int viewHoursTo);

constexpr int kGraphicAxisLeft = 66;
constexpr int kGraphicRowHeight = 25;
constexpr int kGraphicTop = 12;
constexpr int kLegendLeft = 451, kLegendTop = 33;
inline constexpr int kLegendKindOrder[12] = {10, 11, 12, 7, 8, 9, 1, 2, 3, 4, 5, 6};

struct MonthGraphicInput {
    QStringList monthList;
    QString employee;
    QString weekPlan = QStringLiteral("1111144");
    int year = 0, month = 0;
    int todayYear = 0, todayMonth = 0, todayDay = 0;
    int viewHoursFrom = 800, viewHoursTo = 1600, workHoursFrom = 800, workHoursTo = 1600;
    bool descriptionsInBars = false, fiveMinuteTicks = false, workingTimeLines = false;
    int fontSize = 9, scaleFontSize = 10;
};
// The hour scale.
void PaintGraphicScale(Canvas& c, const MonthGraphicGeometry& g, int width, int fontSize);
// The day rows and the bars; the number of rows drawn.
int PaintMonthGraphic(PrintingLayer& session, Canvas& c, const MonthGraphicGeometry& g,
                      const MonthGraphicInput& in);
// The legend's colour boxes and frame.
void PaintGraphicLegend(PrintingLayer& session, Canvas& c);
// The legend box under (x, y), -1 for none.
[[nodiscard]] int LegendBoxAt(int x, int y);
[[nodiscard]] QString LegendKindName(PrintingLayer& session, int box);

inline const QString kGraphicInfoText = QStringLiteral(
    "Bewegen Sie die Maus über die Terminart-Farbfelder,\num die Bezeichnungen der Terminarten angezeigt zu "
    "bekommen.");
