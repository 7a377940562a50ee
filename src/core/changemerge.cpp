#include "core/changemerge.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "core/changefiles.h"
#include "core/filestore.h"
#include "core/mainstate.h"
#include "planner/neighbourmonths.h"
#include "platform/registry.h"

namespace {

const QString kDelete = QStringLiteral("delete");
const QString kBefore = QStringLiteral("vorher");
constexpr int kMaxBookingNumber = 99;
constexpr int kNoTime = 9999;

// Applies every own file of a kind with at least minLines lines, in order.
void ForEachOwnFile(QChar kind, const QString& month, int minLines,
                    const std::function<void(const StringList&)>& apply) {
    for (const QString& path : FindOwnChangeFiles(kind, month)) {
        StringList lines;
        // The day and hint files may be enciphered like the month files.
        const bool appointmentFile = kind == u'1' || kind == u'3';
        if (!QFileInfo::exists(path) ||
            !(appointmentFile ? LoadDataFile(path, lines) : LoadTextFileOnce(path, lines)))
            continue;
        if (lines.Count() >= minLines && !lines.IsEmpty()) apply(lines);
    }
}

QString NameOf(const QString& line) {
    return line.left(line.indexOf(u'='));
}

QString ValueOf(const QString& line) {
    return line.mid(line.indexOf(u'=') + 1);
}

bool HasName(const QString& line) {
    return line.indexOf(u'=') > 0;
}

void DeleteNamed(StringList& list, const QString& name) {
    const int i = list.IndexOfName(name);
    if (i >= 0) list.Delete(i);
}

// The line takes the place of the line of its name, at the end of the list.
void ReplaceNamed(StringList& list, const QString& line) {
    DeleteNamed(list, NameOf(line));
    list.Add(line);
}

// An employee's recurring lines: the entry line, the exception days "_<key>"
// and the extended descriptions "<key>_erw" + twelve characters (times, rule,
// kind). The fixed length keeps a key such as "AB_erwin" apart from "AB".
bool IsRecurringLineOf(const QString& name, const QString& key) {
    if (name.compare(key, Qt::CaseInsensitive) == 0) return true;
    if (name.size() == key.size() + 1 && name.startsWith(u'_') &&
        QStringView(name).mid(1).compare(key, Qt::CaseInsensitive) == 0)
        return true;
    static const QString ext = QStringLiteral("_erw");
    return name.size() == key.size() + ext.size() + 12 && name.startsWith(key + ext, Qt::CaseInsensitive);
}

int Minutes(int hhmm) {
    return hhmm / 100 * 60 + hhmm % 100;
}

void ApplyBooking(StringList& bookings, const StringList& file) {
    const QString employee = file[0];
    const QString date = file[1];
    const int kind = CAtoi(file[2]);
    const int time = CAtoi(file[3]);
    if (time < 0 || time > kNoTime) return;
    const QString counterName = date + QStringLiteral("00") + employee;
    const int count = CAtoi(bookings.Value(counterName));
    auto bookingName = [&](int number) { return date + QString::asprintf("%.2i", number) + employee; };
    auto addBooking = [&](int number, int come, int go) {
        bookings.Add(bookingName(number) + QString::asprintf("=01%.4i02%.4i030000", come, go));
        bookings.SetValue(counterName, QString::number(number));
    };

    if (kind == 1) {
        if (count < kMaxBookingNumber) addBooking(count + 1, time, kNoTime);
        return;
    }
    if (count < 1) {
        addBooking(1, kNoTime, time);
        return;
    }
    const int open = bookings.IndexOfName(bookingName(count));
    if (open < 0) {
        if (count < kMaxBookingNumber) addBooking(count + 1, kNoTime, time);
        return;
    }
    const QString value = bookings.ValueFromIndex(open);
    const int come = CAtoi(value.mid(2, 4));
    int go = CAtoi(value.mid(8, 4));
    if (go == kNoTime) go = time;
    // Without a come time there is no duration; nor is there a negative one.
    const int duration = (come == kNoTime || go == kNoTime) ? 0 : std::max(0, Minutes(go) - Minutes(come));
    bookings[open] = bookingName(count) + QString::asprintf("=01%.4i02%.4i03%.4i", come, go, duration);
}

}  // namespace

