/*
 * Converts calendar stamps between text, separate fields and minutes since 1970, and finds a
 * zone's UTC offset at a given time. Shifts run through the minute count: StampMinutes turns
 * fields into one integer, and StampOfMinutes turns the sum back into fields that are in range. A
 * zone comes from one of the factory functions, and OffsetAtUtc then answers from its observances,
 * its Qt zone or its pair of yearly changes, in that order. LocalToUtc rests on that answer,
 * testing candidate offsets against it. The first two kinds keep their offsets per year in a table
 * that copies of a zone share, so a zone's fields must be complete before its first lookup.
 */
#include "exchange/icalendarstamps.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <tuple>

#include "core/calendar.h"
#include "exchange/icalendaryearlyrule.h"

namespace {

// Text that ends early is no error: mid() cuts the range to what is there, so a missing field
// gives 0 and a half-present one the digits it has.
int NumberOr0(QStringView text, int from, int count) {
    // Stamps are digits nearly always: those are read without the locale's parser.
    const QStringView part = text.mid(from, count);
    if (part.isEmpty()) return 0;
    if (std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int n = 0;
        for (const QChar c : part) n = n * 10 + (c.unicode() - u'0');
        return n;
    }
    bool ok = false;
    const int n = part.toInt(&ok);
    return ok ? n : 0;
}

// C++ division rounds towards zero, which would put times before 1970 on the wrong day. Minute -1
// divided by 1440 must give day -1, leaving 1439 minutes, so that it reads as 31.12.1969 23:59.
qint64 FloorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The year of minutes since 01.01.1970 as QDate counts it (no year 0), in
// plain arithmetic: a zone's offset is asked for several times per time read.
int YearOfMinutes(qint64 minutes) {
    // Years are counted from March here, so that a leap day is the last day of its year, and in
    // eras of 400 years, which are 146097 days long. For minute 0, days is 719468, era 4, dayOfEra
    // 135080, yearOfEra 369, dayOfYear 306 and monthIndex 10 (January), which gives 369 + 1600 + 1
    // = 1970.
    const qint64 days = FloorDiv(minutes, 1440) + 719468;  // from 01.03.0000
    const qint64 era = FloorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;  // 0 is March
    const qint64 year = yearOfEra + era * 400 + (monthIndex >= 10 ? 1 : 0);
    // The result is a key for QtYear and ObservedYear, which build a QDate from it, so year 0 has
    // to become -1 as QDate has it.
    return int(year <= 0 ? year - 1 : year);
}

// Julian day of the year's month, the month carried into other years.
qint64 JulianOfMonthStart(int year, int month) {
    // Counting months from year 0 makes the carry a single division: month 13 of 2024 gives index
    // 24300, which is January 2025, and month 0 gives 24287, December 2023.
    const qint64 index = qint64(year) * 12 + (month - 1);
    const int y = int(FloorDiv(index, 12));
    const int m = int(index - qint64(y) * 12) + 1;
    return QDate(y, m, 1).toJulianDay();
}

const qint64 kEpochJulian = QDate(1970, 1, 1).toJulianDay();

// The day of month that is the week-th weekday (0 Sunday) of the month; -1 the last.
int DayOfChange(int year, const IcsZone::Change& c) {
    // The searches below step day by day until the weekday matches, so the month must be 1 to 12
    // and the weekday 0 to 6. An invalid date has weekday 0 in Qt and would match nothing.
    const int days = DaysInMonth(year, c.month);
    const int qtWeekday = c.weekday == 0 ? 7 : c.weekday;  // Qt: 1 Monday .. 7 Sunday
    if (c.week < 0) {
        int d = days;
        while (QDate(year, c.month, d).dayOfWeek() != qtWeekday) --d;
        // Week -1 keeps the last such weekday and -2 goes one week further back; the result does
        // not go below day 1.
        return std::max(1, d + 7 * (c.week + 1));
    }
    int d = 1;
    while (QDate(year, c.month, d).dayOfWeek() != qtWeekday) ++d;
    d += 7 * (c.week - 1);
    return std::min(d, days);
}

// The result is wall time, not UTC. The caller subtracts the offset in force before the change:
// standard for the change to daylight, daylight for the change back.
qint64 LocalMinutesOfChange(int year, const IcsZone::Change& c) {
    return StampMinutes(Stamp{year, c.month, DayOfChange(year, c), c.hour, c.minute, 0});
}

// The UTC minutes of the observance's latest onset at or before utc; false when none.
bool LatestOnset(const IcsZone::Observance& o, qint64 utc, qint64& onset) {
    bool found = false;
    const auto take = [&](qint64 local) {
        // An onset is written in the wall time that ends with it, so offsetFrom and not offsetTo
        // leads to UTC.
        const qint64 at = local - o.offsetFrom;
        if (at <= utc && (!found || at > onset)) {
            onset = at;
            found = true;
        }
    };
    take(o.start);
    for (const qint64 d : o.dates) take(d);
    if (!o.rule) return found;
    const int firstYear = StampOfMinutes(o.start).year;
    // untilUtc is the largest qint64 when the rule has no UNTIL. Taking the smaller value first
    // also keeps the addition of offsetFrom below from overflowing.
    const qint64 end = std::min(utc, o.untilUtc);
    // The latest onset lies in the last year that has one.
    for (int year = StampOfMinutes(end + o.offsetFrom).year; year >= firstYear; --year) {
        bool any = false;
        // InYear goes by local years. With offsetFrom 60, an onset on 1 January at 00:30 is 23:30
        // UTC of the old year, which is why the loop starts from the local year of end.
        for (const qint64 local : o.rule->InYear(year))
            if (local - o.offsetFrom <= end) {
                take(local);
                any = true;
            }
        if (any) break;
    }
    return found;
}

}  // namespace

