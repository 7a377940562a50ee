/*
 * Reads and prunes an employee's change log and writes the employee's appointments into a calendar
 * folder. ExportOneTimeDays works from the day lines of the transfer table, ExportRecurring from
 * the recurring list. Both take the same path: DeleteItems clears earlier items by their Body
 * marker, ItemTexts builds the texts of a new item, and Write saves it and records the outcome.
 * One ExchangeCounts passes through these steps, and writing starts only when the deletion ended
 * as Done. PruneChangeLog belongs after an export, since it drops the transferred lines from the
 * log.
 */
#include "exchange/directexchange.h"

#include <QDate>
#include <QFileInfo>
#include <QTimeZone>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "exchange/exchangesession.h"
#include "exchange/icalendarstamps.h"
#include "exchange/icalendarwriter.h"
#include "exchange/outlookexport.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"

namespace {

const QString kHidden = QStringLiteral("ausgeblendet");

// A local time of the day; 24:00 is the next day's midnight.
QDateTime At(const QDate& date, int hour, int minute) {
    // QTime takes hours 0 to 23, so hour 24 must become hour 0 of the following day: 24:00 on
    // 31.12. is 00:00 on 01.01.
    if (hour == 24) return QDateTime(date.addDays(1), QTime(0, minute));
    return LocalWallTime(date, QTime(hour, minute));
}

// The Body of an item: the marker, or the imported item's own text with its marker turned.
QString BodyOf(const QString& marker, const QString& detail) {
    // The marker's third letter picks its import counterpart: "vAE" looks for "vOE", "vAW" for
    // "vOW". Both "vOE abc" and plain "abc" end as "vAE abc", so the next export finds its item by
    // the start of the Body.
    const QString imported = QStringLiteral("vO") + marker.at(2);
    if (detail.startsWith(imported)) return QStringLiteral("vA") + detail.mid(2);
    return marker + u' ' + detail;
}

// Kind, subject, place and Body of an item; a private description of an
// employee with a password hides the place and the detail as well.
CalendarItem ItemTexts(const QString& marker, const ExportInput& in, const QString& kind,
                       const QString& description, const QString& storedExtended) {
    const PlaceAndDetail extended = SplitForItem(storedExtended);
    CalendarItem item;
    item.Categories = KindNameInList(in.kindNames, kind);
    item.Location = extended.place;
    item.Body = BodyOf(marker, extended.detail);
    QString subject = FilterText(description);
    if (description.startsWith(u'~') && !in.showsPrivate) {
        subject = kHidden;
        item.Location = kHidden;
        // The marker stays in front even when the text is hidden; without it the next export would
        // not delete this item.
        item.Body = marker + u' ' + kHidden;
    }
    item.Subject = subject.isEmpty() ? item.Categories : subject;
    return item;
}

// Deletes the folder's items chosen by take, last first. A refused deletion
// is not counted; a failure of the server ends the run.
void DeleteItems(CalendarFolder& folder, const std::function<bool(const CalendarItem&)>& take,
                 ExchangeCounts& counts) {
    QVector<CalendarItem> items;
    counts.result = folder.Items(items);
    if (counts.result != StoreResult::Done) return;
    for (int n = items.size() - 1; n >= 0; --n) {
        if (!take(items[n])) continue;
        const StoreResult r = folder.Delete(items[n]);
        // Changed leaves the item in the folder and the loop goes on; any other failure stops
        // here, with deleted holding the number removed so far.
        if (r == StoreResult::Done)
            ++counts.deleted;
        else if (r != StoreResult::Changed) {
            counts.result = r;
            return;
        }
    }
}

// "DD.MM.YYYY HH:MM-HH:MM subject"; a series names its period first.
QString SlotText(const CalendarItem& item) {
    QString when = item.Start.toString(QStringLiteral("dd.MM.yyyy"));
    if (item.IsRecurring && item.pattern.PatternEndDate.isValid())
        when += u'-' + item.pattern.PatternEndDate.toString(QStringLiteral("dd.MM.yyyy"));
    // A series carries its length in Duration, a one-time item in the distance from Start to End.
    // QTime wraps at midnight, so 60 minutes from 23:00 read "23:00-00:00".
    const int minutes = item.IsRecurring ? item.Duration : int(item.Start.secsTo(item.End) / 60);
    const QString from = item.Start.toString(QStringLiteral("HH:mm"));
    const QString to = item.Start.time().addSecs(minutes * 60).toString(QStringLiteral("HH:mm"));
    return when + u' ' + (item.AllDayEvent ? QStringLiteral("ganztags") : from + u'-' + to) + u' ' +
           item.Subject;
}

// False when the run must end; an item the server refused is listed and the run goes on.
bool Write(CalendarFolder& folder, CalendarItem& item, ExchangeCounts& counts) {
    const StoreResult r = folder.Save(item);
    if (r == StoreResult::Refused) {
        // counts.result stays Done here, so a run with refused items still ends as Done and
        // callers must look at refused as well.
        counts.refused.push_back({SlotText(item), folder.RefusalAnswer()});
        return true;
    }
    if (r != StoreResult::Done) {
        counts.result = r;
        return false;
    }
    ++counts.written;
    return true;
}

}  // namespace

