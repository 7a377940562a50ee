#include "exchange/caldavevent.h"

#include <QMap>
#include <QStringList>
#include <QTimeZone>

namespace {

const char* const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};  // mask bit i

QString Escaped(QString s) {
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u';', QStringLiteral("\\;")).replace(u',', QStringLiteral("\\,"));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n")).remove(u'\r');
    return s;
}

QString Unescaped(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        out += (c == u'n' || c == u'N') ? QStringLiteral("\r\n") : QString(c);
    }
    return out;
}

// Lines longer than 75 octets are folded (RFC 5545 3.1), never inside a character.
QString Folded(const QString& line) {
    QString out;
    int octets = 0;
    for (const QChar c : line) {
        const int size = QString(c).toUtf8().size();
        if (octets + size > 75) {
            out += QStringLiteral("\r\n ");
            octets = 1;
        }
        out += c;
        octets += size;
    }
    return out + QStringLiteral("\r\n");
}

QString Utc(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); }

// A DATE or DATE-TIME value with its parameters: UTC, with TZID, or floating (local).
QDateTime TimeValue(const QString& params, const QString& value, bool* dateOnly) {
    *dateOnly = value.size() == 8;
    if (*dateOnly) return QDateTime(QDate::fromString(value, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    const QDateTime plain = QDateTime::fromString(value.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (value.endsWith(u'Z')) return QDateTime(plain.date(), plain.time(), Qt::UTC).toLocalTime();
    const int tz = params.indexOf(QStringLiteral("TZID="));
    if (tz >= 0) {
        const QTimeZone zone(params.mid(tz + 5).section(u';', 0, 0).remove(u'"').toUtf8());
        if (zone.isValid()) return QDateTime(plain.date(), plain.time(), zone).toLocalTime();
    }
    return plain;
}

}  // namespace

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
        parts << QStringLiteral("FREQ=YEARLY") << QStringLiteral("INTERVAL=%1").arg(std::max(1, p.Interval / 12))
              << QStringLiteral("BYMONTH=%1").arg(p.MonthOfYear ? p.MonthOfYear : start.month());
        if (p.RecurrenceType == 5)
            parts << QStringLiteral("BYMONTHDAY=%1").arg(p.DayOfMonth ? p.DayOfMonth : start.day());
        else
            parts << QStringLiteral("BYDAY=") + nth(p.Instance, p.DayOfWeekMask);
        break;
    default:
        return {};
    }
    if (!p.NoEndDate && p.PatternEndDate.isValid() && p.PatternEndDate.year() < 4500)
        parts << QStringLiteral("UNTIL=") + p.PatternEndDate.toString(QStringLiteral("yyyyMMdd")) +
                     QStringLiteral("T235959Z");
    return parts.join(u';');
}

RecurrencePattern PatternOfRRule(const QString& rule, const QDate& start) {
    QMap<QString, QString> r;
    for (const QString& part : rule.split(u';', Qt::SkipEmptyParts)) r.insert(part.section(u'=', 0, 0).toUpper(), part.section(u'=', 1));
    RecurrencePattern p;
    p.PatternStartDate = start;
    p.Interval = r.value(QStringLiteral("INTERVAL"), QStringLiteral("1")).toInt();
    const QString until = r.value(QStringLiteral("UNTIL"));
    p.NoEndDate = until.isEmpty();
    p.PatternEndDate = p.NoEndDate ? QDate(4500, 12, 31) : QDate::fromString(until.left(8), QStringLiteral("yyyyMMdd"));
    int instance = 0, mask = 0;
    for (QString day : r.value(QStringLiteral("BYDAY")).split(u',', Qt::SkipEmptyParts)) {
        const QString name = day.right(2).toUpper();
        day.chop(2);
        if (!day.isEmpty()) instance = day.toInt() < 0 ? 5 : day.toInt();
        for (int i = 0; i < 7; ++i)
            if (name == QLatin1String(kDays[i])) mask |= 1 << i;
    }
    p.DayOfWeekMask = mask;
    p.Instance = instance;
    p.DayOfMonth = r.value(QStringLiteral("BYMONTHDAY")).toInt();
    p.MonthOfYear = r.value(QStringLiteral("BYMONTH")).toInt();
    const QString freq = r.value(QStringLiteral("FREQ")).toUpper();
    if (freq == QLatin1String("DAILY")) p.RecurrenceType = 0;
    else if (freq == QLatin1String("WEEKLY")) {
        p.RecurrenceType = 1;
        if (!mask) p.DayOfWeekMask = 1 << (start.dayOfWeek() % 7);
    } else if (freq == QLatin1String("MONTHLY")) p.RecurrenceType = instance ? 3 : 2;
    else if (freq == QLatin1String("YEARLY")) {
        p.RecurrenceType = instance ? 6 : 5;
        p.Interval *= 12;
    }
    if (p.RecurrenceType == 2 && !p.DayOfMonth) p.DayOfMonth = start.day();
    if (p.RecurrenceType == 5) {
        if (!p.DayOfMonth) p.DayOfMonth = start.day();
        if (!p.MonthOfYear) p.MonthOfYear = start.month();
    }
    if (r.contains(QStringLiteral("COUNT")) || r.contains(QStringLiteral("BYSETPOS"))) p.RecurrenceType = -1;
    return p;
}