void MergeMonthChangeFilesInto(StringList& entries, StringList* descriptions, int year, int month) {
    const QString yearMonth = QString::asprintf("%4.4i%2.2i", year, month);
    ForEachOwnFile(u'1', yearMonth, 2, [&](const StringList& file) {
        // A save that left the day line alone writes no new day line: the
        // descriptions then follow the "vorher" line directly.
        const QString& before = file[0];
        const bool dayLine =
            !before.startsWith(kBefore) || NameOf(file[1]) == NameOf(before).mid(kBefore.size());
        if (dayLine) {
            const QString& day = file[1];
            if (!HasName(day)) return;
            DeleteNamed(entries, NameOf(day));
            if (ValueOf(day) != kDelete) entries.Add(day);
        }
        if (!descriptions) return;
        for (int i = dayLine ? 2 : 1; i < file.Count(); ++i) {
            const QString& line = file[i];
            if (!HasName(line)) continue;
            // The old line of a description the save removed.
            if (line.startsWith(kBefore))
                DeleteNamed(*descriptions, NameOf(line).mid(kBefore.size()));
            else
                ReplaceNamed(*descriptions, line);
        }
    });
}

void MergeMonthChangeFiles(int target, int year, int month) {
    MainState& m = Main();
    switch (target) {
        case 0:
            MergeMonthChangeFilesInto(MonPlus().PreviousMonthList, nullptr, year, month);
            break;
        case 1:
            MergeMonthChangeFilesInto(m.MonthEntries, &m.MonthDescriptions, year, month);
            break;
        case 2:
            MergeMonthChangeFilesInto(MonPlus().NextMonthList, nullptr, year, month);
            break;
        default:
            break;
    }
}

void MergeRecurringChangeFiles(StringList& recurringList) {
    ForEachOwnFile(u'6', QString(), 2, [&](const StringList& file) {
        const QString key = NameOf(file[1]);
        if (!HasName(file[1])) return;
        QStringList& lines = recurringList.Lines();
        lines.removeIf(
            [&](const QString& line) { return HasName(line) && IsRecurringLineOf(NameOf(line), key); });
        const int first = CAtoi(ValueOf(file[0]));
        if (first < 1 || first >= file.Count() || ValueOf(file[first]) == kDelete) return;
        for (int i = first; i < file.Count(); ++i) recurringList.Add(file[i]);
    });
}

void MergeHintChangeFiles(StringList& appointmentHints) {
    QStringList& hints = appointmentHints.Lines();
    ForEachOwnFile(u'3', QString(), 1, [&](const StringList& file) {
        for (const QString& line : file.Lines())
            if (!line.isEmpty() && !hints.contains(line)) hints.append(line);
    });
    ForEachOwnFile(u'5', QString(), 1, [&](const StringList& file) {
        for (const QString& line : file.Lines()) hints.removeOne(line);
    });
}

void MergePresenceChangeFiles(StringList& presenceList) {
    ForEachOwnFile(u'7', QString(), 1, [&](const StringList& file) {
        for (const QString& line : file.Lines()) {
            if (!HasName(line)) continue;
            const int i = presenceList.IndexOfName(NameOf(line));
            const QString value = ValueOf(line);
            if (i < 0 && value == QLatin1String("in"))
                presenceList.Add(line);
            else if (i >= 0 && value == kDelete)
                presenceList.Delete(i);
        }
    });
}

void MergePresenceChangeFiles() {
    MergePresenceChangeFiles(Main().PresenceList);
}

void MergeTimeChangeFiles(StringList& bookingList) {
    ForEachOwnFile(u'8', QString(), 4, [&](const StringList& file) { ApplyBooking(bookingList, file); });
}

void MergePasswordChangeFiles(StringList& passwordLines) {
    StringList merged = passwordLines;
    ForEachOwnFile(u'9', QString(), 1, [&](const StringList& file) {
        if (file.Count() > 1) {
            merged = file;
            return;
        }
        const QString& line = file[0];
        if (!HasName(line)) return;
        const int i = merged.IndexOfName(NameOf(line));
        if (i >= 0 && merged.ValueFromIndex(i) != ValueOf(line)) merged[i] = line;
    });
    passwordLines = merged;
}

void MergeLogChangeFiles(StringList& eventLogLines) {
    ForEachOwnFile(u'0', QString(), 1, [&](const StringList& file) {
        for (const QString& line : file.Lines()) eventLogLines.Add(line);
    });
}
