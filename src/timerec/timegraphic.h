#pragma once
// One employee's month as a picture: a row per day with the bookings as bars,
// the appointments that count as working time, the hour grid, free time of
// the week plan, core-time and booking-limit lines, each day's actual time and
// a mark on days whose spans overlap; above them the hour strip with the break
// windows. The geometry is worked out here; the form only paints.
#include <QColor>
#include <QDate>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

inline constexpr int kGraphicRowHeight = 25;
inline constexpr int kGraphicAxisLeft = 66;  // left margin 8 + day column 58
inline constexpr int kGraphicAxisRoom = 854;

struct TimeAxis {
    int fromHhmm = 800, toHhmm = 1600;
    int steps = 0;                             // S: five-minute steps on the axis
    int pixelsPerStep = 0;                     // P
    int width = 0;                             // W
    int hours = 0;                             // H
    int clientWidth = 0;                       // W + 194
    [[nodiscard]] int StepOf(int hhmm) const;  // five-minute step from the axis start
    [[nodiscard]] int XOf(int hhmm) const { return kGraphicAxisLeft + StepOf(hhmm) * pixelsPerStep; }
};
// An axis shorter than one hour is drawn as one hour.
[[nodiscard]] TimeAxis MakeTimeAxis(int viewHoursFrom, int viewHoursTo);

// Row layout of a month: every Monday adds a week-header row before its day.
struct MonthRows {
    int days = 0;
    bool firstIsMonday = false;
    std::array<int, 32> rowTop{};  // y of each day's row (index = day)
    std::vector<int> mondays;      // day numbers of the month's Mondays
    [[nodiscard]] int PictureHeight() const { return (days + 7) * kGraphicRowHeight; }
};
[[nodiscard]] MonthRows LayOutMonthRows(int year, int month);

// " %.2i:%.2i " of a day's actual minutes.
[[nodiscard]] QString DayTotalText(int minutes);
// The month's total: " %.2i:%.2i " below 100 hours, "%.3i:%.2i " from there.
[[nodiscard]] QString MonthTotalText(int minutes);
// Whether two of a day's spans (from, to as HHMM, both above 0) overlap; touching spans do not.
[[nodiscard]] bool SpansOverlap(const std::vector<std::pair<int, int>>& spans);

// The text of an appointment bar: a private one "ausgeblendet" unless the
// employee has no password; an empty one " " and the kind's name.
[[nodiscard]] QString AppointmentBarText(const QString& description, const QString& kindName,
                                         bool showPrivate);

// The legend's twelve colour boxes from the origin; kinds in box order.
inline constexpr std::array<int, 12> kLegendKinds = {10, 11, 12, 7, 8, 9, 1, 2, 3, 4, 5, 6};
[[nodiscard]] QRect LegendBox(int box, QPoint origin);
// The box strictly under the pointer, -1 for none.
[[nodiscard]] int LegendBoxAt(QPoint pointer, QPoint origin);

struct TimeGraphicInput {
    int year = 0, month = 0;
    QDate today;
    int nowHhmm = 0;
    QStringList bookingLines;  // display lines carrying their day
    QStringList monthList;     // the employee's month list of appointments
    QString externalFlags = QStringLiteral("000000000000");
    int viewHoursFrom = 800, viewHoursTo = 1600, workHoursFrom = 800, workHoursTo = 1600;
    QString limitFrom, limitTo;  // "HH:MM", "-----" or empty
    std::array<QString, 3> breakWindows;
    QString weekPlan = QStringLiteral("1111144");
    std::function<bool(int day)> isHoliday;
    std::function<bool(int weekdayIndex, bool holiday)> weekPlanApplies;
    QString targetPerDay;  // the card's "target per working day" text
    int periodLastDay = 0;
    std::function<QColor(int kind)> kindFill, kindText;
    QColor frameColour = QColor(60, 60, 100);
    bool fiveMinuteTicks = false, coreTimeLines = false, descriptions = false;
    QStringList kindNames;     // index n-1 names kind n
    bool showPrivate = false;  // the employee has no password
};

struct TimeGraphicResult {
    QString totalCaption;  // Label1
    QString totalText;     // Label2
    bool overlap = false;  // Label3
    std::array<int, 32> dayMinutes{};
    std::array<bool, 32> dayOverlaps{};
    int totalMinutes = 0;
};
// Draws the strip and the month into the two pictures (sized by the caller).
[[nodiscard]] TimeGraphicResult DrawTimeGraphic(const TimeGraphicInput& in, const TimeAxis& axis,
                                                QImage& strip, QImage& month);
