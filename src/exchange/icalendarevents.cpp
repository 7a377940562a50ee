#include "exchange/icalendarevents.h"

#include <QTimeZone>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/textcut.h"
#include "exchange/icalendaryearlyrule.h"

namespace {

// Appends text cut or filled with blanks to width characters: a field of
// the record never ends inside a character.
void AppendPadded(QString& out, QStringView text, int width) {
    // One pass counts the characters and the units they take.
    qsizetype units = 0;
    int characters = 0;
    for (; characters < width && units < text.size(); ++characters)
        units += QChar::isHighSurrogate(text[units].unicode()) && units + 1 < text.size() &&
                         QChar::isLowSurrogate(text[units + 1].unicode())
                     ? 2
                     : 1;
    out += text.left(units);
    out.resize(out.size() + width - characters, u' ');
}

// The rule parts as property names, in the order of the listing's flags.
const char* const kRuleParts[] = {"RRULE_FREQ",       "RRULE_UNTIL",     "RRULE_COUNT",    "RRULE_INTERVAL",
                                  "RRULE_BYSECOND",   "RRULE_BYMINUTE",  "RRULE_BYHOUR",   "RRULE_BYDAY",
                                  "RRULE_BYMONTHDAY", "RRULE_BYYEARDAY", "RRULE_BYWEEKNO", "RRULE_BYMONTH",
                                  "RRULE_BYSETPOS",   "RRULE_WKST"};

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

// text case-folded as a case-insensitive comparison folds it; ASCII, nearly
// all of a listing, by a plain step.
QString CaseFolded(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            d[i] = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            d[i] = QChar::highSurrogate(f);
            d[++i] = QChar::lowSurrogate(f);
        } else {
            d[i] = QChar::toCaseFolded(u);
        }
    }
    return out;
}

// The date of a display stamp "DD.MM.YYYY…" (time 00:00:00).
Stamp DisplayDate(QStringView display) {
    return ParseDisplayStamp(display.left(10));
}

bool FullDisplay(const QString& s) {
    return s.size() >= 16 && s[2] == u'.' && s[13] == u':';
}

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
        if (c == u'W')
            unit = 10080;
        else if (c == u'D')
            unit = 1440;
        else if (c == u'H')
            unit = 60;
        else if (c == u'M')
            unit = 1;
        else if (c == u'S')
            unit = 0;
        if (unit < 0) continue;
        total += count * unit;
        if (total > kLimit) return -1;
        count = 0;
    }
    return total;
}

namespace {

// The value of a raw store line "<prefix>NAME=<;params>:value".
QStringView RawValue(const QString& line) {
    const QStringView rest = QStringView(line).mid(line.indexOf(u'=') + 1);
    bool quoted = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'"')
            quoted = !quoted;
        else if (!quoted && rest[i] == u':')
            return rest.mid(i + 1).trimmed();
    }
    return {};
}

// The onsets of a yearly rule; a rule this reading cannot follow leaves the
// observance its DTSTART and RDATEs.
void ReadObservanceRule(QStringView rule, const Stamp& start, IcsZone::Observance& o) {
    auto yearly = std::make_shared<YearlyRule>();
    if (!YearlyRule::Parse(rule, start, *yearly)) return;
    if (yearly->hasUntil) o.untilUtc = yearly->untilIsUtc ? yearly->until : yearly->until - o.offsetFrom;
    o.rule = std::move(yearly);
}

