/*
 * Lays out the hour picker's 25 cells, decides which hours a target code is offered and finds the
 * offered hour under a point. OfferedHourAt joins the other two, so a cell whose hour is not
 * offered never answers.
 */
#include "appointments/hourpicker.h"

#include "appointments/appointmentssession.h"

namespace {
QList<int> Range(int from, int to) {
    QList<int> hours;
    // A from above to gives an empty list, so target 'c' offers nothing when viewFrom is 12 or
    // later.
    for (int h = from; h <= to; ++h) hours << h;
    return hours;
}
}  // namespace

QRect HourCell(int hour) {
    // Hour 14 gives column 2, row 2 and so the top left corner (56, 48); hour 24 would fall into
    // row 0 of column 4 by the division as well.
    const int column = hour == 24 ? 4 : hour / 6;
    const int row = hour == 24 ? 0 : hour % 6;
    return {8 + 24 * column, 8 + 20 * row, kHourCellWidth, kHourCellHeight};
}

QList<int> OfferedHours(QChar target, int viewFrom, int viewTo) {
    switch (target.unicode()) {
        case 'a':
            return Range(0, 11);
        case 'b':
            return Range(13, 24);
        case 'c':
            return Range(viewFrom, 11);
        case 'd':
            return Range(13, viewTo);
        case 'e':
        case 'f':
            return Range(7, 10);
        case 'g':
        case 'h':
            return Range(11, 15);
        case 'i':
        case 'j':
            return Range(15, 18);
        default:
            return {};
    }
}

int OfferedHourAt(QChar target, int viewFrom, int viewTo, int x, int y) {
    for (int hour : OfferedHours(target, viewFrom, viewTo)) {
        // viewFrom and viewTo are not limited by OfferedHours, and HourCell would still compute a
        // place for an hour such as 25.
        if (hour < 0 || hour > 24) continue;
        const QRect c = HourCell(hour);
        // The border does not count: the cell of hour 0 starts at x = 8 and answers from 9 to 27.
        // Points between the cells give -1.
        if (x > c.left() && x < c.left() + kHourCellWidth && y > c.top() && y < c.top() + kHourCellHeight)
            return hour;
    }
    return -1;
}
