#include "exchange/icalendarevents.h"

#include <algorithm>

namespace {

QString Pad(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

const char* const kRuleParts[] = {"FREQ",       "UNTIL",     "COUNT",    "INTERVAL", "BYSECOND",
                                  "BYMINUTE",   "BYHOUR",    "BYDAY",    "BYMONTHDAY", "BYYEARDAY",
                                  "BYWEEKNO",   "BYMONTH",   "BYSETPOS", "WKST"};

QString FrequencyCode(const QString& freq) {
    const QString f = freq.left(30);
    if (f == u"YEARLY") return QStringLiteral("5");
    if (f == u"MONTHLY") return QStringLiteral("2");
    if (f == u"WEEKLY") return QStringLiteral("1");
    if (f == u"DAILY") return QStringLiteral("0");
    if (f == u"HOURLY") return QStringLiteral("7");
    if (f == u"MINUTELY") return QStringLiteral("8");
    if (f == u"SECONDLY") return QStringLiteral("9");
    return QStringLiteral("-");
}

QString WeekdayDigit(const QString& byDay) {
    static const QStringList codes{QStringLiteral("SU"), QStringLiteral("MO"), QStringLiteral("TU"),
                                   QStringLiteral("WE"), QStringLiteral("TH"), QStringLiteral("FR"),
                                   QStringLiteral("SA")};
    const int i = int(codes.indexOf(byDay));
    return i < 0 ? QStringLiteral("9") : QString::number(i + 1);
}

bool IsDateValue(const IcsStores& stores, const QString& key, const QString& value) {
    return stores.properties.Value(key + QStringLiteral("_VALUE")) == u"DATE" ||
           (value.size() == 8 && value.indexOf(u'T') < 0);
}

bool FullDisplay(const QString& s) { return s.size() >= 16 && s[2] == u'.' && s[13] == u':'; }

}  // namespace

qint64 DurationMinutes(const QString& value) {
    if (!value.startsWith(u'P')) return -1;
    qint64 total = 0, count = 0;
    constexpr qint64 kLimit = qint64(1) << 40;
    for (int i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c.isDigit()) {
            count = count * 10 + c.digitValue();
            if (count > kLimit) return -1;
            continue;
        }
        qint64 unit = -1;
        if (c == u'W') unit = 10080;
        else if (c == u'D') unit = 1440;
        else if (c == u'H') unit = 60;
        else if (c == u'M') unit = 1;
        else if (c == u'S') unit = 0;
        if (unit < 0) continue;
        total += count * unit;
        if (total > kLimit) return -1;
        count = 0;
    }
    return total;
}

IcsZone ZoneOfTzid(const IcsStores& stores, const QString& rawTzid) {
    const QString tzid = UnquotedParameter(rawTzid);
    const IcsProperties& p = stores.properties;
    for (int k = 1; k <= stores.zoneCount; ++k) {
        const QString z = QString::asprintf("vtz%5.5i_", k);
        if (UnquotedParameter(p.Value(z + QStringLiteral("TZID"))) != tzid) continue;
        int standard = 60, daylight = 120;
        const bool hasStandard = ParseUtcOffset(p.Value(z + QStringLiteral("STA_TZOFFSETTO")), standard);
        const bool hasDaylight = ParseUtcOffset(p.Value(z + QStringLiteral("DAY_TZOFFSETTO")), daylight);
        if (hasStandard && !hasDaylight && !p.Has(z + QStringLiteral("DAY_RRULE_FREQ")))
            return IcsZone::Fixed(standard);
        if (!hasStandard && hasDaylight) standard = daylight - 60;
        IcsZone::Change toDaylight, toStandard;
        const bool ruled =
            ParseYearlyChange(p.Value(z + QStringLiteral("DAY_RRULE_BYMONTH")),
                              p.Value(z + QStringLiteral("DAY_RRULE_BYDAY")),
                              p.Value(z + QStringLiteral("DAY_DTSTART")), toDaylight) &&
            ParseYearlyChange(p.Value(z + QStringLiteral("STA_RRULE_BYMONTH")),
                              p.Value(z + QStringLiteral("STA_RRULE_BYDAY")),
                              p.Value(z + QStringLiteral("STA_DTSTART")), toStandard);
        return ruled ? IcsZone::Ruled(standard, daylight, toDaylight, toStandard)
                     : IcsZone::EuropeanRule(standard, daylight);
    }
    return ZoneOfName(tzid);
}

