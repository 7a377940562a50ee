#include "exchange/icalendarwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <algorithm>
#include <vector>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/dayitems.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "exchange/exchangesession.h"
#include "exchange/icalendarstamps.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"

namespace {

const QString kKindLetters = QStringLiteral("EISGUKOFTPARLMNXYZVW");

QString KindNameOfLetter(ExchangeLayer& session, QChar letter) {
    const int i = int(kKindLetters.indexOf(letter));
    const QString name = i >= 0 ? KindName(session.folderSettings, i) : QString();
    return name.isEmpty() ? QStringLiteral("???") : name;
}

QString UtcStampOf(const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmm'00Z'"));
}

// The end of the series' last day as UTC "YYYYMMDDTHHMMSSZ", the second
// before the next day begins: a last start in an hour the zone skips lies
// before it whether a reader moves it forward or reads it in the offset after
// the change, which the slot's end time on that day does not always.
QString UntilOfLastDay(const Stamp& lastDay, const QTimeZone& zone) {
    const qint64 nextDay = IcsZone::OfQt(zone).LocalToUtc(StampMinutes(AddDaysToStamp(lastDay, 1)));
    return FormatStamp(StampOfMinutes(nextDay - 1, 59), StampForm::DateTime) + u'Z';
}

QString OffsetText(int seconds) {
    const int m = std::abs(seconds) / 60;
    return QString::asprintf("%c%2.2i%2.2i", seconds < 0 ? '-' : '+', m / 60, m % 60);
}

QStringList Header() {
    return {QStringLiteral("BEGIN:VCALENDAR"),
            QStringLiteral("PRODID:-//Kornbek Software-Entwicklung UG//Terminplaner VELORIN//DE"),
            QStringLiteral("VERSION:2.0"), QStringLiteral("CALSCALE:GREGORIAN"),
            QStringLiteral("METHOD:PUBLISH")};
}

QString UidDomain(const QString& employeeKey) {
    QString key;
    for (const QChar c : employeeKey) key += (c.isLetterOrNumber() || c == u'-') ? c : u'_';
    return key + QStringLiteral(".velorin.invalid");
}

struct PlaceDetail {
    QString place, detail;
};

PlaceDetail PlaceAndDetail(const QString& extended) {
    const ExtendedDescription e = SplitExtendedDescription(extended);
    return {LeftCharacters(e.place, MaxPlaceLength), LeftCharacters(e.detail, MaxDetailLength + 20)};
}

// The lines shared by every event after its times.
void AddTexts(QStringList& out, const QString& kindName, const QString& summary, const PlaceDetail& pd,
              bool alwaysDescription) {
    out << QStringLiteral("CATEGORIES:") + EscapedText(kindName);
    if (!summary.isEmpty()) out << QStringLiteral("SUMMARY:") + EscapedText(summary);
    if (!pd.place.isEmpty()) out << QStringLiteral("LOCATION:") + EscapedText(pd.place);
    if (!pd.detail.isEmpty() || alwaysDescription)
        out << QStringLiteral("DESCRIPTION:") + EscapedText(pd.detail);
}

void AddStamps(QStringList& out, const QString& utcStamp) {
    out << QStringLiteral("BEGIN:VEVENT") << QStringLiteral("CLASS:PUBLIC")
        << QStringLiteral("CREATED:") + utcStamp << QStringLiteral("DTSTAMP:") + utcStamp
        << QStringLiteral("LAST-MODIFIED:") + utcStamp;
}

struct MaskedTexts {
    QString description;
    PlaceDetail pd;
};

MaskedTexts Masked(ExchangeLayer& session, const QString& employeeKey, const QString& description,
                   const PlaceDetail& pd) {
    if (description.startsWith(u'~') && !EmployeeHasNoPassword(session, employeeKey)) {
        const QString hidden = QStringLiteral("ausgeblendet");
        return {hidden, {hidden, hidden}};
    }
    return {description, pd};
}

// A UID unique in the file and the same in every export of the appointment:
// base (times, kind, rule) with a digest of the texts it is exported with,
// and a running number only among appointments alike in all of them.
QString UniqueUid(const QString& base, const QString& summary, const PlaceDetail& pd, QStringList& uids) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& text : {summary, pd.place, pd.detail}) {
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\x1f", 1));
    }
    const QString stem = base + u'-' + QString::fromLatin1(hash.result().toHex().left(8));
    QString uid = stem;
    for (int n = 2; uids.contains(uid); ++n) uid = stem + QStringLiteral("~%1").arg(n);
    uids << uid;
    return uid;
}

