#include "core/changehistory.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/dayitems.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/monthjudge.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "platform/clock.h"

MarkerFile TakeMarkerFile(const QString& path, int tests, int waitMs, bool waitAfterLast) {
    MarkerFile m = MarkerFile::Held;
    bool waited = false;
    for (int i = 0; i < tests; ++i) {
        m = CreateMarkerFile(path);
        if (m != MarkerFile::Held) break;
        if (i + 1 < tests || waitAfterLast) {
            if (!waited) ShowBusyCursor(true);
            waited = true;
            Clock::Wait(waitMs);
        }
    }
    if (waited) ShowBusyCursor(false);
    return m;
}

void DeleteMarkerFile(const QString& path) {
    if (QFile::exists(path)) QFile::remove(path);
}

MarkerFileGuard::~MarkerFileGuard() {
    DeleteMarkerFile(path_);
}

Refusal TakeMarker(const QString& path, int tests, bool waitAfterLast, const QString& staleText,
                   const QString& failedText, const QString& busyText) {
    const MarkerFile lock = TakeMarkerFile(path, tests, 1000, waitAfterLast);
    if (lock == MarkerFile::Created) return {};
    return Refusal::Stated(lock == MarkerFile::Held ? HeldLockText(path, staleText, busyText) : failedText);
}

Refusal EnsureFile(const QString& path, const QString& failedText) {
    if (QFile::exists(path) || CreateMarkerFile(path) != MarkerFile::Failed) return {};
    return Refusal::Stated(failedText);
}

int CreateMutexFile(CoreSession& session, const QString& name) {
    return CreateMarkerFile(session.dataFolder.path + name) == MarkerFile::Created ? 1 : 0;
}

void DeleteMutexFile(CoreSession& session, const QString& name) {
    DeleteMarkerFile(session.dataFolder.path + name);
}

QString ChangedRecordCode(bool kind, bool times, bool description, bool extended, bool mark) {
    QString code = QStringLiteral("3");
    for (bool changed : {kind, times, description, extended, mark}) code += changed ? u'1' : u'0';
    return code;
}

QString RecordTimeText(const QString& fromHHMM, const QString& toHHMM) {
    if (fromHHMM == kAllDayFrom && toHHMM == kAllDayTo) return QStringLiteral("ganztags");
    return fromHHMM.left(2) + u':' + fromHHMM.mid(2, 2) + u'-' + toHHMM.left(2) + u':' + toHHMM.mid(2, 2);
}

namespace {

// A description key ends with the item's stored times, "---" and its kind.
constexpr int kDescriptionKeyTail = 12;

// The employee and date fields of the records of a day key's employee-day.
struct RecordedDay {
    QString employee;  // as a record holds it: cut to 10 characters
    QString date;      // DD.MM.YY
};

// Read digit by digit: a month's every line is named so when it is judged.
bool RecordedDayOf(const QString& dayKey, RecordedDay& day) {
    if (dayKey.size() <= 8) return false;
    for (qsizetype i = 0; i < 8; ++i)
        if (dayKey[i] < u'0' || dayKey[i] > u'9') return false;
    const auto number = [&dayKey](qsizetype at, qsizetype length) {
        int n = 0;
        for (qsizetype i = at; i < at + length; ++i) n = n * 10 + dayKey[i].digitValue();
        return n;
    };
    if (!QDate::isValid(number(0, 4), number(4, 2), number(6, 2))) return false;
    day.employee = CutEmployeeKey(dayKey.mid(8));
    day.date = dayKey.mid(6, 2) + u'.' + dayKey.mid(4, 2) + u'.' + dayKey.mid(2, 2);
    return true;
}

// The items of an employee-day as records leave them. Given the records'
// fields, it keeps beside each item the record that last told of it.
struct RecordedItems {
    QStringList present;                          // times of the items known
    int unknown = 0;                              // new values of changes: times no record holds
    QList<QStringList> presentTold, unknownTold;  // kept only when given
    // Every item of the day is known: a line read at the look and the records
    // since. A deletion of no item known is then of one whose present form
    // this workstation cannot see (another's "Ja" recorded it as last told).
    bool everyItemKnown = false;

