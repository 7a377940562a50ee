/*
 * Turns the text of a yearly recurrence rule into the local wall times at which it takes effect.
 * Parse fills a fresh rule and hands it over only when no part was rejected; with a COUNT it
 * already runs the day-by-day expansion to fix the last onset. InYear later uses the same
 * expansion and trims it to the span from DTSTART to that last onset. Both work in the minutes of
 * StampMinutes, so onsets compare as plain numbers.
 */
#include "exchange/icalendaryearlyrule.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Comma-separated signed numbers, each within ±limit and not 0; false on anything else.
bool ParseNumbers(QStringView text, int limit, std::vector<int>& out) {
    for (const QStringView part : text.split(u',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n == 0 || n < -limit || n > limit) return false;
        out.push_back(n);
    }
    return true;
}

// A day matches by its number from the front or by its negative number from the back, so callers
// pass both.
bool Holds(const std::vector<int>& list, int positive, int negative) {
    return std::find(list.begin(), list.end(), positive) != list.end() ||
           std::find(list.begin(), list.end(), negative) != list.end();
}

// At most this many years are counted to find the COUNT-th onset.
constexpr int kCountYears = 2000;

}  // namespace

bool YearlyRule::Parse(QStringView rrule, const Stamp& dtStart, YearlyRule& out) {
    static const QRegularExpression day(QStringLiteral("^([+-]?\\d{1,2})?(SU|MO|TU|WE|TH|FR|SA)$"));
    static const QStringList codes{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                   QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                   QStringLiteral("SU")};
    // Built in a local rule, so out stays untouched whenever Parse returns false.
    YearlyRule r;
    r.start_ = dtStart;
    r.startMinutes_ = StampMinutes(dtStart);
    bool yearly = false;
    int count = 0;
    for (const QStringView part : rrule.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        const QString name = part.left(eq).trimmed().toString().toUpper();
        const QStringView value = part.mid(eq + 1).trimmed();
        bool ok = true;
        if (name == u"FREQ") {
            yearly = value.compare(u"YEARLY", Qt::CaseInsensitive) == 0;
        } else if (name == u"INTERVAL") {
            r.interval_ = value.toInt(&ok);
            ok = ok && r.interval_ >= 1;
        } else if (name == u"COUNT") {
            count = value.toInt(&ok);
            ok = ok && count >= 1;
        } else if (name == u"UNTIL") {
            // UNTIL is only recorded; InYear does not apply it. The caller must cut off later
            // onsets, minding that onsets are local while untilIsUtc marks a UTC value.
            r.hasUntil = value.size() >= 8;
            r.untilIsUtc = value.endsWith(u'Z', Qt::CaseInsensitive);
            // A date alone ends with its whole day.
            r.until = StampMinutes(ParseStamp(value)) + (value.size() == 8 ? 1439 : 0);
        } else if (name == u"BYMONTH") {
            ok = ParseNumbers(value, 12, r.months_) &&
                 std::all_of(r.months_.begin(), r.months_.end(), [](int m) { return m > 0; });
        } else if (name == u"BYMONTHDAY") {
            ok = ParseNumbers(value, 31, r.monthDays_);
        } else if (name == u"BYYEARDAY") {
            ok = ParseNumbers(value, 366, r.yearDays_);
        } else if (name == u"BYDAY") {
            for (const QStringView d : value.split(u',')) {
                const QRegularExpressionMatch m = day.match(d.trimmed().toString().toUpper());
                if (!m.hasMatch()) return false;
                // Without an ordinal the capture is empty and toInt gives 0, which stands for
                // every such weekday. The pattern admits two digits, hence the range check.
                const int ordinal = m.captured(1).toInt();
                if (ordinal < -53 || ordinal > 53) return false;
                // The order of codes plus 1 gives Monday 1 to Sunday 7, the numbering of
                // QDate::dayOfWeek that Expanded compares with.
                r.weekdays_.push_back({ordinal, int(codes.indexOf(m.captured(2))) + 1});
            }
        } else if (name == u"BYSETPOS" || name == u"BYWEEKNO" || name == u"BYHOUR" || name == u"BYMINUTE" ||
                   name == u"BYSECOND") {
            // Parts no zone rule needs: better no rule than a wrong one.
            return false;
        }
        if (!ok) return false;
    }
    if (!yearly) return false;
    // Done after the loop because the expansion needs all parts, whatever their order in the text.
    // With DTSTART on 29 March 1981, BYMONTH=3, BYDAY=-1SU and COUNT=2, the onsets are that day
    // and 28 March 1982, which becomes last_.
    if (count > 0) {
        // DTSTART counts as the first onset even when the rule does not name its day.
        int left = count;
        const std::vector<qint64> first = r.Expanded(dtStart.year);
        if (std::find(first.begin(), first.end(), r.startMinutes_) == first.end()) --left;
        r.last_ = r.startMinutes_;
        // The year limit ends the search for a rule that never matches, such as 30 February.
        for (int year = dtStart.year; left > 0 && year < dtStart.year + kCountYears; ++year)
            for (const qint64 at : r.Expanded(year))
                if (at >= r.startMinutes_ && left > 0) {
                    r.last_ = at;
                    --left;
                }
    }
    out = std::move(r);
    return true;
}