// One-time event lines of an item (kind, from, to, description) on day YYYYMMDD.
void AddOneTimeEvent(ExchangeLayer& session, QStringList& out, const QString& employeeKey, const QString& day,
                     const DayItem& item, const QString& extended, const IcsWriterContext& ctx,
                     QStringList& uids) {
    const QString kindName = KindNameOfLetter(session, item.kind);
    const MaskedTexts t = Masked(session, employeeKey, item.description, PlaceAndDetail(extended));
    const Stamp date = ParseStamp(day.left(8));
    const bool allDay = IsAllDayItem(item);
    AddStamps(out, UtcStampOf(ctx.now));
    QString startId, endId;
    if (allDay) {
        const Stamp next = AddDaysToStamp(date, 1);
        out << QStringLiteral("DTSTART;VALUE=DATE:") + DateDigits(date)
            << QStringLiteral("DTEND;VALUE=DATE:") + DateDigits(next);
        startId = DateDigits(date) + QStringLiteral("T000000");
        endId = DateDigits(next) + QStringLiteral("T000000");
    } else {
        Stamp start = date, end = date;
        start.hour = item.from.left(2).toInt();
        start.minute = item.from.mid(2, 2).toInt();
        end.hour = item.to.left(2).toInt();
        end.minute = item.to.mid(2, 2).toInt();
        const IcsZone zone = IcsZone::OfQt(ctx.zone);
        const qint64 startUtc = zone.LocalToUtc(StampMinutes(start));
        qint64 endUtc = zone.LocalToUtc(StampMinutes(end));
        // A start in the hour skipped in spring moves forward; the end moves with it.
        if (zone.UtcToLocal(startUtc) != StampMinutes(start))
            endUtc = startUtc + StampMinutes(end) - StampMinutes(start);
        const QString s = FormatStamp(StampOfMinutes(startUtc), StampForm::DateTime) + u'Z';
        const QString e = FormatStamp(StampOfMinutes(endUtc), StampForm::DateTime) + u'Z';
        out << QStringLiteral("DTSTART:") + s << QStringLiteral("DTEND:") + e;
        startId = s.left(15);
        endId = e.left(15);
    }
    const QString summary = t.description.isEmpty() ? kindName : t.description;
    AddTexts(out, kindName, summary, t.pd, false);
    const QString uid =
        UniqueUid(QStringLiteral("e_date@%1/%2-%3-%4").arg(UidDomain(employeeKey), startId, endId, item.kind),
                  summary, t.pd, uids);
    out << QStringLiteral("UID:") + EscapedText(uid) << QStringLiteral("TRANSP:TRANSPARENT")
        << QStringLiteral("END:VEVENT");
}

struct Slot {
    QString rule;  // 19
    QChar kind;
    QString from, to, description;
};

// RRULE parts without UNTIL; empty when the export cannot express the rule.
QString RuleParts(const QString& rule) {
    static const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    static const char* const kPositions[] = {"1", "2", "3", "4", "-1"};
    const QChar letter = rule[0];
    const int p1 = rule[1].digitValue(), p2 = rule[2].digitValue();
    if (letter == u'J') return QStringLiteral("FREQ=YEARLY;INTERVAL=1");
    if (letter == u'T' && p2 == 1) return QStringLiteral("FREQ=DAILY;INTERVAL=1");
    if (letter == u'W' && p1 >= 1 && p1 <= 7 && p2 == 0)
        return QStringLiteral("FREQ=WEEKLY;INTERVAL=1;BYDAY=%1").arg(QLatin1String(kDays[p1 - 1]));
    if (letter == u'M' && p1 >= 1 && p1 <= 7 && p2 >= 1 && p2 <= 5)
        return QStringLiteral("FREQ=MONTHLY;INTERVAL=1;BYDAY=%1;BYSETPOS=%2")
            .arg(QLatin1String(kDays[p1 - 1]), QLatin1String(kPositions[p2 - 1]));
    return QString();
}