    void AddLine(const QString& dayLine) {
        const qsizetype eq = dayLine.indexOf(u'=');
        for (const DayItem& item : SplitDayValue(dayLine.mid(eq + 1)))
            present << RecordTimeText(item.from, item.to);
    }
    // A change record holds the item as it was: its new value has times no record holds.
    void Apply(const QString& code, const QString& times, const QStringList* fields = nullptr) {
        const auto removeKnown = [&] {
            const qsizetype i = present.indexOf(times);
            if (i < 0) return false;
            present.removeAt(i);
            if (fields) presentTold.removeAt(i);
            return true;
        };
        if (code == kRecordDeleted) {
            if (removeKnown()) return;
            if (unknown > 0) {
                --unknown;
                if (fields) unknownTold.removeFirst();
            } else if (everyItemKnown && !present.isEmpty()) {
                present.removeFirst();
                if (fields) presentTold.removeFirst();
            }
        } else if (code == kRecordNew) {
            present << times;
            if (fields) presentTold << *fields;
        } else if (code.startsWith(u'3')) {
            // Times no record holds are those of an item changed before: it
            // is one of the items known only as changed, not one more.
            if (!removeKnown() && unknown > 0) return;
            ++unknown;
            if (fields) unknownTold << *fields;
        }
    }
    bool Any() const { return !present.isEmpty() || unknown > 0; }
};

}  // namespace

bool RecordsTellDeletion(const QStringList& records, const QString& line, bool descriptionLine) {
    const QString name = line.left(line.indexOf(u'='));
    // The items the line held that no record has deleted yet.
    RecordedItems items;
    QString dayKey = name;
    if (descriptionLine) {
        if (name.size() < kDescriptionKeyTail) return false;
        dayKey = name.chopped(kDescriptionKeyTail);
        items.present << RecordTimeText(name.right(kDescriptionKeyTail).left(4), name.right(8).left(4));
    } else {
        items.AddLine(line);
    }
    RecordedDay day;
    if (items.present.isEmpty() || !RecordedDayOf(dayKey, day)) return false;
    const QString item = descriptionLine ? items.present.first() : QString();
    for (const QString& record : records) {
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        if (f.size() < 9 || f[5] != day.employee || f[6] != day.date) continue;
        if (descriptionLine && f[8] != item) continue;
        items.Apply(f[0], f[8]);
    }
    return !items.Any();
}

