#include "core/monthjudge.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "platform/clock.h"

namespace {

MonthJudgeMemory& Memory(CoreSession& session) {
    return JudgeMemory(session);
}

QDate MonthOfFile(const QString& path) {
    return QDate::fromString(QFileInfo(path).fileName().mid(2, 6) + QStringLiteral("01"),
                             QStringLiteral("yyyyMMdd"));
}

// Whether lines (or a missing history) are what was seen of the history, as
// far as seen goes; what agrees becomes the new seen.
bool AgreesWithSeen(CoreSession& session, const QString& path, const QStringList* lines) {
    MonthJudgeMemory::Seen& seen = Memory(session).histories[path];
    if (!lines) return !seen.existed;
    if (lines->size() < seen.lines ||
        (seen.lines > 0 && (lines->first() != seen.first || lines->at(seen.lines - 1) != seen.last)))
        return false;
    seen = {true, lines->size(), lines->isEmpty() ? QString() : lines->first(),
            lines->isEmpty() ? QString() : lines->last()};
    return true;
}

enum class HistoryRead { Read, Missing, NotAsSeen };

// A history's records, read again only when its file changed; read: as
// last read.
HistoryRead ReadHistory(CoreSession& session, const QString& path,
                        const MonthJudgeMemory::Read** read = nullptr) {
    MonthJudgeMemory::Read& last = Memory(session).reads[path];
    if (const std::optional<FileIdentity> now = IdentityOfPath(path); !now || now != last.file) {
        bool missing = false;
        MonthJudgeMemory::Read fresh;
        StringList lines;
        if (!ReadDataOnce(session, path, lines, missing, &fresh.bytes, &fresh.file)) {
            Memory(session).reads.remove(path);
            if (missing)
                return AgreesWithSeen(session, path, nullptr) ? HistoryRead::Missing : HistoryRead::NotAsSeen;
            return HistoryRead::NotAsSeen;  // unreadable or damaged: no evidence
        }
        fresh.lines = std::move(lines.Lines());
        last = std::move(fresh);
    }
    if (!AgreesWithSeen(session, path, &last.lines)) return HistoryRead::NotAsSeen;
    if (read) *read = &last;
    return HistoryRead::Read;
}

// Records of the months first..last that exist; false with the path of a
// history not as seen.
bool RecordsOfMonths(CoreSession& session, QDate first, const QDate& last, const ChangesMark* mark,
                     QStringList& records, bool& historyKept, QString& notAsSeen) {
    constexpr int kMostMonths = 40;
    for (int i = 0; i < kMostMonths && first.isValid() && first <= last; ++i, first = first.addMonths(1)) {
        const QString path = HistoryFilePath(session, first.year(), first.month());
        const MonthJudgeMemory::Read* read = nullptr;
        const HistoryRead verdict = ReadHistory(session, path, &read);
        if (verdict == HistoryRead::Missing) continue;
        historyKept = true;
        const bool marked = mark && first.year() == mark->year && first.month() == mark->month;
        if (verdict == HistoryRead::NotAsSeen) {
            notAsSeen = path;
            return false;
        }
        if (!marked)
            records += read->lines;
        else if (mark->historyRecords >= 0 && mark->historyRecords <= read->lines.size())
            records += read->lines.mid(mark->historyRecords);
        else
            records += LinesAddedAfter(session, path, read->bytes, read->lines, mark->historySize);
    }
    return true;
}

// The date field's end ("." MM "." YY "#") of the records of month.
QString RecordedMonthEnd(const QDate& month) {
    return QString::asprintf(".%2.2i.%2.2i#", month.month(), month.year() % 100);
}

// The lines of a history that may be records of the month whose date field
// ends with monthEnd: what a look at the month keeps of it.
QStringList MonthPartOf(const QStringList& lines, const QString& monthEnd) {
    QStringList part;
    for (const QString& line : lines)
        if (line.contains(monthEnd)) part << line;
    return part;
}

// A history's lines as its file now is (now), taken from its whole read
// where that was of the same file; Missing only for one never seen here.
HistoryRead ReadLinesAsSeen(CoreSession& session, const QString& path, const std::optional<FileIdentity>& now,
                            StringList& lines, std::optional<FileIdentity>& file) {
    const MonthJudgeMemory& memory = Memory(session);
    bool missing = false;
    bool read = true;
    // A history read whole as it is now (today's, above all) is not read again.
    if (const auto whole = memory.reads.constFind(path);
        now && whole != memory.reads.cend() && whole->file == now) {
        lines = StringList(whole->lines);
        file = now;
    } else {
        read = ReadDataOnce(session, path, lines, missing, nullptr, &file);
    }
    if (read && AgreesWithSeen(session, path, &lines.Lines())) return HistoryRead::Read;
    if (!read && missing)
        return AgreesWithSeen(session, path, nullptr) ? HistoryRead::Missing : HistoryRead::NotAsSeen;
    return HistoryRead::NotAsSeen;  // unreadable, damaged or shorter: no evidence
}

// A history's records of one month, kept apart from ReadHistory's whole
// reads: a history far from a month holds few of its records, and a look at
// many such histories keeps only those.
HistoryRead ReadMonthPart(CoreSession& session, const QString& path, const QString& monthEnd,
                          const QStringList** part) {
    MonthJudgeMemory& memory = Memory(session);
    const QString key = path + u'|' + monthEnd;
    if (const std::optional<FileIdentity> now = IdentityOfPath(path); !now || now != memory.parts[key].file) {
        StringList lines;
        std::optional<FileIdentity> file;
        if (const HistoryRead verdict = ReadLinesAsSeen(session, path, now, lines, file);
            verdict != HistoryRead::Read) {
            memory.parts.remove(key);
            return verdict;
        }
        memory.parts[key] = {file, MonthPartOf(lines.Lines(), monthEnd)};
    }
    *part = &memory.parts[key].lines;
    return HistoryRead::Read;
}

// The records of month in the histories of the months given (in order);
// false with the path of a history not as seen.
bool RecordsOfMonthIn(CoreSession& session, const QDate& month, const QList<QDate>& histories,
                      QStringList& records, bool& historyKept, QString& notAsSeen) {
    const QString monthEnd = RecordedMonthEnd(month);
    for (const QDate& history : histories) {
        const QString path = HistoryFilePath(session, history.year(), history.month());
        const QStringList* part = nullptr;
        const HistoryRead verdict = ReadMonthPart(session, path, monthEnd, &part);
        if (verdict == HistoryRead::Missing) continue;
        historyKept = true;
        if (verdict == HistoryRead::NotAsSeen) {
            notAsSeen = path;
            return false;
        }
        records += *part;
    }
    return true;
}

// The month a record's date field ("DD.MM.YY") names, as YY * 100 + MM; -1
// for a record of no day (a recurring appointment's, or no record at all).
int RecordedMonthOf(QStringView record) {
    // code, time, user, password, source, employee, date, ...: a look at
    // every record of ten years, so one pass over the fields before it.
    qsizetype at = 0;
    for (int fields = 0; at < record.size() && fields < 6; ++at)
        if (record[at] == u'#') ++fields;
    const QStringView date = record.mid(at);
    if (date.size() < 9 || date[2] != u'.' || date[5] != u'.' || date[8] != u'#') return -1;
    int number = 0;
    for (const qsizetype i : {6, 7, 3, 4}) {
        if (!date[i].isDigit()) return -1;
        number = number * 10 + date[i].digitValue();
    }
    return number;
}

int RecordedMonthOf(const QDate& month) {
    return month.year() % 100 * 100 + month.month();
}

// The months of every change history in the data folder, in order: a
// month's removal is recorded in the history of the month it was done in,
// whenever that was.
QList<QDate> MonthsOfEveryHistory(CoreSession& session) {
    QList<QDate> months;
    for (const QString& name : QDir(session.dataFolder.path)
                                   .entryList({QStringLiteral("gv??????.vld")}, QDir::Files | QDir::Hidden)) {
        const QDate month = MonthOfFile(name);
        if (IsChangeHistoryFile(name) && month.isValid()) months << month;
    }
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return months;
}

// Where the records of month lie: of every history in the data folder (and
// every one met here before, gone or not), those that hold a record of it,
// in order. A record goes into the history of the month it was made in, and
// a month's are made whenever its days are planned, changed or removed:
// years before it, or years after. A history is looked through only when its
// file is not the one looked through before, and the month's records met on
// the way are kept for RecordsOfMonthIn. False with the path of a history not
// as seen that held records of the month or may have gained some (today's).
// recent: whether the folder keeps histories of late (one of the year before
// today or before the month, up to today): where it keeps none and none
// holds the month's records, the journal tells what changed.
bool HistoriesHolding(CoreSession& session, const QDate& month, const QDate& today, QList<QDate>& holding,
                      bool& recent, QString& notAsSeen) {
    MonthJudgeMemory& memory = Memory(session);
    const QString monthEnd = RecordedMonthEnd(month);
    const int wanted = RecordedMonthOf(month);
    QList<QDate> histories = MonthsOfEveryHistory(session);
    for (auto it = memory.holdings.cbegin(); it != memory.holdings.cend(); ++it)
        histories << MonthOfFile(it.key());
    histories << today;
    std::sort(histories.begin(), histories.end());
    histories.erase(std::unique(histories.begin(), histories.end()), histories.end());
    const QDate since = std::min(month, today).addMonths(-12);
    for (const QDate& history : histories) {
        const QString path = HistoryFilePath(session, history.year(), history.month());
        const std::optional<FileIdentity> now = IdentityOfPath(path);
        recent = recent || (now && history >= since && history <= today);
        const auto known = memory.holdings.constFind(path);
        if (now && known != memory.holdings.cend() && known->file == now) {
            if (known->months.contains(wanted)) holding << history;
            continue;
        }
        StringList lines;
        std::optional<FileIdentity> file;
        const HistoryRead verdict = ReadLinesAsSeen(session, path, now, lines, file);
        if (verdict == HistoryRead::Missing) {
            memory.holdings.remove(path);  // never seen here, gone: nothing of it counted
            continue;
        }
        if (verdict == HistoryRead::NotAsSeen) {
            // Its records of the month may be lost.
            if (known == memory.holdings.cend() || known->months.contains(wanted) || history == today) {
                notAsSeen = path;
                return false;
            }
            continue;
        }
        MonthJudgeMemory::Holding& holds = memory.holdings[path];
        holds.file = file;
        holds.months.clear();
        for (const QString& line : lines.Lines())
            if (const int of = RecordedMonthOf(line); of >= 0) holds.months.insert(of);
        if (!holds.months.contains(wanted)) continue;
        holding << history;
        memory.parts[path + u'|' + monthEnd] = {file, MonthPartOf(lines.Lines(), monthEnd)};
    }
    return true;
}

// Every record of month, in whichever history it stands: those of a month
// planned years ahead stand in the histories of the months it was planned
// in, those of its removal or of a day left out years later in theirs.
bool EveryRecordOfMonth(CoreSession& session, const QDate& month, const QDate& today, QStringList& records,
                        bool& historyKept, QString& notAsSeen) {
    QList<QDate> holding;
    return HistoriesHolding(session, month, today, holding, historyKept, notAsSeen) &&
           RecordsOfMonthIn(session, month, holding, records, historyKept, notAsSeen);
}

// How many records of month every history but today's holds now (the
// month's own too, held or not: a change file laid over the month writes its
// records there): false where one could not be read as seen.
bool MarkRecordsElsewhere(CoreSession& session, const QDate& month, const QDate& today, ChangesMark& mark) {
    QList<QDate> holding;
    bool recent = false;
    QString notAsSeen;
    if (!HistoriesHolding(session, month, today, holding, recent, notAsSeen)) return false;
    if (!holding.contains(month)) holding << month;
    const QString monthEnd = RecordedMonthEnd(month);
    for (const QDate& history : std::as_const(holding)) {
        if (history == today) continue;
        const QString path = HistoryFilePath(session, history.year(), history.month());
        // Its size before the read: a record laid during it shows as a change.
        const qint64 size = QFileInfo(path).size();
        const QStringList* part = nullptr;
        const HistoryRead verdict = ReadMonthPart(session, path, monthEnd, &part);
        if (verdict == HistoryRead::NotAsSeen) return false;
        mark.elsewhere.append(
            {path, verdict == HistoryRead::Read ? part->size() : 0, verdict == HistoryRead::Read ? size : 0});
    }
    return true;
}

// The records of month written since the mark: those of the histories from
// the mark's to today's after it, and those laid since into any other
// history (of the month itself above all), histories in month order.
bool RecordsSinceMark(CoreSession& session, const QDate& month, const QDate& today, const ChangesMark& mark,
                      QStringList& records, bool& historyKept, QString& notAsSeen) {
    const QDate marked(mark.year, mark.month, 1);
    QStringList before, after;
    if (mark.elsewhereKnown && month.isValid()) {
        QList<QDate> holding;
        bool recent = false;
        if (!HistoriesHolding(session, month, today, holding, recent, notAsSeen)) return false;
        const QString monthEnd = RecordedMonthEnd(month);
        for (const QDate& history : std::as_const(holding)) {
            if (history >= marked && history <= today) continue;
            const QString path = HistoryFilePath(session, history.year(), history.month());
            const QStringList* part = nullptr;
            const HistoryRead verdict = ReadMonthPart(session, path, monthEnd, &part);
            if (verdict == HistoryRead::Missing) continue;
            if (verdict == HistoryRead::NotAsSeen) {
                notAsSeen = path;
                return false;
            }
            historyKept = true;
            qsizetype from = 0;
            for (const ChangesMark::Elsewhere& at : mark.elsewhere)
                if (at.path == path) from = at.records;
            (history < marked ? before : after) += part->mid(std::min(from, part->size()));
        }
    }
    QStringList within;
    if (!RecordsOfMonths(session, marked, today, &mark, within, historyKept, notAsSeen)) return false;
    records += before + within + after;
    return true;
}

// The day keys (lower case) the change journal gained since the mark: where
// the folder keeps no history, what tells that a day changed.
QSet<QString> JournalledSince(CoreSession& session, const ChangesMark& mark) {
    QSet<QString> journalled;
    if (const QString& journal = session.catalogue.LatestChangesFilePath; !journal.isEmpty())
        for (const QString& line : LinesAddedSince(session, journal, mark.journalSize))
            journalled.insert(line.left(line.indexOf(u'=')).toLower());
    return journalled;
}

QString DayName(const QString& line) {
    return RecordedDayName(line.left(line.indexOf(u'=')));
}

// The date of a day key's line as YYMMDD; -1 where it has none.
int KeyDate(QStringView line) {
    if (line.size() < 8) return -1;
    int date = 0;
    for (const QChar c : line.mid(2, 6)) {
        if (!c.isDigit()) return -1;
        date = date * 10 + c.digitValue();
    }
    return date;
}

// The date of a day's record name ("<employee>#DD.MM.YY") as YYMMDD; -2
// where it has none, so no line is taken for it.
int NameDate(QStringView name) {
    const auto two = [&name](qsizetype back) {
        const QChar a = name[name.size() - back], b = name[name.size() - back + 1];
        return a.isDigit() && b.isDigit() ? a.digitValue() * 10 + b.digitValue() : -1;
    };
    if (name.size() < 8) return -2;
    const int day = two(8), month = two(5), year = two(2);
    return day < 0 || month < 0 || year < 0 ? -2 : (year * 100 + month) * 100 + day;
}

// Whether a day's record name holds an employee's key cut: another key
// may cut to the same.
bool CutName(const QString& name) {
    return CharacterCount(QStringView(name).left(name.lastIndexOf(u'#'))) >= kEmployeeKeyLength;
}

// Whether lines (the file's of the day name) hold every item that the day
// lines of it held at the look (base) and the records since leave on it,
// counted by their times; an item changed since by any times.
bool HoldsEveryItemLeft(const QString& name, const QStringList& lines, const QStringList& base,
                        const QStringList& records, bool sinceLook) {
    QStringList baseOfDay;
    for (const QString& line : base)
        if (DayName(line) == name) baseOfDay << line;
    const TimesLeft left = RecordedTimesOfDay(name, baseOfDay, records, sinceLook);
    QStringList there;
    for (const QString& line : lines) there += RecordedTimesOfLine(line);
    for (const QString& times : left.times)
        if (!there.removeOne(times)) return false;
    return there.size() >= left.unknown;
}

// "<employee> am DD.MM.YY" of a day's record name.
QString ShownDay(const QString& name) {
    const qsizetype hash = name.lastIndexOf(u'#');
    return name.left(hash) + QStringLiteral(" am ") + name.mid(hash + 1);
}

QStringList KindNamesInUse(CoreSession& session) {
    QStringList kindNames;
    for (int kind = 1; kind <= kKindsInUse; ++kind) kindNames << KindName(session.folderSettings, kind - 1);
    return kindNames;
}

// The cuts of the employee keys (as a record holds them) that more than one
// key of the employee list cuts to.
QSet<QString> SharedCuts(CoreSession& session) {
    QHash<QString, int> keys;
    for (const QString& key : session.employeeLists.allEmployees.Lines())
        if (CharacterCount(key) >= kEmployeeKeyLength) ++keys[CutEmployeeKey(key)];
    QSet<QString> shared;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it.value() > 1) shared.insert(it.key());
    return shared;
}

