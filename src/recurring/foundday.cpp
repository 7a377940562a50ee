/*
 * Assembles the read-only list for one employee-day from a key of date and employee. The date part
 * supplies the captions, holiday, week plan note and school holiday bar; then the recurring
 * entries matching that date and the one-time items of the month file are brought into one text
 * format and sorted together.
 */
#include "recurring/foundday.h"

#include <algorithm>

#include "core/dayitems.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/textcut.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringslots.h"
#include "staff/employees.h"
#include "staff/weekplans.h"

namespace {
QString WeekdayName(const QDate& date) {
    static const char* const kNames[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                         "Freitag", "Samstag",  "Sonntag"};
    const int w = date.dayOfWeek();
    return w >= 1 && w <= 7 ? QString::fromLatin1(kNames[w - 1]) : QStringLiteral("??");
}
// Expects a valid date, since the weekday is used as an index.
QString WeekPlanNote(RecurringLayer& session, const QString& key, const QDate& date) {
    const StringList& plans = session.staff.weekPlans.WeekPlanList;
    const int line = plans.IndexOfName(key);
    if (line < 0) return {};
    // A plan shorter than seven marks is filled with blanks on the left, so "22" covers Saturday
    // and Sunday.
    const QChar mark = plans.ValueFromIndex(line).rightJustified(7, u' ').at(date.dayOfWeek() - 1);
    if (mark == u'2') return QStringLiteral("nachmittags frei");
    if (mark == u'3') return QStringLiteral("vormittags frei");
    if (mark == u'4') return QStringLiteral("ganztags frei");
    return {};
}
}  // namespace

FoundDayList BuildFoundDayList(RecurringLayer& session, const QString& entryKey,
                               const StringList& monthFileLines) {
    FoundDayList day;
    day.date = QDate(entryKey.left(4).toInt(), entryKey.mid(4, 2).toInt(), entryKey.mid(6, 2).toInt());
    day.employeeKey = CutEmployeeKey(entryKey.mid(8));
    day.longName = DisplayNameOf(session, day.employeeKey);
    // A broken date still returns the employee's key and name, but no items.
    if (!day.date.isValid()) return day;
    day.dateCaption = WeekdayName(day.date) + day.date.toString(QStringLiteral(", dd.MM.yyyy"));
    day.holidayName =
        HolidayNameOn(HolidaysOfYear(session, day.date.year()), day.date.day(), day.date.month());
    if (day.holidayName.isEmpty()) day.weekPlanNote = WeekPlanNote(session, day.employeeKey, day.date);
    day.schoolHolidayBar =
        day.date.dayOfWeek() < 6 && IsInSchoolHolidays(session.schoolHolidays.periods, day.date.year(),
                                                       day.date.month(), day.date.day()) == 1;

    // The slots must be loaded for this employee before they are matched.
    LoadRecurringSlots(session, day.employeeKey);
    MatchRecurringOnDay(session, day.employeeKey, day.date, day.items);

    const int line = monthFileLines.IndexOfName(entryKey);
    if (line >= 0) {
        const QString items = EntriesRead(monthFileLines.ValueFromIndex(line)).toString();
        for (const QString& item : items.split(u'#', Qt::SkipEmptyParts)) {
            // Moves the kind letter behind the times: "T08000930Text" becomes "08000930---TText",
            // the layout of the recurring items.
            day.items.append(item.mid(1, 8) + QStringLiteral("---") + item.left(1) + item.mid(9));
        }
    }
    // Items begin with HHMM, so text order is time order.
    std::sort(day.items.begin(), day.items.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return day;
}