namespace {

// An item of a day as records tell of it: each field as the last record or
// the line held told it, or unknown (none) once a record said it changed.
struct ToldItem {
    int item;  // of the line held; from its size on, one the records tell of since
    std::optional<QString> kind, times, description;
    // A record told that it changed: its present form is not all told.
    bool changed = false;
    // Kind, times and description as the last record that told of it held
    // them: the form an item not held here goes back in.
    QStringList last;
    bool operator==(const ToldItem&) const = default;
};

// The day's items as one reading of the records leaves them: which item each
// record told of is not always certain, so several readings are followed.
using Reading = QList<ToldItem>;

// Readings followed at most; a day whose records allow more puts nothing back.
constexpr qsizetype kMostReadings = 512;

bool Fits(const ToldItem& told, const QStringList& f) {
    const auto fits = [](const std::optional<QString>& field, const QString& value) {
        return !field || *field == value;
    };
    // code, time, user, password, source, employee, date, kind, times, description
    return fits(told.kind, f[7]) && fits(told.times, f[8]) && (f.size() < 10 || fits(told.description, f[9]));
}

// Fits with the times and description known: the item as a record or the
// line held told it, not one whose new values no record holds.
bool FitsAsTold(const ToldItem& told, const QStringList& f) {
    return told.times && (f.size() < 10 || told.description) && Fits(told, f);
}

// The readings a record leaves: in each, every item it may tell of taken in
// turn. Where no reading has an item it may tell of, the records left this
// workstation's sight (a writer that recorded nothing): a deletion may then
// have taken any item, and a change is of one not known.
// newItem: the number an item the record tells of first gets.
QList<Reading> ApplyRecord(const QList<Reading>& readings, const QStringList& f, int newItem) {
    const QString& code = f[0];
    const QString description = f.size() < 10 ? QString() : f[9];
    const QStringList last{f[7], f[8], description};
    if (code == kRecordNew) {
        // A new item's record holds it whole.
        QList<Reading> next = readings;
        for (Reading& reading : next)
            reading.append(
                {newItem, f[7], f[8], f.size() < 10 ? std::optional<QString>() : f[9], false, last});
        return next;
    }
    const bool deletion = code == kRecordDeleted;
    if (!deletion && !code.startsWith(u'3')) return readings;
    // A change record holds the item as it was and says which fields changed.
    const auto changed = [&code](int at) { return code.size() <= at || code[at] != u'0'; };
    bool anyFits = false;
    for (const Reading& reading : readings)
        for (const ToldItem& told : reading) anyFits = anyFits || Fits(told, f);
    QList<Reading> next;
    const auto add = [&next](Reading reading) {
        if (!next.contains(reading)) next.append(std::move(reading));
    };
    for (const Reading& reading : readings) {
        // A change is of an item it fits as told where there is one: another
        // whose values changed unrecorded holds the same only by chance, and
        // taken for it, it would leave the one told in the form it had.
        const bool asTold =
            !deletion && std::any_of(reading.cbegin(), reading.cend(),
                                     [&f](const ToldItem& told) { return FitsAsTold(told, f); });
        bool took = false;
        for (qsizetype i = 0; i < reading.size(); ++i) {
            if (anyFits && !Fits(reading[i], f)) continue;
            if (asTold && !FitsAsTold(reading[i], f)) continue;
            if (!anyFits && !deletion) break;
            Reading taken = reading;
            took = true;
            if (deletion) {
                taken.removeAt(i);
            } else {
                ToldItem& item = taken[i];
                item.kind = changed(1) ? std::nullopt : std::optional<QString>(f[7]);
                item.times = changed(2) ? std::nullopt : std::optional<QString>(f[8]);
                if (f.size() >= 10)
                    item.description = changed(3) ? std::nullopt : std::optional<QString>(f[9]);
                item.changed = true;
                item.last = last;
            }
            add(std::move(taken));
        }
        if (took || anyFits) continue;
        Reading kept = reading;
        if (!deletion)
            kept.append({newItem, changed(1) ? std::nullopt : std::optional<QString>(f[7]),
                         changed(2) ? std::nullopt : std::optional<QString>(f[8]),
                         changed(3) || f.size() < 10 ? std::nullopt : std::optional<QString>(f[9]), true,
                         last});
        add(std::move(kept));
    }
    return next;
}

// The item of a day line a record's kind, times and description (as
// ToldItem::last) tell; none where no kind in use bears its kind's name or
// its times are no times.
std::optional<QString> ItemOfRecord(const QStringList& last, const QStringList& kindNames) {
    const QString& times = last[1];
    QString from, to;
    if (times == QLatin1String("ganztags")) {
        from = kAllDayFrom;
        to = kAllDayTo;
    } else if (times.size() == 11 && times[2] == u':' && times[5] == u'-' && times[8] == u':') {
        from = times.left(2) + times.mid(3, 2);
        to = times.mid(6, 2) + times.mid(9, 2);
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < kindNames.size(); ++i)
        if (LeftCharacters(kindNames[i], 16) == last[0])
            return KindLetter(i + 1) + from + to + last[2] + u'#';
    return std::nullopt;
}

}  // namespace

