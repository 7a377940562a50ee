#pragma once
// The yearly appointments overview of all shown employees: the year laid out
// in 378 day columns (54 weeks from the Monday of the week that holds
// 1 January), one row per employee, and in each day cell small bars in the
// kind colours, morning and afternoon apart. Everything here is computed from
// values handed in, so the main window's shown month is never stepped.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <vector>

#include "core/publicholidays.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct VacationLayer;

constexpr int kYearDayColumns = 378;  // 54 weeks of 7 days
constexpr int kScreenDayColumnWidth = 12;
constexpr int kScreenRowHeight = 28;
constexpr int kScreenNameColumnWidth = 196;
inline const QString kDefaultWeekPlanCode = QStringLiteral("1111144");

// The year's calendar tables. Months are indexed 0..11 for January..December.
struct YearTables {
    int year = 0;
    int firstWeekday = 1;  // weekday of 1 January, 1 Monday .. 7 Sunday
    int daysInYear = 365;
    std::array<int, 12> monthDays{};
    std::array<int, 12> monthStartWeekdays{};
    std::array<int, 12> daysBefore{};  // days of the months before each month
    int firstWeekNumber = 0;           // week of January's first calendar row
    std::array<int, 6> decemberWeekNumbers{};
    QVector<int> holidayColumns;  // ascending, each column once
    // x of the boundary line left of each month's first day in the window;
    // index 12 is December's right boundary.
    std::array<int, 13> monthLeft{};

    int Column(int month, int day) const { return firstWeekday - 1 + daysBefore[month - 1] + day - 1; }
    bool IsHolidayColumn(int column) const;
};

// Lays out the year; holidays are the year's public holidays and extra free
// days (entries with month 0 are empty slots).
YearTables LayOutYear(int year, const QVector<DayMonth>& holidays);

// One week-range label of the calendar strip: Monday's and Friday's day.
struct WeekRangeLabel {
    int x = 0;        // in the window's strip
    int column = -1;  // day column of the Monday; -1 for the December week before 1 January
    int monday = 0;
    int friday = 0;
    QString Text() const { return QString::asprintf("%i.-%i.", monday, friday); }
    QString PaddedText() const { return QString::asprintf("%2.2i.-%2.2i.", monday, friday); }
};
// All labels in strip order (54 in a leap year from a Sunday, else 53).
QVector<WeekRangeLabel> WeekRangeLabelsOf(const YearTables& tables);

// Week numbers of the strip, by week slot (slot k stands at 84k + 22 in the window).
struct WeekNumberLabel {
    int slot = 0;
    int number = 0;
};
enum class WeekNumberUse { Window, Outputs };
struct WeekNumberStrip {
    QVector<WeekNumberLabel> labels;
    int endSlot = 0;  // the slot after the last label
};
// The outputs stop after December's fifth row; the window also shows the sixth
// while it still lies inside the year.
WeekNumberStrip StripWeekNumbers(const YearTables& tables, WeekNumberUse use);

// A school-holiday period clamped to the year.
struct DaySpan {
    int startMonth = 1, startDay = 1, endMonth = 12, endDay = 31;
    bool operator==(const DaySpan&) const = default;
};
// Periods "DD.MM.YYYY-DD.MM.YYYY" that start or end in year; a period from the
// year before to the year after is not drawn.
QVector<DaySpan> SchoolHolidaySpans(const QStringList& periods, int year);

// One day cell of an employee row: its span in tenths of the cell and its look.
enum class CellKind { Working, Free, Holiday };
struct DayCell {
    int start = 0;  // tenths: 0 or 5
    int end = 10;   // tenths: 5 or 10
    CellKind kind = CellKind::Working;
};
// Whether the week plan is drawn on weekday w (0 Monday) off / on a holiday.
using WeekPlanApplication = std::array<std::array<bool, 2>, 7>;
DayCell CellOf(QChar code, int weekday, bool holiday, const WeekPlanApplication& applies);

// The month's caption in the strip, a blank at both ends (" Januar ").
QString MonthCaption(int month);