// The day key of a day's record name, "<employee>#DD.MM.YY": a record holds
// the employee's key cut, so a cut one is the one key that cuts to it; none
// where keys cut to it.
QString DayKeyOfName(const QString& name, int year, const QStringList& employeeKeys) {
    const qsizetype hash = name.lastIndexOf(u'#');
    const QString employee = name.left(hash), date = name.mid(hash + 1);
    QString key = employee;
    if (CharacterCount(employee) >= kEmployeeKeyLength) {
        QStringList keys;
        for (const QString& each : employeeKeys)
            if (CutEmployeeKey(each) == employee) keys << each;
        if (keys.size() > 1) return {};
        if (keys.size() == 1) key = keys.first();
    }
    return QString::asprintf("%4.4i", year) + date.mid(3, 2) + date.left(2) + key;
}

// A day held here whose item is recorded new again since the look counts
// twice there: the main site laid the day in one round and its record in a
// later one, and the look fell between. Deleted since with its record, one of
// the two would stay alive. Where every record of the month leaves none of
// the day's items alive, and records tell of the day at all (a line no record
// ever told of is judged by the look alone), the day is not lost.
void KeepDaysEveryRecordEnds(CoreSession& session, const QDate& month, const QDate& today,
                             const QStringList& held, const QStringList& now, MonthVerdict& verdict) {
    QStringList records;
    bool historyKept = false;
    QString notAsSeen;
    if (!EveryRecordOfMonth(session, month, today, records, historyKept, notAsSeen)) return;
    const MonthVerdict every = JudgeDayLines(held, false, records, now, month.year(), month.month(),
                                             KindNamesInUse(session), {}, SharedCuts(session));
    QSet<QString> alive(every.recordedDays.cbegin(), every.recordedDays.cend());
    for (const QString& line : every.lostLines) alive.insert(ShownDay(DayName(line)));
    QSet<QString> told;
    for (const QString& record : std::as_const(records)) {
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, ...
        if (f.size() > 6) told.insert(ShownDay(f[5] + u'#' + f[6]));
    }
    const auto ended = [&](const QString& shown) { return told.contains(shown) && !alive.contains(shown); };
    verdict.lostLines.removeIf([&](const QString& line) { return ended(ShownDay(DayName(line))); });
    verdict.recordedDays.removeIf(ended);
    verdict.untoldDays.removeIf(ended);
}

}  // namespace

