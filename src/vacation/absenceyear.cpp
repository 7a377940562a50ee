#include "vacation/absenceyear.h"

#include <algorithm>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/viewdate.h"
#include "staff/employees.h"
#include "vacation/vacationaccounts.h"
#include "vacation/vacationsession.h"

namespace {
QChar LetterOfKind(AbsenceYearKind kind) {
    if (kind == AbsenceYearKind::Vacation) return u'U';
    if (kind == AbsenceYearKind::Sick) return u'K';
    return u'-';
}

// Four digits of a stored time.
bool IsTimeDigits(const QString& hhmm) {
    if (hhmm.size() != 4) return false;
    for (const QChar c : hhmm)
        if (c < u'0' || c > u'9') return false;
    return true;
}
// An entry as the month files write it: a kind letter and four digits each for from and to.
bool IsWellFormed(const DayItem& item) {
    return item.kind != u'=' && item.kind != u'#' && IsTimeDigits(item.from) && IsTimeDigits(item.to);
}

// The entries of a day line. Its value begins behind the first "=", unless a
// key written with "=" of its own (by another program) pushes it to a later
// "=" before the first "#" behind which the rest reads as whole entries.
QVector<DayItem> EntriesOfDayLine(const QString& line) {
    const qsizetype first = line.indexOf(u'=');
    if (first < 0) return {};
    const qsizetype keyEnd = line.indexOf(u'#');
    // With one "=" before the first "#" there is nothing to choose between.
    const qsizetype second = line.indexOf(u'=', first + 1);
    if (second < 0 || (keyEnd >= 0 && second >= keyEnd)) return SplitDayValue(line.mid(first + 1));
    for (qsizetype eq = first; eq >= 0 && (keyEnd < 0 || eq < keyEnd); eq = line.indexOf(u'=', eq + 1)) {
        const QString value = line.mid(eq + 1);
        const QVector<DayItem> items = SplitDayValue(value);
        if (JoinDayValue(items) == value && std::all_of(items.begin(), items.end(), IsWellFormed))
            return items;
    }
    return SplitDayValue(line.mid(first + 1));
}
}  // namespace

bool IsWholeAbsenceDay(const QString& from, const QString& to) {
    return from.mid(1, 3) == QLatin1String("115") || to.toInt() - from.toInt() > 500;
}

QString AbsenceHalves::Kinds() const {
    if (wholeEntry) return QStringLiteral("2");
    return QString(int(morning) + int(afternoon), u'1');
}

AbsenceHalves AbsenceHalvesOfDay(const QString& dayLine, QChar letter) {
    AbsenceHalves h;
    // Most day lines of a year hold no entry of the kind: an entry of it writes
    // its letter into the value, so a value without the letter needs no split.
    const qsizetype value = dayLine.indexOf(u'=');
    if (value < 0 || dayLine.indexOf(letter, value + 1) < 0) return h;
    for (const DayItem& item : EntriesOfDayLine(dayLine)) {
        if (item.kind != letter || !IsWellFormed(item)) continue;
        if (IsWholeAbsenceDay(item.from, item.to)) {
            h.morning = h.afternoon = h.wholeEntry = true;
        } else if (item.to.toInt() - 1200 < 1200 - item.from.toInt()) {
            h.morning = true;
        } else {
            h.afternoon = true;
        }
    }
    return h;
}

std::vector<Refusal> CollectAbsenceEntries(VacationLayer& session) {
    std::vector<Refusal> unread;
    AbsenceYearState& u = session.vacation.absenceYear;
    u.EntryLetter = LetterOfKind(u.kind);
    QStringList collected;
    StringList monthLines;
    for (int month = 1; month <= 12; ++month) {
        session.vacation.accounts.ProgressBar1.Step();
        if (Refusal refused =
                LoadData(session, MonthFilePath(session, session.view.shownYear, month), monthLines))
            unread.push_back(std::move(refused));
        for (const QString& line : monthLines.Lines()) {
            if (line.size() <= 4) continue;
            if (AbsenceHalvesOfDay(line, u.EntryLetter).Any()) collected << line;
        }
    }
    u.overviewLines = StringList(SortedAlphabetically(collected));
    return unread;
}
