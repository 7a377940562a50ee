/*
 * Converts an employee's week plan between its stored digits and seven day choices, and saves
 * changes to the plans and to three day flags. Loading goes through LoadedWeekPlan and
 * WeekPlanButtons, the way back through WeekPlanDigits and StoreWeekPlan. A missing line reads as
 * the default plan, which is why a change to the default deletes the line instead of writing it.
 */
#include "printing/weekplaneditor.h"

#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/presence.h"
#include "core/systemsettings.h"
#include "printing/printingsession.h"

QString CompletedWeekPlan(const QString& value) {
    return value.size() == 5 ? value + QStringLiteral("44") : value;
}

std::array<int, 7> WeekPlanButtons(const QString& loaded) {
    std::array<int, 7> buttons{1, 1, 1, 1, 1, 4, 4};
    for (int i = 0; i < 7 && i < loaded.size(); ++i) {
        // digitValue() gives -1 for a character that is no digit, which ends as 1 just like 0 or
        // 9: "x2" loads as 1,2,1,1,1,4,4.
        const int digit = loaded[i].digitValue();
        buttons[i] = digit >= 1 && digit <= 4 ? digit : 1;
    }
    return buttons;
}

QString WeekPlanDigits(const std::array<int, 7>& buttons) {
    QString digits;
    for (int b : buttons) digits += QChar(u'0' + b);
    return digits;
}

QString LoadedWeekPlan(const StringList& plans, const QString& key) {
    const int i = plans.IndexOfName(key);
    return i < 0 ? kDefaultWeekPlan : CompletedWeekPlan(plans.ValueFromIndex(i));
}

Outcome<WeekPlanStore> StoreWeekPlan(StringList& plans, const QString& path, const QString& key,
                                     const QString& loaded, const QString& digits) {
    if (digits == loaded) return WeekPlanStore::Unchanged;
    // The change is made on a copy, so a refused save returns with plans as the caller passed it.
    StringList changed = plans;
    const int i = changed.IndexOfName(key);
    if (i >= 0) {
        if (digits == kDefaultWeekPlan)
            changed.Delete(i);
        else
            changed[i] = changed.Name(i) + u'=' + digits;
    } else if (digits != kDefaultWeekPlan) {
        changed.Add(QString::asprintf("%s=%s", qUtf8Printable(key), qUtf8Printable(digits)));
    }
    if (Refusal r = SaveList(path, changed)) return r;
    plans = changed;
    return WeekPlanStore::Stored;
}

QString WeekPlanFlagsOf(bool saturdays, bool sundays, bool holidays) {
    QString flags;
    for (bool b : {saturdays, sundays, holidays}) flags += b ? u'1' : u'0';
    return flags;
}

std::vector<Refusal> SaveWeekPlanFlags(PrintingLayer& session, const QString& flags) {
    // Memory is set before the file, so this session holds the new flags even when writing them is
    // refused.
    session.systemSettings.weekPlanFlags = flags;
    std::vector<Refusal> refused;
    if (Refusal r = SaveSettings(session, {{QStringLiteral("wplan_ssf"), flags}}, false).refusal)
        refused.push_back(r);
    if (Refusal r = MarkChange(session)) refused.push_back(r);
    return refused;
}

MarkedSave ResetWeekPlans(PrintingLayer& session, StringList& plans, const QString& path) {
    MarkedSave saved = SaveListMarkingChange(session, path, StringList{});
    if (saved.saved) plans.Clear();
    return saved;
}