// The first day of a slot's series; invalid when the export cannot write it:
// a rule the calendar cannot express, or one without a day in its period
// (DTSTART counts as an occurrence, so it must be one of the rule's).
QDate SeriesStart(const Slot& slot) {
    return slot.rule.size() == 19 && !RuleParts(slot.rule).isEmpty() ? FirstDayOfRule(slot.rule) : QDate();
}

Stamp RuleDay(const QString& ddmmyyyy, const QString& hhmm) {
    return Stamp{ddmmyyyy.mid(4, 4).toInt(), ddmmyyyy.mid(2, 2).toInt(), ddmmyyyy.left(2).toInt(),
                 hhmm.left(2).toInt(),       hhmm.mid(2, 2).toInt(),     0};
}

Stamp RuleDay(const QDate& day, const QString& hhmm) {
    return Stamp{day.year(), day.month(), day.day(), hhmm.left(2).toInt(), hhmm.mid(2, 2).toInt(), 0};
}

// The event of a slot whose rule falls on first, the first day of its period it names.
void AddRecurringEvent(ExchangeLayer& session, QStringList& out, const QString& employeeKey, const Slot& slot,
                       const QDate& first, const QString& extended, const QString& exceptionField,
                       const IcsWriterContext& ctx, QStringList& uids) {
    const QString kindName = KindNameOfLetter(session, slot.kind);
    const MaskedTexts t = Masked(session, employeeKey, slot.description, PlaceAndDetail(extended));
    const Stamp lastDay = RuleDay(slot.rule.mid(11, 8), QStringLiteral("0000"));
    AddStamps(out, UtcStampOf(ctx.now));
    QList<Stamp> exceptionDays;
    for (const int ymd :
         ExceptionDaysToWrite(ctx.zone, slot.rule, ParseExceptionDays(exceptionField.left(48))))
        exceptionDays << Stamp{ymd / 10000, ymd / 100 % 100, ymd % 100, 0, 0, 0};
    // Wall times of the zone: a start in the hour skipped in spring moves
    // only that one occurrence, as every reader of the rule moves it.
    const auto minutesOf = [](const QString& hhmm) {
        return hhmm.left(2).toInt() * 60 + hhmm.mid(2, 2).toInt();
    };
    const SeriesWallLines wall = SeriesWallTimes(ctx.zone, RuleDay(first, slot.from),
                                                 minutesOf(slot.to) - minutesOf(slot.from), exceptionDays);
    out << wall.start << wall.duration;
    AddTexts(out, IsAbsenceKind(slot.kind) ? QStringLiteral("???") : kindName, t.description, t.pd, true);
    out << QStringLiteral("RRULE:%1;UNTIL=%2").arg(RuleParts(slot.rule), UntilOfLastDay(lastDay, ctx.zone));
    if (!wall.exceptions.isEmpty()) out << wall.exceptions;
    // The UID keeps the period's first day, as every earlier export named it.
    const QString s = FormatStamp(RuleDay(slot.rule.mid(3, 8), slot.from), StampForm::DateTime),
                  e = FormatStamp(RuleDay(slot.rule.mid(3, 8), slot.to), StampForm::DateTime);
    const QString uid = UniqueUid(
        QStringLiteral("w_date@%1/%2-%3-%4-%5").arg(UidDomain(employeeKey), s, e, slot.kind, slot.rule),
        t.description, t.pd, uids);
    out << QStringLiteral("UID:") + EscapedText(uid) << QStringLiteral("TRANSP:TRANSPARENT")
        << QStringLiteral("END:VEVENT");
}

