/*
 * Computes an employee's month account: booked time, breaks, appointments, target and balance.
 * ComputeMonthTimeAccount turns each booking into a text line with fixed columns, sorts the lines,
 * then reads the figures back from those columns to form the day sums. The column positions are
 * thus shared between the two passes and must change together. Sums are kept in whole minutes and
 * formatted into the labels. Day targets rest on the cumulative table that WorkingDaysToDay
 * builds.
 */
#include "timerec/monthaccount.h"

#include <algorithm>
#include <cstdlib>

#include "core/coresession.h"
#include "core/foldersettings.h"
#include "core/publicholidays.h"
#include "timerec/bookingfile.h"
#include "timerec/targetfile.h"

namespace {

// 450 gives "07:30". The field stays five characters wide below 100 hours, which the fixed columns
// rely on.
QString TwoField(int minutes) {
    return QString::asprintf("%.2i:%.2i", minutes / 60, minutes % 60);
}
QString ThreeField(int minutes) {
    return QString::asprintf("%.3i:%.2i", minutes / 60, minutes % 60);
}

// Overwrites as many characters as text holds, so later columns keep their place as long as the
// text fits within the line.
void Put(QString& line, int pos, const QString& text) {
    line.replace(pos, text.size(), text);
}

// 730 gives 7 * 60 + 30 = 450. The 9999 of a missing stamp gives 6039, which lies beyond the 1440
// minutes of a day.
int HhmmMinutes(int hhmm) {
    return hhmm / 100 * 60 + hhmm % 100;
}

constexpr int kDayMinutes = 24 * 60;

// A non-negative integer of digits only; -1 for anything else.
int DigitsValue(QStringView text) {
    if (text.isEmpty()) return -1;
    int v = 0;
    for (QChar c : text) {
        if (!c.isDigit()) return -1;
        v = v * 10 + c.digitValue();
    }
    return v;
}

// A field's leading number as C's atoi reads it, blanks before it skipped.
int LeadingInt(QStringView text) {
    int i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    // No sign is read, so "-5" gives 0 and the result is not negative for ordinary fields.
    int v = 0;
    while (i < text.size() && text[i].isDigit()) v = v * 10 + text[i++].digitValue();
    return v;
}

// Start and end are minutes of the day; free is the part of a day's overlap with the window that
// is not deducted.
struct BreakWindow {
    bool active = false;
    int start = 0, end = 0, free = 0;
};

// Position 1 holds the active flag, 5 to 8 the start, 9 to 12 the end and 13 to 15 the free
// minutes. With "12001300030" from position 5 the window runs from 720 to 780 with 30 free. A
// shorter value gives an inactive window.
BreakWindow WindowOf(const QString& value) {
    BreakWindow w;
    if (value.size() < 16) return w;
    w.active = value[1] == u'1';
    w.start = HhmmMinutes(LeadingInt(QStringView(value).mid(5, 4)));
    w.end = HhmmMinutes(LeadingInt(QStringView(value).mid(9, 4)));
    w.free = LeadingInt(QStringView(value).mid(13, 3));
    return w;
}

// Minutes of the span c to e that fall into the window. For a window of 720 to 780, a span of 750
// to 900 gives 780 - 750 = 30. A span wholly inside returns the duration handed in, which is the
// booking's own figure and need not equal e - c.
int WindowOverlap(const BreakWindow& w, int c, int e, int duration) {
    if (e <= w.start || c >= w.end) return 0;
    if (c <= w.start && e >= w.end) return w.end - w.start;
    if (c <= w.start) return e - w.start;
    if (e >= w.end) return w.end - c;
    return duration;
}

// The index also addresses minutesPerKind and externalFlags, so all three share the order of the
// letters.
int KindIndex(QChar letter) {
    for (int i = 0; i < kExternalKinds; ++i)
        if (letter == QChar(kTimeKindLetters[i])) return i;
    return -1;
}

// The last hour digit stays, so " 000:30" becomes "   0:30".
QString Blanked(QString text) {
    // " 007:30" -> "   7:30": the first hour digit when it is 0, then the second.
    if (text.size() > 2 && text[1] == u'0') {
        text[1] = u' ';
        if (text[2] == u'0') text[2] = u' ';
    }
    return text;
}

}  // namespace

