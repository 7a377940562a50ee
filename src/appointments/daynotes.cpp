/*
 * Collects what is to be said about the shown day and turns the week plan's character into a note.
 * NotesOfShownDay fills the record and leaves the holiday and free-day flags in the session;
 * WeekPlanNote works from that record alone.
 */
#include "appointments/daynotes.h"

#include "appointments/appointmentssession.h"
#include "core/calendar.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "staff/weekplans.h"

ShownDayNotes NotesOfShownDay(AppointmentsLayer& session, const QString& employeeKey) {
    ShownDayNotes n;
    SetHolidayName(session, session.view.shownDay, session.view.shownMonth);
    // Copied before ClearHolidayName runs, which empties the label again.
    n.holidayName = session.publicHolidays.caption;
    if (!n.holidayName.isEmpty()) ClearHolidayName(session);
    const int weekday = session.shownMonth.grid.DayWeekday;  // 1 Monday .. 7 Sunday
    const int d = weekday - 1;
    // The flags of the day being drawn, shared with the planner's painters.
    ShownMonthState& shown = session.shownMonth;
    // Set before WeekPlanApplies, which takes this flag as an argument.
    shown.DayIsHoliday = n.holidayName.isEmpty() ? 0 : 1;
    shown.DayIsFree = WeekPlanApplies(session, d, shown.DayIsHoliday);
    n.weekPlanApplies = shown.DayIsFree == 1;
    const QString plan = WeekPlanOf(session, employeeKey);
    // Weekday 1 reads plan[0]; a weekday of 0 or a plan too short gives a blank, for which
    // WeekPlanNote has no note.
    n.weekPlanDay = d >= 0 && d < plan.size() ? plan[d] : QChar(u' ');
    n.schoolHolidayBar =
        IsInSchoolHolidays(session, session.view.shownDay) == 1 && weekday >= 1 && weekday <= 5;
    return n;
}

QString WeekPlanNote(const ShownDayNotes& notes) {
    if (!notes.weekPlanApplies) return QString();
    switch (notes.weekPlanDay.unicode()) {
        case u'2':
            return QStringLiteral("nachmittags frei");
        case u'3':
            return QStringLiteral("vormittags frei");
        case u'4':
            return QStringLiteral("ganztags frei");
        default:
            return QString();
    }
}