DayLeft DayLeftByRecords(const QString& dayLine, const QStringList& records, const QStringList& kindNames) {
    const qsizetype eq = dayLine.indexOf(u'=');
    RecordedDay day;
    if (eq < 0 || !RecordedDayOf(dayLine.left(eq), day)) return {dayLine};
    const QVector<DayItem> items = SplitDayValue(dayLine.mid(eq + 1));
    // An item held here is known by its times and description; its kind the
    // records name, the line only by its letter.
    Reading held;
    for (int i = 0; i < items.size(); ++i)
        held.append({i, std::nullopt, RecordTimeText(items[i].from, items[i].to),
                     LeftCharacters(items[i].description, 60)});
    QList<Reading> readings{held};
    int told = int(items.size());
    // A cheap look passes over the records of other days.
    const QString dayFields = u'#' + day.employee + u'#' + day.date + u'#';
    for (const QString& record : records) {
        if (!record.contains(dayFields)) continue;
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        if (f.size() < 9 || f[5] != day.employee || f[6] != day.date) continue;
        readings = ApplyRecord(readings, f, told++);
        if (readings.size() > kMostReadings) return {QString(), true};
    }
    // Identical items are counted, not told apart: a deletion that may have
    // meant either of two alike takes one of them, whichever it was. So what
    // goes back is each form as often as every reading leaves it, and a form
    // one reading gives an item and another reading another item's (one item
    // twice, another lost) only as often as each gives it. One held here
    // keeps the value held here; one told of since goes back as its last
    // record held it. Forms are compared as a record holds them.
    const auto formOf = [&](const ToldItem& item) {
        if (item.item < items.size()) {
            const DayItem& held = items[item.item];
            return held.kind + held.from + held.to + LeftCharacters(held.description, 60) + u'#';
        }
        return ItemOfRecord(item.last, kindNames).value_or(QString());
    };
    const auto formsIn = [&](const Reading& reading) {
        QHash<QString, int> forms;
        for (const ToldItem& item : reading) ++forms[formOf(item)];
        return forms;
    };
    DayLeft out;
    QHash<QString, int> given = formsIn(readings.first());
    for (const Reading& reading : readings.mid(1)) {
        const QHash<QString, int> there = formsIn(reading);
        for (auto it = there.cbegin(); it != there.cend(); ++it)
            out.untold = out.untold || !given.contains(it.key());
        for (auto it = given.begin(); it != given.end(); ++it) {
            out.untold = out.untold || there.value(it.key()) != it.value();
            it.value() = std::min(it.value(), there.value(it.key()));
        }
    }
    // The records cannot tell an item's present form: one changed since, or
    // one of a form that some reading leaves and another does not.
    for (const Reading& reading : readings)
        for (const ToldItem& item : reading) out.untold = out.untold || item.changed;
    Reading first = readings.first();
    std::sort(first.begin(), first.end(),
              [](const ToldItem& a, const ToldItem& b) { return a.item < b.item; });
    QString value;
    for (const ToldItem& item : std::as_const(first)) {
        const QString form = formOf(item);
        if (form.isEmpty() || given[form] == 0) {
            out.untold = true;
            continue;
        }
        --given[form];
        if (item.item < items.size()) {
            const DayItem& held = items[item.item];
            value += held.kind + held.from + held.to + held.description + u'#';
        } else {
            value += form;
        }
    }
    if (!value.isEmpty()) out.line = dayLine.left(eq + 1) + value;
    return out;
}

QString RecordedDayName(const QString& dayKey) {
    RecordedDay day;
    return RecordedDayOf(dayKey, day) ? day.employee + u'#' + day.date : QString();
}