// Takes the first two and last two characters, so "07:30" and "0730" both give 450. Blank or too
// short fields give 0.
int FieldMinutes(QStringView field) {
    if (field.size() < 2) return 0;
    return LeadingInt(field.left(2)) * 60 + LeadingInt(field.right(2));
}

SplitHours SplitDecimalHours(const QString& text) {
    SplitHours r;
    // Blanks before the number are skipped and it ends at the first character
    // that cannot continue it: "  160h" is 160, "  7,5" is 7.
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) ++start;
    const QString number = LeadingDecimalText(text.mid(start));
    if (number.isEmpty()) return r;
    r.value = number.toDouble();
    const bool negative = number.startsWith(u'-');
    const QString digits = number.startsWith(u'-') || number.startsWith(u'+') ? number.mid(1) : number;
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    // Nine digits at most, so the value still fits an int.
    const qint64 wholeValue = whole.isEmpty() ? 0 : whole.left(9).toLongLong();
    // The fraction in billionths, from its digits: no binary rounding.
    const QString fractionDigits =
        ((point < 0 ? QString() : digits.mid(point + 1)) + QStringLiteral("000000000")).left(9);
    const qint64 fraction = fractionDigits.toLongLong();
    r.hours = static_cast<int>(negative ? -wholeValue : wholeValue);
    // Adds 0.005 hours before cutting to whole minutes, because two decimals rarely hit a minute
    // exactly: 0.33 hours is 19.8 minutes and becomes 20.1, so 20 instead of 19.
    r.minutes = static_cast<int>((fraction + 5000000) * 60 / 1000000000);
    // Zero hours cannot carry a minus, so "-0.5" needs this flag to total -30. "-7.5" has hours -7
    // and totals -420 - 30 = -450.
    r.belowOneNegative = negative && wholeValue == 0 && fraction > 0;
    if (r.belowOneNegative)
        r.totalMinutes = -r.minutes;
    else if (!negative)
        r.totalMinutes = r.hours * 60 + r.minutes;
    else
        r.totalMinutes = r.hours * 60 - r.minutes;
    return r;
}

// Seven characters up to 999 hours, so the labels line up: 450 gives "   7:30" and -450 goes from
// "-007:30" to "  -7:30".
QString FormatLabelMinutes(int minutes) {
    if (minutes >= 0) return Blanked(QString::asprintf(" %.3i:%.2i", minutes / 60, minutes % 60));
    const int a = -minutes;
    QString text = QString::asprintf("-%.3i:%.2i", a / 60, a % 60);
    // The minus moves right over up to two leading zeros.
    for (int i = 1; i <= 2 && text[i] == u'0'; ++i) {
        text[i] = u'-';
        text[i - 1] = u' ';
    }
    return text;
}

QString FormatSplitHours(const SplitHours& h) {
    if (h.belowOneNegative) return QString::asprintf("  -%i:%.2i", 0, h.minutes);
    return QString::asprintf("%4i:%.2i", h.hours, h.minutes);
}

// Entry d counts the Mondays to Fridays from the 1st to day d that are no holidays. Entry 0 is 0
// and days past the month's end repeat the last count, so a day is a working day exactly when its
// entry exceeds the one before. An invalid month gives zeros; an empty isHoliday means no
// holidays.
WorkingDayTable WorkingDaysToDay(int year, int month, const std::function<bool(int day)>& isHoliday) {
    WorkingDayTable table{};
    const QDate first(year, month, 1);
    const int days = first.isValid() ? first.daysInMonth() : 0;
    int count = 0;
    for (int d = 1; d <= 31; ++d) {
        if (d <= days) {
            const int weekday = QDate(year, month, d).dayOfWeek();
            if (weekday <= 5 && !(isHoliday && isHoliday(d))) ++count;
        }
        table[d] = count;
    }
    return table;
}

WorkingDayTable WorkingDaysToDay(CoreSession& session, int year, int month) {
    // Fetched once for the year and then asked for each weekday.
    const YearHolidays holidays = HolidaysOfYear(session, year);
    return WorkingDaysToDay(year, month, [&](int day) { return IsHolidayOn(holidays, day, month); });
}

