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

// The verdict with the page's texts: " Termin nicht VELORIN - kompatibel  ",
// the note about shortened fields, or no text for a fitting item.
IcsVerdict JudgeListedItem(const IcsEventDetail& detail, bool fiveMinuteGrid);

// The import of a listed item: change records "OD", the page's texts, the
// "vOE"/"vOW" marker before the detail.
IcsImportStyle ListedItemImportStyle();