QSet<QString> RecordedDaysWithItems(const QStringList& dayLines, const QStringList& records, int year,
                                    int month, bool sinceLook) {
    QHash<QString, RecordedItems> days;
    const auto day = [&days, sinceLook](const QString& name) -> RecordedItems& {
        RecordedItems& items = days[name];
        items.everyItemKnown = sinceLook;
        return items;
    };
    for (const QString& line : dayLines)
        if (const QString name = RecordedDayName(line.left(line.indexOf(u'='))); !name.isEmpty())
            day(name).AddLine(line);
    // The date field closes with "#": a cheap look passes over other months' records.
    const QString monthEnd = QString::asprintf(".%2.2i.%2.2i#", month, year % 100);
    for (const QString& record : records) {
        if (!record.contains(monthEnd)) continue;
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        if (f.size() < 9 || f[6].size() != 8 || !monthEnd.startsWith(QStringView(f[6]).mid(2))) continue;
        day(f[5] + u'#' + f[6]).Apply(f[0], f[8]);
    }
    QSet<QString> left;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        if (it->Any()) left.insert(it.key());
    return left;
}

TimesLeft RecordedTimesOfDay(const QString& name, const QStringList& dayLines, const QStringList& records,
                             bool sinceLook) {
    RecordedItems items;
    items.everyItemKnown = sinceLook;
    for (const QString& line : dayLines) items.AddLine(line);
    const QString dayFields = u'#' + name + u'#';
    for (const QString& record : records) {
        if (!record.contains(dayFields)) continue;
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        if (f.size() < 9 || f[5] + u'#' + f[6] != name) continue;
        items.Apply(f[0], f[8]);
    }
    return {items.present, items.unknown};
}

QStringList RecordedTimesOfLine(const QString& dayLine) {
    RecordedItems items;
    items.AddLine(dayLine);
    return items.present;
}

QStringList RecordsDeletingWhatIsLeft(CoreSession& session, const QStringList& records,
                                      const QSet<QString>& dayNames, const QString& sourceCode) {
    QHash<QString, RecordedItems> days;
    for (const QString& record : records) {
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        if (f.size() < 10 || !dayNames.contains(f[5] + u'#' + f[6])) continue;
        days[f[5] + u'#' + f[6]].Apply(f[0], f[8], &f);
    }
    QStringList deletions;
    ChangeHistoryState& g = session.changeHistory;
    for (const RecordedItems& items : std::as_const(days)) {
        for (const QStringList& told : items.presentTold + items.unknownTold) {
            g.ChangeEmployeeDate = told[5] + u'#' + told[6];
            g.ChangeKindText = told[7];
            g.ChangeTimeText = told[8];
            g.ChangeDescription = told[9];
            deletions << FormatChangeRecord(session, kRecordDeleted, sourceCode);
        }
    }
    return deletions;
}

void SetChangeRecordFields(CoreSession& session, const QString& employeeKey, const QDate& date,
                           const QString& kindName, const QString& fromHHMM, const QString& toHHMM,
                           const QString& description) {
    ChangeHistoryState& g = session.changeHistory;
    g.ChangeEmployeeDate =
        employeeKey + QString::asprintf("#%2.2i.%2.2i.%2.2i", date.day(), date.month(), date.year() % 100);
    g.ChangeKindText = kindName;
    g.ChangeTimeText = RecordTimeText(fromHHMM, toHHMM);
    g.ChangeDescription = description;
}

QString FormatChangeRecord(CoreSession& session, const QString& code, const QString& sourceCode) {
    const ChangeHistoryState& g = session.changeHistory;
    const QTime now = Clock::Now().time();
    return code.left(6) + u'#' +
           QString::asprintf("%2.2i.%2.2i. %2.2d:%2.2d", session.view.todayDay, session.view.todayMonth,
                             now.hour(), now.minute()) +
           u'#' + CutEmployeeKey(session.user.userName) + u'#' +
           QString::asprintf("%.1i", g.PasswordKindUsed) + u'#' + sourceCode + u'#' +
           LeftCharacters(g.ChangeEmployeeDate, 20) + u'#' + LeftCharacters(g.ChangeKindText, 16) + u'#' +
           g.ChangeTimeText.left(14) + u'#' + LeftCharacters(g.ChangeDescription, 60) + u'#';
}

