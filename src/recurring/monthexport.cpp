/*
 * Produces the month's appointments as fixed-width text lines, names the export files and splits
 * the lines into table cells again. ReadExportMonth loads the month and its extended descriptions,
 * ListMonthAppointments writes the recurring lines and then the one-time lines, and the result
 * goes to SaveExportText or through CutExportLine. The line formats and the cut positions depend
 * on each other, so a changed column width has to be changed in all of them.
 */
#include "recurring/monthexport.h"

#include <QDate>
#include <QFileInfo>

#include "appointments/eventlog.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"

namespace {

const QString kHidden = QStringLiteral("ausgeblendet");

// Replaces the two-character mark by two blanks, so the length stays the same. Text beyond the
// first 270 characters is left as it is.
QString Extended(const QString& value) {
    const qsizetype scanned = UnitsOfLeadingCharacters(value, 270);
    return value.left(scanned).replace(QStringLiteral("$§"), QStringLiteral("  ")) + value.mid(scanned);
}

// "Zahnarzt" with the extended text "x" gives "Zahnarzt +T: x"; without one, two blanks follow the
// description, which CutExportLine trims.
QString Tail(const QString& description, const QString& extended) {
    return description + u' ' + (extended.isEmpty() ? QString() : QStringLiteral("+T:")) + u' ' + extended;
}

QString Time(const QString& hhmm) {
    return hhmm.left(2) + u':' + hhmm.mid(2, 2);
}

// Writes one output line per item of a "YYYYMMDDkey=item#item" line. Lines without an equals sign
// and employees outside the selection are skipped, unless all employees are wanted.
void ListOneTimeLine(const MonthExportInput& in, const QString& line, QStringList& out) {
    const int eq = line.indexOf(u'=');
    if (eq < 0) return;
    const QString name = line.left(eq);
    const QString day = name.mid(6, 2), month = name.mid(4, 2);
    const QString key = CutEmployeeKey(name.mid(8));
    if (!in.allEmployees && !in.selection.contains(key)) return;
    const QString longName = in.longNames.Value(key, kEmployeeLineMatch);
    const QString shownName = FitWithinUnits(longName.isEmpty() ? key : longName, 20);
    const QDate date(in.year, month.toInt(), day.toInt());
    const QString head = QStringLiteral("%1  %2.%3.%4  %5  -  ")
                             .arg(shownName, day.rightJustified(2), month.rightJustified(2))
                             .arg(in.year, 4)
                             .arg(WeekdayAbbreviation(date).rightJustified(2));
    // Without a showsPrivate function nothing is hidden.
    const bool clear = !in.showsPrivate || in.showsPrivate(key);
    const QStringList items = EntriesRead(QStringView(line).mid(eq + 1)).toString().split(u'#');
    for (const QString& item : items) {
        // An item needs a kind letter and two four-digit times, 9 characters in all; this also
        // drops the empty parts left by the split.
        if (item.size() < 9) continue;
        const QString kind = item.left(1), from = item.mid(1, 4), to = item.mid(5, 4);
        QString description = item.mid(9);
        // Rebuilds the name under which the extended text is stored, such as
        // "20240305key08000930---T". The last five values are inserted in one pass, so a percent
        // sign in the key is not taken for a placeholder.
        const QString extendedKey = QStringLiteral("%1%2%3%4%5---%6")
                                        .arg(in.year, 4, 10, QChar(u'0'))
                                        .arg(month, day, key, from + to, kind);
        QString extended = Extended(in.monthDescriptions.Value(extendedKey));
        // A leading "~" marks a private entry. Both texts are replaced, since the extended one
        // would otherwise still reveal it.
        if (description.startsWith(u'~') && !clear) {
            description = kHidden;
            extended = kHidden;
        }
        const QString kindName = FitWithinUnits(KindNameInList(in.kindNames, kind), 16);
        // For these three kinds the times 01:15 to 01:30 stand for a whole day. Both forms below
        // fill 19 characters between kind and description (2 + 5 + 5 + 5 + 2), so the description
        // starts in the same column.
        const bool allDay =
            (kind == QLatin1String("G") || kind == QLatin1String("U") || kind == QLatin1String("K")) &&
            from == QLatin1String("0115") && to == QLatin1String("0130");
        if (allDay)
            out << head + kindName + QStringLiteral("  ganztags         ") + Tail(description, extended);
        else
            out << head + kindName + QStringLiteral("  ") + Time(from).rightJustified(5) +
                       QStringLiteral("     ") + Time(to).rightJustified(5) + QStringLiteral("  ") +
                       Tail(description, extended);
    }
}

}  // namespace

