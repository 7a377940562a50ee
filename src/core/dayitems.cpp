/*
 * Cuts the stored text of a day into items; DayItemsRead trims it with EntriesRead before
 * SplitDayValue takes it apart.
 */
#include "core/dayitems.h"

#include <algorithm>

namespace {
constexpr int kTimesLength = 8;
}  // namespace

QVector<DayItem> SplitDayValue(const QString& value) {
    QVector<DayItem> items;
    qsizetype pos = 0;
    while (pos < value.size()) {
        // Kind and times sit at fixed places; the description runs to the next "#".
        const qsizetype descStart = pos + 1 + kTimesLength;
        // A "#" within the nine fixed places ends nothing: in "A08001200Text#" the search starts
        // at 9 and finds 13, so the next pos is 14. std::min keeps the start inside a short value.
        const qsizetype end = value.indexOf(u'#', std::min(descStart, value.size()));
        if (end < 0) break;
        DayItem item;
        item.kind = value[pos];
        item.from = value.mid(pos + 1, 4);
        item.to = value.mid(pos + 5, 4);
        item.description = value.mid(descStart, end - descStart);
        items.append(item);
        pos = end + 1;
    }
    return items;
}

QStringView EntriesRead(QStringView value) {
    qsizetype end = -1;
    for (int n = 0; n < MaxRecurringPerEmployee; ++n) {
        const qsizetype next = value.indexOf(u'#', end + 1);
        if (next < 0) break;
        end = next;
    }
    // Without a "#", end is still -1 and the result is empty.
    return value.left(end + 1);
}

QVector<DayItem> DayItemsRead(const QString& value) {
    return SplitDayValue(EntriesRead(value).toString());
}

bool IsAllDayItem(const DayItem& item) {
    return item.from == kAllDayFrom && item.to == kAllDayTo;
}