QString ChangeLogName(ExchangeLayer& session, const QString& employeeKey) {
    // Only the bare file name: callers put the data folder in front for the path and "~" in front
    // for the lock.
    return QFileInfo(OutlookListFilePathOf(session, employeeKey)).fileName();
}

bool IsRecurringLogLine(const QString& line) {
    // A day line has digits of its year in these three places, so one matching letter is enough to
    // tell the two apart.
    return line.mid(0, 1) == QLatin1String("w") || line.mid(1, 1) == QLatin1String("d") ||
           line.mid(2, 1) == QLatin1String("h");
}

namespace {
QString DayOf(const QString& line) {
    // The line starts with YYYYMMDD, so "20240315K7=" gives "15.03.2024".
    return line.mid(6, 2) + u'.' + line.mid(4, 2) + u'.' + line.left(4);
}
}  // namespace

ChangeLogListing ReadChangeLog(ExchangeLayer& session, const QString& employeeKey) {
    ChangeLogListing out;
    const QString path = session.dataFolder.path + ChangeLogName(session, employeeKey);
    if (!QFileInfo::exists(path)) {
        out.refusal = SaveList(path, StringList());
        if (out.refusal) out.status = ChangeLogStatus::CannotCreate;
    }
    // The second look at the disk decides: if the file exists by now, reading goes on even when
    // creating it was refused, and LoadData's answer replaces that refusal.
    if (!QFileInfo::exists(path)) {
        if (out.status != ChangeLogStatus::CannotCreate) out.status = ChangeLogStatus::Missing;
        return out;
    }
    StringList lines;
    out.refusal = LoadData(session, path, lines);
    if (out.refusal) {
        out.status = ChangeLogStatus::Unreadable;
        return out;
    }
    out.status = ChangeLogStatus::Read;
    out.lines = lines.Lines();
    for (const QString& line : out.lines) {
        if (IsRecurringLogLine(line))
            out.recurringChanged = true;
        else
            out.days << DayOf(line);
    }
    return out;
}

ChangeLogPruning PruneChangeLog(ExchangeLayer& session, const QString& employeeKey,
                                const QStringList& transferred) {
    ChangeLogPruning out;
    const QString name = ChangeLogName(session, employeeKey);
    // The lock spans reading, filtering and writing, so the rest written back is based on the log
    // as it stood under the lock.
    HeldLock lock(session, u'~' + name);
    if (!lock.Held()) {
        out.refusal = lock.Refused();
        return out;
    }
    const QString path = session.dataFolder.path + name;
    StringList log;
    if (QFileInfo::exists(path))
        if ((out.refusal = LoadData(session, path, log))) return out;
    const QString recurringLine = QStringLiteral("wdhterm_") + employeeKey;
    StringList rest;
    for (const QString& line : log.Lines()) {
        // Day lines must match as a whole, so a line for the same day with different text after
        // "=" stays in the log. The "=" in the last test keeps key "12" from matching
        // "wdhterm_123".
        if (transferred.contains(line) || line == recurringLine || line.startsWith(recurringLine + u'='))
            continue;
        rest.Add(line);
    }
    if (QFileInfo::exists(path))
        if ((out.refusal = SaveList(path, rest))) return out;
    // Set before the release, because the log is already written: a refusal beside done means a
    // lock that stayed, so callers test done and not refusal.
    out.done = true;
    out.refusal = lock.Release();
    out.remaining = rest.Lines();
    for (const QString& line : out.remaining)
        if (!IsRecurringLogLine(line)) out.remainingDays << DayOf(line);
    return out;
}