// Fields are taken by position and not checked for range, so month 13 or day 0 passes through and
// is carried later by StampMinutes. The result keeps no trace of a "Z"; a caller that has to tell
// UTC from local time must look at the text itself.
Stamp ParseStamp(QStringView text) {
    if (text.endsWith(u'Z')) text.chop(1);
    Stamp s;
    s.year = NumberOr0(text, 0, 4);
    s.month = NumberOr0(text, 4, 2);
    s.day = NumberOr0(text, 6, 2);
    if (text.size() > 8 && text[8] == u'T') {
        s.hour = NumberOr0(text, 9, 2);
        s.minute = NumberOr0(text, 11, 2);
        s.second = NumberOr0(text, 13, 2);
    }
    return s;
}

// Only positions count here; the separators are skipped without being checked.
Stamp ParseDisplayStamp(QStringView text) {
    return Stamp{NumberOr0(text, 6, 4),  NumberOr0(text, 3, 2),  NumberOr0(text, 0, 2),
                 NumberOr0(text, 11, 2), NumberOr0(text, 14, 2), NumberOr0(text, 17, 2)};
}

void AppendZeroPadded(QString& out, qint64 value, int width) {
    // The sign does not count towards the width: -5 with width 2 becomes "-05".
    if (value < 0) {
        out += u'-';
        value = -value;
    }
    // Filled from the end and appended in one step: stamps make many of these.
    char16_t digits[40];
    const int size = int(std::size(digits));
    int first = size;
    // The loop body runs at least once, so that 0 still yields a digit. The bound of 20 digits is
    // enough for a qint64, which has at most 19.
    do {
        digits[--first] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && first > size - 20);
    // A width beyond the buffer is met in two parts: for width 50, ten zeros go out here and the
    // loop below fills all 40 places of the buffer.
    if (width > size) out.append(QString(width - size, u'0'));
    while (first > 0 && size - first < width) digits[--first] = u'0';
    out.append(reinterpret_cast<const QChar*>(digits + first), size - first);
}

