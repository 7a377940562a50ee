#pragma once
// Where the buttons of the picture pages lead: pure functions of the date,
// the web period and the month grids. Paths are relative to the month folder
// of the page; nothing when the step leaves the web period.
#include <QString>
#include <optional>

#include "website/sitelayout.h"

enum class Step { Previous, Next };
// webName: the name of the employee's files (SiteEmployeeNames).
[[nodiscard]] std::optional<QString> EmployeeMonthTarget(const WebPeriod& period, int year, int month,
                                                         const QString& webName, Step step);
[[nodiscard]] std::optional<QString> MonthOverviewTarget(const WebPeriod& period, int year, int month,
                                                         int page, Step step);
// weekText: the two-digit week number of one of the month's calendar rows.
[[nodiscard]] std::optional<QString> WeekOverviewTarget(const WebPeriod& period, int year, int month,
                                                        const QString& weekText, int page, Step step);
[[nodiscard]] std::optional<QString> DayOverviewTarget(const WebPeriod& period, int year, int month, int day,
                                                       int page, Step step);
