#pragma once
// Calendar date stamps as the calendar exchange writes them: YYYYMMDD,
// YYYYMMDDTHHMMSS and "DD.MM.YYYY HH:MM:SS", shifted with all carries, and the
// time zones that turn a file's local times into this computer's local time.
//
// Every routine is a pure function of its arguments (the system zone aside,
// which the caller passes as a QTimeZone), so the recurring-rule dialog may
// use them as well.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class YearlyRule;

// A stamp's fields; the day may lie outside its month until Normalised().
struct Stamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const Stamp&) const = default;
};

enum class StampForm {
    Display,   // DD.MM.YYYY HH:MM:SS
    DateTime,  // YYYYMMDDTHHMMSS
};

// Reads YYYYMMDD and, when the ninth character is "T", HHMMSS after it; a
// field that is not numeric is 0. A "Z" at the end is ignored.
Stamp ParseStamp(QStringView text);
// Reads "DD.MM.YYYY HH:MM:SS" (FormatStamp's Display form) as far as it goes;
// a field that is not numeric, or missing, is 0.
Stamp ParseDisplayStamp(QStringView text);
QString FormatStamp(const Stamp& s, StampForm form);
// value in decimal, zero-padded to width digits, as printf's "%<w>.<w>i".
void AppendZeroPadded(QString& out, qint64 value, int width);
// A component's key prefix: "vev00002_", "vtz00001_".
QString NumberedPrefix(QStringView kind, int number);
// "YYYYMMDD" of a stamp.
QString DateDigits(const Stamp& s);

// Minutes since 01.01.1970 00:00 of a stamp, the day carried into later or earlier months.
qint64 StampMinutes(const Stamp& s);
Stamp StampOfMinutes(qint64 minutes, int second = 0);

// Add a signed amount with all carries; the seconds pass unchanged.
Stamp AddMinutesToStamp(const Stamp& s, qint64 minutes);
Stamp AddDaysToStamp(const Stamp& s, qint64 days);
// The last day of the month that lies the given number of months later
// (or earlier), any year; the time passes unchanged.
Stamp AddMonthsToMonthEnd(const Stamp& s, int months);

// The European rule: from the last Sunday of March, 02:00, to the last Sunday
// of October, before 03:00.
bool IsSummerTime(int year, int month, int day, int hour);
// 1 Monday .. 7 Sunday of "DD.MM.YYYY"; 0 for a date that does not exist.
int WeekdayOfDate(const QString& dottedDate);

// A zone a file names or this computer is in: the UTC offset in minutes at a
// UTC instant, and the offsets it ever uses around a local time.
class IcsZone {
  public:
    // A yearly rule of summer time: month, week (1..5, -1 last), weekday
    // (0 Sunday .. 6 Saturday) and the local wall time of the change.
    struct Change {
        int month = 0, week = -1, weekday = 0, hour = 0, minute = 0;
    };
    static IcsZone Fixed(int standardMinutes);
    static IcsZone Ruled(int standardMinutes, int daylightMinutes, Change toDaylight, Change toStandard);
    // Central European: the European rule with the given offsets.
    static IcsZone EuropeanRule(int standardMinutes, int daylightMinutes);
    static IcsZone OfQt(const QTimeZone& zone);

    // One STANDARD or DAYLIGHT block of a VTIMEZONE: the offset it brings
    // from its onsets on (its DTSTART, each onset of its yearly rule up to
    // UNTIL, and its RDATEs). Times are local wall minutes in the offset
    // before the onset.
    struct Observance {
        qint64 start = 0;
        int offsetFrom = 0, offsetTo = 0;
        bool daylight = false;
        std::shared_ptr<const YearlyRule> rule;  // null: no usable rule
        qint64 untilUtc = std::numeric_limits<qint64>::max();
        std::vector<qint64> dates;
    };
    // A zone of a file's VTIMEZONE: at each instant the offset of the latest onset before it.
    static IcsZone Observed(std::vector<Observance> observances);

    int OffsetAtUtc(qint64 utcMinutes) const;
    // The UTC of a local wall time: a time the zone skipped is read with the
    // offset in force before the change (so it moves forward), a repeated
    // time with the larger offset, the earlier instant.
    qint64 LocalToUtc(qint64 localMinutes) const;
    qint64 UtcToLocal(qint64 utcMinutes) const { return utcMinutes + OffsetAtUtc(utcMinutes); }

    int standardMinutes = 0;
    int daylightMinutes = 0;
    bool hasDaylight = false;
    Change toDaylight, toStandard;
    QTimeZone qt;  // valid for a zone that Qt resolves
    std::vector<Observance> observances;

  private:
    // A zone's offsets of one year: at its start and after each change.
    struct YearOffsets {
        int atStart = 0;
        std::vector<std::pair<qint64, int>> changes;  // UTC minutes, offset after
    };
    YearOffsets QtYear(int year) const;
    YearOffsets ObservedYear(int year) const;
    // The offset of the latest onset at or before the instant, year by year.
    int ObservedOffsetAt(qint64 utc) const;
    mutable std::shared_ptr<QHash<int, YearOffsets>> years_ = std::make_shared<QHash<int, YearOffsets>>();
};

// The IANA id of this computer's zone, or "(UTC+hh:00) BS-Timezone".
QString PcTimeZoneName(const QTimeZone& system);

// This computer's local time of a day's wall time, at the offset then in
// force, fixed: adding to it moves along that day's wall clock, so that a
// series' end is its start plus its length on the days the zone skips
// nothing. One in the hour skipped in spring keeps its wall time, in the
// offset before the change, so that it lies where calendars move it (Qt
// leaves such a local time invalid).
QDateTime LocalWallTime(const QDate& date, const QTime& time);

// Whether the system's zone database holds a zone of this id, its links
// (US/Eastern) included.
bool IsSystemZoneId(const QByteArray& id);

// A TZID that no VTIMEZONE of the file describes: an IANA id, a Windows
// name, a display name "(UTC±hh:mm) ..." (by its offset and the European
// rule), else 60/120 minutes with the European rule.
IcsZone ZoneOfName(const QString& tzid);

// "+hhmm" / "-hhmm" / "+hhmmss" as minutes east of UTC; false when unusable
// (more than 24 hours, not numeric).
bool ParseUtcOffset(const QString& text, int& minutes);
