#pragma once
// The import page's listing of a calendar's items: the items changed within
// a period, one fixed-width item line each (the store behind the list) and
// one display line per row, the latest change first.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "exchange/calendarstore.h"

// "DD.MM.YYYY HH:MM", also at midnight, so that a timed item keeps its time.
QString ItemTimeText(const QDateTime& time);

// The item line: sort key, last change, start, end, series days, flags,
// pattern numbers, categories, subject, location and body at their columns.
QString ItemLine(const CalendarItem& item);
// The display line of an item line.
QString DisplayLine(const QString& itemLine);

enum class PeriodCheck { Ready, NoEmployee, NoStart, NoEnd, Reversed };
// The period's texts DD.MM.YYYY checked in the order the page asks them.
PeriodCheck CheckPeriod(const QString& employeeKey, const QString& from, const QString& to);
QString PeriodCheckText(PeriodCheck check);

struct ItemListing {
    QStringList itemLines;       // sorted ascending, as the hidden sorted list holds them
    QVector<int> weekInstances;  // per item line: a series' n-th weekday, which the line does not hold
    QStringList calendarTexts;   // per item line: the item's calendar object (CalendarItem::calendarText)
    QStringList displayLines;    // one per row, the latest change first
};
// The items whose last change lies strictly after from 00:01 and strictly before to 23:59.
ItemListing ListChangedItems(const QVector<CalendarItem>& items, const QDate& from, const QDate& to);
