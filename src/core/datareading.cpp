#include <QFileInfo>
#include <utility>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/filestoreparts.h"
#include "core/monthjudge.h"
#include "platform/clock.h"

// The reading and writing of data files as their readers and writers ask for
// them. The store reads and writes the bytes and keeps the forms; the month
// judge says whether a month holds what it must; here the two are put
// together, and the store is told what to remember.

using namespace storeparts;

namespace {

// A month's file read while another writer is between its write and its
// records (it holds the month's lock), or while the change history grew,
// may show a change whose records come after the mark taken before the
// read: taken as this workstation's reference, that change would count
// twice. Such a read is shown but not remembered.
bool ReadDuringAnotherSave(CoreSession& session, const QString& path, const ChangesMark& mark) {
    if (DataFileKindOf(path) != DataFileKind::Month || mark.year == 0) return false;
    const QString name = QFileInfo(path).fileName();
    const QString lock =
        session.dataFolder.path + QStringLiteral("~dv") + name.mid(2, 6) + QStringLiteral(".vld");
    if (session.fileStore.monthLocksHeld.contains(lock)) return false;
    return QFileInfo::exists(lock) ||
           QFileInfo(HistoryFilePath(session, mark.year, mark.month)).size() != mark.historySize ||
           RecordsLaidElsewhereSince(mark);
}

// Whether a month emptied or cut lost what was seen: its day lines are judged
// by what they must hold, its other files by their form.
bool FormLost(const QString& path, const WholeFileForm& now, const WholeFileForm* seen) {
    const Cut cut = CutOf(now, seen);
    return cut != Cut::None && !(cut == Cut::Emptied && IsDayLinesFile(path));
}

// A plain read remembers the form it found unless that lost what was seen
// whole before; it may be shorter (another workstation deleted lines and
// recorded it). A month's day lines never judged here are remembered as met,
// for the writers to judge by every record of the month.
void RememberRead(CoreSession& session, const QString& path, WholeFileForm form, const QStringList& lines,
                  const ChangesMark& mark) {
    if (ReadDuringAnotherSave(session, path, mark)) return;
    const WholeFileForm* seen = SeenForm(session, path);
    if (seen && FormLost(path, form, seen)) return;
    if (IsDayLinesFile(path)) {
        if (seen && seen->judged) {
            form.judged = true;
            if (!(seen->file && form.file == seen->file) &&
                !JudgeMonth(session, path, seen->lines, &seen->changes, true, lines).Whole())
                return;
        } else {
            // A read that every record of the month finds whole is this
            // workstation's reference from now on, as a writer's read is: a
            // later cut of any of its lines, recorded or not, is told by them.
            form.judged =
                form.file && form.size > 0 && JudgeMonth(session, path, {}, nullptr, false, lines).Whole();
        }
    } else if (seen && DataFileKindOf(path) == DataFileKind::Month) {
        if (const auto unrecorded = DescriptionsLostAtItsEnd(session, seen->lines, seen->changes, lines);
            unrecorded && !unrecorded->isEmpty())
            return;
    }
    RememberWhole(session, path, std::move(form), lines, mark);
}

// The lines read ahead for path, when they are still those of its file.
bool TakeReadAhead(CoreSession& session, const QString& path, StringList& list) {
    std::optional<ReadAheadTaken> read = TakeReadAheadLines(session, path);
    if (!read) return false;
    // The file is as it was read: nothing recorded since changed it.
    const ChangesMark mark = MarkChanges(session, path);
    if (IdentityOfPath(path) != read->form.file) return false;
    RememberRead(session, path, read->form, read->lines.Lines(), mark);
    list = std::move(read->lines);
    return true;
}

// Whether a read lost nothing of what this workstation saw of the file
// whole, and for a month what it lacks of what it must hold: the lines held
// here that can be put back, the days only the records tell, or the change
// history that is not as seen.
struct Judgement {
    bool whole = true;
    QStringList unrecorded;
    QStringList recordedDays;
    QString history;
    // A month of no bytes at all, which this program never writes.
    bool emptied = false;
    // Days put back (unrecorded) with an item whose present form the records cannot tell.
    QStringList untoldDays;
    // Only lines held here are lacking: keeping the held month makes it whole.
    // withoutDays: the user chose to store the month with the days only the
    // records tell as they leave them; the save puts those back, not the read.
    bool Keepable(bool withoutDays) const {
        return history.isEmpty() && (withoutDays ? !unrecorded.isEmpty() || !recordedDays.isEmpty()
                                                 : !unrecorded.isEmpty() && recordedDays.isEmpty());
    }
};

// A month seen with text that is missing now was moved away or is being
// replaced, and one a save found before it took the lock (mustExist) is so
// whether seen or not; another missing file is new.
Judgement Judge(CoreSession& session, const QString& path, DataFileKind kind, const DataRead& r,
                bool mustExist) {
    const WholeFileForm* seen = SeenForm(session, path);
    if (r.missing)
        return {!mustExist && (kind != DataFileKind::Month || !seen || !seen->content ||
                               MonthRemovedAsRecorded(session, path))};
    const WholeFileForm now = FormOf(r.bytes);
    // A month written while it was read is no month yet.
    if (kind == DataFileKind::Month && !r.file) return {false};
    // A text never read here whole holding a byte no text holds is damaged:
    // no cut makes one.
    if (!seen && r.taken == Taken::Damaged && HoldsByteOfNoText(r.bytes)) return {true};
    const bool dayLines = IsDayLinesFile(path);
    if (FormLost(path, now, seen)) return {false};
    if (r.taken != Taken::Lines) return {dayLines || !Shrunk(now, seen, kind)};
    if (dayLines) {
        // The file this workstation judged whole, unchanged since.
        const bool judged = seen && seen->judged;
        // Every month this program writes holds at least its byte-order mark:
        // one of no bytes was emptied by another program, or is still being
        // written, whatever this workstation read of it before.
        const bool emptied = r.bytes.isEmpty();
        if (judged && seen->file && r.file == seen->file && !emptied) return {true};
        MonthVerdict verdict = JudgeMonth(session, path, seen ? seen->lines : QStringList(),
                                          seen ? &seen->changes : nullptr, judged, r.lines.Lines());
        const bool whole = verdict.Whole();
        Judgement judgement{whole && !emptied, std::move(verdict.lostLines), std::move(verdict.recordedDays),
                            std::move(verdict.historyNotAsSeen)};
        judgement.emptied = emptied;
        judgement.untoldDays = std::move(verdict.untoldDays);
        return judgement;
    }
    if (seen && kind == DataFileKind::Month)
        if (auto unrecorded = DescriptionsLostAtItsEnd(session, seen->lines, seen->changes, r.lines.Lines()))
            return {unrecorded->isEmpty(), std::move(*unrecorded)};
    return {!Shrunk(now, seen, kind)};
}

// How a data file is read.
enum class ReadFor {
    Reading,                 // as it is (LoadData); remembered as whole only when it lost nothing seen
    Looking,                 // a look at a month: one read, nothing taken that lost what was seen
    Update,                  // a writer's re-read under the lock: read again while it lost what was seen
    KeepingHeld,             // as Update, with the lines lost without a record put back
    KeepingHeldWithoutDays,  // as KeepingHeld, the days only records tell no reason to refuse
};

Refusal NotWhole(const QString& path, const Judgement& judged) {
    if (!judged.history.isEmpty()) return HistoryNotAsSeen(judged.history);
    if (judged.unrecorded.isEmpty() && judged.recordedDays.isEmpty() && !judged.emptied)
        return Refusal::Of(RefusalReason::Incomplete, path);
    const QString lost = QString::number(judged.unrecorded.size()) +
                         (judged.emptied ? QString::fromUtf16(kEmptiedMonth) : QString());
    QStringList detail = QStringList{lost} + judged.recordedDays;
    for (const QString& day : judged.untoldDays) detail << QString::fromUtf16(kUntoldDay) + day;
    return Refusal::Of(RefusalReason::Incomplete, path, detail.join(u'\n'));
}

// Looking takes a file that lost what this workstation saw of it never and
// tells nothing (the caller keeps what it holds); the writers' reads look at
// it again a few times with short waits and take nothing when it stays so.
Refusal ReadDataFile(CoreSession& session, const QString& path, StringList& list, ReadFor how,
                     bool mustExist = false, QStringList* putBack = nullptr) {
    const DataFileKind kind = DataFileKindOf(path);
    // A look at a file never read here whole has nothing to keep: it reads it as it is.
    const bool checked = how != ReadFor::Reading && (how != ReadFor::Looking || SeenForm(session, path));
    const bool keeping = how == ReadFor::KeepingHeld || how == ReadFor::KeepingHeldWithoutDays;
    const bool writing = how == ReadFor::Update || keeping;
    bool read = false;
    for (int i = 0; i < kReadTries; ++i) {
        // A damaged text may be a copy still being written: it is read again too.
        DataRead r;
        Judgement judged;
        ChangesMark mark;
        bool looked = false;
        const auto readWhole = [&] {
            // Waited for once: the looks again have their own waits.
            if (writing && kind == DataFileKind::Month && !std::exchange(looked, true))
                WaitWhileWritten(session, path);
            mark = MarkChanges(session, path);
            r = ReadAndTake(session, path, kind);
            // A look tells a text it cannot take as ever; what it keeps quiet is a loss.
            if (!checked || !r.read || (how == ReadFor::Looking && r.taken != Taken::Lines)) return true;
            judged = Judge(session, path, kind, r, mustExist);
            return judged.whole || (keeping && judged.Keepable(how == ReadFor::KeepingHeldWithoutDays));
        };
        if (!(how == ReadFor::Looking ? readWhole() : LookAgainWhileNotWhole(readWhole)))
            return NotWhole(path, judged);
        read = r.read;
        if (r.taken == Taken::Lines) {
            // Kept lines make no form of the file: the save's write is remembered,
            // and only over the file read now.
            if (keeping) {
                r.lines.Lines() += judged.unrecorded;
                if (putBack) *putBack = judged.unrecorded;
                if (const auto seen = WholeFiles(session).find(path); seen != WholeFiles(session).end()) {
                    seen->file = r.file;
                    seen->forWriting = true;
                    seen->bytesRead = r.bytes;
                }
            } else if (checked && ReadDuringAnotherSave(session, path, mark)) {
                // Shown, not remembered: the writer's records are still to come.
            } else if (checked) {
                WholeFileForm form = FormOf(r.bytes, r.file);
                form.forWriting = writing;
                if (writing && kind == DataFileKind::Month) form.bytesRead = r.bytes;
                RememberWhole(session, path, std::move(form), r.lines.Lines(), mark);
            } else {
                RememberRead(session, path, FormOf(r.bytes, r.file, false), r.lines.Lines(), mark);
            }
            list = std::move(r.lines);
            return {};
        }
        if (r.taken == Taken::Refused) {
            list = std::move(r.lines);
            return r.refusal;
        }
        Clock::WaitOneSecond();
    }
    return Refusal::Of(read ? RefusalReason::Damaged : RefusalReason::ReadFailed, path);
}

}  // namespace

