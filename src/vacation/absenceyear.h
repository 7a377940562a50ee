#pragma once
// The absence year overview's state that other units use: which kind it
// collects, the collected day lines and the row of every shown employee.
#include <QChar>
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct VacationLayer;

// Which entries the overview collects; the values are the dialog's former numbers.
enum class AbsenceYearKind {
    None = 0,
    Vacation = 4,  // vacation entries ("U")
    Sick = 5,      // sick entries ("K")
};

struct AbsenceYearState {
    AbsenceYearKind kind = AbsenceYearKind::None;
    QChar EntryLetter = u'-';
    // Day lines holding an entry of the kind, each once, in ascending text
    // order (date, then employee key).
    StringList overviewLines;
    StringList RowPositions;  // "<key>=<row position + 1>" of the shown employees
};

// Fills overviewLines from the twelve month files of the shown year with the
// lines that hold an entry of the kind that kind selects. The month files
// that could not be read, in month order: the caller tells each.
[[nodiscard]] std::vector<Refusal> CollectAbsenceEntries(VacationLayer& session);

// An absence entry from..to (HHMM texts) is a whole day when it starts at
// 01:15, 11:15 or 21:15 or when to - from, taken on the HHMM numbers, is
// above 500; otherwise half a day.
bool IsWholeAbsenceDay(const QString& from, const QString& to);

// Which halves of one employee-day the entries of one kind cover. Entries are
// read one by one (kind letter, eight time digits, description up to "#"), so
// a "=" or "#" inside a description is never taken for an entry. A whole-day
// entry covers both halves; a half entry the morning when it ends nearer to
// noon than it starts before it, else the afternoon. A half is counted once,
// however many entries fall on it.
struct AbsenceHalves {
    bool morning = false, afternoon = false;
    bool wholeEntry = false;  // a whole-day entry among them
    bool Any() const { return morning || afternoon; }
    double Days() const { return 0.5 * (int(morning) + int(afternoon)); }
    // One digit per day code: "2" for a whole-day entry, else "1" per covered half.
    QString Kinds() const;
};
AbsenceHalves AbsenceHalvesOfDay(const QString& dayLine, QChar letter);
