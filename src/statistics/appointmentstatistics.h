#pragma once
// The appointment statistics of a selection of employees: per employee and
// day of one week, or per employee and month of one year, the number of
// appointments of the chosen kinds or the hours they take, with the row and
// column sums, as a fixed-width text table (which the export reads) and as
// the rows of the window's list.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <vector>

#include "core/calendar.h"
#include "core/refusal.h"
#include "core/stringlist.h"
#include "statistics/statisticsdayitems.h"

struct StatisticsLayer;

// The appointment kind each kind box position shows (0 = kind 1 "E" …):
// P A R | O F T | E I S | G U K, then the unused positions.
constexpr std::array<int, 20> KindBoxOrder = {9, 10, 11, 6,  7,  8,  0,  1,  2,  3,
                                              4, 5,  19, 18, 17, 16, 15, 14, 13, 12};
constexpr int kShownKindBoxes = 12;
// The kind box position of a kind letter, -1 for a letter without one.
int KindBoxPosition(QChar kind);

enum class StatisticsMeasure { Hours, Count };

// What the user chose in a statistics window.
struct StatisticsChoice {
    QStringList employees;        // keys, in row order
    QStringList names;            // what each row shows: the long name (at most 20 characters) or the key
    QVector<bool> privateMasked;  // per employee: has a password, so private texts are not searched
    QString search;               // empty or 2 … 10 characters
    QString kindFlags;            // "0"/"1" per kind box position
    StatisticsMeasure measure = StatisticsMeasure::Hours;
    double fullDayHours = 8.0;
    QStringList kindNames;  // name of kind 1, 2, …
};

// What one gathered item counts: 1 in counts; in hours the all-day marker of
// G, U and K (01:15–01:30) counts fullDayHours and any other item its
// minutes as hours rounded to two decimals (negative when it ends before it
// starts). Nothing for a kind that is not ticked.
double ItemValue(const StatisticsItem& item, const StatisticsChoice& choice);

// The toggles of the kind boxes: a left click flips one position, a right
// click ticks all twelve unless all are ticked, then unticks them.
QString ToggledKind(const QString& flags, int position);
QString ToggledAllKinds(const QString& flags);

// The second info line: the ticked kinds' names ("  E + I "), or "  " when none is ticked.
QString ChosenKindsLine(const QString& flags, const QStringList& kindNames);
inline const QString kNoKindsMessage =
    QStringLiteral("  Keine Terminarten für Berechnung ausgewählt ( Auswahl = graue Rechtecke anklicken )");
inline const QString kShortSearchMessage = QStringLiteral("    Zeichenfolge muss mind. 2 Zeichen haben !");

// The keys of a department in the order of the department list; "_Alle
// Mitarbeiter" gives every employee in the order of the employee list.
inline const QString kAllEmployeesItem = QStringLiteral("_Alle Mitarbeiter");
QStringList EmployeesOfDepartment(const QString& item, const StringList& allEmployees,
                                  const StringList& employeeDepartments);
// The long name of a key (at most 20 characters), else the key.
QString DisplayedEmployeeName(const QString& key, const StringList& longNames);
// Sets the employees of a choice with their shown names and password state
// from the session's data folder.
void ChooseEmployees(StatisticsLayer& session, StatisticsChoice& choice, const QStringList& keys);

// A computed table: the text lines and the list rows (the employees, an empty
// row and the sum row).
struct [[nodiscard]] StatisticsTable {
    QStringList text;
    QVector<QStringList> rows;
    std::vector<Refusal> unread;  // why a file counted as empty could not be read, in reading order
};
// A separator line of a text table: a blank followed by hyphens only.
bool IsStatisticsSeparatorLine(const QString& line);

// ---- Days of a week -----------------------------------------------------------------
// The weeks of a month: its calendar rows (four to six), the row of a day.
struct StatisticsMonthWeeks {
    int year = 0, month = 0;
    MonthGrid grid;
    int lastWeekIndex = 3;        // index of the month's last row
    int RowOfDay(int day) const;  // -1 when none
};
StatisticsMonthWeeks LayOutStatisticsWeeks(int year, int month);
// Monday … Sunday of one row, days of the neighbouring months included.
struct StatisticsWeek {
    int number = 0;  // the row's calendar week
    std::array<QDate, 7> days;
    QString RangeText() const;                         // "DD.MM. - DD.MM."
    std::array<QString, 7> DayCaptions() const;        // "DD.MM."
    int NumberYear() const { return days[3].year(); }  // the year the number belongs to: its Thursday's
};
StatisticsWeek FillWeekDays(const StatisticsMonthWeeks& weeks, int row);

// The first info line of the week: week, Monday, Sunday, today, count, search.
QString WeekInfoLine(const StatisticsWeek& week, const QDate& today, int employees, const QString& search);

// Where the one-time items of a day come from: the day lines of up to three months.
struct WeekDaySources {
    struct Month {
        int year = 0, month = 0;
        const MonthDayLines* lines = nullptr;
    };
    std::array<Month, 3> months;
    const MonthDayLines* For(const QDate& day) const;
};

[[nodiscard]] StatisticsTable ComputeWeekStatistics(const StatisticsChoice& choice,
                                                    const StatisticsWeek& week, const WeekDaySources& sources,
                                                    const StringList& recurringList);
// One line of the week's text table (127 characters, zero values as "---").
QString WeekTableLine(const QString& name, const std::array<double, 7>& days, double week);

// ---- Months of a year ---------------------------------------------------------------
QString YearInfoLine(int year, const QDate& today, int employees, const QString& search);

// Reads the twelve month files of the year one after the other through the
// file store (a missing one counts as empty, an unreadable one counts as
// empty and its refusal joins unread) and counts them.
[[nodiscard]] StatisticsTable ComputeYearStatistics(StatisticsLayer& session, const StatisticsChoice& choice,
                                                    int year, const StringList& recurringList);
// One line of the year's text table (131 characters): name, twelve month values, year.
QString YearTableLine(const QString& name, const std::array<double, 12>& months, double year);
