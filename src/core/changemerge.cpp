#include "core/changemerge.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/bookingduration.h"
#include "core/changefiles.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/keyedlines.h"
#include "platform/registry.h"

namespace {

const QString kDelete = QStringLiteral("delete");
const QString kBefore = QStringLiteral("vorher");
constexpr int kMaxBookingNumber = 99;
constexpr int kNoTime = 9999;

// The change files a merge lays: this workstation's own of the kinds (in
// the order they are laid), or the one file a fold lays.
struct Files {
    QString kinds;
    QString month;
    const OwnChangeFile* only = nullptr;

    std::vector<OwnChangeFile> Find(CoreSession& session) const {
        if (only) return {*only};
        return FindOwnChangeFiles(session, kinds, month);
    }
};

Files Own(QChar kind, const QString& month = QString()) {
    return {QString(kind), month};
}

// Applies every file with at least minLines lines, in the order they are
// laid, and notes each as read.
void ForEachFile(CoreSession& session, const Files& files, int minLines,
                 const std::function<void(QChar kind, const StringList&)>& apply) {
    for (const OwnChangeFile& file : files.Find(session)) {
        StringList lines;
        // The day and hint files may be enciphered like the month files.
        const bool appointmentFile = file.kind == u'1' || file.kind == u'3';
        if (!QFileInfo::exists(file.path)) continue;
        if (appointmentFile) {
            if (Refusal refused = LoadData(session, file.path, lines)) {
                session.refusalsMet.Add(std::move(refused));
                continue;
            }
        } else if (!LoadTextFileOnce(file.path, lines)) {
            continue;
        }
        NoteChangeFileRead(session, file.number);
        if (lines.Count() >= minLines && !lines.IsEmpty()) apply(file.kind, lines);
    }
}

void ForEachFile(CoreSession& session, const Files& files, int minLines,
                 const std::function<void(const StringList&)>& apply) {
    ForEachFile(session, files, minLines, [&](QChar, const StringList& file) { apply(file); });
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

// A merge applies thousands of lines to lists of thousands: each list is
// filed by name once per merge, so that a merge costs what its lines cost.
int NameKeys(const QString& line, QString* keys) {
    return NameKeyOf(line, keys[0]) ? 1 : 0;
}

int WholeLineKeys(const QString& line, QString* keys) {
    keys[0] = line;
    return 1;
}

// A list filed by its keys when a merge first applies a file to it, and put
// back when the merge is done; a merge without files leaves it as it is.
class FiledLines {
  public:
    FiledLines(QStringList& lines, KeyedLines::KeysOf keysOf, int keysPerLine = 1)
        : lines_(lines), keysOf_(keysOf), keysPerLine_(keysPerLine) {}
    ~FiledLines() {
        if (filed_) lines_ = filed_->Lines();
    }
    FiledLines(const FiledLines&) = delete;
    FiledLines& operator=(const FiledLines&) = delete;

    KeyedLines* operator->() {
        if (!filed_) filed_.emplace(lines_, keysOf_, keysPerLine_);
        return &*filed_;
    }
    // The list starts anew with these lines.
    void Restart(const QStringList& lines) { filed_.emplace(lines, keysOf_, keysPerLine_); }

  private:
    QStringList& lines_;
    KeyedLines::KeysOf keysOf_;
    int keysPerLine_;
    std::optional<KeyedLines> filed_;
};

// The lookups of StringList on a list filed by name.
class NamedLines : public FiledLines {
  public:
    explicit NamedLines(StringList& list) : FiledLines(list.Lines(), NameKeys) {}

    int IndexOfName(const QString& name) { return (*this)->First(FoldedCase(name)); }
    QString Value(const QString& name) {
        const int i = IndexOfName(name);
        return i < 0 ? QString() : ValueOf((*this)->At(i));
    }
    void DeleteNamed(const QString& name) {
        if (const int i = IndexOfName(name); i >= 0) (*this)->Remove(i);
    }
    // The line takes the place of the line of its name, at the end of the list.
    void ReplaceNamed(const QString& line) {
        DeleteNamed(NameOf(line));
        (*this)->Append(line);
    }
    // Replaces the value of the first line named name or appends "name=value".
    void SetValue(const QString& name, const QString& value) {
        const QString line = name + u'=' + value;
        if (const int i = IndexOfName(name); i >= 0)
            (*this)->Replace(i, line);
        else
            (*this)->Append(line);
    }
};

// An employee's recurring lines: the entry line, the exception days "_<key>"
// and the extended descriptions "<key>_erw" + twelve characters (times, rule,
// kind). The fixed length keeps a key such as "AB_erwin" apart from "AB".
// A line is filed under every key it can belong to: its name, the name
// without a leading "_", and the name without "_erw" and the twelve behind.
const QString kExtension = QStringLiteral("_erw");
constexpr int kExtensionTail = 12;

int RecurringOwnerKeys(const QString& line, QString* keys) {
    if (!HasName(line)) return 0;
    const QStringView name = QStringView(line).left(line.indexOf(u'='));
    int count = 0;
    keys[count++] = FoldedCase(name);
    if (name.startsWith(u'_')) keys[count++] = FoldedCase(name.mid(1));
    const qsizetype keyLength = name.size() - kExtension.size() - kExtensionTail;
    if (keyLength >= 0 &&
        name.mid(keyLength, kExtension.size()).compare(kExtension, Qt::CaseInsensitive) == 0)
        keys[count++] = FoldedCase(name.left(keyLength));
    return count;
}

void ApplyBooking(NamedLines& bookings, const StringList& file) {
    const QString employee = file[0];
    const QString date = file[1];
    const int kind = CAtoi(file[2]);
    const int time = CAtoi(file[3]);
    if (time < 0 || time > kNoTime) return;
    const QString counterName = date + QStringLiteral("00") + employee;
    const int count = CAtoi(bookings.Value(counterName));
    auto bookingName = [&](int number) { return date + QString::asprintf("%.2i", number) + employee; };
    auto addBooking = [&](int number, int come, int go) {
        bookings->Append(bookingName(number) + QString::asprintf("=01%.4i02%.4i030000", come, go));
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
    const QString value = ValueOf(bookings->At(open));
    const int come = CAtoi(value.mid(2, 4));
    int go = CAtoi(value.mid(8, 4));
    if (go == kNoTime) go = time;
    // Without a come time there is no duration; a go before the come is on the next day.
    const int duration = (come == kNoTime || go == kNoTime) ? 0 : BookingMinutes(come, go);
    bookings->Replace(open,
                      bookingName(count) + QString::asprintf("=01%.4i02%.4i03%.4i", come, go, duration));
}

void LayMonthFiles(CoreSession& session, const Files& files, StringList& entries, StringList* descriptions) {
    StringList noDescriptions;
    NamedLines days(entries);
    NamedLines texts(descriptions ? *descriptions : noDescriptions);
    ForEachFile(session, files, 2, [&](const StringList& file) {
        // A save that left the day line alone writes no new day line: the
        // descriptions then follow the "vorher" line directly.
        const QString& before = file[0];
        const bool dayLine =
            !before.startsWith(kBefore) || NameOf(file[1]) == NameOf(before).mid(kBefore.size());
        if (dayLine) {
            const QString& day = file[1];
            if (!HasName(day)) return;
            days.DeleteNamed(NameOf(day));
            if (ValueOf(day) != kDelete) days->Append(day);
        }
        if (!descriptions) return;
        for (int i = dayLine ? 2 : 1; i < file.Count(); ++i) {
            const QString& line = file[i];
            if (!HasName(line)) continue;
            // The old line of a description the save removed.
            if (line.startsWith(kBefore))
                texts.DeleteNamed(NameOf(line).mid(kBefore.size()));
            else
                texts.ReplaceNamed(line);
        }
    });
}

void LayRecurringFiles(CoreSession& session, const Files& files, StringList& recurringList) {
    FiledLines lines(recurringList.Lines(), RecurringOwnerKeys, KeyedLines::kMaxKeys);
    ForEachFile(session, files, 2, [&](const StringList& file) {
        if (!HasName(file[1])) return;
        lines->RemoveAll(FoldedCase(NameOf(file[1])));
        const int first = CAtoi(ValueOf(file[0]));
        if (first < 1 || first >= file.Count() || ValueOf(file[first]) == kDelete) return;
        for (int i = first; i < file.Count(); ++i) lines->Append(file[i]);
    });
}

void LayHintFiles(CoreSession& session, const Files& files, StringList& appointmentHints) {
    // Hints are told apart by the whole line, letter case included. New and
    // removed hints go in one order, so a hint given again after its removal stays.
    FiledLines hints(appointmentHints.Lines(), WholeLineKeys);
    ForEachFile(session, files, 1, [&](QChar kind, const StringList& file) {
        for (const QString& line : file.Lines()) {
            const int i = hints->First(line);
            if (kind == u'5') {
                if (i >= 0) hints->Remove(i);
            } else if (!line.isEmpty() && i < 0) {
                hints->Append(line);
            }
        }
    });
}

void LayPresenceFiles(CoreSession& session, const Files& files, StringList& presenceList) {
    NamedLines presence(presenceList);
    ForEachFile(session, files, 1, [&](const StringList& file) {
        for (const QString& line : file.Lines()) {
            if (!HasName(line)) continue;
            const int i = presence.IndexOfName(NameOf(line));
            const QString value = ValueOf(line);
            if (i < 0 && value == QLatin1String("in"))
                presence->Append(line);
            else if (i >= 0 && value == kDelete)
                presence->Remove(i);
        }
    });
}

void LayTimeFiles(CoreSession& session, const Files& files, StringList& bookingList) {
    NamedLines bookings(bookingList);
    ForEachFile(session, files, 4, [&](const StringList& file) { ApplyBooking(bookings, file); });
}

void LayPasswordFiles(CoreSession& session, const Files& files, StringList& passwordLines) {
    // A file of several lines starts the list anew; later one-line files change it.
    FiledLines merged(passwordLines.Lines(), NameKeys);
    ForEachFile(session, files, 1, [&](const StringList& file) {
        if (file.Count() > 1) {
            merged.Restart(file.Lines());
            return;
        }
        const QString& line = file[0];
        if (!HasName(line)) return;
        const int i = merged->First(FoldedCase(NameOf(line)));
        if (i >= 0 && ValueOf(merged->At(i)) != ValueOf(line)) merged->Replace(i, line);
    });
}

void LayLogFiles(CoreSession& session, const Files& files, StringList& eventLogLines) {
    ForEachFile(session, files, 1, [&](const StringList& file) {
        for (const QString& line : file.Lines()) eventLogLines.Add(line);
    });
}

}  // namespace

void MergeMonthChangeFilesInto(CoreSession& session, StringList& entries, StringList* descriptions, int year,
                               int month) {
    LayMonthFiles(session, Own(u'1', QString::asprintf("%4.4i%2.2i", year, month)), entries, descriptions);
}
void MergeRecurringChangeFiles(CoreSession& session, StringList& recurringList) {
    LayRecurringFiles(session, Own(u'6'), recurringList);
}
void MergeHintChangeFiles(CoreSession& session, StringList& appointmentHints) {
    LayHintFiles(session, {QStringLiteral("35"), QString()}, appointmentHints);
}
void MergePresenceChangeFiles(CoreSession& session, StringList& presenceList) {
    LayPresenceFiles(session, Own(u'7'), presenceList);
}
void MergePresenceChangeFiles(CoreSession& session) {
    MergePresenceChangeFiles(session, session.employeeLists.presenceList);
}
void MergeTimeChangeFiles(CoreSession& session, StringList& bookingList) {
    LayTimeFiles(session, Own(u'8'), bookingList);
}
void MergePasswordChangeFiles(CoreSession& session, StringList& passwordLines) {
    LayPasswordFiles(session, Own(u'9'), passwordLines);
}
void MergeLogChangeFiles(CoreSession& session, StringList& eventLogLines) {
    LayLogFiles(session, Own(u'0'), eventLogLines);
}

void LayChangeFile(CoreSession& session, const OwnChangeFile& file, StringList& list,
                   StringList* descriptions) {
    const Files one{QString(), QString(), &file};
    switch (file.kind.unicode()) {
        case u'1':
            LayMonthFiles(session, one, list, descriptions);
            break;
        case u'3':
        case u'5':
            LayHintFiles(session, one, list);
            break;
        case u'6':
            LayRecurringFiles(session, one, list);
            break;
        case u'7':
            LayPresenceFiles(session, one, list);
            break;
        case u'8':
            LayTimeFiles(session, one, list);
            break;
        case u'9':
            LayPasswordFiles(session, one, list);
            break;
        case u'0':
            LayLogFiles(session, one, list);
            break;
        default:
            break;
    }
}