MonthJudgeMemory& JudgeMemory(CoreSession& session) {
    std::shared_ptr<MonthJudgeMemory>& memory = JudgeMemorySlot(session);
    if (!memory) memory = std::make_shared<MonthJudgeMemory>();
    return *memory;
}

bool SeenWhole(CoreSession& session, const QString& path) {
    return SeenForm(session, path) != nullptr;
}

bool MonthRemovedAsRecorded(CoreSession& session, const QString& path) {
    if (DataFileKindOf(path) != DataFileKind::Month || QFileInfo::exists(path)) return false;
    const WholeFileForm* seen = SeenForm(session, path);
    if (!IsDayLinesFile(path))
        return seen && DescriptionsRemovedAsRecorded(session, seen->lines, seen->changes);
    return RecordsTellMonthRemoved(session, path, seen ? seen->lines : QStringList(),
                                   seen ? &seen->changes : nullptr, seen && seen->judged);
}

bool SeenWithText(CoreSession& session, const QString& path) {
    const WholeFileForm* seen = SeenForm(session, path);
    return seen && seen->content;
}

Refusal LoadData(CoreSession& session, const QString& path, StringList& list) {
    if (TakeReadAhead(session, path, list)) return {};
    return ReadDataFile(session, path, list, ReadFor::Reading);
}

