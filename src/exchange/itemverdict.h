#pragma once
// Judging one item of the import page's listing: its detail as the page
// shows it, taken from its item line, the rhythm of a series by the
// calendar's pattern numbers, and the verdict in the page's own words. The
// time checks and the import are those of the calendar file import.
#include <QString>

#include "exchange/icalendarimport.h"
#include "exchange/icalendarverdict.h"

// The detail of an item line (itemlisting.h). weekInstance is the series'
// n-th weekday (1..4, 5 the last; 0 none), which the line does not hold.
IcsEventDetail DetailOfItemLine(const QString& itemLine, int weekInstance);

// Fits the request of a listed item to the item's calendar object
// (CalendarItem::calendarText) as the calendar file import fits a file's
// event: a series' days here, its exceptions and the extra dates it leaves.
void MatchListedItem(IcsImportRequest& request, const QString& calendarText, const IcsZone& pc);

// The verdict on the request as MatchListedItem fitted it, with the page's
// texts: " Termin nicht VELORIN - kompatibel  ", the note about shortened
// fields, or no text for a fitting item.
IcsVerdict JudgeListedItem(const IcsImportRequest& request);

// The import of a listed item: change records "OD", the page's texts, the
// "vOE"/"vOW" marker before the detail.
IcsImportStyle ListedItemImportStyle();