Refusal HistoryNotAsSeen(const QString& historyPath) {
    return Refusal::Stated(
        QStringLiteral(
            "Die Änderungshistorie %1 fehlt zur Zeit im Datenordner oder ist kürzer, als dieser "
            "Arbeitsplatz sie zuletzt gelesen hat. Sie wird nicht neu angelegt, und es wird nichts "
            "gespeichert, bis sie wieder vollständig im Datenordner ist.\n\n"
            "Warten Sie einen Moment oder stellen Sie die Datei aus der Datensicherung wieder her.")
            .arg(QFileInfo(historyPath).fileName()));
}

bool IsDayLinesFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.size() == 12 && name.startsWith(QLatin1String("dv"), Qt::CaseInsensitive) &&
           DataFileKindOf(path) == DataFileKind::Month;
}

bool IsChangeHistoryFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.size() == 12 && name.startsWith(QLatin1String("gv"), Qt::CaseInsensitive) &&
           name.endsWith(QLatin1String(".vld"), Qt::CaseInsensitive) && IsDigitString(name.mid(2, 6)) == 1;
}

ChangesMark MarkChanges(CoreSession& session, const QString& path) {
    if (DataFileKindOf(path) != DataFileKind::Month) return {};
    ChangesMark mark{session.view.todayYear, session.view.todayMonth};
    const QString history = HistoryFilePath(session, mark.year, mark.month);
    mark.historySize = QFileInfo(history).size();
    // Read again only when the file changed: the records are what a later
    // look counts from, in whichever form the history is written then.
    const MonthJudgeMemory::Read* read = nullptr;
    if (mark.historySize > 0) Memory(session).histories[history].existed = true;
    if (mark.historySize > 0 && ReadHistory(session, history, &read) == HistoryRead::Read)
        mark.historyRecords = read->lines.size();
    else if (mark.historySize == 0 && !QFileInfo::exists(history))
        mark.historyRecords = 0;
    const QDate month = MonthOfFile(path);
    mark.ofYear = month.year();
    mark.ofMonth = month.month();
    mark.elsewhereKnown =
        month.isValid() && MarkRecordsElsewhere(session, month, QDate(mark.year, mark.month, 1), mark);
    if (const QString& journal = session.catalogue.LatestChangesFilePath; !journal.isEmpty())
        mark.journalSize = QFileInfo(journal).size();
    return mark;
}