QString EventText(const CalendarItem& item, const QDateTime& now) {
    QString out = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VELORIN//Kalender//DE\r\nBEGIN:VEVENT\r\n");
    out += Folded(QStringLiteral("UID:") + item.uid);
    out += QStringLiteral("DTSTAMP:") + Utc(now) + QStringLiteral("\r\n");
    out += QStringLiteral("CREATED:") + Utc(item.CreationTime.isValid() ? item.CreationTime : now) + QStringLiteral("\r\n");
    out += QStringLiteral("LAST-MODIFIED:") + Utc(now) + QStringLiteral("\r\n");
    if (item.AllDayEvent) {
        const QDate end = item.End.date() > item.Start.date() ? item.End.date() : item.Start.date().addDays(1);
        out += QStringLiteral("DTSTART;VALUE=DATE:") + item.Start.date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("\r\n");
        out += QStringLiteral("DTEND;VALUE=DATE:") + end.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("\r\n");
    } else {
        QDateTime end = item.End;
        if (item.IsRecurring && item.Duration > 0) end = QDateTime(item.Start.date(), item.Start.time()).addSecs(item.Duration * 60LL);
        out += QStringLiteral("DTSTART:") + Utc(item.Start) + QStringLiteral("\r\n");
        out += QStringLiteral("DTEND:") + Utc(end) + QStringLiteral("\r\n");
    }
    out += Folded(QStringLiteral("SUMMARY:") + Escaped(item.Subject));
    if (!item.Location.isEmpty()) out += Folded(QStringLiteral("LOCATION:") + Escaped(item.Location));
    if (!item.Body.isEmpty()) out += Folded(QStringLiteral("DESCRIPTION:") + Escaped(item.Body));
    if (!item.Categories.isEmpty()) out += Folded(QStringLiteral("CATEGORIES:") + Escaped(item.Categories));
    if (item.IsRecurring) {
        const QString rule = RRuleOfPattern(item.pattern, item.Start.date());
        if (!rule.isEmpty()) out += QStringLiteral("RRULE:") + rule + QStringLiteral("\r\n");
    }
    out += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    return out;
}

bool ReadEvent(const QString& text, CalendarItem& item) {
    QStringList lines;
    for (const QString& raw : QString(text).remove(u'\r').split(u'\n')) {
        if ((raw.startsWith(u' ') || raw.startsWith(u'\t')) && !lines.isEmpty()) lines.last() += raw.mid(1);
        else lines << raw;
    }
    int depth = 0;
    bool inEvent = false, found = false, startDateOnly = false;
    QString rule;
    for (const QString& line : lines) {
        const int colon = line.indexOf(u':');
        if (colon < 0) continue;
        const QString head = line.left(colon), value = line.mid(colon + 1);
        const QString name = head.section(u';', 0, 0).toUpper(), params = head.section(u';', 1);
        if (name == QLatin1String("BEGIN")) {
            ++depth;
            if (value.toUpper() == QLatin1String("VEVENT") && !found) inEvent = true;
            continue;
        }
        if (name == QLatin1String("END")) {
            --depth;
            if (inEvent && value.toUpper() == QLatin1String("VEVENT")) {
                inEvent = false;
                found = true;
            }
            continue;
        }
        if (!inEvent) continue;
        bool dateOnly = false;
        if (name == QLatin1String("UID")) item.uid = value;
        else if (name == QLatin1String("SUMMARY")) item.Subject = Unescaped(value);
        else if (name == QLatin1String("LOCATION")) item.Location = Unescaped(value);
        else if (name == QLatin1String("DESCRIPTION")) item.Body = Unescaped(value);
        else if (name == QLatin1String("CATEGORIES")) item.Categories = Unescaped(value);
        else if (name == QLatin1String("DTSTART")) item.Start = TimeValue(params, value, &startDateOnly);
        else if (name == QLatin1String("DTEND")) item.End = TimeValue(params, value, &dateOnly);
        else if (name == QLatin1String("CREATED")) item.CreationTime = TimeValue(params, value, &dateOnly);
        else if (name == QLatin1String("LAST-MODIFIED")) item.LastModificationTime = TimeValue(params, value, &dateOnly);
        else if (name == QLatin1String("RRULE")) rule = value;
    }
    if (!found) return false;
    item.AllDayEvent = startDateOnly;
    if (!item.End.isValid()) item.End = startDateOnly ? item.Start.addDays(1) : item.Start;
    item.Duration = int(item.Start.secsTo(item.End) / 60);
    item.IsRecurring = !rule.isEmpty();
    if (item.IsRecurring) item.pattern = PatternOfRRule(rule, item.Start.date());
    if (!item.LastModificationTime.isValid()) item.LastModificationTime = item.CreationTime;
    return true;
}