QStringList DeletionRecordsOfDayLine(CoreSession& session, const QString& dayLine,
                                     const QString& sourceCode) {
    return RecordsOfDayLine(session, dayLine, kRecordDeleted, sourceCode);
}

QStringList RecordsOfDayLine(CoreSession& session, const QString& dayLine, const QString& code,
                             const QString& sourceCode) {
    const QString dayKey = dayLine.left(dayLine.indexOf(u'='));
    const QDate date = QDate::fromString(dayKey.left(8), QStringLiteral("yyyyMMdd"));
    QStringList records;
    for (const DayItem& item : SplitDayValue(dayLine.mid(dayKey.size() + 1))) {
        SetChangeRecordFields(session, CutEmployeeKey(dayKey.mid(8)), date,
                              KindNameOfLetterInUse(session.folderSettings, item.kind), item.from, item.to,
                              item.description);
        records << FormatChangeRecord(session, code, sourceCode);
    }
    return records;
}

void AddChangeRecord(CoreSession& session, const QString& code, const QString& sourceCode) {
    session.changeHistory.PendingChangeLines.Add(FormatChangeRecord(session, code, sourceCode));
}

HistoryAppend::HistoryAppend(CoreSession& session) : session_(session) {
    ChangeHistoryState& g = session.changeHistory;
    g.ChangeLogLockName = HistoryLockName(session.view.todayYear, session.view.todayMonth);
    g.ChangeLogPath = HistoryFilePath(session, session.view.todayYear, session.view.todayMonth);
    lockPath_ = session.dataFolder.path + g.ChangeLogLockName;
}

HistoryAppend::~HistoryAppend() {
    if (held_) DeleteMarkerFile(lockPath_);
}

Refusal HistoryAppend::Lock() {
    const QString& name = session_.changeHistory.ChangeLogLockName;
    const MarkerFile lock = TakeMarkerFile(lockPath_, 5, 750, false);
    held_ = lock == MarkerFile::Created;
    if (held_) return {};
    // The lock is another writer's: the records are not appended unguarded.
    return Refusal::Stated(lock == MarkerFile::Held
                               ? QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(name)
                               : QStringLiteral("%1 kann nicht angelegt werden !").arg(name));
}

Refusal HistoryAwayText(const QString& historyPath) {
    return Refusal::Stated(
        QStringLiteral("Die Änderungshistorie %1 fehlt zur Zeit im Datenordner, obwohl ein anderer "
                       "Arbeitsplatz den Monat seitdem geändert und seine Änderungen darin vermerkt hat. Sie "
                       "wird nicht neu angelegt, und es wird nichts gespeichert, bis sie wieder im "
                       "Datenordner ist.\n\n"
                       "Warten Sie einen Moment oder stellen Sie die Datei aus der Datensicherung wieder "
                       "her.")
            .arg(QFileInfo(historyPath).fileName()));
}

Refusal HistoryAppend::Read(const std::function<bool()>& existed) {
    ChangeHistoryState& g = session_.changeHistory;
    // Asked once, and only of a history missing: it costs a look at every line.
    bool asked = false;
    const auto existedBefore = [&] {
        if (!std::exchange(asked, true) && !existed_ && existed) existed_ = existed();
        return existed_;
    };
    // The history is the evidence of every deletion: one seen here is never
    // made anew, and one moved away during the read is read again once back.
    constexpr int kTries = 3;
    for (int attempt = 1;; ++attempt) {
        if (Refusal r = HistoryAsSeen(session_, g.ChangeLogPath)) return r;
        if (!QFile::exists(g.ChangeLogPath) && existedBefore() && !ReappearsSoon(g.ChangeLogPath))
            return HistoryAwayText(g.ChangeLogPath);
        if (Refusal r = RereadData(session_, g.ChangeLogPath, g.WorkList)) return r;
        if (!g.WorkList.IsEmpty()) return {};
        if (Refusal r = HistoryAsSeen(session_, g.ChangeLogPath)) return r;
        // Read while it was away for a moment: read it again now it is back.
        const bool there = QFile::exists(g.ChangeLogPath);
        if (!there && existedBefore()) return HistoryAwayText(g.ChangeLogPath);
        if (!there || attempt == kTries) return {};
    }
}