MonthVerdict JudgeMonth(CoreSession& session, const QString& path, const QStringList& held,
                        const ChangesMark* mark, bool heldJudged, const QStringList& now) {
    MonthVerdict verdict;
    const QDate month = MonthOfFile(path);
    const QDate today(session.view.todayYear, session.view.todayMonth, 1);
    if (!month.isValid() || !today.isValid()) return verdict;
    // A workstation that judged the month whole needs only the records written since.
    const bool sinceMark = mark && heldJudged && mark->year > 0;
    QStringList records;
    bool historyKept = false;
    if (sinceMark
            ? !RecordsSinceMark(session, month, today, *mark, records, historyKept, verdict.historyNotAsSeen)
            : !EveryRecordOfMonth(session, month, today, records, historyKept, verdict.historyNotAsSeen))
        return verdict;
    QSet<QString> journalled;  // day keys, lower case
    if (!historyKept) {
        // Nothing recorded of the month: the lines read here are all there is
        // to judge by, and the journal tells which of their days changed since.
        if (!mark || mark->year == 0) return verdict;
        journalled = JournalledSince(session, *mark);
    }
    verdict = JudgeDayLines(held, sinceMark || !historyKept, records, now, month.year(), month.month(),
                            KindNamesInUse(session), journalled, SharedCuts(session));
    if (sinceMark && historyKept && !verdict.Whole())
        KeepDaysEveryRecordEnds(session, month, today, held, now, verdict);
    return verdict;
}

