/*
 * Reads the daily log of the online intake and applies a logged appointment by hand. A logged
 * entry is a block of lines tagged T0 to T3, which is cut into fields by fixed columns and turned
 * into the key and text under which the month file would hold it. Applying looks that text up
 * before and after the change, and only a visible effect adds a line to the log. That line is
 * written under a marker file, into the block found again in a fresh read. The remaining functions
 * find the days that have a log and serve a small month calendar.
 */
#include "webpublish/intakelog.h"

#include <QFile>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/textcut.h"
#include "platform/clock.h"
#include "webpublish/onlineintake.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentry.h"

namespace {
// The T digit 0..3 of a T line, else -1.
int TLineDigit(const QString& line) {
    // The tag fills the indexes 18 to 21, so a shorter line cannot hold one: "(T2)" there gives 2.
    if (line.size() < 22 || line[18] != u'(' || line[19] != u'T' || line[21] != u')') return -1;
    const int digit = line[20].digitValue();
    return digit >= 0 && digit <= 3 ? digit : -1;
}

bool IsSeparator(const QString& line) {
    return line.size() > 20 && line[0] == u'-' && line[2] == u'-' && line[20] == u'-';
}

// Gives a null character past the end, so short lines need no length check at the callers. The
// index must not be negative.
QChar At(const QString& text, int i) {
    return i < text.size() ? text[i] : QChar();
}
}  // namespace

// Index 18 is the first character after a stamp of 15 characters and " : ", the same place where a
// T line has its bracket.
IntakeLineColour IntakeLogLineColour(const QString& line) {
    const QChar c = At(line, 18);
    return c == u'!' ? IntakeLineColour::Red : c == u'#' ? IntakeLineColour::Green : IntakeLineColour::Black;
}

// Accepts any of the four T lines of a block. The digit leads back to the T1 line: for a T2 line
// at index 12, firstLine is 11 and the T0 line is at 10.
std::optional<LoggedEntry> ReadLoggedEntry(const QStringList& lines, int line) {
    if (line < 0 || line >= lines.size()) return std::nullopt;
    const int digit = TLineDigit(lines[line].left(200));
    if (digit < 0) return std::nullopt;
    LoggedEntry e;
    e.firstLine = line - digit + 1;
    // The T0 line must exist above and the T1 line inside the list; a T3 tag at index 1 would give
    // -1 and is refused.
    if (e.firstLine < 1 || e.firstLine >= lines.size()) return std::nullopt;
    // Used when no separator follows. It may lie past the end of the list, so whoever inserts
    // there has to limit it.
    e.endLine = e.firstLine + 4;
    for (int i = e.firstLine; i < lines.size(); ++i)
        if (IsSeparator(lines[i])) {
            e.endLine = i;
            break;
        }
    const auto lineAt = [&](int i) { return i >= 0 && i < lines.size() ? lines[i] : QString(); };
    e.stamp = lineAt(e.firstLine - 1).left(15);
    // The T1 line pads its key and kind to characters: its positions count characters.
    const QString t1 = lineAt(e.firstLine);
    const auto field = [&t1](int from, int count) { return MidCharacters(t1, from, count); };
    QString employee = field(23, 10);
    while (employee.endsWith(u' ')) employee.chop(1);
    e.employee = employee;
    e.date = field(34, 10);
    // Turns "2024-03-05" into "05.03.2024", the form EntryLookupOf() cuts up by position. Any
    // other text stays as it is.
    if (e.date.size() >= 10 && e.date[4] == u'-' && e.date[7] == u'-')
        e.date = e.date.mid(8, 2) + u'.' + e.date.mid(5, 2) + u'.' + e.date.left(4);
    e.kind = At(field(45, 1), 0);
    e.fromHour = field(64, 2);
    e.fromMinute = field(67, 2);
    e.toHour = field(70, 2);
    e.toMinute = field(73, 2);
    e.action = At(field(76, 1), 0);
    e.description = MidCharacters(lineAt(e.firstLine + 1), 23, MaxDescriptionLength);
    // The T3 line carries place and detail with "$§" between them: "Saal$§Beamer" gives the place
    // "Saal" and the detail "Beamer". Without the mark everything is the place. The split comes
    // before the length limits, so a long place cannot push the mark out.
    const QString t3 = lineAt(e.firstLine + 2).mid(23);
    const qsizetype split = t3.indexOf(QStringLiteral("$§"));
    e.place = LeftCharacters(split < 0 ? t3 : t3.left(split), MaxPlaceLength);
    if (split >= 0) e.detail = MidCharacters(t3, split + 2, MaxDetailLength);
    return e;
}

