#pragma once

#include <QString>
#include <QStringList>

#include "statistics/statisticsdayitems.h"
#include "timerec/timerecordingsession.h"

// What one statistics window holds between its opening and its closing: the
// employees chosen, and the result shown (its text table is what the export
// reads).
struct StatisticsWindowState {
    QStringList selection;  // employee keys, in the order of their list
    QStringList table;      // the result as fixed-width text lines; empty: no result
};

// The statistics folder's state for one open data folder, a member of Session.
struct StatisticsSession {
    StatisticsWindowState week;
    StatisticsWindowState year;
    // The day lines of the months before and after the shown one, read once
    // when the days-and-weeks window opens.
    MonthDayLines previousMonth, nextMonth;
    // The appointment kinds both windows count: '1' at n-1 counts kind n.
    QString kindFlags = QStringLiteral("00000000000000000000");
};

// The session as far as statistics reaches: the layers below and the statistics state.
// Its operations take this type, so they cannot reach the folders above it.
struct StatisticsLayer : TimeRecordingLayer {
    StatisticsSession statistics;
};