MonthAccount ComputeMonthTimeAccount(const MonthAccountInput& in) {
    MonthAccount a;
    const ReferenceTime& ref = in.reference;
    // The reference date counts only when all three parts are set; otherwise today replaces it as
    // a whole.
    const bool refDate = ref.year >= 1 && ref.month >= 1 && ref.day >= 1;
    const int refYear = refDate ? ref.year : in.today.year();
    const int refMonth = refDate ? ref.month : in.today.month();
    const int refDay = refDate ? ref.day : in.today.day();
    // An hhmm of 0 means no reference time, and the clock is used.
    a.referenceMinute = ref.hhmm > 0 ? HhmmMinutes(ref.hhmm) : in.clockMinute;
    const QDate first(in.year, in.month, 1);
    const int monthDays = first.isValid() ? first.daysInMonth() : 31;
    // The reference month runs up to the reference day, any other month to its end. With 12 May as
    // reference, May ends on the 12th and April on the 30th.
    a.periodLastDay = (in.year == refYear && in.month == refMonth) ? refDay : monthDays;
    // Clamped because it indexes the working-day table, which is used from 0 to 31.
    const int lastDay = std::clamp(a.periodLastDay, 0, 31);

    // Target fields.
    MonthAccountLabels& L = a.labels;
    int monthTarget = 0, carryMinutes = 0, correctionMinutes = 0;
    const TargetFields fields = ReadTargetValue(in.targetValue);
    // An empty text leaves the minutes at their initial 0 and the hours as they were.
    auto figure = [](const QString& text, int& minutes, double* hours) {
        if (text.isEmpty()) return QStringLiteral("   0:00");
        const SplitHours h = SplitDecimalHours(text);
        minutes = h.totalMinutes;
        if (hours) *hours = h.value;
        return FormatSplitHours(h);
    };
    L.monthTarget = figure(fields.target, monthTarget, nullptr);
    L.carryOver = figure(fields.carryOver, carryMinutes, &a.carryOverHours);
    L.correction = figure(fields.correction, correctionMinutes, &a.correctionHours);

    // Working days; a month without any gives no target per day instead of a division by 0.
    const int workingDaysMonth = in.workingDays[monthDays > 31 ? 31 : monthDays];
    // Whole minutes, remainder dropped: 160 hours over 21 days is 9600 / 21 = 457, shown as 7:37.
    // The period target is built from this figure, so 21 days give 9597 minutes.
    const int perDay = monthTarget >= 1 && workingDaysMonth > 0 ? monthTarget / workingDaysMonth : 0;
    L.workingDaysMonth = QString::asprintf("     %.2i", workingDaysMonth);
    L.targetPerDay = FormatLabelMinutes(perDay);
    const int workingDaysPeriod = in.workingDays[lastDay];
    L.workingDaysPeriod = QString::asprintf("     %.2i", workingDaysPeriod);
    if (L.workingDaysPeriod[5] == u'0') L.workingDaysPeriod[5] = u' ';

    const int limitFrom = FieldMinutes(in.limitFrom), limitTo = FieldMinutes(in.limitTo);
    // A limit of 0 counts as not set, and both are needed before time is judged as outside.
    const bool limits = limitFrom > 0 && limitTo > 0;
    std::array<BreakWindow, 3> windows;
    bool anyWindow = false;
    for (int i = 0; i < 3; ++i) {
        windows[i] = WindowOf(in.breakWindows[i]);
        anyWindow = anyWindow || windows[i].active;
    }

    // Account lines.
    for (const QString& line : in.bookingLines) {
        const Booking b = ParseBookingLine(line);
        if (!(b.valid || b.damaged) || b.number == 0 || b.employee != in.employee) continue;
        // Cloud mode merges the stamps of every month into the list; a night
        // shift joined across the month's end counts in its come's month only.
        if (b.year != in.year || b.month != in.month) continue;
        // The line opens with day and month, and all lines belong to one month, so sorting them as
        // text puts them in day order.
        QString out(kAccountLineLength, u' ');
        Put(out, 0, b.key.mid(6, 2) + u'.' + b.key.mid(4, 2) + u'.');
        Put(out, 6, b.key.mid(8, 2));
        if (b.damaged) {
            // Shown as it stands so that it can be corrected; it counts nothing.
            out[kDamagedMark] = u'!';
            Put(out, kDamagedText, b.value);
            for (int pos : {32, 39, 45}) Put(out, pos, QStringLiteral("00:00"));
            Put(out, 67, ThreeField(in.workingDays[std::clamp(b.day, 0, 31)] * perDay));
            a.lines << out;
            continue;
        }
        if (b.come != 9999) Put(out, 10, TwoField(HhmmMinutes(b.come)));
        out[15] = b.value[1];
        out[16] = b.value[0];
        if (b.go != 9999) Put(out, 18, TwoField(HhmmMinutes(b.go)));
        out[23] = b.value[7];
        const bool open = b.go == 9999;
        int duration = 0;
        const int c = HhmmMinutes(b.come);
        int e = HhmmMinutes(b.go);
        if (open) {
            // A booking without a go runs up to the reference minute only on the reference day and
            // is marked with a star. On other days its duration stays 0.
            if (b.day == refDay && b.month == refMonth && b.year % 100 == refYear % 100) {
                out[30] = u'*';
                duration = b.come == 9999 ? 0 : std::max(0, a.referenceMinute - c);
                e = a.referenceMinute;
            }
        } else {
            duration = b.duration;
        }
        if (b.cancelled) duration = 0;
        Put(out, 25, TwoField(duration));
        Put(out, 32, QStringLiteral("00:00"));
        Put(out, 39, QStringLiteral("00:00"));
        Put(out, 45, QStringLiteral("00:00"));
        if (duration > 0) {
            // A night shift is judged on each of its two days: until midnight and from it.
            const bool night = e < c && c < kDayMinutes;
            // 22:00 to 06:00 becomes 1320 to 1440 and 0 to 360. Otherwise the second part is the
            // empty 0 to 0, which the loops skip.
            const std::array<std::pair<int, int>, 2> parts{std::pair{c, night ? kDayMinutes : e},
                                                           std::pair{0, night ? e : 0}};
            if (limits) {
                int outside = 0;
                for (const auto& [from, to] : parts) {
                    if (to <= from) continue;
                    // The inner min and max keep a part that lies wholly outside from counting
                    // more than its own length. With limits 06:00 and 18:00, 05:30 to 19:00 gives
                    // 30 + 60 = 90 minutes.
                    outside += from < limitFrom ? std::min(to, limitFrom) - from : 0;
                    outside += to > limitTo ? to - std::max(from, limitTo) : 0;
                }
                Put(out, 39, TwoField(outside));
            }
            if (anyWindow) {
                int overlap[3] = {0, 0, 0};
                for (int i = 0; i < 3; ++i) {
                    if (!windows[i].active) continue;
                    for (const auto& [from, to] : parts)
                        if (to > from)
                            overlap[i] += WindowOverlap(windows[i], from, to, night ? to - from : duration);
                }
                // Columns 45, 53 and 59 carry the three overlaps only until the day is closed; on
                // the day's last line closeDay writes the break, day sum and running total over
                // them.
                Put(out, 45, TwoField(overlap[0]));
                Put(out, 53, TwoField(overlap[1]));
                // The extra zero fills the six characters that the running total takes later; the
                // second pass reads the hours from column 60.
                Put(out, 59, u'0' + TwoField(overlap[2]));
            }
        }
        const int day = std::clamp(b.day, 0, 31);
        Put(out, 67, ThreeField(in.workingDays[day] * perDay));
        a.lines << out;
    }
    std::sort(a.lines.begin(), a.lines.end());

    // Day sums on each day's last line.
    int dayT = 0, dayZ = 0, dayW[3] = {0, 0, 0};
    // Takes the outside time and the breaks off the day's total and adds the rest to the month.
    // The free minutes apply per day and window, not per booking: two overlaps of 20 and 25 with
    // 30 free deduct 15. It overwrites columns the sums are read from, so the line must have been
    // read before. The sums are then reset for the next day.
    auto closeDay = [&](int last) {
        QString& l = a.lines[last];
        Put(l, 32, TwoField(dayT));
        if (dayZ > 0) l[51] = u'Z';
        int p = 0;
        for (int i = 0; i < 3; ++i) p += std::max(0, dayW[i] - windows[i].free);
        if (p > 0) {
            l[52] = u'P';
            Put(l, 45, TwoField(p));
        } else {
            l[52] = u' ';
            Put(l, 45, QStringLiteral("00:00"));
        }
        const int sum = dayT - dayZ - p;
        Put(l, 53, TwoField(sum));
        a.bookedMinutes += sum;
        Put(l, 59, ThreeField(a.bookedMinutes));
        dayT = dayZ = dayW[0] = dayW[1] = dayW[2] = 0;
    };
    for (int i = 0; i < a.lines.size(); ++i) {
        const QString& l = a.lines[i];
        // The previous day is closed before this line's figures are added. Two characters suffice
        // because the month is the same throughout.
        if (i > 0 && QStringView(l).left(2) != QStringView(a.lines[i - 1]).left(2)) closeDay(i - 1);
        // A damaged line adds nothing, yet it still receives the day sums when it is the last of
        // its day.
        if (IsDamagedAccountLine(l)) continue;
        dayT += FieldMinutes(QStringView(l).mid(25, 5));
        dayZ += FieldMinutes(QStringView(l).mid(39, 5));
        dayW[0] += FieldMinutes(QStringView(l).mid(45, 5));
        dayW[1] += FieldMinutes(QStringView(l).mid(53, 5));
        dayW[2] += LeadingInt(QStringView(l).mid(60, 2)) * 60 + LeadingInt(QStringView(l).mid(63, 2));
    }
    // The loop closes a day only when the next one begins, so the final day is closed here.
    if (!a.lines.isEmpty()) closeDay(a.lines.size() - 1);

    L.period = AccountPeriodLine(in.month, a.periodLastDay, in.year);
    L.booked = FormatLabelMinutes(a.bookedMinutes);

    // Appointments of the period.
    if (in.dayItems) {
        // Stops at the period's last day, so later appointments do not count yet.
        for (int d = 1; d <= lastDay; ++d) {
            for (const QString& item : in.dayItems(d)) {
                if (item.size() < 10) continue;
                // An item holds its start in positions 0 to 3, its end in 4 to 7 and the kind
                // letter in 9. Items with an unknown letter or times that are not digits are
                // passed over.
                const int kind = KindIndex(item[9]);
                if (kind < 0) continue;
                const int from = DigitsValue(QStringView(item).left(4)),
                          to = DigitsValue(QStringView(item).mid(4, 4));
                if (from < 0 || to < 0) continue;
                // This pair of times stands for a whole day and earns the target per day, not its
                // fifteen minutes.
                if (from == 115 && to == 130) {
                    // An absence (G, U, K) is worth the day's target only where the
                    // target counts the day; any other all-day item on every day.
                    const bool absence = item[9] == u'G' || item[9] == u'U' || item[9] == u'K';
                    if (!absence || in.workingDays[d] > in.workingDays[d - 1])
                        a.minutesPerKind[kind] += perDay;
                } else {
                    // 0800 to 1230 gives 750 - 480 = 270 minutes.
                    a.minutesPerKind[kind] += HhmmMinutes(to) - HhmmMinutes(from);
                }
            }
        }
    }
    // Positions 4 and 5 depend on the order of kTimeKindLetters; moving a letter there would
    // change what counts as vacation or sickness.
    a.vacationMinutes = a.minutesPerKind[4];
    a.sickMinutes = a.minutesPerKind[5];
    // One flag character per kind, in letter order; kinds past the end of a shorter text are not
    // counted.
    for (int k = 0; k < kExternalKinds; ++k)
        if (k < in.externalFlags.size() && in.externalFlags[k] == u'1')
            a.externalMinutes += a.minutesPerKind[k];
    L.vacation = FormatLabelMinutes(a.vacationMinutes);
    L.sick = FormatLabelMinutes(a.sickMinutes);
    L.external = FormatLabelMinutes(a.externalMinutes);
    const int actual = a.bookedMinutes + a.vacationMinutes + a.sickMinutes + a.externalMinutes;
    L.actual = FormatLabelMinutes(actual);
    a.periodTargetMinutes = workingDaysPeriod * perDay;
    L.periodTarget = FormatLabelMinutes(a.periodTargetMinutes);
    // For example, 5000 actual, 120 carried over, -30 corrected and a target of 4800 leave 290
    // minutes, shown as "   4:50". A balance of exactly 0 takes the overtime caption.
    a.balanceMinutes = actual + carryMinutes + correctionMinutes - a.periodTargetMinutes;
    L.balance = FormatLabelMinutes(a.balanceMinutes);
    L.balanceCaption = a.balanceMinutes >= 0 ? QStringLiteral("Überstunden") : QStringLiteral("Fehlstunden");
    return a;
}

QString AccountPeriodLine(int month, int lastDay, int year) {
    // February 2025 up to the 28th gives "für Zeitraum : 01.02 - 28.02.2025" and two trailing
    // blanks.
    return QString::asprintf("für Zeitraum : 01.%.2i - %.2i.%.2i.%4.4i  ", month, lastDay, month, year);
}
