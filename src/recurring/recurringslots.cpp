#include "recurring/recurringslots.h"

#include "recurring/recurringstore.h"
#include "core/foldersettings.h"
#include "recurring/recurringsession.h"

RecurringSlotState& LoadedRecurringSlots() {
    return ActiveRecurringSession().loadedSlots;
}

namespace {

constexpr int kMaxDescription = 60;

QString Field(QStringView entry, qsizetype from, qsizetype count) {
    return entry.mid(from, count).toString();
}

RecurringSlot ParseEntry(QStringView entry) {
    RecurringSlot s;
    s.RuleLetter = Field(entry, 0, 1);
    s.RuleParams = Field(entry, 1, 2);
    s.StartDate = DottedDate(entry.mid(3, 8));
    s.EndDate = DottedDate(entry.mid(11, 8));
    s.TypeLetter = Field(entry, 19, 1);
    s.TypeIndex = s.TypeLetter.isEmpty() ? 0 : qMax(0, RecurringItemOfLetter(s.TypeLetter[0]));
    s.FromHour = Field(entry, 20, 2);
    s.FromMinute = Field(entry, 22, 2);
    s.ToHour = Field(entry, 24, 2);
    s.ToMinute = Field(entry, 26, 2);
    s.Description = Field(entry, 28, kMaxDescription);
    s.RuleText = Field(entry, 0, 19);
    s.Rule = ParseRecurrenceRule(entry.left(19));
    return s;
}

}  // namespace

QVector<RecurringSlot> ParseRecurringEntries(QStringView value) {
    QVector<RecurringSlot> entries;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'#') continue;
        entries.append(ParseEntry(value.mid(start, i - start)));
        start = i + 1;
    }
    return entries;
}

void LoadRecurringSlots(const QString& employeeKey) {
    const StringList& list = RecurringAppointments().RecurringList;
    const int i = list.IndexOfName(employeeKey);
    LoadedRecurringSlots().entries =
        i < 0 ? QVector<RecurringSlot>() : ParseRecurringEntries(list.ValueFromIndex(i));
    LoadedRecurringSlots().count = static_cast<int>(LoadedRecurringSlots().entries.size());
}

bool SlotFallsOn(const RecurringSlot& slot, int index, const QString& employeeKey, const RecurrenceDay& day) {
    if (!RuleFallsOn(slot.Rule, day)) return false;
    LoadRecurringExceptions(employeeKey);
    const auto& exceptions = RecurringAppointments().RecurringExceptionDayNumbers;
    return index >= exceptions.size() || !IsExceptionDay(exceptions[index], day.ymd);
}

void MatchRecurringOnDay(const QString& employeeKey, const QDate& date, QStringList& items) {
    if (LoadedRecurringSlots().entries.isEmpty()) return;
    const RecurrenceDay day = DescribeRecurrenceDay(date);
    for (int i = 0; i < LoadedRecurringSlots().entries.size(); ++i) {
        const RecurringSlot& s = LoadedRecurringSlots().entries[i];
        if (!SlotFallsOn(s, i, employeeKey, day)) continue;
        items.append(s.FromHour + s.FromMinute + s.ToHour + s.ToMinute + s.RuleLetter + s.RuleParams +
                     s.TypeLetter + s.Description);
    }
}