// ---- Bars -----------------------------------------------------------------------
// Absence: an absence entry in the lower part of the cell (whole day or one half).
enum class OutputBarType { Bar = 0, RecurringMark = 1, Overflow = 2, Absence = 3 };
// A bar or mark in window pixels: x1..x2, y1..y2 with the right and bottom edges excluded.
struct ScreenBar {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int colour = 0;
    bool recurringMark = false;
    bool operator==(const ScreenBar&) const = default;
};
// The same in day terms for the printout and the picture.
struct OutputBar {
    int month = 0, day = 0;
    int start = 0;   // tenths of the cell: 0 or 5
    int width = 10;  // tenths: 5 or 10
    int row = 0;     // from 1
    int offset = 0;  // stack offset 0 .. 16 in steps of 4 (level offset / 4)
    int colour = 0;
    OutputBarType type = OutputBarType::Bar;
    bool operator==(const OutputBar&) const = default;
};
struct DayBars {
    QVector<ScreenBar> screen;
    QVector<OutputBar> output;
};
struct BarSettings {
    int viewHoursFrom = 800;  // the all-day marker 01:15-01:30 spans these
    int viewHoursTo = 1600;
    std::array<int, 12> kindColours{};  // kinds E I S G U K O F T P A R
};
// The colour of a kind letter; green for a letter outside the twelve kinds.
int BarColourOf(QChar kind, const BarSettings& settings);
// The bars of one employee-day from its items sorted by text ("HHMMHHMM",
// rule letter or "-", two characters, kind letter, description).
[[nodiscard]] DayBars AddDayBars(const QStringList& sortedItems, int row, int month, int day,
                                 const YearTables& tables, const BarSettings& settings);

// ---- The whole overview ----------------------------------------------------------
struct YearAppointmentsInput {
    int year = 0;
    QStringList employees;  // shown keys in row order
    QStringList names;      // what each row shows: the long name or the key
    StringList weekPlanList;
    QVector<DayMonth> holidays;
    QStringList schoolHolidays;
    WeekPlanApplication weekPlanApplies{};
    BarSettings bars;
};

// Which overview the chart draws; the absence chart keeps its own school-holiday band.
enum class YearChartKind { Appointments, Absences };

struct [[nodiscard]] YearAppointmentsOverview {
    YearChartKind kind = YearChartKind::Appointments;
    QString chartTitle = QStringLiteral("Jahresübersicht Termine");
    YearTables tables;
    QStringList employees;
    QStringList names;
    QStringList weekPlanCodes;  // one per row, "1111144" without a plan
    WeekPlanApplication weekPlanApplies{};
    QVector<WeekRangeLabel> weekRanges;
    QVector<DaySpan> schoolHolidays;
    QVector<ScreenBar> screenBars;
    QVector<OutputBar> outputBars;
    int monthFileReads = 0;  // each month file is read once
    // The month files that could not be read, in month order: their days stay
    // empty, and the window tells each.
    std::vector<Refusal> unreadMonths;
    int RowCount() const { return static_cast<int>(employees.size()); }
};

// Reads the twelve month files of the year (each once, through the file store)
// and the employees' recurring appointments and builds the tables and bars.
[[nodiscard]] YearAppointmentsOverview BuildYearAppointments(VacationLayer& session,
                                                             const YearAppointmentsInput& input);

// The week-plan code of an employee: the first 7 characters of his line, or "1111144".
QString WeekPlanCodeOf(const StringList& weekPlanList, const QString& key);

// ---- Plotter notice and picture name ---------------------------------------------
struct PlotterPaper {
    int widthMm = 0;
    int heightMm = 0;
};
PlotterPaper PlotterPaperFor(int employeeCount);
QString PlotterNoticeText(const PlotterPaper& paper);
QString YearAppointmentsPictureName(int year, const QDateTime& taken);

// ---- The open data folder's overview ---------------------------------------------
// What the overview of the main window's shown year draws: its shown employees
// (all pages) with their long names, week plans, the year's holidays and extra
// free days, school holidays, kind colours and display hours.
YearAppointmentsInput ShownYearAppointmentsInput(VacationLayer& session);

// Draws the picture in bands and writes it to path.
enum class PictureExport { Saved, Failed };
[[nodiscard]] PictureExport ExportYearAppointmentsPicture(const QString& path,
                                                          const YearAppointmentsOverview& overview,
                                                          const QDateTime& taken);
// What the user is told of it: "Grafikdatei wurde gespeichert" or "Fehler beim
// Speichern der Grafikdatei".
[[nodiscard]] QString PictureExportText(PictureExport result);
