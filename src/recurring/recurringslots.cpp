/*
 * Cuts an employee's entry line into slots by fixed character positions and lists those that fall
 * on a day. LoadRecurringSlots fills the shared loadedSlots, which MatchRecurringOnDay then walks;
 * SlotFallsOn tests the rule first and the exception days second. Slots and exception days are
 * paired by index, so both must come from the same employee's lines.
 */
#include "recurring/recurringslots.h"

#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringstore.h"

namespace {

constexpr int kMaxDescription = 60;

// The writers lay the fields out by characters: the rule, kind and times are
// one character each place, the description follows whole.
QString Field(QStringView entry, int from, int count) {
    return MidCharacters(entry, from, count);
}

RecurringSlot ParseEntry(QStringView entry) {
    RecurringSlot s;
    s.RuleLetter = Field(entry, 0, 1);
    s.RuleParams = Field(entry, 1, 2);
    s.StartDate = DottedDate(Field(entry, 3, 8));
    s.EndDate = DottedDate(Field(entry, 11, 8));
    s.TypeLetter = Field(entry, 19, 1);
    // An empty letter gives item 0 as well, so only TypeLetter tells it from the real first kind.
    s.TypeIndex = s.TypeLetter.isEmpty() ? 0 : qMax(0, RecurringItemOfLetter(s.TypeLetter[0]));
    s.FromHour = Field(entry, 20, 2);
    s.FromMinute = Field(entry, 22, 2);
    s.ToHour = Field(entry, 24, 2);
    s.ToMinute = Field(entry, 26, 2);
    s.Description = Field(entry, 28, kMaxDescription);
    s.RuleText = Field(entry, 0, 19);
    s.Rule = ParseRecurrenceRule(s.RuleText);
    return s;
}

}  // namespace

QVector<RecurringSlot> ParseRecurringEntries(QStringView whole) {
    const QStringView value = EntriesRead(whole);
    QVector<RecurringSlot> entries;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Only a "#" closes an entry: "A#B" gives one slot, and the text after the last "#" is
        // dropped.
        if (value[i] != u'#') continue;
        entries.append(ParseEntry(value.mid(start, i - start)));
        start = i + 1;
    }
    return entries;
}

void LoadRecurringSlots(RecurringLayer& session, const QString& employeeKey, NameMatch match) {
    const StringList& list = session.recurring.store.RecurringList;
    const int i = list.IndexOfName(employeeKey, match);
    session.recurring.loadedSlots.entries =
        i < 0 ? QVector<RecurringSlot>() : ParseRecurringEntries(list.ValueFromIndex(i));
    session.recurring.loadedSlots.count = static_cast<int>(session.recurring.loadedSlots.entries.size());
}

bool SlotFallsOn(RecurringLayer& session, const RecurringSlot& slot, int index, const QString& employeeKey,
                 const RecurrenceDay& day, NameMatch match) {
    if (!RuleFallsOn(slot.Rule, day)) return false;
    LoadRecurringExceptions(session, employeeKey, match);
    const auto& exceptions = session.recurring.store.RecurringExceptionDayNumbers;
    // Exception fields can be fewer than entries: with two fields, index 2 has no exceptions and
    // falls on the day.
    return index >= exceptions.size() || !IsExceptionDay(exceptions[index], day.ymd);
}

void MatchRecurringOnDay(RecurringLayer& session, const QString& employeeKey, const QDate& date,
                         QStringList& items) {
    if (session.recurring.loadedSlots.entries.isEmpty()) return;
    const RecurrenceDay day = DescribeRecurrenceDay(date);
    for (int i = 0; i < session.recurring.loadedSlots.entries.size(); ++i) {
        const RecurringSlot& s = session.recurring.loadedSlots.entries[i];
        if (!SlotFallsOn(session, s, i, employeeKey, day)) continue;
        // An entry from 08:00 to 09:30 with rule "W10" and kind "E" gives "08000930W10E" followed
        // by the description.
        items.append(s.FromHour + s.FromMinute + s.ToHour + s.ToMinute + s.RuleLetter + s.RuleParams +
                     s.TypeLetter + s.Description);
    }
}