MonthVerdict JudgeDayLines(const QStringList& held, bool sinceLook, const QStringList& records,
                           const QStringList& now, int year, int month, const QStringList& kindNames,
                           const QSet<QString>& journalled, const QSet<QString>& sharedCuts) {
    MonthVerdict verdict;
    const QStringList& base = sinceLook ? held : QStringList();
    // Of the lines read here, only those whose day the file lacks can be lost.
    const auto keyOf = [](const QString& line) { return QStringView(line).left(line.indexOf(u'=')); };
    QSet<QStringView> kept;
    kept.reserve(now.size());
    for (const QString& line : now) kept.insert(keyOf(line));
    QStringList gone;
    for (const QString& line : base)
        if (!kept.contains(keyOf(line))) gone << line;
    QSet<QString> missing = RecordedDaysWithItems(gone, records, year, month, sinceLook);
    if (missing.isEmpty()) return verdict;
    // A day's name ends with its date: only the file's lines of those dates
    // can name one, and naming every line of a large month costs a save more
    // than reading it.
    QSet<int> dates;
    for (const QString& name : std::as_const(missing)) dates.insert(NameDate(name));
    // A record holds the employee's key cut: a line of the date whose key
    // cuts so is the day's only where it holds every item the records leave
    // (another employee whose key cuts alike may have a day then too).
    QHash<QString, QStringList> cutLines;  // day name: the file's lines of it
    for (const QString& line : now) {
        if (!dates.contains(KeyDate(line))) continue;
        const QString name = DayName(line);
        if (!missing.contains(name)) continue;
        if (CutName(name))
            cutLines[name] << line;
        else
            missing.remove(name);
    }
    // Days of a cut that fits more than one employee's key: their records
    // cannot say whose items they tell of.
    QSet<QString> shared;
    if (std::any_of(missing.cbegin(), missing.cend(), CutName)) {
        QHash<QString, QSet<QStringView>> keysOf;
        for (const QStringList* lines : {&held, &now})
            for (const QString& line : *lines)
                if (dates.contains(KeyDate(line)))
                    if (const QString name = DayName(line); CutName(name) && missing.contains(name))
                        keysOf[name].insert(keyOf(line));
        for (const QString& name : std::as_const(missing))
            if (CutName(name) &&
                (keysOf.value(name).size() > 1 || sharedCuts.contains(name.left(name.lastIndexOf(u'#')))))
                shared.insert(name);
        for (auto it = cutLines.cbegin(); it != cutLines.cend(); ++it)
            if (HoldsEveryItemLeft(it.key(), *it, base, records, sinceLook)) missing.remove(it.key());
    }
    if (missing.isEmpty()) return verdict;
    for (const QString& line : held) {
        if (kept.contains(keyOf(line)) || !missing.contains(DayName(line))) continue;
        // Where the records cannot say whose item each was, the day is named
        // and never put back mixed with another employee's items.
        if (shared.contains(DayName(line))) continue;
        // What the records leave of the day goes back: the items held here
        // no record since the look deleted, and those recorded new since. A
        // day of which nothing is left so is one only the records tell of.
        const DayLeft left = sinceLook ? DayLeftByRecords(line, records, kindNames) : DayLeft{line};
        if (left.line.isEmpty()) continue;
        missing.remove(DayName(line));
        if (journalled.contains(keyOf(line).toString().toLower())) continue;
        verdict.lostLines << left.line;
        if (left.untold) verdict.untoldDays << ShownDay(DayName(line));
    }
    QStringList days(missing.cbegin(), missing.cend());
    days.sort();
    for (const QString& name : days) verdict.recordedDays << ShownDay(name);
    return verdict;
}

