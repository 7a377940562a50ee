/*
 * Lists calendar items changed within a period as fixed-width text lines. ListChangedItems filters
 * the items, has ItemLine lay out each one, sorts the lines as text and derives the shorter
 * display lines from them. The column positions are the contract here: DisplayLine reads its
 * fields back out of the finished line by offset, so a changed width in one must be followed in
 * the other. The period check stands apart and works on the dates as typed text.
 */
#include "exchange/itemlisting.h"

#include <algorithm>
#include <tuple>

#include "core/textcut.h"

namespace {

QString DateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

// ItemLine cuts the date parts out of this text by position, so the format must keep its order and
// its 16 characters.
QString ItemTimeText(const QDateTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QString ItemLine(const CalendarItem& item) {
    const QString changed = ItemTimeText(item.LastModificationTime);
    QString start = ItemTimeText(item.Start), end = ItemTimeText(item.End);
    // Compares the date parts alone; the result becomes the "m" flag.
    bool multiDay = start.left(10) != end.left(10);
    // An all-day item shows its day within the grid: both times on the start day.
    if (item.AllDayEvent && item.Duration == 1440) {
        end = start.left(10) + QStringLiteral(" 23:55");
        start = start.left(10) + QStringLiteral(" 00:05");
        multiDay = false;
    }
    // Year first, so that sorting whole lines as text orders them by change time: "05.03.2024
    // 09:07" becomes "202403050907".
    const QString key =
        changed.mid(6, 4) + changed.mid(3, 2) + changed.left(2) + changed.mid(11, 2) + changed.mid(14, 2);
    const bool recurring = item.IsRecurring;
    const RecurrencePattern& p = item.pattern;
    // Offsets from 0: change time 13, start 30, end 47, the "s" or "e" flag 86, subject 168. The
    // numbers are padded on the left and cut to their width, so that the columns behind them do
    // not shift.
    return FitCharacters(key, 12) + u' ' + FitCharacters(changed, 16) + u' ' + FitCharacters(start, 16) +
           u' ' + FitCharacters(end, 16) + u' ' +
           FitCharacters(recurring ? DateText(p.PatternStartDate) : QStringLiteral(" "), 10) + u' ' +
           FitCharacters(recurring ? DateText(p.PatternEndDate) : QStringLiteral(" "), 10) + u' ' +
           (recurring ? u's' : u'e') + (item.AllDayEvent ? u'g' : u'-') + (multiDay ? u'm' : u'-') +
           (recurring ? QString::number(p.RecurrenceType).rightJustified(2).left(2)
                      : QStringLiteral(" ").rightJustified(2)) +
           (recurring ? QString::number(p.Interval).rightJustified(2).left(2)
                      : QStringLiteral(" ").rightJustified(2)) +
           (recurring ? QString::number(p.DayOfWeekMask).rightJustified(3).left(3)
                      : QStringLiteral(" ").rightJustified(3)) +
           u' ' + FitCharacters(item.Categories, 70) + u' ' + FitCharacters(item.Subject, 70) + u' ' +
           FitCharacters(item.Location, 70) + u' ' + LeftCharacters(item.Body, 190);
}

QString DisplayLine(const QString& itemLine) {
    const bool recurring = itemLine.mid(86, 1) == QLatin1String("s");
    return itemLine.mid(13, 16) + (recurring ? QStringLiteral("  S  ") : QStringLiteral("     ")) +
           itemLine.mid(30, 16) + QStringLiteral(" - ") + itemLine.mid(47, 16) + QStringLiteral("  ") +
           MidCharacters(itemLine, 168, 70);
}

// Reports the first problem in the order of the checks. The dates are turned from dd.MM.yyyy to
// year first before comparing: 31.01.2024 to 01.02.2024 compares "20240131" with "20240201" and is
// Ready. Equal days are Ready as well.
PeriodCheck CheckPeriod(const QString& employeeKey, const QString& from, const QString& to) {
    if (employeeKey.isEmpty()) return PeriodCheck::NoEmployee;
    if (from.isEmpty()) return PeriodCheck::NoStart;
    if (to.isEmpty()) return PeriodCheck::NoEnd;
    auto ymd = [](const QString& d) { return d.mid(6, 4) + d.mid(3, 2) + d.left(2); };
    return ymd(to) < ymd(from) ? PeriodCheck::Reversed : PeriodCheck::Ready;
}

QString PeriodCheckText(PeriodCheck check) {
    switch (check) {
        case PeriodCheck::NoEmployee:
            return QStringLiteral("Bitte Mitarbeiter auswählen !");
        case PeriodCheck::NoStart:
            return QStringLiteral("Von - Datum nicht ausgewählt !");
        case PeriodCheck::NoEnd:
            return QStringLiteral("Bis - Datum nicht ausgewählt !");
        case PeriodCheck::Reversed:
            return QStringLiteral("Bis-Datum muss größer als Von-Datum sein");
        case PeriodCheck::Ready:
            break;
    }
    return {};
}

ItemListing ListChangedItems(const QVector<CalendarItem>& items, const QDate& from, const QDate& to) {
    ItemListing out;
    const QDateTime lower(from, QTime(0, 1)), upper(to, QTime(23, 59));
    // The index n leads back to the item after sorting; it also settles ties, so equal lines with
    // equal instances keep the order of items.
    QVector<std::tuple<QString, int, int>> listed;
    for (int n = items.size() - 1; n >= 0; --n) {
        const QDateTime changed = items[n].LastModificationTime;
        if (changed > lower && changed < upper)
            listed.append({ItemLine(items[n]), items[n].pattern.Instance, n});
    }
    std::sort(listed.begin(), listed.end());
    // The three lists are filled together: the same index in each means the same item.
    for (const auto& [line, instance, n] : listed) {
        out.itemLines << line;
        out.weekInstances << instance;
        out.calendarTexts << items[n].calendarText;
    }
    for (auto it = out.itemLines.crbegin(); it != out.itemLines.crend(); ++it)
        out.displayLines << DisplayLine(*it);
    return out;
}
