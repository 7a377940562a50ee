#pragma once
// One calendar item as the iCalendar object a CalDAV server stores (a
// VCALENDAR with one VEVENT), and back. Only what the exchange dialogs use is
// carried: texts, times, the two stamps and the recurrence rule.
#include <QString>

#include "exchange/calendarstore.h"
#include "exchange/icalendarreader.h"

// The VCALENDAR text for item (its uid must be set); an all-day item with
// DATE values, a recurring one in this computer's zone with its VTIMEZONE
// (the rule runs on wall times), any other in UTC.
QString EventText(const CalendarItem& item, const QDateTime& now);

// The item of text's own VEVENT (ItemEventNumber); false when there is none.
bool ReadEvent(const QString& text, CalendarItem& item);

// The number of a calendar object's own event: the first that moves no
// occurrence of another (one without RECURRENCE-ID); the first when all do.
int ItemEventNumber(const IcsStores& stores);

// The RRULE value for a pattern, empty for a pattern without a type.
QString RRuleOfPattern(const RecurrencePattern& pattern, const QDate& start);
// The pattern of an RRULE value; RecurrenceType -1 when it has no equivalent.
RecurrencePattern PatternOfRRule(const QString& rule, const QDate& start);
