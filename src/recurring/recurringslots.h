#pragma once
// One employee's recurring appointments parsed from their entry line, and the
// items they add to a day's appointment list.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include "core/recurringrecords.h"
#include "core/stringlist.h"
#include "recurring/recurrencematch.h"

struct CoreSession;
struct RecurringLayer;

struct RecurringSlot {
    QString RuleLetter;
    QString RuleParams;          // the two parameters
    QString StartDate, EndDate;  // DD.MM.YYYY
    QString TypeLetter;
    int TypeIndex = 0;                               // in "EISOFTPARLMNXYZVW"; unknown letters give 0
    QString FromHour, FromMinute, ToHour, ToMinute;  // two characters each, as stored
    QString Description;                             // at most 60 characters
    QString RuleText;                                // the entry's first 19 characters, as stored
    RecurrenceRule Rule;
};

// The entries of an entry line's value, each ended by "#", the first
// MaxRecurringPerEmployee of them. Fields are taken by their positions in
// characters without checks: a broken period simply never matches.
QVector<RecurringSlot> ParseRecurringEntries(QStringView value);

// The slots of the employee last loaded; count == entries.size().
struct RecurringSlotState {
    QVector<RecurringSlot> entries;
    int count = 0;
};

// Fills the slots from the employee's entry line in the recurring list.
void LoadRecurringSlots(RecurringLayer& session, const QString& employeeKey,
                        NameMatch match = NameMatch::IgnoringCase);

// Whether entry number index of employeeKey's entries falls on the day:
// period, rhythm and the entry's own exception days, found as match says.
bool SlotFallsOn(RecurringLayer& session, const RecurringSlot& slot, int index, const QString& employeeKey,
                 const RecurrenceDay& day, NameMatch match = NameMatch::IgnoringCase);

// Appends one item per loaded slot that falls on date, in the month and week
// layout: from HHMM, to HHMM, rule letter and parameters, kind letter,
// description. The exception days are those of employeeKey, which must be the
// key given to LoadRecurringSlots.
void MatchRecurringOnDay(RecurringLayer& session, const QString& employeeKey, const QDate& date,
                         QStringList& items);