// Without COUNT last_ is the largest qint64, so only the DTSTART limit takes effect.
std::vector<qint64> YearlyRule::InYear(int year) const {
    std::vector<qint64> out = Expanded(year);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [this](qint64 at) { return at < startMinutes_ || at > last_; }),
              out.end());
    return out;
}

std::vector<qint64> YearlyRule::Expanded(int year) const {
    std::vector<qint64> out;
    // INTERVAL counts from DTSTART's year: a start in 1980 with interval 2 gives 1980, 1982 and so
    // on.
    if (year < start_.year || (year - start_.year) % interval_ != 0) return out;
    const bool dayGiven = !monthDays_.empty() || !yearDays_.empty() || !weekdays_.empty();
    // Without any day part the rule repeats DTSTART's day (and month).
    std::vector<int> months = months_;
    if (months.empty()) {
        if (dayGiven)
            for (int m = 1; m <= 12; ++m) months.push_back(m);
        else
            months.push_back(start_.month);
    }
    // Sorted and without duplicates, so the onsets come out ascending and a month named twice does
    // not use up COUNT twice.
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    const int yearLength = QDate::isLeapYear(year) ? 366 : 365;
    for (const int month : months) {
        const QDate first(year, month, 1);
        const int length = first.daysInMonth();
        const int firstYearDay = first.dayOfYear();
        const int firstWeekday = first.dayOfWeek();
        for (int d = 1; d <= length; ++d) {
            const int yearDay = firstYearDay + d - 1;
            // A DTSTART on the 29th, 30th or 31st gives nothing in a month too short for it; the
            // day is not moved.
            if (!dayGiven && d != start_.day) continue;
            // The second number counts from the month's end: day 31 of 31 gives 31 - 31 - 1 = -1.
            if (!monthDays_.empty() && !Holds(monthDays_, d, d - length - 1)) continue;
            if (!yearDays_.empty() && !Holds(yearDays_, yearDay, yearDay - yearLength - 1)) continue;
            if (!weekdays_.empty()) {
                const int weekday = (firstWeekday - 1 + d - 1) % 7 + 1;
                // The ordinal counts in the month when BYMONTH is given, else in the year.
                const bool inMonth = !months_.empty();
                const int index = inMonth ? d : yearDay, span = inMonth ? length : yearLength;
                // On Sunday 29 March 2020 with BYMONTH given, index 29 and span 31 make nth 28 / 7
                // + 1 = 5 and nthLast -(2 / 7 + 1) = -1, so 5SU and -1SU both match.
                const int nth = (index - 1) / 7 + 1, nthLast = -((span - index) / 7 + 1);
                const bool any = std::any_of(weekdays_.begin(), weekdays_.end(), [&](const WeekdayPart& w) {
                    return w.weekday == weekday &&
                           (w.ordinal == 0 || w.ordinal == nth || w.ordinal == nthLast);
                });
                if (!any) continue;
            }
            out.push_back(StampMinutes(Stamp{year, month, d, start_.hour, start_.minute, 0}));
        }
    }
    return out;
}