bool RecordsTellMonthRemoved(CoreSession& session, const QString& path, const QStringList& held,
                             const ChangesMark* mark, bool heldJudged) {
    const QDate month = MonthOfFile(path);
    const QDate today(session.view.todayYear, session.view.todayMonth, 1);
    if (!month.isValid() || !today.isValid()) return false;
    // A workstation that judged the month whole counts what was recorded since its look.
    const bool sinceMark = mark && heldJudged && mark->year > 0;
    if (sinceMark && !JudgeMonth(session, path, held, mark, heldJudged, {}).Whole()) return false;
    // The removal is recorded wherever the month's records went: in the
    // history of the month it was done in, years after the month or before it.
    QStringList records;
    bool historyKept = false;
    QString notAsSeen;
    if (!EveryRecordOfMonth(session, month, today, records, historyKept, notAsSeen)) return false;
    // Otherwise every record of the month counts: none may leave a day with items.
    if (!sinceMark && !RecordedDaysWithItems({}, records, month.year(), month.month()).isEmpty())
        return false;
    const QString monthYear = RecordedMonthEnd(month).chopped(1);
    return std::any_of(records.cbegin(), records.cend(), [&](const QString& record) {
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        return f.size() > 6 && f[0] == kRecordDeleted && f[6].endsWith(monthYear);
    });
}