Refusal RereadData(CoreSession& session, const QString& path, StringList& list) {
    return ReadDataFile(session, path, list, ReadFor::Update);
}

Refusal LookAtData(CoreSession& session, const QString& path, StringList& list) {
    if (TakeReadAhead(session, path, list)) return {};
    return ReadDataFile(session, path, list, ReadFor::Looking);
}

Refusal RereadToSave(CoreSession& session, const QString& path, StringList& list, HeldLines held,
                     bool mustExist, QStringList* putBack) {
    const ReadFor how = held == HeldLines::Kept              ? ReadFor::KeepingHeld
                        : held == HeldLines::KeptWithoutDays ? ReadFor::KeepingHeldWithoutDays
                                                             : ReadFor::Update;
    return ReadDataFile(session, path, list, how, mustExist, putBack);
}

Refusal MonthLacking(CoreSession& session, const QString& path) {
    if (!IsDayLinesFile(path)) return {};
    const DataFileKind kind = DataFileKindOf(path);
    const DataRead r = ReadAndTake(session, path, kind);
    if (!r.read || r.taken != Taken::Lines) return {};
    const Judgement judged = Judge(session, path, kind, r, false);
    return judged.whole ? Refusal{} : NotWhole(path, judged);
}

QStringList LastWholeLines(CoreSession& session, const QString& path) {
    const WholeFileForm* seen = SeenForm(session, path);
    return seen ? seen->lines : QStringList();
}