// The observances of the file's zone number k, from the raw store.
std::vector<IcsZone::Observance> ObservancesOfZone(const IcsStores& stores, int k) {
    std::vector<IcsZone::Observance> out;
    const QString prefix = NumberedPrefix(u"vtz", k);
    struct Block {
        IcsZone::Observance o;
        QString rule;
        Stamp start;
        bool hasStart = false, hasFrom = false, hasTo = false;
    };
    std::vector<Block> blocks;
    int zone = 0;
    for (const QString& line : stores.raw.Lines()) {
        if (line == u"BEGIN:VTIMEZONE") ++zone;
        if (zone != k) continue;
        if (line == u"BEGIN:STANDARD" || line == u"BEGIN:DAYLIGHT") {
            blocks.emplace_back();
            blocks.back().o.daylight = line == u"BEGIN:DAYLIGHT";
            continue;
        }
        if (blocks.empty() || !line.startsWith(prefix)) continue;
        const QStringView rest = QStringView(line).mid(prefix.size() + 4);  // after "STA_" / "DAY_"
        const QStringView name = rest.left(rest.indexOf(u'='));
        Block& b = blocks.back();
        const QStringView value = RawValue(line);
        if (name.compare(u"DTSTART", Qt::CaseInsensitive) == 0 && !b.hasStart) {
            b.start = ParseStamp(value);
            b.hasStart = value.size() >= 8;
        } else if (name.compare(u"TZOFFSETFROM", Qt::CaseInsensitive) == 0) {
            b.hasFrom = ParseUtcOffset(value.toString(), b.o.offsetFrom);
        } else if (name.compare(u"TZOFFSETTO", Qt::CaseInsensitive) == 0) {
            b.hasTo = ParseUtcOffset(value.toString(), b.o.offsetTo);
        } else if (name.compare(u"RRULE", Qt::CaseInsensitive) == 0 && b.rule.isEmpty()) {
            b.rule = value.toString();
        } else if (name.compare(u"RDATE", Qt::CaseInsensitive) == 0) {
            for (const QStringView date : value.split(u','))
                if (date.trimmed().size() >= 8)
                    b.o.dates.push_back(StampMinutes(ParseStamp(date.trimmed().left(15))));
        }
    }
    for (Block& b : blocks) {
        if (!b.hasStart || !b.hasTo) continue;
        if (!b.hasFrom) b.o.offsetFrom = b.o.offsetTo;
        b.o.start = StampMinutes(b.start);
        if (!b.rule.isEmpty()) ReadObservanceRule(b.rule, b.start, b.o);
        out.push_back(b.o);
    }
    return out;
}

}  // namespace

IcsZone ZoneOfTzid(const IcsStores& stores, const QString& rawTzid) {
    const QString tzid = UnquotedParameter(rawTzid);
    // A zone the system knows by this id (a link such as US/Eastern too) has its whole history there.
    const QByteArray id = tzid.trimmed().toUtf8();
    if (IsSystemZoneId(id)) return IcsZone::OfQt(QTimeZone(id));
    const IcsProperties& p = stores.properties;
    for (int k = 1; k <= stores.zoneCount; ++k) {
        const QString z = NumberedPrefix(u"vtz", k);
        if (UnquotedParameter(p.Value(z + QStringLiteral("TZID"))) != tzid) continue;
        std::vector<IcsZone::Observance> observances = ObservancesOfZone(stores, k);
        if (!observances.empty()) return IcsZone::Observed(std::move(observances));
        // Without a usable observance: the offsets it names, by the European rule.
        int standard = 60, daylight = 120;
        const bool hasStandard = ParseUtcOffset(p.Value(z + QStringLiteral("STA_TZOFFSETTO")), standard);
        const bool hasDaylight = ParseUtcOffset(p.Value(z + QStringLiteral("DAY_TZOFFSETTO")), daylight);
        if (hasStandard && !hasDaylight) return IcsZone::Fixed(standard);
        if (!hasStandard && hasDaylight) standard = daylight - 60;
        return IcsZone::EuropeanRule(standard, daylight);
    }
    return ZoneOfName(tzid);
}

namespace {

// The zones of the TZIDs met so far; the zone asked for last, which the
// events of a file nearly always name again, is answered without a lookup.
struct ZoneMemo {
    QHash<QString, IcsZone>* zones = nullptr;
    QString lastTzid;
    const IcsZone* last = nullptr;
    QString parameter;  // the buffer of the parameter keys

