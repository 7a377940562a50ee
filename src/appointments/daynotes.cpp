#include "appointments/daynotes.h"

#include "core/calendar.h"
#include "core/feiertag.h"
#include "core/ferien.h"
#include "core/mainstate.h"
#include "core/systemsettings.h"
#include "printing/mawochplan.h"

namespace {

// The employee's plan, Monday first, right-aligned in seven characters.
QString WeekPlanOfEmployee(const QString& key) {
    const StringList& plans = MaWochPlan().WeekPlanList;
    const int i = plans.IndexOfName(key);
    return (i < 0 ? QStringLiteral("1111144") : plans.ValueFromIndex(i)).rightJustified(7, u' ');
}

// Whether the plan counts on weekday index d (0 Monday) by the flags of
// wplan_ssf (Saturday, Sunday, holidays; "0" means it does not).
bool PlanCounts(int d, bool holiday) {
    auto off = [](int i) { return i < WeekPlanFlags.size() && WeekPlanFlags[i] == u'0'; };
    return !((d == 5 && off(0)) || (d == 6 && off(1)) || (holiday && off(2)));
}

}  // namespace

ShownDayNotes NotesOfShownDay(const QString& employeeKey) {
    ShownDayNotes n;
    SetHolidayName(ShownDay, ShownMonth);
    n.holidayName = NameFeiertagL;
    if (!n.holidayName.isEmpty()) ClearHolidayName();
    const int weekday = static_cast<int>(ShownDayWeekday);  // 1 Monday .. 7 Sunday
    const int d = weekday - 1;
    n.weekPlanApplies = PlanCounts(d, !n.holidayName.isEmpty());
    const QString plan = WeekPlanOfEmployee(employeeKey);
    n.weekPlanDay = d >= 0 && d < plan.size() ? plan[d] : QChar(u' ');
    n.schoolHolidayBar = IsInSchoolHolidays(ShownDay) == 1 && weekday >= 1 && weekday <= 5;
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