// Five digits are a minimum, not a limit: number 123456 gives a prefix one character longer, and
// nothing is cut off.
QString NumberedPrefix(QStringView kind, int number) {
    QString out;
    out.reserve(kind.size() + 6);
    out += kind;
    AppendZeroPadded(out, number, 5);
    out += u'_';
    return out;
}

// Formatting by hand: listing a large file formats some ten thousand stamps.
QString FormatStamp(const Stamp& s, StampForm form) {
    QString out;
    out.reserve(19);
    if (form == StampForm::Display) {
        AppendZeroPadded(out, s.day, 2);
        out += u'.';
        AppendZeroPadded(out, s.month, 2);
        out += u'.';
        AppendZeroPadded(out, s.year, 4);
        out += u' ';
        AppendZeroPadded(out, s.hour, 2);
        out += u':';
        AppendZeroPadded(out, s.minute, 2);
        out += u':';
        AppendZeroPadded(out, s.second, 2);
        return out;
    }
    out = DateDigits(s);
    out += u'T';
    AppendZeroPadded(out, s.hour, 2);
    AppendZeroPadded(out, s.minute, 2);
    AppendZeroPadded(out, s.second, 2);
    return out;
}

QString DateDigits(const Stamp& s) {
    QString out;
    // Room for 15 characters although the date needs 8: FormatStamp goes on to append "T" and six
    // digits to this string.
    out.reserve(15);
    AppendZeroPadded(out, s.year, 4);
    AppendZeroPadded(out, s.month, 2);
    AppendZeroPadded(out, s.day, 2);
    return out;
}

// The day is added as a plain count from the first of the month, which is what carries it: 31
// February 2024 is 1 February plus 30 days, 2 March. Seconds are not part of the count, so callers
// have to pass them on separately.
qint64 StampMinutes(const Stamp& s) {
    const qint64 days = JulianOfMonthStart(s.year, s.month) + (s.day - 1) - kEpochJulian;
    return days * 1440 + qint64(s.hour) * 60 + s.minute;
}

Stamp StampOfMinutes(qint64 minutes, int second) {
    const qint64 days = FloorDiv(minutes, 1440);
    const qint64 rest = minutes - days * 1440;
    // The date's parts in one conversion, not one for each.
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(days + kEpochJulian).getDate(&year, &month, &day);
    return Stamp{year, month, day, int(rest / 60), int(rest % 60), second};
}

Stamp AddMinutesToStamp(const Stamp& s, qint64 minutes) {
    return StampOfMinutes(StampMinutes(s) + minutes, s.second);
}

Stamp AddDaysToStamp(const Stamp& s, qint64 days) {
    // Only the date goes through the minute count. The time fields are put back as they were, so
    // an hour of 24 stays 24 here, whereas AddMinutesToStamp would carry it into the next day.
    const Stamp moved = StampOfMinutes(StampMinutes(Stamp{s.year, s.month, s.day, 0, 0, 0}) + days * 1440);
    return Stamp{moved.year, moved.month, moved.day, s.hour, s.minute, s.second};
}

// The day of s plays no part: 15.01.2024 plus one month gives 29.02.2024, minus one month
// 31.12.2023, and 0 months the end of its own month.
Stamp AddMonthsToMonthEnd(const Stamp& s, int months) {
    const qint64 index = qint64(s.year) * 12 + (s.month - 1) + months;
    const int y = int(FloorDiv(index, 12));
    const int m = int(index - qint64(y) * 12) + 1;
    return Stamp{y, m, DaysInMonth(y, m), s.hour, s.minute, s.second};
}

bool IsSummerTime(int year, int month, int day, int hour) {
    if (month >= 4 && month <= 9) return true;
    if (month != 3 && month != 10) return false;
    // In October the whole hour from 02:00, which occurs twice, counts as summer. In 2024 the last
    // Sundays are 31 March and 27 October, so 27 October is summer at hour 2 and not at hour 3.
    const int last = DayOfChange(year, IcsZone::Change{month, -1, 0, 0, 0});
    if (month == 3) return day > last || (day == last && hour >= 2);
    return day < last || (day == last && hour < 3);
}