    const IcsZone& Of(const IcsStores& stores, QStringView tzid) {
        if (last && tzid == lastTzid) return *last;
        lastTzid = tzid.toString();
        auto it = zones->constFind(lastTzid);
        if (it == zones->constEnd()) it = zones->insert(lastTzid, ZoneOfTzid(stores, lastTzid));
        last = &*it;
        return *last;
    }
};

QString LocalTimeOf(const IcsStores& stores, QStringView key, QStringView rawValue, const IcsZone& pc,
                    ZoneMemo* memo) {
    QStringView value = rawValue.trimmed();
    // One buffer for the parameter keys of this property.
    QString ownBuffer;
    QString& parameter = memo ? memo->parameter : ownBuffer;
    parameter.truncate(0);
    parameter += key.left(90);
    const qsizetype keyLength = parameter.size();
    parameter += u"_VALUE";
    QStringView valueKind;
    const bool date = (stores.properties.Find(parameter, valueKind) && valueKind == u"DATE") ||
                      (value.size() == 8 && value.indexOf(u'T') < 0);
    QString completed;
    if (date || value.size() <= 8 || value[8] != u'T') {
        completed.reserve(15);
        completed += value.left(8);
        completed += u"T000000";
        value = completed;
    }
    const Stamp s = ParseStamp(value);
    const qint64 wall = StampMinutes(s);
    qint64 local = wall;
    if (!date) {
        if (value.endsWith(u'Z')) {
            local = pc.UtcToLocal(wall);
        } else {
            parameter.truncate(keyLength);
            parameter += u"_TZID";
            QStringView tzid;
            if (stores.properties.Find(parameter, tzid)) {
                if (!memo)
                    local = pc.UtcToLocal(ZoneOfTzid(stores, tzid.toString()).LocalToUtc(wall));
                else
                    local = pc.UtcToLocal(memo->Of(stores, tzid).LocalToUtc(wall));
            }
        }
    }
    return FormatStamp(StampOfMinutes(local, s.second), StampForm::Display);
}

// An event whose DTSTART lies in a time its zone skipped, and so moves
// forward, or a series whose DTEND does so on its first day: DTSTART's
// wall-clock minutes, its TZID and its zone. The zone stays valid only until
// the next zone lookup.
struct SkippedStart {
    qint64 wall = 0;
    QStringView tzid;
    const IcsZone* zone = nullptr;
};

// The value of the event's property name, seen in place; empty when there is
// none. key holds the event's prefix in its first prefixLength units.
QStringView EventValue(const IcsProperties& p, QString& key, qsizetype prefixLength, QStringView name) {
    key.truncate(prefixLength);
    key += name;
    QStringView value;
    p.Find(key, value);
    return value;
}

// A date with a time of a zone: neither a DATE nor a UTC time.
bool IsZonedStamp(QStringView value) {
    return value.size() >= 15 && value[8] == u'T' && !value.endsWith(u'Z');
}

bool IsDateOnly(QStringView value) {
    return value.size() < 15 || value[8] != u'T';
}

// The wall-clock minutes of a stamp value, a date's at 00:00.
qint64 WallMinutes(QStringView value) {
    return StampMinutes(ParseStamp(IsDateOnly(value) ? value.left(8) : value));
}

// DTSTART and DTEND of an event with their TZIDs, seen in place, and their
// wall-clock minutes: looked up and read once for every rule that needs them.
struct EventTimes {
    QStringView start, startZone, end, endZone;
    qint64 startWall = 0, endWall = 0;
};

EventTimes TimesOf(const IcsProperties& p, QString& key, qsizetype prefixLength) {
    EventTimes t;
    t.start = EventValue(p, key, prefixLength, u"DTSTART").trimmed();
    t.startZone = EventValue(p, key, prefixLength, u"DTSTART_TZID");
    t.end = EventValue(p, key, prefixLength, u"DTEND").trimmed();
    t.endZone = EventValue(p, key, prefixLength, u"DTEND_TZID");
    t.startWall = WallMinutes(t.start);
    t.endWall = WallMinutes(t.end);
    return t;
}

// A series' end in the skipped hour is read with the offset before the
// change, an hour later on the clock; on every other day the series ends at
// DTEND's wall time, and that is the length RFC 5545 gives them all. A single
// event keeps its real end.
template <class ZoneOf>
std::optional<SkippedStart> SkippedStartOf(const EventTimes& t, bool repeating, ZoneOf zoneOf) {
    if (t.startZone.isEmpty() || !IsZonedStamp(t.start)) return std::nullopt;
    const IcsZone& zone = zoneOf(t.startZone);
    const auto skipped = [&zone](qint64 wall) { return zone.UtcToLocal(zone.LocalToUtc(wall)) != wall; };
    if (skipped(t.startWall)) return SkippedStart{t.startWall, t.startZone, &zone};
    if (!repeating) return std::nullopt;
    if (t.endZone != t.startZone || !IsZonedStamp(t.end) || !skipped(t.endWall)) return std::nullopt;
    return SkippedStart{t.startWall, t.startZone, &zone};
}

// The wall-clock minutes from a skipped DTSTART to DTEND, as the export moves
// such an end with its start; -1 unless both name the same zone.
qint64 SkippedStartLength(const EventTimes& t, const SkippedStart& skipped) {
    if (t.endZone != skipped.tzid || !IsZonedStamp(t.end)) return -1;
    return t.endWall - skipped.wall;
}

// The length every occurrence of a series keeps: the exact time from DTSTART
// to DTEND (RFC 5545 gives it to every occurrence), so that a first
// occurrence across a change of summer time, of its own zone or here, gives
// the series no other length; -1 without both. A start its zone skipped
// names no instant of its own: such a series keeps DTEND's clock length, as
// the export moves its end along with it.
template <class ZoneOf>
qint64 SeriesLength(const EventTimes& t, const IcsZone& pc, ZoneOf zoneOf) {
    if (t.start.size() < 8 || t.end.size() < 8) return -1;
    if (IsDateOnly(t.start) && IsDateOnly(t.end)) return t.endWall - t.startWall;
    if (IsZonedStamp(t.start) && IsZonedStamp(t.end) && t.startZone == t.endZone) {
        const IcsZone& zone = t.startZone.isEmpty() ? pc : zoneOf(t.startZone);
        const qint64 start = zone.LocalToUtc(t.startWall);
        if (zone.UtcToLocal(start) != t.startWall) return t.endWall - t.startWall;
        return zone.LocalToUtc(t.endWall) - start;
    }
    const auto instant = [&](QStringView v, QStringView tzid, qint64 wall) {
        if (IsDateOnly(v) || v.endsWith(u'Z')) return wall;
        return tzid.isEmpty() ? pc.LocalToUtc(wall) : zoneOf(tzid).LocalToUtc(wall);
    };
    return instant(t.end, t.endZone, t.endWall) - instant(t.start, t.startZone, t.startWall);
}

// Sets the flag of each rule part the event's RRULE names. Its parts (and
// parameters) stand in one run of lines of their own, around the FREQ line:
// one pass over them instead of a lookup for every part.
void RulePartFlags(const IcsProperties& p, QString& key, qsizetype prefixLength, QString& flags) {
    key.truncate(prefixLength);
    key += u"RRULE_FREQ";
    const int freqLine = p.LineOf(key);
    key.chop(4);
    if (freqLine < 0) return;
    const StringList& lines = p.Lines();
    const auto inRun = [&](int n) {
        return n >= 0 && n < lines.Count() && QStringView(lines[n]).startsWith(key);
    };
    int first = freqLine;
    while (inRun(first - 1)) --first;
    for (int n = first; inRun(n); ++n) {
        // A part is named up to the first "=" after it, as the store indexes it.
        const QStringView line(lines[n]);
        const qsizetype eq = line.indexOf(u'=', key.size());
        if (eq < 0) continue;
        const QStringView name = line.mid(prefixLength, eq - prefixLength);
        // Names in ASCII, nearly all, compare folded letter by letter; others as the store folds them.
        const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
        for (int i = 0; i < 14; ++i) {
            const QLatin1String part(kRuleParts[i]);
            if (name.size() != part.size()) continue;
            const bool same = ascii ? std::equal(name.begin(), name.end(), part.begin(),
                                                 [](QChar a, char b) {
                                                     char16_t u = a.unicode();
                                                     if (u >= u'a' && u <= u'z') u -= 32;
                                                     return u == char16_t(b);
                                                 })
                                    : name.compare(part, Qt::CaseInsensitive) == 0;
            if (same) flags[i] = u'1';
        }
    }
}

// A zone skips a wall time on one day only: the next day's holds the series' time.
qint64 SeriesKeptStart(const SkippedStart& skipped, const IcsZone& pc) {
    return pc.UtcToLocal(skipped.zone->LocalToUtc(skipped.wall + 1440)) - 1440;
}

// a < b as the texts case-folded (CaseFolded) compare; ASCII, nearly all of
// a listing, folded unit by unit without a copy.
bool FoldedLess(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        // Records share long runs (a day's stamps, blank padding): those pass
        // four units at a time, and a pair split there is folded whole.
        while (i + 4 <= n && std::memcmp(x + i, y + i, 4 * sizeof(char16_t)) == 0) i += 4;
        if (i > 0 && QChar::isHighSurrogate(x[i - 1])) --i;
        if (i >= n) break;
        char16_t u = x[i], v = y[i];
        if (u >= 0x80 || v >= 0x80)
            return CaseFolded(QStringView(a).mid(i)) < CaseFolded(QStringView(b).mid(i));
        if (u >= u'A' && u <= u'Z') u += 32;
        if (v >= u'A' && v <= u'Z') v += 32;
        if (u != v) return u < v;
    }
    return a.size() < b.size();
}

}  // namespace

