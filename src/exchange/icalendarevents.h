#pragma once
// The event list of a read iCalendar file: one fixed-width sort record per
// event (created-or-changed time, start and end in this computer's local
// time, the reduced recurrence rule, texts) and one display line per event,
// newest change first.
//
// Record positions (from 0): 0-11 sort key, 13-28 changed, 30-45 start,
// 47-62 end, 64-73 first day, 75-84 last day, 86-99 rule-part flags,
// 101 "s"/"e", 102 "g" all-day, 103 "m" multi-day, 104 frequency code,
// 105-107 interval, 108 weekday digit (1 Sunday .. 7 Saturday, 9 none),
// 109-110 position, 112-181 categories, 183-252 summary, 254-323 location,
// 325-329 event number, 331- description.
#include <QString>
#include <QStringList>

#include "exchange/icalendarreader.h"
#include "exchange/icalendarstamps.h"

struct IcsEventList {
    QStringList records;  // ascending, as the sorted list keeps them
    QStringList display;  // display[i] belongs to records[count - 1 - i]
};

// pc is this computer's zone (IcsZone::OfQt(QTimeZone::systemTimeZone())).
IcsEventList ListIcsEvents(const IcsStores& stores, const IcsZone& pc);

// The local time ("DD.MM.YYYY HH:MM:SS") of the stamp value of property key
// (e.g. vev00002_DTSTART), by its "Z", its TZID or as a floating time; DATE
// values never shift.
// zones keeps the zones of the TZIDs met so far (may be null).
QString StampToLocalTime(const IcsStores& stores, const QString& key, const QString& value, const IcsZone& pc,
                         QHash<QString, IcsZone>* zones = nullptr);

// The zone a TZID names: the file's VTIMEZONE of that id first.
IcsZone ZoneOfTzid(const IcsStores& stores, const QString& tzid);

// When the event's DTSTART lies in a time its zone skipped (it then moves
// forward), or a series' DTEND does on its first day (it would end an hour
// late on the clock), what keeps its wall times; each -1 where nothing does.
struct SkippedStartTimes {
    // The wall-clock minutes to a DTEND of the same zone, so that the end
    // moves along with a moved start, and a series ends at DTEND's wall time.
    qint64 wallLength = -1;
    // A series moves only that first occurrence; the others keep the wall
    // times. The start in pc's local time on DTSTART's day (StampMinutes),
    // taken from a day the zone skips nothing, so that the series keeps its
    // hours; only for a repeating event.
    qint64 keptStart = -1;
};
// eventPrefix as "vev00001_".
SkippedStartTimes SkippedStartWallTimes(const IcsStores& stores, const QString& eventPrefix,
                                        const IcsZone& pc, bool repeating);

// The minutes every occurrence of a series lasts: the exact time from DTSTART
// to DTEND, also where its first occurrence spans a change of summer time of
// its own zone or here (a DTSTART its zone skipped keeps DTEND's clock
// length); -1 without both. A series is stored by its first start here and
// this length.
qint64 SeriesMinutes(const IcsStores& stores, const QString& eventPrefix, const IcsZone& pc);

// Minutes of a DURATION value; -1 when unusable (no "P", overflow).
qint64 DurationMinutes(const QString& value);

// The caption above the list.
QString IcsListCaption();