// Builds the day key as year, month, day and employee: "05.03.2024" becomes "20240305" followed by
// the employee.
EntryLookup EntryLookupOf(const LoggedEntry& e, bool allDay, int workHoursFrom, int workHoursTo) {
    // The date is DD.MM.YYYY here.
    const QString dayKey = e.date.mid(6, 4) + e.date.mid(3, 2) + e.date.left(2) + e.employee;
    QString times = e.fromHour + e.fromMinute + e.toHour + e.toMinute;
    // The working hours are numbers with the hour in the hundreds: 830 and 1700 give "08301700",
    // comparable with the joined times of the entry.
    const QString work = QString::asprintf("%2.2i%2.2i%2.2i%2.2i", workHoursFrom / 100, workHoursFrom % 100,
                                           workHoursTo / 100, workHoursTo % 100);
    // With allDay set, an entry of kind G, K or U that spans exactly the working hours is looked
    // up under the all-day times instead.
    if (allDay && QStringLiteral("GKU").contains(e.kind) && !e.kind.isNull() && times == work)
        times = kAllDayFrom + kAllDayTo;
    return {dayKey, QString(e.kind.isNull() ? QChar(u'?') : e.kind) + times + e.description};
}

Outcome<bool> FindInMonthFile(WebPublishLayer& session, const EntryLookup& lookup) {
    const QString path =
        session.dataFolder.path + QStringLiteral("dv") + lookup.dayKey.left(6) + QStringLiteral(".vld");
    // A month without a file simply does not hold the entry; only a file that fails to load is a
    // refusal.
    if (!QFile::exists(path)) return false;
    StringList month;
    if (Refusal refusal = LoadData(session, path, month)) return refusal;
    const int i = month.IndexOfName(lookup.dayKey);
    if (i < 0) return false;
    // A day's value holds its entries separated by '#'. Only the first 74 characters of each are
    // compared: one for the kind, eight for the times and 65 for the description.
    for (const QString& item : month.ValueFromIndex(i).split(u'#', Qt::SkipEmptyParts))
        if (LeftCharacters(item, 74) == lookup.text) return true;
    return false;
}

// The stamp and " : " put the '#' at index 18, so the line shows green and is not taken for a T
// line. One arg() call fills all places at once, so a percent sign in a field is not replaced
// again.
QString ManualLogLine(const QString& stamp, const LoggedEntry& e, const QString& kindName, bool deleted) {
    return QStringLiteral("%1 : # Termin manuell %2 # %3 %4 %5 %6:%7 %8:%9")
        .arg(stamp, deleted ? QStringLiteral("gelöscht") : QStringLiteral("übernommen"), e.employee, e.date,
             kindName.isEmpty() ? QStringLiteral("???") : kindName, e.fromHour, e.fromMinute, e.toHour,
             e.toMinute);
}