QString StampToLocalTime(const IcsStores& stores, const QString& key, const QString& rawValue,
                         const IcsZone& pc, QHash<QString, IcsZone>* zones) {
    if (!zones) return LocalTimeOf(stores, key, rawValue, pc, nullptr);
    ZoneMemo memo{zones};
    return LocalTimeOf(stores, key, rawValue, pc, &memo);
}

SkippedStartTimes SkippedStartWallTimes(const IcsStores& stores, const QString& eventPrefix,
                                        const IcsZone& pc, bool repeating) {
    const IcsProperties& p = stores.properties;
    QString key = eventPrefix;
    const EventTimes times = TimesOf(p, key, eventPrefix.size());
    IcsZone zone;
    const std::optional<SkippedStart> skipped =
        SkippedStartOf(times, repeating, [&](QStringView tzid) -> const IcsZone& {
            zone = ZoneOfTzid(stores, tzid.toString());
            return zone;
        });
    if (!skipped) return {};
    return {SkippedStartLength(times, *skipped), repeating ? SeriesKeptStart(*skipped, pc) : -1};
}

qint64 SeriesMinutes(const IcsStores& stores, const QString& eventPrefix, const IcsZone& pc) {
    QString key = eventPrefix;
    IcsZone zone;
    return SeriesLength(TimesOf(stores.properties, key, eventPrefix.size()), pc,
                        [&](QStringView tzid) -> const IcsZone& {
                            zone = ZoneOfTzid(stores, tzid.toString());
                            return zone;
                        });
}