int LinesLostWithoutRecord(const Refusal& refusal) {
    return refusal.reason == RefusalReason::Incomplete
               ? refusal.detail.section(u'\n', 0, 0).section(u' ', 0, 0).toInt()
               : 0;
}

HeldMonthLock::HeldMonthLock(CoreSession& session, QString lockPath)
    : session_(session), lockPath_(std::move(lockPath)) {
    session_.fileStore.monthLocksHeld.insert(lockPath_);
}

HeldMonthLock::~HeldMonthLock() {
    session_.fileStore.monthLocksHeld.remove(lockPath_);
}

void NoteOwnRecords(CoreSession& session, const QString& historyPath, qint64 sizeBefore,
                    const QStringList& written, qsizetype recordsBefore) {
    const QString name = QFileInfo(historyPath).fileName();
    const int year = name.mid(2, 4).toInt(), month = name.mid(6, 2).toInt();
    const qint64 sizeAfter = QFileInfo(historyPath).size();
    const qsizetype recordsAfter = written.size();
    const QStringList appended = written.mid(recordsBefore);
    for (auto it = WholeFiles(session).begin(); it != WholeFiles(session).end(); ++it) {
        WholeFileForm& form = it.value();
        ChangesMark& mark = form.changes;
        if (mark.year == 0) continue;
        // Records of a change another writer laid into the month, appended
        // here later, are this workstation's reference only where the month
        // is still the file it read or wrote: one read before the change was
        // laid lacks it, and a later deletion of the change must count.
        if (form.file && IdentityOfPath(it.key()) != form.file) continue;
        MarkPastOwnRecordsElsewhere(mark, historyPath, sizeBefore, sizeAfter, appended);
        if (mark.year != year || mark.month != month) continue;
        // Marked by its records where they were known, else by its bytes.
        if (mark.historyRecords >= 0 ? mark.historyRecords != recordsBefore : mark.historySize != sizeBefore)
            continue;
        mark.historyRecords = recordsAfter;
        mark.historySize = sizeAfter;
    }
}

void ForgetWholeFile(CoreSession& session, const QString& path) {
    WholeFiles(session).remove(path);
}

namespace {

// A month or a change history is remembered with the changes recorded as
// written before it; a history read missing is written only while it is
// still missing.
WriteMemo MemoOf(CoreSession& session, const QString& path) {
    return {MarkChanges(session, path), IsChangeHistoryFile(path)};
}

}  // namespace

Refusal SaveList(CoreSession& session, const QString& path, const StringList& lines) {
    return SaveListRemembering(session, path, lines, MemoOf(session, path));
}

Refusal SaveData(CoreSession& session, const QString& path, StringList& list) {
    return SaveDataRemembering(session, path, list, MemoOf(session, path));
}