PlaceAndDetail SplitForItem(const QString& stored) {
    PlaceAndDetail out;
    const int mark = stored.indexOf(QStringLiteral("$§"));
    int end = stored.indexOf(u'$');
    const int section = stored.indexOf(u'§');
    // The place ends at the first "$", or one character before the first "§" if that comes
    // earlier. "Raum 5$§Akte$§mehr" gives place "Raum 5" and detail "Akte", line break, "mehr";
    // without "$§" the detail stays empty.
    if (section > 0 && (end < 0 || section - 1 < end)) end = section - 1;
    out.place = LeftCharacters(end < 0 ? stored : stored.left(end), 60);
    if (mark >= 0)
        out.detail =
            LeftCharacters(stored.mid(mark + 2), 180).replace(QStringLiteral("$§"), QStringLiteral("\r\n"));
    return out;
}

ExchangeCounts ExportOneTimeDays(ExchangeLayer& session, CalendarFolder& folder, const ExportInput& in,
                                 const QStringList& tableLines, const ExportProgress& progress) {
    ExchangeCounts counts;
    QVector<QDate> days;
    QStringList dayKeys;
    for (const QString& line : tableLines) {
        if (IsRecurringLogLine(line)) continue;
        const QDate d = QDate::fromString(line.left(8), QStringLiteral("yyyyMMdd"));
        if (!d.isValid()) continue;
        days << d;
        // days and dayKeys grow together and share one index; the key is the part before "=",
        // under which the month file holds the day.
        dayKeys << line.section(u'=', 0, 0);
    }
    DeleteItems(
        folder,
        [&](const CalendarItem& item) {
            if (!item.Body.startsWith(QLatin1String("vAE"))) return false;
            for (const QDate& d : days)
                if (item.Start >= QDateTime(d, QTime(0, 0)) && item.Start <= QDateTime(d, QTime(23, 59)))
                    return true;
            return false;
        },
        counts);
    if (counts.result != StoreResult::Done) return counts;

    // Zero equals no year-month number, so the first day loads its files. Days of the same month
    // in a row then share one load.
    int loadedMonth = 0;
    StringList monthLines, descriptions;
    for (int i = 0; i < days.size(); ++i) {
        const QDate& d = days[i];
        const int ym = d.year() * 100 + d.month();
        if (ym != loadedMonth) {
            monthLines.Clear();
            descriptions.Clear();
            counts.refusal =
                LoadData(session, session.dataFolder.path + QString::asprintf("dv%.6i.vld", ym), monthLines);
            if (!counts.refusal)
                counts.refusal = LoadData(
                    session, session.dataFolder.path + QString::asprintf("de%.6i.vld", ym), descriptions);
            if (counts.refusal) {
                counts.result = StoreResult::Failed;
                return counts;
            }
            loadedMonth = ym;
        }
        const QStringList items = EntriesRead(monthLines.Value(dayKeys[i])).toString().split(u'#');
        for (const QString& stored : items) {
            // Layout: kind in character 0, start in 1 to 4, end in 5 to 8, text from 9, as in
            // "T08000930Text". The length test also drops the single empty piece that split
            // returns for a day without entries.
            if (stored.size() < 9) continue;
            const QString kind = stored.left(1), from = stored.mid(1, 4), to = stored.mid(5, 4);
            CalendarItem item =
                ItemTexts(QStringLiteral("vAE"), in, kind, stored.mid(9),
                          descriptions.Value(dayKeys[i] + from + to + QStringLiteral("---") + kind));
            item.Start = At(d, from.left(2).toInt(), from.mid(2).toInt());
            item.End = At(d, to.left(2).toInt(), to.mid(2).toInt());
            // A start in the skipped hour takes its end along when calendars move it.
            if (!QDateTime(d, QTime(from.left(2).toInt(), from.mid(2).toInt())).isValid())
                item.End = item.Start.addSecs(60LL * (to.left(2).toInt() * 60 + to.mid(2).toInt() -
                                                      from.left(2).toInt() * 60 - from.mid(2).toInt()));
            // An absence is marked as lasting all day by the fixed times 01:15 to 01:30.
            item.AllDayEvent =
                IsAbsenceKind(kind[0]) && from == QLatin1String("0115") && to == QLatin1String("0130");
            if (!Write(folder, item, counts)) return counts;
        }
        if (progress) progress(i + 1, int(days.size()));
    }
    return counts;
}

