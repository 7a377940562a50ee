#pragma once
// The absence year overview's state that other units use: which kind it
// collects, the collected day lines and the row of every shown employee.
#include <QChar>
#include <QString>

#include "core/stringlist.h"

struct Session;

// Which entries the overview collects; the values are the dialog's former numbers.
enum class AbsenceYearKind {
    None = 0,
    Vacation = 4,  // vacation entries ("U")
    Sick = 5,      // sick entries ("K")
};

struct AbsenceYearState {
    AbsenceYearKind kind = AbsenceYearKind::None;
    QChar EntryLetter = u'-';
    // Day lines holding an entry of the kind, once per such entry, in
    // ascending text order (date, then employee key).
    StringList overviewLines;
    StringList RowPositions;  // "<key>=<row position + 1>" of the shown employees
};

// Fills overviewLines from the twelve month files of the shown year with the
// lines that hold an entry of the kind that kind selects.
void CollectAbsenceEntries(Session& session);

// An absence entry from..to (HHMM texts) is a whole day when it starts at
// 01:15, 11:15 or 21:15 or when to - from, taken on the HHMM numbers, is
// above 500; otherwise half a day.
bool IsWholeAbsenceDay(const QString& from, const QString& to);

// What one employee-day line is worth in absence days of one kind, judged
// over all its entries of that kind: a whole-day entry makes the day 1.0,
// otherwise each half entry 0.5, never more than 1.0. kinds holds one digit
// per counted entry ("2" whole, "1" half), in line order, for the day codes.
struct AbsenceDayValue {
    double days = 0.0;
    QString kinds;
};
AbsenceDayValue ValueAbsenceDay(const QString& line, QChar letter);