QStringList RecordsLeavingOutDays(CoreSession& session, const QString& path, const QStringList& days,
                                  const QString& sourceCode) {
    const QDate month = MonthOfFile(path);
    const QDate today(session.view.todayYear, session.view.todayMonth, 1);
    if (!month.isValid() || !today.isValid() || days.isEmpty()) return {};
    QSet<QString> names;
    for (const QString& day : days)
        names.insert(QString(day).replace(QStringLiteral(" am "), QStringLiteral("#")));
    QStringList records;
    bool historyKept = false;
    QString notAsSeen;
    // Read where every workstation reads them, so that the month it judges
    // holds no item these records leave alive: for a month years back, its
    // records since up to today's history.
    if (!EveryRecordOfMonth(session, month, today, records, historyKept, notAsSeen)) return {};
    return RecordsDeletingWhatIsLeft(session, records, names, sourceCode);
}

DaysByRecords DaysAsRecorded(CoreSession& session, const QString& path, const QStringList& days,
                             const QStringList& employeeKeys) {
    DaysByRecords told;
    const QDate month = MonthOfFile(path);
    const QDate today(session.view.todayYear, session.view.todayMonth, 1);
    QStringList records;
    bool historyKept = false;
    QString notAsSeen;
    if (!month.isValid() || !today.isValid() ||
        !EveryRecordOfMonth(session, month, today, records, historyKept, notAsSeen)) {
        told.leftOut = days;
        return told;
    }
    const QStringList kindNames = KindNamesInUse(session);
    for (const QString& day : days) {
        const QString key = DayKeyOfName(QString(day).replace(QStringLiteral(" am "), QStringLiteral("#")),
                                         month.year(), employeeKeys);
        const DayLeft left = key.isEmpty() ? DayLeft{} : DayLeftByRecords(key + u'=', records, kindNames);
        if (left.line.isEmpty()) {
            told.leftOut << day;
            continue;
        }
        told.lines << left.line;
        if (left.untold) told.untold << day;
    }
    return told;
}