QList<Slot> SlotsOf(const QString& value) {
    QList<Slot> slotList;
    // The entries and descriptions every other reader takes: no eleventh
    // entry and no description past its sixty characters, written elsewhere.
    for (const RecurringSlot& e : ParseRecurringEntries(value)) {
        if (e.RuleText.size() < 19 || e.TypeLetter.isEmpty() || e.ToMinute.size() < 2) {
            slotList << Slot{};
            continue;
        }
        slotList << Slot{e.RuleText, e.TypeLetter[0], e.FromHour + e.FromMinute, e.ToHour + e.ToMinute,
                         e.Description};
    }
    return slotList;
}

QString RecurringExtKey(const QString& key, const Slot& s) {
    return key + QStringLiteral("_erw") + s.from + s.to + s.rule.left(3) + s.kind;
}

}  // namespace

IcsWriterContext CurrentIcsContext() {
    return {QTimeZone::systemTimeZone(), Clock::Now()};
}

QString FoldedLine(const QString& line) {
    QString out;
    int octets = 0;
    const int limit = 75;
    for (int i = 0; i < line.size();) {
        const char32_t cp = line[i].isHighSurrogate() && i + 1 < line.size()
                                ? QChar::surrogateToUcs4(line[i], line[i + 1])
                                : char32_t(line[i].unicode());
        const int units = cp > 0xFFFF ? 2 : 1;
        const int bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        if (octets + bytes > limit) {
            out += QStringLiteral("\r\n ");
            octets = 1;
        }
        out += QStringView(line).mid(i, units);
        octets += bytes;
        i += units;
    }
    return out;
}

QString EscapedText(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u';')
            out += QStringLiteral("\\;");
        else if (c == u',')
            out += QStringLiteral("\\,");
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += QStringLiteral("\\n");
            ++i;
        } else if (c == u'\n' || c == u'\r')
            out += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control)
            out += u' ';
        else
            out += c;
    }
    return out;
}

QString IcsText(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += FoldedLine(l) + QStringLiteral("\r\n");
    return text;
}

QByteArray IcsFileBytes(const QStringList& lines) {
    return IcsText(lines).toUtf8();
}

