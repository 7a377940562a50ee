#pragma once
// The day of a found appointment (a search hit and the like), read-only: the
// one-time items of that employee-day from the opener's copy of its month
// file and the recurring entries that fall on that date, in any month and
// year, with the holiday and school holidays of that date itself.
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/stringlist.h"

struct RecurringLayer;

struct FoundDayList {
    QDate date;  // invalid for a broken key
    QString employeeKey;
    QString longName;     // the key when the employee has none
    QString dateCaption;  // "Dienstag, 05.03.2024"
    QString holidayName;  // of the date itself; empty when none
    // Without a holiday: what the employee's stored week plan frees on that
    // weekday ("nachmittags frei", "vormittags frei", "ganztags frei"), else empty.
    QString weekPlanNote;
    bool schoolHolidayBar = false;
    // Items sorted by time: 0-3 start, 4-7 end, 8 "-" or the rule letter,
    // 9-10 "--" or the rule's parameters, 11 kind letter, 12 on description.
    QStringList items;
};
constexpr int kFoundDayDescriptionAt = 12;

// entryKey: YYYYMMDD and the employee key; monthFileLines: the month's lines
// as the opener read them (empty when the file does not exist).
[[nodiscard]] FoundDayList BuildFoundDayList(RecurringLayer& session, const QString& entryKey,
                                             const StringList& monthFileLines);
