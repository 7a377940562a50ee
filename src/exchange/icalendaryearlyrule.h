#pragma once
// A yearly RRULE (RFC 5545) as a VTIMEZONE writes its onsets: BYMONTH,
// BYMONTHDAY, BYYEARDAY and BYDAY with ordinals, combined as the RFC's
// expand/limit table does (each part narrows the days of the year; a BYDAY
// ordinal counts within the month when BYMONTH is given, else within the
// year), INTERVAL, and COUNT; the time of day is DTSTART's.
#include <QStringView>
#include <limits>
#include <vector>

#include "exchange/icalendarstamps.h"

class YearlyRule {
  public:
    // False when the rule is not FREQ=YEARLY or a part is unusable.
    static bool Parse(QStringView rrule, const Stamp& dtStart, YearlyRule& out);

    // The rule's local wall times (StampMinutes) in the year, ascending;
    // those before DTSTART or after the COUNT-th are left out.
    std::vector<qint64> InYear(int year) const;
    // UNTIL as written; untilIsUtc when it ends in "Z".
    bool hasUntil = false, untilIsUtc = false;
    qint64 until = 0;

  private:
    struct WeekdayPart {
        int ordinal = 0;  // 0: every such weekday; -1 the last
        int weekday = 0;  // 1 Monday .. 7 Sunday
    };
    std::vector<qint64> Expanded(int year) const;

    Stamp start_;
    qint64 startMinutes_ = 0;
    int interval_ = 1;
    std::vector<int> months_, monthDays_, yearDays_;
    std::vector<WeekdayPart> weekdays_;
    qint64 last_ = std::numeric_limits<qint64>::max();  // the COUNT-th, local
};