QString StampToLocalTime(const IcsStores& stores, const QString& key, const QString& rawValue, const IcsZone& pc,
                         QHash<QString, IcsZone>* zones) {
    QString value = rawValue.trimmed();
    const bool date = IsDateValue(stores, key, value);
    if (date || value.size() <= 8 || value[8] != u'T') value = value.left(8) + QStringLiteral("T000000");
    const Stamp s = ParseStamp(value);
    const qint64 wall = StampMinutes(s);
    qint64 local = wall;
    if (!date) {
        if (value.endsWith(u'Z')) {
            local = pc.UtcToLocal(wall);
        } else {
            const QString tzid = stores.properties.Value(key.left(90) + QStringLiteral("_TZID"));
            if (stores.properties.Has(key.left(90) + QStringLiteral("_TZID"))) {
                if (!zones) {
                    local = pc.UtcToLocal(ZoneOfTzid(stores, tzid).LocalToUtc(wall));
                } else {
                    auto it = zones->constFind(tzid);
                    if (it == zones->constEnd()) it = zones->insert(tzid, ZoneOfTzid(stores, tzid));
                    local = pc.UtcToLocal(it->LocalToUtc(wall));
                }
            }
        }
    }
    return FormatStamp(StampOfMinutes(local, s.second), StampForm::Display);
}