QString ZoneId(const QTimeZone& zone) {
    const QByteArray id = zone.id();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

SeriesWallLines SeriesWallTimes(const QTimeZone& zone, const Stamp& start, qint64 minutes,
                                const QList<Stamp>& exceptionDays) {
    const QString tzid = QStringLiteral(";TZID=") + ZoneId(zone) + u':';
    minutes = std::max<qint64>(0, minutes);
    QString duration = QStringLiteral("DURATION:PT");
    if (minutes >= 60) duration += QString::number(minutes / 60) + u'H';
    if (minutes % 60 || minutes < 60) duration += QString::number(minutes % 60) + u'M';
    SeriesWallLines lines{QStringLiteral("DTSTART") + tzid + FormatStamp(start, StampForm::DateTime),
                          duration, QString()};
    QStringList exdates;
    for (const Stamp& d : exceptionDays)
        exdates << FormatStamp(Stamp{d.year, d.month, d.day, start.hour, start.minute, 0},
                               StampForm::DateTime);
    if (!exdates.isEmpty()) lines.exceptions = QStringLiteral("EXDATE") + tzid + exdates.join(u',');
    return lines;
}

namespace {

// A yearly rule's parts that name a day of change, the forms most readers
// know first: its last or n-th weekday of the month; the weekday within a week
// of days of the month ("the first Sunday on or after the 2nd", and past the
// 28th "the Saturday before the last Sunday", whose day the two before miss
// in some years); the weekday within a week of days of the year, which alone
// names a day that falls in one month or the next ("the Friday after the last
// Thursday of October"). Days from March on count back from the year's end,
// where a leap day does not move them.
struct DayForm {
    enum Kind { LastWeekday, NthWeekday, MonthWeek, YearWeek } kind;
    int month;    // none for YearWeek
    int number;   // the n of NthWeekday, the first day of a week of days
    int weekday;  // 1 Monday .. 7 Sunday
    bool operator==(const DayForm&) const = default;

    QString Text() const {
        static const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        const QString day = QLatin1String(kDays[weekday - 1]);
        QStringList week;
        for (int i = 0; i < 7; ++i) week << QString::number(number + i);
        const QString inMonth = QStringLiteral("BYMONTH=%1;").arg(month);
        switch (kind) {
            case LastWeekday:
                return inMonth + QStringLiteral("BYDAY=-1") + day;
            case NthWeekday:
                return inMonth + QStringLiteral("BYDAY=%1").arg(number) + day;
            case MonthWeek:
                return inMonth + QStringLiteral("BYMONTHDAY=") + week.join(u',') + QStringLiteral(";BYDAY=") +
                       day;
            case YearWeek:
                return QStringLiteral("BYYEARDAY=") + week.join(u',') + QStringLiteral(";BYDAY=") + day;
        }
        return {};
    }
};

std::vector<DayForm> DayForms(const QDate& d) {
    const int weekday = d.dayOfWeek(), month = d.month();
    std::vector<DayForm> forms;
    if (d.day() + 7 > d.daysInMonth()) forms.push_back({DayForm::LastWeekday, month, 0, weekday});
    if (d.day() <= 28) forms.push_back({DayForm::NthWeekday, month, (d.day() - 1) / 7 + 1, weekday});
    for (int first = std::max(1, d.day() - 6); first <= d.day() && first + 6 <= d.daysInMonth(); ++first)
        forms.push_back({DayForm::MonthWeek, month, first, weekday});
    const bool fromStart = month <= 2;
    const int yearDay = fromStart ? d.dayOfYear() : d.dayOfYear() - d.daysInYear() - 1;
    for (int first = yearDay - 6; first <= yearDay; ++first)
        if (fromStart ? first >= 1 : first + 6 <= -1) forms.push_back({DayForm::YearWeek, 0, first, weekday});
    return forms;
}

// One kind of change of a zone that repeats each year alike: the same offsets
// and wall time, on a day that one form names in every year of it.
struct ZoneRun {
    int before = 0, after = 0;
    bool daylight = false;
    QTime time;
    std::vector<DayForm> forms;  // the DayForms every year of the run fits
    QDate firstDay, lastDay;     // the wall dates of the first and last change; one day for one change
};

// The last year whose changes the block names one by one or by rules that
// end; a series can name no later one. The rules of its changes stay open.
constexpr int kZoneLastYear = 2100;

}  // namespace

QVector<int> ExceptionDaysToWrite(const QTimeZone& zone, const QString& rule,
                                  const QVector<int>& exceptionDays) {
    const IcsZone rules = IcsZone::OfQt(zone);
    const RecurrenceRule parsed = ParseRecurrenceRule(rule);
    QVector<int> out;
    for (const int ymd : exceptionDays) {
        const Stamp day{ymd / 10000, ymd / 100 % 100, ymd % 100, 0, 0, 0};
        const Stamp next = AddDaysToStamp(day, 1);
        const bool skipped = rules.LocalToUtc(StampMinutes(next)) <= rules.LocalToUtc(StampMinutes(day));
        if (skipped && RecurringFallsOn(parsed, exceptionDays, QDate(next.year, next.month, next.day)))
            continue;
        out << ymd;
    }
    return out;
}

QStringList ZoneBlock(const QTimeZone& zone) {
    QStringList out{QStringLiteral("BEGIN:VTIMEZONE"), QStringLiteral("TZID:") + ZoneId(zone)};
    // The same years for every export: servers and clients keep the first
    // definition of a TZID they meet and read every later object with it.
    // Up to the last year a stored series can name: the changes the database
    // lists one by one beyond (Casablanca's with Ramadan, to 2087) are each
    // written; those that follow a rule merge into one.
    const int fromYear = 1970;
    const QDateTime from(QDate(fromYear, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(kZoneLastYear + 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    // The offset of 1970 from its first day on, so that no time of a file
    // lies before every onset.
    // Summer time there counts from standard time, as its readers take the
    // difference for the summer's share.
    const int initial = zone.offsetFromUtc(from);
    const bool initialDaylight = zone.daylightTimeOffset(from) > 0;
    const QString initialPart = initialDaylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
    out << QStringLiteral("BEGIN:") + initialPart
        << QStringLiteral("DTSTART:") + from.date().toString(QStringLiteral("yyyyMMdd'T000000'"))
        << QStringLiteral("TZOFFSETFROM:") +
               OffsetText(initialDaylight ? zone.standardTimeOffset(from) : initial)
        << QStringLiteral("TZOFFSETTO:") + OffsetText(initial) << QStringLiteral("END:") + initialPart;
    std::vector<ZoneRun> runs;
    // The system's zone file lists the changes up to 2037 (further where they
    // follow no rule, as Casablanca's with Ramadan) and goes on by the rule of
    // its last years, which Qt's list leaves out and only the step from change
    // to change follows. Asked from the instant of the last listed change, that
    // step finds none: it asks from the second after each.
    QTimeZone::OffsetDataList changes;
    if (zone.hasTransitions())
        for (QTimeZone::OffsetData c = zone.nextTransition(from.addSecs(-1));
             c.atUtc.isValid() && c.atUtc < to; c = zone.nextTransition(c.atUtc.addSecs(1)))
            changes << c;
    for (const QTimeZone::OffsetData& c : changes) {
        const int actualBefore = zone.offsetFromUtc(c.atUtc.addSecs(-1));
        // Where the database's list ends it may name a change of nothing.
        if (actualBefore == c.offsetFromUtc) continue;
        // Readers take a DAYLIGHT block's two offsets' difference for the
        // summer's share, and misread one below 0: summer time below standard
        // time (Casablanca in Ramadan) is written as most readers know the
        // zone, the lower offset standard and the way back summer time.
        const bool backFromBelow =
            c.daylightTimeOffset == 0 && zone.daylightTimeOffset(c.atUtc.addSecs(-1)) < 0;
        const bool daylight = c.daylightTimeOffset > 0 || backFromBelow;
        // They refuse a share of a day: Apia leapt over 30.12.2011 in summer
        // time. That onset is written from the new standard offset, which names
        // the same instant.
        const int before = daylight && std::abs(c.offsetFromUtc - actualBefore) >= 24 * 3600
                               ? c.offsetFromUtc - c.daylightTimeOffset
                               : actualBefore;
        // The wall time at which the change happens, in the offset written before it.
        const QDateTime wall = c.atUtc.toOffsetFromUtc(before);
        const QDate d = wall.date();
        std::vector<DayForm> forms = DayForms(d);
        bool continued = false;
        for (ZoneRun& r : runs) {
            if (r.before != before || r.after != c.offsetFromUtc || r.daylight != daylight ||
                r.time != wall.time() || r.lastDay.year() != d.year() - 1)
                continue;
            std::vector<DayForm> common;
            for (const DayForm& f : r.forms)
                if (std::find(forms.begin(), forms.end(), f) != forms.end()) common.push_back(f);
            if (common.empty()) continue;
            r.forms = std::move(common);
            r.lastDay = d;
            continued = true;
            break;
        }
        if (!continued)
            runs.push_back({before, c.offsetFromUtc, daylight, wall.time(), std::move(forms), d, d});
    }
    // The rules of the last year's changes go on; a zone that stopped
    // changing earlier ends every rule.
    int lastChangeYear = 0;
    for (const ZoneRun& r : runs) lastChangeYear = std::max(lastChangeYear, r.lastDay.year());
    const bool stillChanging = lastChangeYear >= kZoneLastYear;
    for (const ZoneRun& r : runs) {
        const QString part = r.daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
        out << QStringLiteral("BEGIN:") + part
            << QStringLiteral("DTSTART:") + r.firstDay.toString(QStringLiteral("yyyyMMdd'T'")) +
                   r.time.toString(QStringLiteral("HHmmss"));
        if (r.lastDay != r.firstDay) {
            QString rule = QStringLiteral("RRULE:FREQ=YEARLY;") + r.forms[0].Text();
            // A rule that ended: any instant after its last onset and before the
            // next would-be one ends it. The end of the day after the last in
            // UTC lies after it also for readers that take UNTIL as a wall time.
            if (!stillChanging || r.lastDay.year() < lastChangeYear)
                rule += QStringLiteral(";UNTIL=") +
                        r.lastDay.addDays(1).toString(QStringLiteral("yyyyMMdd")) +
                        QStringLiteral("T235959Z");
            out << rule;
        }
        out << QStringLiteral("TZOFFSETFROM:") + OffsetText(r.before)
            << QStringLiteral("TZOFFSETTO:") + OffsetText(r.after) << QStringLiteral("END:") + part;
    }
    out << QStringLiteral("END:VTIMEZONE");
    return out;
}

IcsExport ExportOneTimeDays(ExchangeLayer& session, const QStringList& dayKeys, const IcsWriterContext& ctx) {
    IcsExport ex;
    ex.lines = Header();
    QString heldMonth;
    StringList entries, descriptions;
    QStringList uids;
    for (const QString& dayKey : dayKeys) {
        const QString month = dayKey.left(6);
        if (month != heldMonth) {
            heldMonth = month;
            entries.Clear();
            descriptions.Clear();
            const int y = month.left(4).toInt(), m = month.mid(4, 2).toInt();
            for (const Refusal& refusal :
                 {LoadData(session, MonthFilePath(session, y, m), entries),
                  LoadData(session, DescriptionFilePath(session, y, m), descriptions)})
                if (refusal) ex.refusals.push_back(refusal);
        }
        const int i = entries.IndexOfName(dayKey);
        if (i < 0) continue;
        const QVector<DayItem> items = SplitDayValue(entries.ValueFromIndex(i));
        for (int n = 0; n < items.size() && n < MaxItemsPerDay; ++n) {
            const DayItem& item = items[n];
            // The description as every view shows it.
            DayItem shown = item;
            shown.description = LeftCharacters(item.description, MaxDescriptionLength);
            AddOneTimeEvent(session, ex.lines, DayKeyEmployee(dayKey), dayKey.left(8), shown,
                            descriptions.Value(DescriptionKey(dayKey, item)), ctx, uids);
            ++ex.events;
        }
    }
    ex.lines << QStringLiteral("END:VCALENDAR");
    return ex;
}

IcsExport ExportRecurringAppointments(ExchangeLayer& session, const QString& key,
                                      const IcsWriterContext& ctx) {
    IcsExport ex;
    RecurringAppointmentsState& w = session.recurring.store;
    const QList<Slot> slotList = SlotsOf(w.RecurringList.Value(key));
    ex.slotCount = int(slotList.size());
    w.RecurringExceptionsEmployee.clear();
    LoadRecurringExceptions(session, key);
    QStringList uids, events;
    for (int i = 0; i < slotList.size(); ++i) {
        const Slot& s = slotList[i];
        const QDate first = SeriesStart(s);
        if (!first.isValid()) {
            ++ex.skipped;
            continue;
        }
        const QString exceptions =
            i < w.RecurringExceptionDays.size() ? w.RecurringExceptionDays[i] : QString();
        AddRecurringEvent(session, events, key, s, first, w.RecurringList.Value(RecurringExtKey(key, s)),
                          exceptions, ctx, uids);
        ++ex.events;
    }
    if (ex.events > 0)
        ex.lines = Header() + ZoneBlock(ctx.zone) + events + QStringList{QStringLiteral("END:VCALENDAR")};
    return ex;
}

SingleIcsResult ExportAppointmentItem(ExchangeLayer& session, const QString& item, const QString& day,
                                      const QString& key, const IcsWriterContext& ctx) {
    SingleIcsResult r;
    const QString description = MidCharacters(item, 33, 60);
    if (description.startsWith(u'~') && !EmployeeHasNoPassword(session, key)) {
        r.refusal = Refusal::Stated(
            QStringLiteral("Termine mit ausgeblendeter Beschreibung können nicht exportiert werden!"));
        r.outcome = SingleIcsExport::PrivateRefused;
        return r;
    }
    r.recurring = item.mid(8, 3) != u"---";
    IcsExport& ex = r.calendar;
    if (r.recurring) {
        const Slot s{item.mid(8, 3) + item.mid(13, 10).remove(u'.') + item.mid(23, 10).remove(u'.'), item[11],
                     item.left(4), item.mid(4, 4), description};
        const QDate first = SeriesStart(s);
        if (!first.isValid()) {
            r.refusal = Refusal::Stated(
                QStringLiteral("Wdk.Termin ist nicht iCal-kompatibel, ics-Export nicht möglich"));
            r.outcome = SingleIcsExport::NotCompatible;
            return r;
        }
        RecurringAppointmentsState& w = session.recurring.store;
        w.RecurringExceptionsEmployee.clear();
        LoadRecurringExceptions(session, key);
        const int slot = item.mid(12, 1).toInt();
        const QString exceptions =
            slot < w.RecurringExceptionDays.size() ? w.RecurringExceptionDays[slot] : QString();
        ex.lines = Header() + ZoneBlock(ctx.zone);
        QStringList uids;
        AddRecurringEvent(session, ex.lines, key, s, first,
                          w.RecurringList.Value(key + QStringLiteral("_erw") + item.left(12)), exceptions,
                          ctx, uids);
    } else {
        const DayItem d{item[11], item.left(4), item.mid(4, 4), description};
        StringList descriptions;
        const int y = day.left(4).toInt(), m = day.mid(4, 2).toInt();
        if (Refusal refusal = LoadData(session, DescriptionFilePath(session, y, m), descriptions))
            ex.refusals.push_back(refusal);
        QStringList uids;
        ex.lines = Header();
        AddOneTimeEvent(session, ex.lines, key, day, d, descriptions.Value(day + key + item.left(12)), ctx,
                        uids);
    }
    ex.events = 1;
    ex.lines << QStringLiteral("END:VCALENDAR");
    r.fileName =
        IcsFileName(r.recurring ? QStringLiteral("wtermin") : QStringLiteral("etermin"), ctx.now, key);
    return r;
}

QString IcsFileName(const QString& prefix, const QDateTime& now, const QString& key) {
    QString safe;
    for (const QChar c : key)
        if (c != u'/' && c != u'\\' && c != u':' && c.category() != QChar::Other_Control) safe += c;
    return QStringLiteral("%1_%2_%3h%4_%5.ics")
        .arg(prefix, now.date().toString(QStringLiteral("yyyyMMdd")),
             now.time().toString(QStringLiteral("HH")), now.time().toString(QStringLiteral("mm")), safe);
}

bool SaveIcsFile(const QString& path, const QStringList& lines) {
    return WriteWholeFile(path, IcsFileBytes(lines));
}

QString IcsSaveFailedText() {
    return QStringLiteral("Die ics-Datei konnte nicht gespeichert werden!");
}

Refusal SaveIcsIntoNoticeFolder(ExchangeLayer& session, const QString& fileName, const QStringList& lines,
                                QString& folder) {
    folder = session.dataFolder.path + QStringLiteral("ics-dateien");
    if (!QDir().mkpath(folder))
        return Refusal::Stated(QStringLiteral("Order\n\n%1\n\nkonnte nicht erstellt werden!").arg(folder));
    if (!SaveIcsFile(folder + u'/' + fileName, lines)) return Refusal::Stated(IcsSaveFailedText());
    return {};
}