// Inserts the line at the end of the block that starts with t0Line. The marker file is taken
// before the log is read and held until it is saved, so that no writer using the same marker can
// change the log in between.
ManualLineOutcome AddManualLogLine(WebPublishLayer& session, const QDate& day, const QString& t0Line,
                                   const QString& line) {
    const QString path = IntakeLogFilePath(session, day.year(), day.month(), day.day());
    const Refusal notSaved =
        Refusal::Stated(QStringLiteral("Änderungen am Protokoll konnten nicht gespeichert werden"));
    if (!QFile::exists(path)) return {ManualLineResult::NoLog, -1, notSaved};
    const QString lockName = IntakeLogLockName(day.year(), day.month(), day.day());
    const QString lock = session.dataFolder.path + lockName;
    if (const MarkerFile taken = TakeMarkerFile(lock, 10, 300, false); taken != MarkerFile::Created)
        return {ManualLineResult::Locked, -1, LockRefusalIn(session.dataFolder.path, lockName, taken)};
    // A log that no longer holds the entry's block keeps the line unwritten too.
    ManualLineOutcome outcome{ManualLineResult::NotWritten, -1, notSaved};
    StringList log;
    if (Refusal r = RereadData(session, path, log)) {
        outcome.refusal = r;
    } else {
        QStringList& lines = log.Lines();
        // The block is found again by its T0 line: the intake may have added blocks meanwhile.
        const int t0 = int(lines.indexOf(t0Line));
        const std::optional<LoggedEntry> e = t0 < 0 ? std::nullopt : ReadLoggedEntry(lines, t0);
        if (e) {
            // Limited to the list size because endLine may be an estimate past the end. Where a
            // separator was found, the line goes directly above it and stays inside the block.
            const int at = std::min(e->endLine, int(lines.size()));
            lines.insert(at, line);
            // When saving is refused, the outcome stays NotWritten and carries that refusal.
            outcome.refusal = SaveList(session, path, log);
            if (!outcome.refusal) outcome = {ManualLineResult::Written, at};
        }
    }
    // Every path after the marker was taken comes through here; an early return above would leave
    // the log locked.
    DeleteMarkerFile(lock);
    return outcome;
}

// No value has two meanings: if the day has no log, refusal is left as the caller passed it, and
// if the log could not be loaded, refusal says why.
std::optional<QStringList> ReadIntakeLog(WebPublishLayer& session, const QDate& day, Refusal& refusal) {
    const QString path = IntakeLogFilePath(session, day.year(), day.month(), day.day());
    if (!QFile::exists(path)) return std::nullopt;
    StringList log;
    refusal = LoadData(session, path, log);
    if (refusal) return std::nullopt;
    return log.Lines();
}

QSet<int> DaysWithIntakeLog(WebPublishLayer& session, int year, int month) {
    QSet<int> days;
    // An invalid month has 0 days, which gives an empty set.
    const int count = QDate(year, month, 1).daysInMonth();
    for (int d = 1; d <= count; ++d)
        if (QFile::exists(IntakeLogFilePath(session, year, month, d))) days.insert(d);
    return days;
}

StringList ManualEntryFields(const LoggedEntry& e, const QString& actionText) {
    StringList fields;
    const auto add = [&](const QString& name, const QString& value) { fields.Add(name + u'=' + value); };
    add(EntryField::Capture, kOnlineCapture);
    // The action is written as its first letter, two spaces and the full text: "Neu" becomes "N
    // Neu".
    add(EntryField::Action, actionText.left(1) + QStringLiteral("  ") + actionText);
    add(EntryField::Employee, e.employee);
    add(EntryField::Pin, QStringLiteral("????"));
    add(EntryField::Date, e.date);
    add(EntryField::Kind, e.kind.isNull() ? QStringLiteral("?") : QString(e.kind));
    add(EntryField::FromHour, e.fromHour);
    add(EntryField::FromMinute, e.fromMinute);
    add(EntryField::ToHour, e.toHour);
    add(EntryField::ToMinute, e.toMinute);
    add(EntryField::Description, e.description);
    add(EntryField::Place, e.place);
    add(EntryField::Detail, e.detail);
    return fields;
}