IcsEventList ListIcsEvents(const IcsStores& stores, const IcsZone& pc) {
    const IcsProperties& p = stores.properties;
    QStringList records;
    records.reserve(stores.eventCount);
    QHash<QString, IcsZone> zones;
    for (int k = 1; k <= stores.eventCount; ++k) {
        const QString e = QString::asprintf("vev%5.5i_", k);
        auto local = [&](const QString& name) {
            return StampToLocalTime(stores, e + name, p.Value(e + name), pc, &zones);
        };
        // Created or changed.
        QString changed;
        for (const QString name : {QStringLiteral("LAST-MODIFIED"), QStringLiteral("CREATED")})
            if (p.Has(e + name)) {
                changed = local(name).left(16);
                break;
            }
        if (changed.isEmpty()) changed = QString::asprintf("LNr.%5.5i", k);
        const QString sortKey = FullDisplay(changed) ? changed.mid(6, 4) + changed.mid(3, 2) + changed.left(2) +
                                                           changed.mid(11, 2) + changed.mid(14, 2)
                                                     : QStringLiteral("?");
        // Start and end.
        QString start = p.Has(e + QStringLiteral("DTSTART")) ? local(QStringLiteral("DTSTART")) : QStringLiteral("????");
        QString end;
        if (p.Has(e + QStringLiteral("DTEND"))) {
            end = local(QStringLiteral("DTEND"));
        } else if (!p.Has(e + QStringLiteral("DURATION"))) {
            end = QStringLiteral("???*3");
        } else {
            const qint64 minutes = DurationMinutes(p.Value(e + QStringLiteral("DURATION")));
            if (minutes < 1 || minutes > 14440)
                end = QStringLiteral("???*2");
            else if (start.size() < 19)
                end = QStringLiteral("???*1");
            else
                end = FormatStamp(AddMinutesToStamp(ParseStamp(start.mid(6, 4) + start.mid(3, 2) + start.left(2) +
                                                               u'T' + start.mid(11, 2) + start.mid(14, 2) +
                                                               start.mid(17, 2)),
                                                    minutes),
                                  StampForm::Display);
        }
        // Recurrence.
        QString flags(14, u'0'), kind = QStringLiteral("e"), allDay = QStringLiteral("-"), multi = QStringLiteral("-");
        QString freqCode = QStringLiteral(" "), interval = QStringLiteral(" "), weekday = QStringLiteral(" "),
                position = QStringLiteral(" "), firstDay, lastDay;
        const QString rule = e + QStringLiteral("RRULE_");
        if (p.Has(rule + QStringLiteral("FREQ"))) {
            kind = QStringLiteral("s");
            for (int i = 0; i < 14; ++i)
                if (p.Has(rule + QLatin1String(kRuleParts[i]))) flags[i] = u'1';
            const QString freq = p.Value(rule + QStringLiteral("FREQ"));
            freqCode = FrequencyCode(freq);
            interval = p.Has(rule + QStringLiteral("INTERVAL")) ? p.Value(rule + QStringLiteral("INTERVAL")).left(3)
                                                                : QStringLiteral("1");
            weekday = WeekdayDigit(p.Value(rule + QStringLiteral("BYDAY")));
            position = p.Has(rule + QStringLiteral("BYSETPOS")) ? p.Value(rule + QStringLiteral("BYSETPOS")).left(2)
                                                                : QStringLiteral("9");
            firstDay = start.left(10);
            const Stamp startStamp = ParseStamp(start.mid(6, 4) + start.mid(3, 2) + start.left(2));
            if (p.Has(rule + QStringLiteral("UNTIL"))) {
                lastDay = StampToLocalTime(stores, rule + QStringLiteral("UNTIL"),
                                           p.Value(rule + QStringLiteral("UNTIL")), pc, &zones)
                              .left(10);
            } else if (p.Has(rule + QStringLiteral("COUNT"))) {
                const QString countText = p.Value(rule + QStringLiteral("COUNT"));
                if (interval.startsWith(u'1') && start.size() >= 19) {
                    const qint64 c = std::clamp<qint64>(countText.toLongLong() - 1, -1, 100000);
                    if (freq == u"YEARLY")
                        lastDay = firstDay.left(6) + QString::number(std::min<qint64>(startStamp.year + c, 2030));
                    else if (freq == u"MONTHLY")
                        lastDay = FormatStamp(AddMonthsToMonthEnd(startStamp, int(c)), StampForm::Display).left(10);
                    else if (freq == u"WEEKLY")
                        lastDay = FormatStamp(AddDaysToStamp(startStamp, 7 * c), StampForm::Display).left(10);
                    else if (freq == u"DAILY")
                        lastDay = FormatStamp(AddDaysToStamp(startStamp, c), StampForm::Display).left(10);
                } else {
                    lastDay = QStringLiteral(" %1x").arg(countText);
                }
            } else {
                lastDay = QStringLiteral("31.12.") + start.mid(6, 4);
            }
        }
        // All-day and multi-day.
        if (start.size() >= 19 && end.size() >= 19) {
            const Stamp s = ParseStamp(start.mid(6, 4) + start.mid(3, 2) + start.left(2));
            const Stamp en = ParseStamp(end.mid(6, 4) + end.mid(3, 2) + end.left(2));
            const bool midnight = start.mid(11, 5) == u"00:00" && end.mid(11, 5) == u"00:00";
            if (midnight && AddDaysToStamp(s, 1) == en) {
                allDay = QStringLiteral("g");
                end = start.left(10) + QStringLiteral(" 23:55");
                start = start.left(10) + QStringLiteral(" 00:05");
            } else if (StampMinutes(en) > StampMinutes(s) && !midnight) {
                multi = QStringLiteral("m");
            }
        }
        const QString record =
            Pad(sortKey, 12) + u' ' + Pad(changed, 16) + u' ' + Pad(start, 16) + u' ' + Pad(end, 16) + u' ' +
            Pad(firstDay, 10) + u' ' + Pad(lastDay, 10) + u' ' + Pad(kind == u"s" ? flags : QString(), 14) + u' ' +
            kind + allDay + multi + freqCode + Pad(interval, 3) + weekday + Pad(position, 2) + u' ' +
            Pad(p.Value(e + QStringLiteral("CATEGORIES")), 70) + u' ' + Pad(p.Value(e + QStringLiteral("SUMMARY")), 70) +
            u' ' + Pad(p.Value(e + QStringLiteral("LOCATION")), 70) + u' ' + QString::asprintf("%5.5i", k) + u' ' +
            p.Value(e + QStringLiteral("DESCRIPTION")).left(190);
        records << record;
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    IcsEventList list;
    list.records = records;
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const QString& r = records[i];
        list.display << (r.mid(101, 1) == u"s" ? QStringLiteral("%1  S  %2 - %3  %4")
                                               : QStringLiteral("%1     %2 - %3  %4"))
                            .arg(r.mid(13, 16), r.mid(30, 16), r.mid(47, 16), r.mid(183, 70));
    }
    return list;
}

QString IcsListCaption() {
    return QStringLiteral("Erstellt/Geänd.   S  von Datum/Zeit     bis Datum/Zeit    Betreff");
}