IcsEventList ListIcsEvents(const IcsStores& stores, const IcsZone& pc) {
    const IcsProperties& p = stores.properties;
    QStringList records;
    records.reserve(stores.eventCount);
    // Where each record's summary field stands, in units: the display line
    // takes it without counting the characters before it again.
    std::vector<std::pair<qsizetype, qsizetype>> summaryFields;
    summaryFields.reserve(size_t(std::max(0, stores.eventCount)));
    QHash<QString, IcsZone> zones;
    ZoneMemo memo{&zones};
    // One buffer for the event's keys, so that a lookup allocates nothing.
    QString keyBuffer;
    for (int k = 1; k <= stores.eventCount; ++k) {
        keyBuffer.truncate(0);
        keyBuffer += u"vev";
        AppendZeroPadded(keyBuffer, k, 5);
        keyBuffer += u'_';
        const qsizetype prefixLength = keyBuffer.size();
        auto key = [&](auto name) -> const QString& {
            keyBuffer.truncate(prefixLength);
            keyBuffer.append(name);
            return keyBuffer;
        };
        // The value of the property last found, seen in place.
        QStringView found;
        auto local = [&] { return LocalTimeOf(stores, keyBuffer, found, pc, &memo); };
        // Created or changed.
        QString changed;
        for (const QStringView name : {QStringView(u"LAST-MODIFIED"), QStringView(u"CREATED")})
            if (p.Find(key(name), found)) {
                changed = local().left(16);
                break;
            }
        if (changed.isEmpty()) changed = QString::asprintf("LNr.%5.5i", k);
        QString sortKey;
        if (FullDisplay(changed)) {
            const QStringView c(changed);
            sortKey.reserve(12);
            sortKey += c.mid(6, 4);
            sortKey += c.mid(3, 2);
            sortKey += c.left(2);
            sortKey += c.mid(11, 2);
            sortKey += c.mid(14, 2);
        } else {
            sortKey = QStringLiteral("?");
        }
        QStringView freqValue;
        const bool repeating = p.Find(key(u"RRULE_FREQ"), freqValue);
        // Start and end.
        QString start = p.Find(key(u"DTSTART"), found) ? local() : QStringLiteral("????");
        // DTSTART's day as its own zone (or UTC) has it: the day its rule's weekdays count from.
        const Stamp sourceDay = start.size() >= 10 ? ParseStamp(found.trimmed().left(8)) : Stamp{};
        const EventTimes times = TimesOf(p, keyBuffer, prefixLength);
        const auto zoneOf = [&memo, &stores](QStringView tzid) -> const IcsZone& {
            return memo.Of(stores, tzid);
        };
        const std::optional<SkippedStart> skipped = SkippedStartOf(times, repeating, zoneOf);
        if (skipped && repeating)
            start = FormatStamp(StampOfMinutes(SeriesKeptStart(*skipped, pc)), StampForm::Display);
        const auto startPlus = [&start](qint64 minutes) {
            return FormatStamp(AddMinutesToStamp(ParseDisplayStamp(start), minutes), StampForm::Display);
        };
        QString end;
        if (p.Find(key(u"DTEND"), found)) {
            // A series is stored by its clock times here: its first start and its own length.
            const qint64 length = repeating ? SeriesLength(times, pc, zoneOf)
                                  : skipped ? SkippedStartLength(times, *skipped)
                                            : -1;
            if (length >= 0 && start.size() >= 19) {
                end = startPlus(length);
            } else {
                p.Find(key(u"DTEND"), found);
                end = local();
            }
        } else if (!p.Find(key(u"DURATION"), found)) {
            end = QStringLiteral("???*3");
        } else {
            const qint64 minutes = DurationMinutes(found.toString());
            if (minutes < 1 || minutes > 14440)
                end = QStringLiteral("???*2");
            else if (start.size() < 19)
                end = QStringLiteral("???*1");
            else
                end = startPlus(minutes);
        }
        // Recurrence.
        QString flags(14, u'0'), kind = QStringLiteral("e"), allDay = QStringLiteral("-"),
                                 multi = QStringLiteral("-");
        QString freqCode = QStringLiteral(" "), interval = QStringLiteral(" "), weekday = QStringLiteral(" "),
                position = QStringLiteral(" "), firstDay, lastDay;
        if (repeating) {
            const QString freq = freqValue.toString();
            kind = QStringLiteral("s");
            RulePartFlags(p, keyBuffer, prefixLength, flags);
            freqCode = FrequencyCode(freq);
            interval = p.Find(key(u"RRULE_INTERVAL"), found) ? found.left(3).toString() : QStringLiteral("1");
            weekday = WeekdayDigit(p.Value(key(u"RRULE_BYDAY")));
            // A weekly or monthly series whose start falls on another day here
            // than in its own zone falls here on the weekday that much later
            // or earlier (whether a monthly one keeps its place in the month
            // too is for the import to find out).
            if ((freq == u"WEEKLY" || freq == u"MONTHLY") && weekday != u"9" && sourceDay.year > 0) {
                const qint64 shift = (StampMinutes(DisplayDate(start)) - StampMinutes(sourceDay)) / 1440;
                weekday = QString::number((weekday.toInt() - 1 + shift % 7 + 7) % 7 + 1);
            }
            position = p.Find(key(u"RRULE_BYSETPOS"), found) ? found.left(2).toString() : QStringLiteral("9");
            firstDay = start.left(10);
            const Stamp startStamp = DisplayDate(start);
            if (p.Find(key(u"RRULE_UNTIL"), found)) {
                lastDay = local().left(10);
            } else if (p.Find(key(u"RRULE_COUNT"), found)) {
                const QString countText = found.toString();
                if (interval.startsWith(u'1') && start.size() >= 19) {
                    const qint64 c = std::clamp<qint64>(countText.toLongLong() - 1, -1, 100000);
                    if (freq == u"YEARLY")
                        lastDay =
                            firstDay.left(6) + QString::number(std::min<qint64>(startStamp.year + c, 2030));
                    else if (freq == u"MONTHLY")
                        lastDay =
                            FormatStamp(AddMonthsToMonthEnd(startStamp, int(c)), StampForm::Display).left(10);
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
            const Stamp s = DisplayDate(start);
            const Stamp en = DisplayDate(end);
            const bool midnight = start.mid(11, 5) == u"00:00" && end.mid(11, 5) == u"00:00";
            if (midnight && AddDaysToStamp(s, 1) == en) {
                allDay = QStringLiteral("g");
                end = start.left(10) + QStringLiteral(" 23:55");
                start = start.left(10) + QStringLiteral(" 00:05");
            } else if (StampMinutes(en) > StampMinutes(s) && !midnight) {
                multi = QStringLiteral("m");
            }
        }
        QStringView categories, summary, location, description;
        p.Find(key(u"CATEGORIES"), categories);
        p.Find(key(u"SUMMARY"), summary);
        p.Find(key(u"LOCATION"), location);
        p.Find(key(u"DESCRIPTION"), description);
        description = description.left(UnitsOfLeadingCharacters(description, 190));
        QString record;
        // The fixed fields take 331 units; room for exactly the record keeps
        // its allocation among the small ones.
        record.reserve(331 + description.size());
        const auto field = [&](QStringView text, int width) {
            AppendPadded(record, text, width);
            record += u' ';
        };
        field(sortKey, 12);
        field(changed, 16);
        field(start, 16);
        field(end, 16);
        field(firstDay, 10);
        field(lastDay, 10);
        field(kind == u"s" ? QStringView(flags) : QStringView(), 14);
        record += kind;
        record += allDay;
        record += multi;
        record += freqCode;
        AppendPadded(record, interval, 3);
        record += weekday;
        field(position, 2);
        field(categories, 70);
        const qsizetype summaryAt = record.size();
        AppendPadded(record, summary, 70);
        summaryFields.emplace_back(summaryAt, record.size() - summaryAt);
        record += u' ';
        field(location, 70);
        AppendZeroPadded(record, k, 5);
        record += u' ';
        record += description;
        records << record;
    }
    // Sorted without regard to case, as the records case-folded compare.
    std::vector<qsizetype> order(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&records](qsizetype a, qsizetype b) { return FoldedLess(records[a], records[b]); });
    QStringList sorted;
    sorted.reserve(records.size());
    for (const qsizetype i : order) sorted << records[i];
    records = std::move(sorted);
    IcsEventList list;
    list.records = records;
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const QStringView r(records[i]);
        const auto [summaryAt, summaryUnits] = summaryFields[size_t(order[size_t(i)])];
        QString line;
        line.reserve(110);
        line += r.mid(13, 16);
        line += r.mid(101, 1) == u"s" ? QStringView(u"  S  ") : QStringView(u"     ");
        line += r.mid(30, 16);
        line += u" - ";
        line += r.mid(47, 16);
        line += u"  ";
        line += r.mid(summaryAt, summaryUnits);
        list.display << line;
    }
    return list;
}

QString IcsListCaption() {
    return QStringLiteral("Erstellt/Geänd.   S  von Datum/Zeit     bis Datum/Zeit    Betreff");
}
