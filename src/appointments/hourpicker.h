#pragma once
// The hour picker's grid: 25 cells of the hours 0..24 and which of them a
// target field is offered.
#include <QChar>
#include <QList>
#include <QRect>
#include <QString>

constexpr int kHourCellWidth = 20;
constexpr int kHourCellHeight = 16;

// Cell of an hour: columns of six (hour div 6, row hour mod 6), 24 alone in a fifth column.
QRect HourCell(int hour);
// The hours offered to a target code ('a'..'j'); none for any other code.
// viewFrom and viewTo are the display period's hours.
QList<int> OfferedHours(QChar target, int viewFrom, int viewTo);
// The offered hour whose cell holds the point strictly inside; -1 for none.
int OfferedHourAt(QChar target, int viewFrom, int viewTo, int x, int y);