// Judges the effect by the month file and not by the result of the apply step, which is only
// passed on in r.applied. Refusals of every step are collected, so one call can return several.
ManualApplyResult ApplyLoggedEntryByHand(WebPublishLayer& session, const LoggedEntry& entry,
                                         const QString& actionText, const QString& kindName,
                                         const QDate& logDay, const QString& t0Line, int workHoursFrom,
                                         int workHoursTo) {
    const EntryLookup lookup = EntryLookupOf(entry, true, workHoursFrom, workHoursTo);
    ManualApplyResult r{ApplyOutcome::NotApplied};
    const auto found = [&r](const Outcome<bool>& lookedUp) {
        if (lookedUp.Refused()) r.refusals.push_back(lookedUp.refusal);
        return lookedUp.value;
    };
    // Has to come before the apply step: a deletion counts only if the entry was there first.
    r.foundBefore = found(FindInMonthFile(session, lookup));
    IntakeRun run;  // the viewer leaves no hints
    r.applied = ApplyOnlineEntry(session, ManualEntryFields(entry, actionText), ApplyMode::FromViewer, run);
    r.refusals.insert(r.refusals.end(), run.refusals.begin(), run.refusals.end());
    r.foundAfter = found(FindInMonthFile(session, lookup));
    // An action text starting with 'L' is a deletion. Anything else is due a line when the entry
    // is there afterwards, even if it was there before.
    const bool deletion = actionText.startsWith(u'L');
    // A deletion that took effect is logged as one; one that found nothing to
    // delete, or was refused, leaves the log alone.
    r.lineDue = deletion ? r.foundBefore && !r.foundAfter : r.foundAfter;
    if (!r.lineDue) return r;
    const QDateTime now = Clock::Now();
    // Exactly 15 characters, such as "05.03. 14:07:09", which the fixed columns of the log rely
    // on.
    const QString stamp =
        QString::asprintf("%2.2i.%2.2i. %.2i:%.2i:%.2i", now.date().day(), now.date().month(),
                          now.time().hour(), now.time().minute(), now.time().second());
    r.line = ManualLogLine(stamp, entry, kindName, deletion);
    // The line goes into the log of logDay, where the block stands, although its stamp shows the
    // present time.
    r.logged = AddManualLogLine(session, logDay, t0Line, r.line);
    if (r.logged.refusal) r.refusals.push_back(r.logged.refusal);
    return r;
}

// Maps a click to a day of the month, or 0 when it hits none. The grid has six weeks of seven
// cells, with Monday on the left.
int LogCalendarDayAt(int x, int y, const QDate& firstOfMonth) {
    constexpr int kCellWidth = 21, kCellHeight = 18;
    if (x <= -4 || x >= 151 || y <= -4 || y >= 109) return 0;
    const int first = firstOfMonth.dayOfWeek();
    for (int m = 1; m <= 42; ++m) {
        const int left = (m - 1) % 7 * kCellWidth, top = (m - 1) / 7 * kCellHeight;
        // Only the upper 12 pixels of each 18 pixel row count, so a click between two rows gives
        // 0.
        if (x - left > 0 && x - left <= kCellWidth && y - top > 0 && y - top < 13) {
            // Cells before the first are zero or negative: if the month starts on a Wednesday (3),
            // cell 3 is day 1 and cell 2 gives 0.
            const int day = m - first + 1;
            return day >= 1 && day <= firstOfMonth.daysInMonth() ? day : 0;
        }
    }
    return 0;
}

// Steps on copies, so a step out of the range leaves year and month untouched and returns false:
// forward from December 2030 is refused, as is back from January 1980.
bool StepLogCalendar(int& year, int& month, CalendarStep step) {
    constexpr int kFirstYear = 1980, kLastYear = 2030;
    int y = year, m = month;
    switch (step) {
        case CalendarStep::MonthBack:
            if (--m < 1) m = 12, --y;
            break;
        case CalendarStep::MonthForward:
            if (++m > 12) m = 1, ++y;
            break;
        case CalendarStep::YearBack:
            --y;
            break;
        case CalendarStep::YearForward:
            ++y;
            break;
    }
    if (y < kFirstYear || y > kLastYear) return false;
    year = y;
    month = m;
    return true;
}