namespace {

// The lines a file lost at its end: its last line is one this workstation
// saw, and every line that followed it then is gone. Empty when it ends as seen.
QStringList LostAtItsEnd(const QStringList& seen, const QStringList& now) {
    if (seen.isEmpty() || now.isEmpty() || now.last() == seen.last()) return {};
    const qsizetype at = seen.lastIndexOf(now.last());
    if (at < 0) return {};
    const QSet<QString> kept(now.cbegin(), now.cend());
    for (qsizetype i = at + 1; i < seen.size(); ++i)
        if (kept.contains(seen[i])) return {};
    return seen.mid(at + 1);
}

}  // namespace

namespace {

// Of the description lines lost, those whose deletion no record since the
// mark tells (nor the journal, where the folder keeps no history); every one
// when the history is not as seen.
QStringList LostWithoutRecord(CoreSession& session, QStringList lost, const ChangesMark& mark,
                              const QStringList& now) {
    QStringList records;
    bool historyKept = false;
    QString notAsSeen;
    const QDate today(session.view.todayYear, session.view.todayMonth, 1);
    // A history not as seen tells nothing: every line lost counts.
    if (mark.year > 0 && !RecordsSinceMark(session, QDate(mark.ofYear, mark.ofMonth, 1), today, mark, records,
                                           historyKept, notAsSeen))
        return lost;
    const QSet<QString> journalled =
        mark.year > 0 && !historyKept ? JournalledSince(session, mark) : QSet<QString>();
    constexpr qsizetype kDescriptionKeyTail = 12;  // the item's times, "---" and its kind
    const auto name = [](const QString& line) { return line.left(line.indexOf(u'=')).toLower(); };
    QSet<QString> names;
    for (const QString& line : now) names.insert(name(line));
    // A day a restore told anew holds the descriptions the restore put back.
    QSet<QString> restoredDays;
    for (const QString& record : std::as_const(records)) {
        const QStringList f = record.split(u'#');
        // code, time, user, password, source, employee, date, kind, times, description
        if (f.size() > 6 && f[4] == kRestoreSource) restoredDays.insert(f[5] + u'#' + f[6]);
    }
    lost.removeIf([&](const QString& line) {
        const QString key = name(line);
        const QString dayKey = line.left(std::max<qsizetype>(0, line.indexOf(u'=') - kDescriptionKeyTail));
        return names.contains(key) ||
               journalled.contains(key.chopped(std::min(kDescriptionKeyTail, key.size()))) ||
               RecordsTellDeletion(records, line, true) || restoredDays.contains(RecordedDayName(dayKey));
    });
    return lost;
}

}  // namespace

std::optional<QStringList> DescriptionsLostAtItsEnd(CoreSession& session, const QStringList& seen,
                                                    const ChangesMark& mark, const QStringList& now) {
    QStringList lost = LostAtItsEnd(seen, now);
    if (lost.isEmpty()) return std::nullopt;
    return LostWithoutRecord(session, std::move(lost), mark, now);
}

bool DescriptionsRemovedAsRecorded(CoreSession& session, const QStringList& seen, const ChangesMark& mark) {
    return mark.year > 0 && LostWithoutRecord(session, seen, mark, {}).isEmpty();
}

Refusal HistoryAsSeen(CoreSession& session, const QString& historyPath) {
    constexpr int kLooks = 6, kWaitMs = 200;
    for (int look = 1;; ++look) {
        if (ReadHistory(session, historyPath) != HistoryRead::NotAsSeen) return {};
        if (look == kLooks) break;
        Clock::Wait(kWaitMs);
    }
    return HistoryNotAsSeen(historyPath);
}

void MarkPastOwnRecordsElsewhere(ChangesMark& mark, const QString& historyPath, qint64 sizeBefore,
                                 qint64 sizeAfter, const QStringList& appended) {
    for (ChangesMark::Elsewhere& at : mark.elsewhere) {
        if (at.path != historyPath || at.size != sizeBefore) continue;
        at.records += MonthPartOf(appended, RecordedMonthEnd(QDate(mark.ofYear, mark.ofMonth, 1))).size();
        at.size = sizeAfter;
    }
}

bool RecordsLaidElsewhereSince(const ChangesMark& mark) {
    return std::any_of(mark.elsewhere.cbegin(), mark.elsewhere.cend(),
                       [](const ChangesMark::Elsewhere& at) { return QFileInfo(at.path).size() != at.size; });
}

void NoteHistory(CoreSession& session, const QString& historyPath, const QStringList& lines) {
    MonthJudgeMemory::Seen& seen = Memory(session).histories[historyPath];
    seen = {true, lines.size(), lines.isEmpty() ? QString() : lines.first(),
            lines.isEmpty() ? QString() : lines.last()};
}