Refusal HistoryAppend::Append(const QStringList& records) {
    ChangeHistoryState& g = session_.changeHistory;
    constexpr int kTries = 3;
    for (int attempt = 1;; ++attempt) {
        const qsizetype recordsBefore = g.WorkList.Count();
        g.WorkList.Lines().append(records);
        const QStringList written = g.WorkList.Lines();  // the store enciphers the list it writes
        const qint64 sizeBefore = QFileInfo(g.ChangeLogPath).size();
        const Refusal r = SaveData(session_, g.ChangeLogPath, g.WorkList);
        if (!r) {
            NoteHistory(session_, g.ChangeLogPath, written);
            NoteOwnRecords(session_, g.ChangeLogPath, sizeBefore, written, recordsBefore);
            return {};
        }
        if (!IsChangedSinceRead(r) || attempt == kTries) return r;
        if (Refusal again = Read()) return again;
    }
}

Refusal NotRecorded(const Refusal& why, const QString& historyPath, const QString& notDone,
                    const QString& changed) {
    QString unchanged = changed;
    if (!unchanged.isEmpty()) unchanged[0] = unchanged[0].toUpper();
    return Refusal::Stated(
        RefusalText(why) + QStringLiteral("\n\n") + notDone + QStringLiteral(": Die Änderungshistorie ") +
        QFileInfo(historyPath).fileName() +
        QStringLiteral(" konnte die Änderung nicht aufnehmen, und ohne ihren Vermerk darf ") + changed +
        QStringLiteral(" nicht geändert werden. ") + unchanged +
        QStringLiteral(" ist unverändert. Bitte versuchen Sie es gleich noch einmal."));
}

Refusal RecordedChange::Lock() {
    if (locked_) return {};
    Refusal r = history_.Lock();
    locked_ = !r;
    return r;
}

Outcome<RecordedChange::Stored> RecordedChange::Store(const Steps& steps) {
    Outcome<Stored> out;
    for (int write = 1;; ++write) {
        if (steps.read && (out.refusal = steps.read())) {
            out.value = Stored::ReadRefused;
            return out;
        }
        if (locked_ && (out.refusal = history_.Read(steps.historyExisted))) {
            out.value = Stored::HistoryRefused;
            return out;
        }
        out.refusal = steps.change();
        if (!out.refusal) break;
        out.value = Stored::ChangeFailed;
        if (!steps.read || !IsChangedSinceRead(out.refusal) || write >= steps.writesTried) return out;
    }
    const QStringList records = steps.records ? steps.records() : QStringList();
    if (locked_ && !records.isEmpty() && (out.refusal = history_.Append(records))) {
        out.value = Stored::HistoryRefused;
        // What could not be put back is told after why.
        if (Refusal notUndone = steps.undo())
            out.refusal =
                Refusal::Stated(RefusalText(out.refusal) + QStringLiteral("\n\n") + RefusalText(notUndone));
        return out;
    }
    out.value = Stored::Yes;
    out.refusal = {};
    return out;
}

Refusal AppendRecords(CoreSession& session, const QStringList& records) {
    HistoryAppend history(session);
    if (Refusal r = history.Lock()) return r;
    if (Refusal r = history.Read()) return r;
    return history.Append(records);
}