// Adds the employee's recurring entries day by day, and within a day in slot order. Unlike the
// one-time lines, these show the employee key and not the long name.
void ListRecurringForMonth(RecurringLayer& session, const MonthExportInput& in, const QString& employeeKey,
                           QStringList& lines) {
    LoadRecurringSlots(session, employeeKey);
    // Held by value, so the loop keeps its list even if the session's slots change while it runs.
    const QVector<RecurringSlot> entries = session.recurring.loadedSlots.entries;
    const bool clear = !in.showsPrivate || in.showsPrivate(employeeKey);
    const int days = QDate(in.year, in.month, 1).daysInMonth();
    for (int d = 1; d <= days; ++d) {
        const QDate date(in.year, in.month, d);
        // Depends on the date alone, so it is worked out once per day and used for all slots.
        const RecurrenceDay day = DescribeRecurrenceDay(date);
        for (int s = 0; s < entries.size(); ++s) {
            const RecurringSlot& slot = entries[s];
            if (!SlotFallsOn(session, slot, s, employeeKey, day)) continue;
            // The times go into the lookup key as stored; padding is applied only to the printed
            // line.
            const QString extendedKey = employeeKey + QStringLiteral("_erw") + slot.FromHour +
                                        slot.FromMinute + slot.ToHour + slot.ToMinute + slot.RuleLetter +
                                        slot.RuleParams + slot.TypeLetter;
            QString extended = Extended(session.recurring.store.RecurringList.Value(extendedKey));
            QString description = slot.Description;
            if (description.startsWith(u'~') && !clear) {
                description = kHidden;
                extended = kHidden;
            }
            // Fixed columns: name at 0, date at 22, weekday at 34, rule letter at 38, kind at 41,
            // start at 59, end at 69 and text from 76. One-time lines have "-" in the rule column.
            lines << QStringLiteral("%1  %2.%3.%4  %5  %6  %7  %8:%9     ")
                             .arg(employeeKey.leftJustified(20))
                             .arg(d, 2, 10, QChar(u'0'))
                             .arg(in.month, 2, 10, QChar(u'0'))
                             .arg(in.year, 4)
                             .arg(WeekdayAbbreviation(date).rightJustified(2), slot.RuleLetter.left(1),
                                  FitWithinUnits(KindNameInList(in.kindNames, slot.TypeLetter), 16),
                                  slot.FromHour.rightJustified(2), slot.FromMinute.rightJustified(2)) +
                         slot.ToHour.rightJustified(2) + u':' + slot.ToMinute.rightJustified(2) +
                         QStringLiteral("  ") + Tail(description, extended);
        }
    }
}

// The two groups are not merged by date: recurring lines come first, then the one-time lines in
// file order.
QStringList ListMonthAppointments(RecurringLayer& session, const MonthExportInput& in) {
    QStringList out;
    const StringList& recurring = session.recurring.store.RecurringList;
    for (int i = 0; i < recurring.Count(); ++i) {
        const QString key = CutEmployeeKey(recurring.Name(i));
        if (!in.selection.contains(key)) continue;
        ListRecurringForMonth(session, in, key, out);
    }
    for (const QString& line : in.monthLines.Lines()) ListOneTimeLine(in, line, out);
    return out;
}

// A month without an appointment file is no refusal: lines stays empty and the descriptions are
// still loaded. lacking may be null.
Refusal ReadExportMonth(RecurringLayer& session, int year, int month, StringList& lines,
                        StringList& descriptions, Refusal* lacking) {
    const QString& dataFolder = session.dataFolder.path;
    const QString six = QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    const QString name = QStringLiteral("dv") + six + QStringLiteral(".vld");
    lines.Clear();
    descriptions.Clear();
    if (QFileInfo::exists(dataFolder + name)) {
        // Waits up to two seconds while a "~" companion of the file exists, then reads anyway.
        for (int i = 0; i < 2 && QFileInfo::exists(dataFolder + u'~' + name); ++i) Clock::Wait(1000);
        if (Refusal r = LoadData(session, dataFolder + name, lines)) return r;
        if (lacking) *lacking = MonthLacking(session, dataFolder + name);
        LogEvent(session, QStringLiteral("termaus einlesen %1").arg(name));
    }
    return LoadData(session, dataFolder + QStringLiteral("de") + six + QStringLiteral(".vld"), descriptions);
}

namespace {
// The quoted h is literal text: 5 March 2024, 14:05 gives "05032024_14h05".
QString Stamp(const QDateTime& now) {
    return now.toString(QStringLiteral("ddMMyyyy_HH'h'mm"));
}
QString MonthYear(int year, int month) {
    return QStringLiteral("%1_%2").arg(month, 2, 10, QChar(u'0')).arg(year, 4, 10, QChar(u'0'));
}
}  // namespace

// March 2024 exported at that time gives "termine_03_2024__05032024_14h05.txt"; the workbook name
// has a single underscore between the two parts.
QString ExportTextFileName(int year, int month, const QDateTime& now) {
    return QStringLiteral("termine_%1__%2.txt").arg(MonthYear(year, month), Stamp(now));
}

QString ExportWorkbookFileName(int year, int month, const QDateTime& now) {
    return QStringLiteral("termine_%1_%2.xlsx").arg(MonthYear(year, month), Stamp(now));
}

// Ends each line with CR LF, the last one included, and writes UTF-8 without a byte order mark.
bool SaveExportText(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += (line + QStringLiteral("\r\n")).toUtf8();
    return WriteWholeFile(path, bytes);
}

// Takes the columns apart by position and trims trailing blanks, while leading ones stay. Most
// cuts include a separator blank, such as 11 characters for the 10 of the date. An all-day line
// yields "ganztags" as start and an empty end; a line that is too short yields empty cells.
ExportRow CutExportLine(const QString& line) {
    auto cut = [&](int from, int length) {
        QString s = length < 0 ? line.mid(from) : line.mid(from, length);
        while (s.endsWith(u' ')) s.chop(1);
        return s;
    };
    return {cut(0, 21),  cut(22, 11), cut(34, 2), cut(38, 1),
            cut(41, 17), cut(59, 9),  cut(69, 6), cut(76, -1)};
}