int WeekdayOfDate(const QString& dottedDate) {
    // Cutting to ten characters lets a full display stamp, with its time, be passed as well.
    const QDate d = QDate::fromString(dottedDate.left(10), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.dayOfWeek() : 0;
}

IcsZone IcsZone::Fixed(int standard) {
    IcsZone z;
    z.standardMinutes = z.daylightMinutes = standard;
    return z;
}

IcsZone IcsZone::Ruled(int standard, int daylight, Change toDaylight, Change toStandard) {
    IcsZone z;
    z.standardMinutes = standard;
    z.daylightMinutes = daylight;
    z.hasDaylight = true;
    z.toDaylight = toDaylight;
    z.toStandard = toStandard;
    return z;
}

// Each change is given in the wall time before it. With offsets 60 and 120 both fall at 01:00 UTC:
// 02:00 less 60 minutes in March, 03:00 less 120 in October.
IcsZone IcsZone::EuropeanRule(int standard, int daylight) {
    return Ruled(standard, daylight, Change{3, -1, 0, 2, 0}, Change{10, -1, 0, 3, 0});
}

IcsZone IcsZone::OfQt(const QTimeZone& zone) {
    IcsZone z;
    z.qt = zone;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // For a Qt zone these two minutes are only extra candidates for LocalToUtc, which checks each
    // against OffsetAtUtc. The 60 minutes of daylight saving assumed here therefore do not decide
    // a conversion.
    z.standardMinutes = zone.standardTimeOffset(now) / 60;
    z.daylightMinutes = z.standardMinutes + (zone.hasDaylightTime() ? 60 : 0);
    z.hasDaylight = zone.hasDaylightTime();
    return z;
}

IcsZone IcsZone::Observed(std::vector<Observance> list) {
    IcsZone z;
    std::sort(list.begin(), list.end(),
              [](const Observance& a, const Observance& b) { return a.start < b.start; });
    // ObservedOffsetAt takes the front entry as the earliest, hence the sort. An empty list gives
    // a zone with offset 0 throughout, as OffsetAtUtc then finds no observances, no Qt zone and no
    // daylight time.
    z.standardMinutes = z.daylightMinutes = list.empty() ? 0 : list.front().offsetFrom;
    for (const Observance& o : list) {
        (o.daylight ? z.daylightMinutes : z.standardMinutes) = o.offsetTo;
        z.hasDaylight = z.hasDaylight || o.daylight;
    }
    z.observances = std::move(list);
    return z;
}

// Needs at least one observance. Of two onsets at the same instant, the one later in the sorted
// list wins through the >= below.
int IcsZone::ObservedOffsetAt(qint64 utc) const {
    // Before the first onset the offset the first observance changes from holds.
    int offset = observances.front().offsetFrom;
    qint64 latest = 0;
    bool any = false;
    for (const Observance& o : observances) {
        qint64 onset = 0;
        if (LatestOnset(o, utc, onset) && (!any || onset >= latest)) {
            latest = onset;
            offset = o.offsetTo;
            any = true;
        }
    }
    return offset;
}

IcsZone::YearOffsets IcsZone::ObservedYear(int year) const {
    const qint64 from = StampMinutes(Stamp{year, 1, 1, 0, 0, 0});
    const qint64 to = StampMinutes(Stamp{year + 1, 1, 1, 0, 0, 0});
    YearOffsets y;
    // One minute before the year, so that an onset exactly at its start appears among the changes.
    y.atStart = ObservedOffsetAt(from - 1);
    // Onsets of one instant: the later observance wins, as in ObservedOffsetAt.
    std::vector<std::tuple<qint64, size_t, int>> onsets;
    for (size_t i = 0; i < observances.size(); ++i) {
        const Observance& o = observances[i];
        const auto take = [&](qint64 local) {
            const qint64 at = local - o.offsetFrom;
            if (at >= from && at < to) onsets.emplace_back(at, i, o.offsetTo);
        };
        // The start may turn up again among the rule's onsets. Such a double entry carries the
        // same offset and changes no answer.
        take(o.start);
        for (const qint64 d : o.dates) take(d);
        if (!o.rule) continue;
        // A local onset may lie in the year before or after its UTC year.
        for (int local = year - 1; local <= year + 1; ++local)
            for (const qint64 at : o.rule->InYear(local))
                if (at - o.offsetFrom <= o.untilUtc) take(at);
    }
    std::sort(onsets.begin(), onsets.end());
    for (const auto& [at, index, offset] : onsets) y.changes.emplace_back(at, offset);
    return y;
}

IcsZone::YearOffsets IcsZone::QtYear(int year) const {
    YearOffsets y;
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    y.atStart = qt.offsetFromUtc(from) / 60;
    // A zone without transition data keeps the offset at the start of the year for all of it.
    if (qt.hasTransitions())
        for (const QTimeZone::OffsetData& c : qt.transitions(from, to))
            y.changes.emplace_back(c.atUtc.toSecsSinceEpoch() / 60, c.offsetFromUtc / 60);
    return y;
}

int IcsZone::OffsetAtUtc(qint64 utc) const {
    if (!observances.empty() || qt.isValid()) {
        // Computed once per year keeps long files fast.
        const int year = YearOfMinutes(utc);
        // The table is filled from a const method and without a lock, so a zone and its copies
        // must not be used from several threads at once.
        auto it = years_->constFind(year);
        if (it == years_->constEnd())
            it = years_->insert(year, observances.empty() ? QtYear(year) : ObservedYear(year));
        // The changes are in ascending order, so the last one reached by utc decides, and a new
        // offset holds from the very minute of its change.
        int offset = it->atStart;
        for (const auto& [at, after] : it->changes)
            if (utc >= at) offset = after;
        return offset;
    }
    if (!hasDaylight) return standardMinutes;
    const int year = StampOfMinutes(utc + standardMinutes).year;
    const qint64 startUtc = LocalMinutesOfChange(year, toDaylight) - standardMinutes;
    const qint64 endUtc = LocalMinutesOfChange(year, toStandard) - daylightMinutes;
    // Where summer time runs over the new year, its start lies after its end within one calendar
    // year; the second form then takes both ends of the year as summer.
    const bool summer =
        startUtc < endUtc ? (utc >= startUtc && utc < endUtc) : (utc >= startUtc || utc < endUtc);
    return summer ? daylightMinutes : standardMinutes;
}

qint64 IcsZone::LocalToUtc(qint64 local) const {
    // The offsets in use around the time: each that maps back onto it is a
    // reading of the wall time.
    const int around[] = {OffsetAtUtc(local - 1440), OffsetAtUtc(local), OffsetAtUtc(local + 1440)};
    // On the stack: every listed time of a zone comes through here.
    std::array<int, 5> offsets{around[0], around[1], around[2], standardMinutes, daylightMinutes};
    // Ascending order matters: the loop keeps the last offset that fits, hence the largest. In
    // Central Europe, 27.10.2024 02:30 fits both 60 and 120, and 120 gives the earlier instant,
    // 00:30 UTC.
    std::sort(offsets.begin(), offsets.end());
    const auto end = std::unique(offsets.begin(), offsets.end());
    int fitting = 0;
    bool fits = false;
    for (auto o = offsets.begin(); o != end; ++o)
        if (OffsetAtUtc(local - *o) == *o) {
            fitting = *o;
            fits = true;
        }
    // No offset fits a skipped time. For 31.03.2024 02:30 in Central Europe, the line below looks
    // at 02:30 less 120 minutes less 1, which is 00:29 UTC, finds offset 60 and returns 01:30 UTC,
    // shown locally as 03:30.
    if (fits) return local - fitting;
    // Skipped: just before the change, which lies after local minus the largest offset.
    return local - OffsetAtUtc(local - *std::max_element(std::begin(around), std::end(around)) - 1);
}

QString PcTimeZoneName(const QTimeZone& system) {
    const QByteArray id = system.id();
    if (!id.isEmpty() && id != "UTC" && QTimeZone(id).isValid()) return QString::fromUtf8(id).left(100);
    if (id == "UTC") return QStringLiteral("UTC");
    // The fallback name carries whole hours only. ZoneOfName can read it back through its display
    // form.
    const int hours = system.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 3600;
    return hours < 0 ? QString::asprintf("(UTC-%2.2i:00) BS-Timezone", -hours)
                     : QString::asprintf("(UTC+%2.2i:00) BS-Timezone", hours);
}

// Seconds are accepted but not used, and minutes stays untouched when the result is false. The
// sign applies to the whole sum: "-0330" gives -210.
bool ParseUtcOffset(const QString& text, int& minutes) {
    static const QRegularExpression form(QStringLiteral("^([+-])(\\d\\d)(\\d\\d)(\\d\\d)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const int h = m.captured(2).toInt(), mi = m.captured(3).toInt();
    if (h > 23 || mi > 59) return false;
    minutes = (h * 60 + mi) * (m.captured(1) == u'-' ? -1 : 1);
    return true;
}

bool IsSystemZoneId(const QByteArray& id) {
    if (id.isEmpty()) return false;
    if (QTimeZone::isTimeZoneIdAvailable(id)) return true;
    // The id list leaves out the links, and Qt reads any other name as a rule
    // of its own ("IST" as UTC), so a link is known by its file.
    if (id.startsWith('/') || id.contains("..") || !QTimeZone(id).isValid()) return false;
    // A database folder set through TZDIR takes precedence over the usual one. isFile() follows
    // links but refuses folders, so a bare region name such as "America" is no zone.
    const QByteArray folder =
        qEnvironmentVariableIsSet("TZDIR") ? qgetenv("TZDIR") : QByteArray("/usr/share/zoneinfo");
    return QFileInfo(QString::fromUtf8(folder + '/' + id)).isFile();
}

IcsZone ZoneOfName(const QString& rawId) {
    const QString id = rawId.trimmed();
    const QByteArray utf8 = id.toUtf8();
    if (IsSystemZoneId(utf8)) return IcsZone::OfQt(QTimeZone(utf8));
    // An unknown Windows name gives an empty id, which IsSystemZoneId refuses, so the search goes
    // on to the display form.
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(utf8);
    if (IsSystemZoneId(iana)) return IcsZone::OfQt(QTimeZone(iana));
    static const QRegularExpression display(QStringLiteral("^\\(UTC([+-])(\\d\\d):(\\d\\d)\\)"));
    const QRegularExpressionMatch m = display.match(id);
    if (m.hasMatch()) {
        const int h = m.captured(2).toInt(), mi = m.captured(3).toInt();
        // "(UTC-05:00)" gives -300 and, in summer, -240. An offset outside these bounds falls
        // through to the default below.
        if (h <= 14 && mi <= 59) {
            const int offset = (h * 60 + mi) * (m.captured(1) == u'-' ? -1 : 1);
            return IcsZone::EuropeanRule(offset, offset + 60);
        }
    }
    return IcsZone::EuropeanRule(60, 120);
}

QDateTime LocalWallTime(const QDate& date, const QTime& time) {
    // When the time is skipped, the same time one day earlier supplies the offset before the
    // change. In Central Europe, 31.03.2024 02:30 takes the +01:00 of 30 March and so denotes
    // 01:30 UTC.
    const QDateTime local(date, time);
    const int offset =
        local.isValid() ? local.offsetFromUtc() : QDateTime(date.addDays(-1), time).offsetFromUtc();
    // A zone object even for an offset of 0: Qt turns an offset-from-UTC time
    // of 0 into a UTC time, which its readers would then take for an instant
    // to convert (London's and Casablanca's winter time).
    return QDateTime(date, time, QTimeZone(offset));
}
