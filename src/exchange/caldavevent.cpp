/*
 * Translates calendar items into iCalendar text and back. EventText assembles the lines for one
 * event and gets its rule from RRuleOfPattern; ReadEvent parses a text into IcsStores, picks the
 * main event and fills the item from the properties under that event's prefix. Both directions
 * share one numeric pattern form: type 0 daily, 1 weekly, 2 and 3 monthly, 5 and 6 yearly, -1 for
 * a rule without a pattern. When reading, Start must be settled before the length and the pattern,
 * which are derived from it.
 */
#include "exchange/caldavevent.h"

#include <QMap>
#include <QStringList>
#include <QTimeZone>

#include "exchange/icalendarevents.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarstamps.h"
#include "exchange/icalendarwriter.h"

namespace {

// Sunday is bit 0 of DayOfWeekMask, so Monday, Wednesday and Friday give 2 + 8 + 32 = 42.
const char* const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};  // mask bit i

QString Utc(const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

IcsZone PcZone() {
    return IcsZone::OfQt(QTimeZone::systemTimeZone());
}

// The stamp under key as this computer's local time; dateOnly for a DATE value.
QDateTime LocalTime(const IcsStores& stores, const QString& key, const IcsZone& pc,
                    bool* dateOnly = nullptr) {
    const QString value = stores.properties.Value(key).trimmed();
    // Eight characters without a T, such as 20240501, count as a date even when the VALUE
    // parameter is absent.
    const bool date = stores.properties.Value(key + QStringLiteral("_VALUE")) == u"DATE" ||
                      (value.size() == 8 && !value.contains(u'T'));
    if (dateOnly) *dateOnly = date;
    if (value.size() < 8) return {};
    return QDateTime::fromString(StampToLocalTime(stores, key, value, pc),
                                 QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// The pattern of the rule parts stored under prefix (e.g. vev00001_RRULE_).
RecurrencePattern PatternOfRule(const IcsStores& stores, const QString& prefix, const QDate& start,
                                const IcsZone& pc) {
    const IcsProperties& props = stores.properties;
    auto part = [&](const char* name) { return props.Value(prefix + QLatin1String(name)).trimmed(); };
    RecurrencePattern p;
    p.PatternStartDate = start;
    p.Interval = props.Has(prefix + QStringLiteral("INTERVAL")) ? part("INTERVAL").toInt() : 1;
    p.NoEndDate = !props.Has(prefix + QStringLiteral("UNTIL"));
    // 4500-12-31 stands for no end, and RRuleOfPattern writes no UNTIL from that year on. A real
    // UNTIL is converted to local time before its date is taken: 20240630T220000Z ends on 1 July
    // at UTC+2.
    p.PatternEndDate =
        p.NoEndDate ? QDate(4500, 12, 31) : LocalTime(stores, prefix + QStringLiteral("UNTIL"), pc).date();
    int instance = 0, mask = 0;
    bool unsupported = false;
    for (QString day : part("BYDAY").split(u',', Qt::SkipEmptyParts)) {
        day = day.trimmed();
        // The last two letters name the day and the rest is its number: 2TU sets bit 2 and
        // instance 2, -1FR sets bit 5 and instance 5, which stands for the last.
        const QString name = day.right(2).toUpper();
        day.chop(2);
        if (!day.isEmpty()) {
            // Only the first to fourth and the last weekday have a pattern.
            const int n = day.toInt();
            if (n == -1)
                instance = 5;
            else if (n >= 1 && n <= 4)
                instance = n;
            else
                unsupported = true;
        }
        for (int i = 0; i < 7; ++i)
            if (name == QLatin1String(kDays[i])) mask |= 1 << i;
    }
    const QString setPos = part("BYSETPOS");
    if (!setPos.isEmpty()) {
        // One position over one weekday is the n-th weekday; anything else has no pattern.
        const int n = setPos.toInt();
        // mask & (mask - 1) is zero for a single bit, but also for an empty mask, hence the
        // separate test. TU with BYSETPOS=2 has 4 & 3 = 0 and gives instance 2; MO,TU has 6 & 5 =
        // 4, so no pattern fits.
        if (instance == 0 && !setPos.contains(u',') && (n == -1 || (n >= 1 && n <= 4)) && mask &&
            !(mask & (mask - 1)))
            instance = n == -1 ? 5 : n;
        else
            unsupported = true;
    }
    p.DayOfWeekMask = mask;
    p.Instance = instance;
    p.DayOfMonth = part("BYMONTHDAY").toInt();
    p.MonthOfYear = part("BYMONTH").toInt();
    const QString freq = part("FREQ").toUpper();
    if (freq == u"DAILY")
        p.RecurrenceType = 0;
    else if (freq == u"WEEKLY") {
        p.RecurrenceType = 1;
        // Without BYDAY the series repeats on its start's weekday. Qt counts Monday as 1 to Sunday
        // as 7, so the remainder moves Sunday to bit 0.
        if (!mask) p.DayOfWeekMask = 1 << (start.dayOfWeek() % 7);
    } else if (freq == u"MONTHLY")
        p.RecurrenceType = instance ? 3 : 2;
    else if (freq == u"YEARLY") {
        p.RecurrenceType = instance ? 6 : 5;
        // Yearly intervals are held in months: every 2 years becomes 24, which RRuleOfPattern
        // divides by 12 again.
        p.Interval *= 12;
    }
    if (p.RecurrenceType == 2 && !p.DayOfMonth) p.DayOfMonth = start.day();
    if (p.RecurrenceType == 5) {
        if (!p.DayOfMonth) p.DayOfMonth = start.day();
        if (!p.MonthOfYear) p.MonthOfYear = start.month();
    }
    // Comes last to overrule the type found above: a counted or unsupported rule gets -1, for
    // which RRuleOfPattern returns an empty text.
    if (unsupported || props.Has(prefix + QStringLiteral("COUNT"))) p.RecurrenceType = -1;
    return p;
}

}  // namespace

// Inverse of PatternOfRule; start fills in a day or month the pattern leaves at 0. Type 3 with
// instance 5, mask 32 and interval 1 gives FREQ=MONTHLY;INTERVAL=1;BYDAY=-1FR. A type outside the
// cases gives an empty text, and EventText then writes no RRULE.
QString RRuleOfPattern(const RecurrencePattern& p, const QDate& start) {
    QStringList parts;
    auto byDay = [&](int mask) {
        QStringList days;
        for (int i = 0; i < 7; ++i)
            if (mask & (1 << i)) days << QString::fromLatin1(kDays[i]);
        return days.join(u',');
    };
    auto nth = [&](int instance, int mask) {
        return QString::number(instance == 5 ? -1 : instance) + byDay(mask);
    };
    const int interval = std::max(1, p.Interval);
    switch (p.RecurrenceType) {
        case 0:
            parts << QStringLiteral("FREQ=DAILY") << QStringLiteral("INTERVAL=%1").arg(interval);
            break;
        case 1:
            parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("INTERVAL=%1").arg(interval);
            if (p.DayOfWeekMask) parts << QStringLiteral("BYDAY=") + byDay(p.DayOfWeekMask);
            break;
        case 2:
            parts << QStringLiteral("FREQ=MONTHLY") << QStringLiteral("INTERVAL=%1").arg(interval)
                  << QStringLiteral("BYMONTHDAY=%1").arg(p.DayOfMonth ? p.DayOfMonth : start.day());
            break;
        case 3:
            parts << QStringLiteral("FREQ=MONTHLY") << QStringLiteral("INTERVAL=%1").arg(interval)
                  << QStringLiteral("BYDAY=") + nth(p.Instance, p.DayOfWeekMask);
            break;
        case 5:
        case 6:
            // The yearly interval is counted in months: 12 is every year.
            parts << QStringLiteral("FREQ=YEARLY")
                  << QStringLiteral("INTERVAL=%1").arg(std::max(1, p.Interval / 12))
                  << QStringLiteral("BYMONTH=%1").arg(p.MonthOfYear ? p.MonthOfYear : start.month());
            if (p.RecurrenceType == 5)
                parts << QStringLiteral("BYMONTHDAY=%1").arg(p.DayOfMonth ? p.DayOfMonth : start.day());
            else
                parts << QStringLiteral("BYDAY=") + nth(p.Instance, p.DayOfWeekMask);
            break;
        default:
            return {};
    }
    // The last day runs to 23:59:59 local time so that an occurrence late on it still counts. An
    // end on 30 June 2024 at UTC+2 becomes 20240630T215959Z, which PatternOfRule turns back into
    // 30 June.
    if (!p.NoEndDate && p.PatternEndDate.isValid() && p.PatternEndDate.year() < 4500)
        parts << QStringLiteral("UNTIL=") + Utc(QDateTime(p.PatternEndDate, QTime(23, 59, 59)));
    return parts.join(u';');
}

RecurrencePattern PatternOfRRule(const QString& rule, const QDate& start) {
    // The bare rule is stored as if it belonged to a first event, so it takes the same path
    // through PatternOfRule as a rule read from a calendar.
    IcsStores stores;
    StoreIcsProperty(QStringLiteral("vev00001_RRULE"), u':' + rule, IcsDecodeMode::RuleParts,
                     stores.properties);
    return PatternOfRule(stores, QStringLiteral("vev00001_RRULE_"), start, PcZone());
}

QString EventText(const CalendarItem& item, const QDateTime& now) {
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                      QStringLiteral("PRODID:-//VELORIN//Kalender//DE")};
    // The event's lines are gathered apart from the calendar's because a series adds its zone
    // block to lines, and that block must stand outside the event.
    QStringList event{QStringLiteral("BEGIN:VEVENT"), QStringLiteral("UID:") + item.uid,
                      QStringLiteral("DTSTAMP:") + Utc(now),
                      QStringLiteral("CREATED:") + Utc(item.CreationTime.isValid() ? item.CreationTime : now),
                      QStringLiteral("LAST-MODIFIED:") + Utc(now)};
    if (item.AllDayEvent) {
        // DTEND of an all-day event is the first day after it. Start and End both on 1 May give 2
        // May; an End on 3 May is kept and covers 1 and 2 May.
        const QDate end =
            item.End.date() > item.Start.date() ? item.End.date() : item.Start.date().addDays(1);
        event << QStringLiteral("DTSTART;VALUE=DATE:") +
                     item.Start.date().toString(QStringLiteral("yyyyMMdd"))
              << QStringLiteral("DTEND;VALUE=DATE:") + end.toString(QStringLiteral("yyyyMMdd"));
    } else if (item.IsRecurring) {
        // The rule repeats the wall time: in UTC every occurrence across a
        // change of summer time would move by an hour, and near midnight by a day.
        // Start is the wall time in this computer's zone as it stands, whatever
        // offset it carries: an offset of 0 (London's winter) is no UTC time
        // to convert, and a start in the skipped hour keeps its wall time.
        const QTimeZone pc = QTimeZone::systemTimeZone();
        const QDate day = item.Start.date();
        const QTime time = item.Start.time();
        const Stamp wall{day.year(), day.month(), day.day(), time.hour(), time.minute(), 0};
        // A positive Duration takes precedence, since ReadEvent stores a series' clock length
        // there; across a change of summer time the span from Start to End can be an hour off.
        const qint64 minutes = item.Duration > 0 ? item.Duration : item.Start.secsTo(item.End) / 60;
        lines << ZoneBlock(pc);
        QList<Stamp> exceptionDays;
        for (const QDate& d : item.exceptionDays) exceptionDays << Stamp{d.year(), d.month(), d.day()};
        const SeriesWallLines wallLines = SeriesWallTimes(pc, wall, minutes, exceptionDays);
        event << wallLines.start << wallLines.duration;
        if (!wallLines.exceptions.isEmpty()) event << wallLines.exceptions;
    } else {
        event << QStringLiteral("DTSTART:") + Utc(item.Start) << QStringLiteral("DTEND:") + Utc(item.End);
    }
    event << QStringLiteral("SUMMARY:") + EscapedText(item.Subject);
    if (!item.Location.isEmpty()) event << QStringLiteral("LOCATION:") + EscapedText(item.Location);
    if (!item.Body.isEmpty()) event << QStringLiteral("DESCRIPTION:") + EscapedText(item.Body);
    if (!item.Categories.isEmpty()) event << QStringLiteral("CATEGORIES:") + EscapedText(item.Categories);
    if (item.IsRecurring) {
        const QString rule = RRuleOfPattern(item.pattern, item.Start.date());
        if (!rule.isEmpty()) event << QStringLiteral("RRULE:") + rule;
    }
    event << QStringLiteral("END:VEVENT");
    return IcsText(lines << event << QStringLiteral("END:VCALENDAR"));
}

// An event with RECURRENCE-ID replaces one occurrence of a series, so the first event without it
// is the series or the plain event itself. The caller must have checked that there is at least one
// event.
int ItemEventNumber(const IcsStores& stores) {
    for (int k = 1; k <= stores.eventCount; ++k)
        if (!stores.properties.Has(NumberedPrefix(u"vev", k) + QStringLiteral("RECURRENCE-ID"))) return k;
    return 1;
}

bool ReadEvent(const QString& text, CalendarItem& item) {
    IcsStores stores;
    if (ReadIcsBytes(text.toUtf8(), QString(), stores) != IcsReadStatus::Read || stores.eventCount < 1)
        return false;
    const IcsProperties& p = stores.properties;
    const QString e = NumberedPrefix(u"vev", ItemEventNumber(stores));
    const IcsZone pc = PcZone();
    auto textOf = [&](const char* name) {
        return UnescapedText(p.Value(e + QLatin1String(name)), QStringLiteral("\r\n"));
    };
    item.calendarText = text;
    item.uid = p.Value(e + QStringLiteral("UID"));
    item.Subject = textOf("SUMMARY");
    item.Location = textOf("LOCATION");
    item.Body = textOf("DESCRIPTION");
    item.Categories = textOf("CATEGORIES");
    bool dateOnly = false;
    item.Start = LocalTime(stores, e + QStringLiteral("DTSTART"), pc, &dateOnly);
    item.AllDayEvent = dateOnly;
    item.IsRecurring = p.Has(e + QStringLiteral("RRULE_FREQ"));
    const SkippedStartTimes skipped = SkippedStartWallTimes(stores, e, pc, item.IsRecurring);
    if (p.Has(e + QStringLiteral("DTEND"))) {
        item.End = LocalTime(stores, e + QStringLiteral("DTEND"), pc);
        if (skipped.wallLength >= 0) item.End = item.Start.addSecs(skipped.wallLength * 60);
    } else if (p.Has(e + QStringLiteral("DURATION"))) {
        const qint64 minutes = DurationMinutes(p.Value(e + QStringLiteral("DURATION")));
        item.End = minutes < 0 ? item.Start : item.Start.addSecs(minutes * 60);
    } else {
        // With neither DTEND nor DURATION a date lasts one day and a timed event ends at its
        // start, as the standard lays down.
        item.End = dateOnly ? item.Start.addDays(1) : item.Start;
    }
    if (skipped.keptStart >= 0) {
        const Stamp wall = StampOfMinutes(skipped.keptStart);
        // The length is measured before Start moves, so that the corrected event keeps it.
        const qint64 length = item.Start.secsTo(item.End);
        item.Start = LocalWallTime(QDate(wall.year, wall.month, wall.day), QTime(wall.hour, wall.minute));
        item.End = item.Start.addSecs(length);
    }
    // A series is stored by its clock times here: its first start and its own
    // length, whatever change of summer time its first occurrence spans.
    qint64 seriesLength = -1;
    if (item.IsRecurring && item.Start.isValid()) {
        if (p.Has(e + QStringLiteral("DTEND")))
            seriesLength = SeriesMinutes(stores, e, pc);
        else if (p.Has(e + QStringLiteral("DURATION")))
            seriesLength = DurationMinutes(p.Value(e + QStringLiteral("DURATION")));
    }
    if (seriesLength >= 0) {
        // Adding in UTC avoids the change of summer time: 22:00 plus 480 minutes is 06:00 on the
        // next day even in the night when the clocks go forward. Adding elapsed time to the local
        // start would give 07:00.
        const QDateTime end =
            QDateTime(item.Start.date(), item.Start.time(), QTimeZone::utc()).addSecs(seriesLength * 60);
        item.End = LocalWallTime(end.date(), end.time());
    }
    item.CreationTime = LocalTime(stores, e + QStringLiteral("CREATED"), pc);
    item.LastModificationTime = LocalTime(stores, e + QStringLiteral("LAST-MODIFIED"), pc);
    if (!item.LastModificationTime.isValid()) item.LastModificationTime = item.CreationTime;
    // In that same night the elapsed time from 22:00 to 06:00 is 420 minutes, but the series keeps
    // 480.
    item.Duration = seriesLength >= 0 ? int(seriesLength) : int(item.Start.secsTo(item.End) / 60);
    if (item.IsRecurring) {
        item.pattern = PatternOfRule(stores, e + QStringLiteral("RRULE_"), item.Start.date(), pc);
        // The rule's weekdays count in the start's own zone: a weekly or
        // monthly series that starts on another day here falls here on the
        // weekdays that much later or earlier.
        const QString freq = p.Value(e + QStringLiteral("RRULE_FREQ")).trimmed().toUpper();
        const QDate sourceDay = QDate::fromString(p.Value(e + QStringLiteral("DTSTART")).trimmed().left(8),
                                                  QStringLiteral("yyyyMMdd"));
        // Without BYDAY a weekly mask already stems from the local start, so shifting it would
        // move it twice.
        if ((freq == u"WEEKLY" || freq == u"MONTHLY") && p.Has(e + QStringLiteral("RRULE_BYDAY")) &&
            sourceDay.isValid() && item.Start.isValid()) {
            // Adding 7 keeps the remainder from being negative. A start one day earlier here is -1
            // and gives 6, so Monday's bit 1 moves to (1 + 6) % 7 = 0, Sunday; one day later moves
            // Saturday's bit 6 to 0.
            const int shift = int(sourceDay.daysTo(item.Start.date()) % 7 + 7) % 7;
            int mask = 0;
            for (int i = 0; i < 7; ++i)
                if (item.pattern.DayOfWeekMask & (1 << i)) mask |= 1 << ((i + shift) % 7);
            item.pattern.DayOfWeekMask = mask;
        }
    }
    return true;
}