ExchangeCounts ExportRecurring(CalendarFolder& folder, const ExportInput& in, const StringList& recurringList,
                               const ExportProgress& progress) {
    ExchangeCounts counts;
    DeleteItems(
        folder, [](const CalendarItem& item) { return item.Body.startsWith(QLatin1String("vAW")); }, counts);
    if (counts.result != StoreResult::Done) return counts;
    const QVector<RecurringSlot> slotList = ParseRecurringEntries(recurringList.Value(in.employeeKey));
    // Exception lists are matched to slots by position, so slotList must keep its parsed order;
    // value() gives an empty list where there is none.
    const QVector<QVector<int>> exceptionDays = ExceptionDaysOf(recurringList, in.employeeKey);
    counts.slotCount = slotList.size();
    for (int index = 0; index < slotList.size(); ++index) {
        const RecurringSlot& slot = slotList[index];
        if (progress) progress(index, counts.slotCount);
        const QChar rule = slot.RuleLetter.isEmpty() ? QChar() : slot.RuleLetter[0];
        // A missing or non-numeric parameter becomes 0. For a weekly rule that fails the test of
        // p1, so the slot is counted as not written.
        const int p1 = slot.RuleParams.mid(0, 1).toInt(), p2 = slot.RuleParams.mid(1, 1).toInt();
        // Even or odd weeks have no item pattern: a plain item would stand for the whole period.
        const bool writable = rule == u'T' || rule == u'J' || (rule == u'W' && p2 == 0 && p1 >= 1 && p1 <= 7);
        // The series starts on its rule's first day: a calendar counts the start as one of its days.
        const QDate first = FirstDayOfRule(slot.RuleText);
        if (!writable || !first.isValid()) {
            ++counts.notWritten;
            continue;
        }
        // The key repeats the slot's times, rule and kind letter; it must be put together exactly
        // as stored, or place and detail come back empty.
        const QString extendedKey = in.employeeKey + QStringLiteral("_erw") + slot.FromHour +
                                    slot.FromMinute + slot.ToHour + slot.ToMinute + slot.RuleLetter +
                                    slot.RuleParams + slot.TypeLetter;
        CalendarItem item = ItemTexts(QStringLiteral("vAW"), in, slot.TypeLetter, slot.Description,
                                      recurringList.Value(extendedKey));
        const QDate end = QDate::fromString(slot.EndDate, QStringLiteral("dd.MM.yyyy"));
        item.Start = At(first, slot.FromHour.toInt(), slot.FromMinute.toInt());
        item.End = At(first, slot.ToHour.toInt(), slot.ToMinute.toInt());
        // Counted in minutes of the day, so an end at 24:00 works: 23:00 to 24:00 is 1440 - 1380 =
        // 60.
        item.Duration = (slot.ToHour.toInt() * 60 + slot.ToMinute.toInt()) -
                        (slot.FromHour.toInt() * 60 + slot.FromMinute.toInt());
        for (const int ymd :
             ExceptionDaysToWrite(QTimeZone::systemTimeZone(), slot.RuleText, exceptionDays.value(index)))
            if (ymd > 0) item.exceptionDays << QDate(ymd / 10000, ymd / 100 % 100, ymd % 100);
        RecurrencePattern& p = item.GetRecurrencePattern();
        p.PatternStartDate = first;
        p.PatternEndDate = end;
        p.Interval = 1;
        if (rule == u'J') {
            p.RecurrenceType = 5;
            p.Interval = 12;
        } else if (rule == u'T') {
            // With Sunday 1, Monday 2 up to Saturday 64, the masks are Monday to Friday (62), all
            // days (127), all but Sunday (126) and all but Saturday (63). A daily rule thus uses
            // the same recurrence type as a weekly one.
            static constexpr int kMasks[] = {62, 127, 126, 63};
            p.RecurrenceType = 1;
            p.DayOfWeekMask = p2 >= 0 && p2 <= 3 ? kMasks[p2] : 127;
        } else {
            p.RecurrenceType = 1;
            p.DayOfWeekMask = 1 << (p1 % 7);  // Monday 2 … Saturday 64, Sunday 1
        }
        if (!Write(folder, item, counts)) return counts;
    }
    if (progress) progress(counts.slotCount, counts.slotCount);
    return counts;
}
