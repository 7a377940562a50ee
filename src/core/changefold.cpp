#include "core/changefold.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/changemerge.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/laidchanges.h"
#include "core/monthjudge.h"

namespace {

// A writer holds a shared file's lock for moments: a fold waits about two
// seconds for it, then leaves the file for the next look.
constexpr int kLockTries = 40;
constexpr int kLockWaitMs = 50;
constexpr int kLastNumber = 9999;
// A save's records file follows its day file within a few numbers (one
// more, or past names another computer took meanwhile).
constexpr int kRecordsReach = 8;

class FoldLock {
  public:
    explicit FoldLock(QString path)
        : path_(std::move(path)),
          held_(TakeMarkerFile(path_, kLockTries, kLockWaitMs, false) == MarkerFile::Created) {}
    ~FoldLock() {
        if (held_) QFile::remove(path_);
    }
    FoldLock(const FoldLock&) = delete;
    FoldLock& operator=(const FoldLock&) = delete;
    bool Held() const { return held_; }

  private:
    QString path_;
    bool held_;
};

struct Target {
    QString path;
    bool appointmentFile;  // written enciphered while enciphering is on
};

QString NameOf(const OwnChangeFile& file) {
    return QFileInfo(file.path).fileName();
}

// The shared file a change file's kind changes; none for records.
std::optional<Target> TargetOf(CoreSession& session, const OwnChangeFile& file, int year, int month) {
    const DataFolderCatalogue& c = session.catalogue;
    switch (file.kind.unicode()) {
        case u'1':
            return Target{MonthFilePath(session, year, month), true};
        case u'3':
        case u'5':
            return Target{c.HintFilePath, false};
        case u'6':
            return Target{c.RecurringFilePath, true};
        case u'7':
            return Target{c.PresenceFilePath, false};
        case u'8':
            return Target{TimeBookingFilePathOf(session, year, month), false};
        case u'9':
            return Target{c.PasswordFilePath, false};
        case u'0':
            return Target{c.AppointmentLogFilePath, false};
        default:
            return std::nullopt;
    }
}

QString LockPathOf(CoreSession& session, const QString& path) {
    return DataFilePath(session, u'~' + QFileInfo(path).fileName());
}

// The records file written by the same save as a day file: kind A, the
// same month, user, computer, day and employee ("DDkey" for "DD__key"),
// numbered right after it.
const OwnChangeFile* RecordsOf(const OwnChangeFile& day, const std::vector<OwnChangeFile>& files) {
    const QString dayName = NameOf(day);
    for (const OwnChangeFile& f : files) {
        if (f.kind != u'A') continue;
        const int ahead = ((f.number - day.number) % kLastNumber + kLastNumber) % kLastNumber;
        if (ahead < 1 || ahead > kRecordsReach) continue;
        const QString name = NameOf(f);
        if (QStringView(name).mid(9, 6) != QStringView(dayName).mid(9, 6)) continue;
        const QStringView a = QStringView(dayName).mid(15), b = QStringView(name).mid(15);
        if (a.size() != b.size() + 2) continue;
        qsizetype i = 0;
        while (i < b.size() && a[i] == b[i]) ++i;
        if (a.mid(i, 2) == u"__" && a.mid(i + 2) == b.mid(i)) return &f;
    }
    return nullptr;
}

// Whether a change file was written moments ago (by this computer's clock,
// the one the folder's files are stamped by where it is local).
bool JustWritten(const QString& path) {
    constexpr qint64 kSettleMs = 2000;
    const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
    return age >= 0 && age < kSettleMs;
}

// Whether the history holds the records as one run of lines: the save was
// laid already, here or at the main site.
bool HoldsRun(const QStringList& history, const QStringList& records) {
    if (records.isEmpty() || records.size() > history.size()) return false;
    for (qsizetype i = history.size() - records.size(); i >= 0; --i)
        if (std::equal(records.begin(), records.end(), history.begin() + i)) return true;
    return false;
}

// Kept for as long as the session runs, up to this many: a copier may bring
// a version without them back long after they were laid.
constexpr size_t kLaidKept = 200;

QByteArray BytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void RememberLaid(CoreSession& session, const OwnChangeFile& day, const OwnChangeFile& records,
                  const StringList& recordLines, int year, int month, qsizetype before,
                  const QString& lastBefore) {
    std::vector<LaidDayFile>& laid = session.changeFiles.laidHere;
    LaidDayFile f{day.path, records.path, BytesOf(day.path), BytesOf(records.path), recordLines.Lines(), year,
                  month,    before,       lastBefore};
    if (f.dayBytes.isEmpty() || f.recordsBytes.isEmpty()) return;
    if (laid.size() >= kLaidKept) laid.erase(laid.begin());
    laid.push_back(std::move(f));
}

bool Met(CoreSession& session, Refusal refusal) {
    if (!refusal) return false;
    session.refusalsMet.Add(std::move(refusal));
    return true;
}

// Lays one file (a day file with its records) and removes it; false when it
// waits for the next look.
bool FoldOne(CoreSession& session, const OwnChangeFile& file, const std::vector<OwnChangeFile>& files) {
    const QString name = NameOf(file);
    const int year = name.mid(9, 4).toInt(), month = name.mid(13, 2).toInt();
    const OwnChangeFile* records = file.kind == u'A'   ? &file
                                   : file.kind == u'1' ? RecordsOf(file, files)
                                                       : nullptr;
    const std::optional<Target> target = TargetOf(session, file, year, month);
    // A save writes its day file and then its records: a day file just
    // written whose records are not there yet waits for them, so that the
    // month never shows a change its history does not tell.
    if (file.kind == u'1' && !records && JustWritten(file.path)) return false;
    // A month's lock before its history's, as every writer takes them.
    std::optional<FoldLock> targetLock, historyLock;
    if (target && !targetLock.emplace(LockPathOf(session, target->path)).Held()) return false;
    if (records && !historyLock.emplace(DataFilePath(session, HistoryLockName(year, month))).Held())
        return false;
    // Laid meanwhile by another workstation of this folder.
    if (!QFileInfo::exists(file.path)) return true;

    StringList recordLines, history;
    const QString historyPath = HistoryFilePath(session, year, month);
    bool laidBefore = false;
    if (records) {
        if (Met(session, LoadData(session, records->path, recordLines)) ||
            Met(session, LoadData(session, historyPath, history)))
            return false;
        laidBefore = HoldsRun(history.Lines(), recordLines.Lines());
    }
    // Every kind but the days is known by its line among the records of laid files.
    QString laidLine;
    if (target && file.kind != u'1') {
        laidLine = LaidRecordOf(file.path);
        QStringList laid;
        if (laidLine.isEmpty() || Met(session, ReadLaidRecords(session, laid))) return false;
        laidBefore = HoldsRun(laid, {laidLine});
    }
    if (target && !laidBefore) {
        StringList list, descriptions;
        const bool day = file.kind == u'1';
        const QString descriptionPath = DescriptionFilePath(session, year, month);
        if (Met(session, LoadData(session, target->path, list)) ||
            (day && Met(session, LoadData(session, descriptionPath, descriptions))))
            return false;
        const QStringList before = list.Lines(), descriptionsBefore = descriptions.Lines();
        LayChangeFile(session, file, list, day ? &descriptions : nullptr);
        if (list.Lines() != before || !QFileInfo::exists(target->path)) {
            if (Met(session, target->appointmentFile ? SaveData(session, target->path, list)
                                                     : SaveList(session, target->path, list)))
                return false;
        }
        if (day && descriptions.Lines() != descriptionsBefore &&
            Met(session, SaveData(session, descriptionPath, descriptions)))
            return false;
    }
    if (records && !laidBefore && !recordLines.IsEmpty()) {
        const qsizetype recordsBefore = history.Count();
        const QString lastBefore = recordsBefore > 0 ? history[recordsBefore - 1] : QString();
        const qint64 sizeBefore = QFileInfo(historyPath).size();
        for (const QString& line : recordLines.Lines()) history.Add(line);
        const QStringList written = history.Lines();  // the store enciphers the list it writes
        if (Met(session, SaveData(session, historyPath, history))) return false;
        // The month written above holds these records' change: its mark, and
        // every other taken at the history as it was, moves past them, as a
        // writer's own records do, so that no look counts the change twice.
        NoteHistory(session, historyPath, written);
        NoteOwnRecords(session, historyPath, sizeBefore, written, recordsBefore);
        if (file.kind == u'1' && records != &file)
            RememberLaid(session, file, *records, recordLines, year, month, recordsBefore, lastBefore);
    }
    if (!laidLine.isEmpty() && !laidBefore && Met(session, RecordLaid(session, laidLine))) return false;
    QFile::remove(file.path);
    if (records) QFile::remove(records->path);
    return true;
}

// A laid day file whose records the history of its month, as this copy of
// the folder now holds it, lacks: a copier put another computer's version of
// the month and its history in place of the one written here. The files are
// put back to be laid again, and the history is taken as it now is, with the
// month judged by its every record: what it lost is laid again at once.
void LayAgainWhatACopierTookBack(CoreSession& session) {
    std::vector<LaidDayFile>& laid = session.changeFiles.laidHere;
    QHash<QString, QStringList> histories;
    for (auto it = laid.begin(); it != laid.end();) {
        const QString historyPath = HistoryFilePath(session, it->year, it->month);
        // A history unchanged since it was found holding them is not read again.
        const QFileInfo info(historyPath);
        if (info.size() == it->checkedSize && info.lastModified() == it->checkedTime) {
            ++it;
            continue;
        }
        if (!histories.contains(historyPath)) {
            StringList lines;
            bool missing = false;
            // A history away or unreadable for a moment tells nothing.
            if (!ReadDataOnce(session, historyPath, lines, missing) || lines.IsEmpty()) {
                ++it;
                continue;
            }
            histories.insert(historyPath, lines.Lines());
        }
        // Laid still, or a history cut or older than the one they were laid
        // over (a copier's moment, or a version that comes back): nothing to
        // lay again. A version that holds what they were laid over and other
        // records after it is another computer's, kept in their place.
        const QStringList& history = histories[historyPath];
        if (HoldsRun(history, it->records)) {
            it->checkedSize = info.size();
            it->checkedTime = info.lastModified();
            ++it;
            continue;
        }
        const bool otherVersion =
            history.size() > it->before && (it->before == 0 || history.at(it->before - 1) == it->lastBefore);
        if (!otherVersion) {
            ++it;
            continue;
        }
        const NewFile day = TryCreateWholeDataFile(it->dayPath, it->dayBytes);
        if (day == NewFile::Failed ||
            TryCreateWholeDataFile(it->recordsPath, it->recordsBytes) == NewFile::Failed) {
            if (day == NewFile::Created) QFile::remove(it->dayPath);
            ++it;
            continue;
        }
        NoteHistory(session, historyPath, history);
        ForgetWholeFile(session, MonthFilePath(session, it->year, it->month));
        it = laid.erase(it);
    }
}

}  // namespace

bool TakeBackChangeFiles(CoreSession& session, const QStringList& paths) {
    if (paths.isEmpty()) return false;
    // A fold looks for its file under these locks and removes it before it
    // lets them go: held here, no fold is between the two, so a save's files
    // are either laid or taken back, never in part. Folds hold them for moments.
    std::vector<QString> locks;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        const OwnChangeFile file{path, name.size() > 8 ? name[8] : QChar(), name.mid(3, 4).toInt()};
        const int year = name.mid(9, 4).toInt(), month = name.mid(13, 2).toInt();
        if (const std::optional<Target> target = TargetOf(session, file, year, month))
            locks.push_back(LockPathOf(session, target->path));
        if (file.kind == u'1' || file.kind == u'A')
            locks.push_back(DataFilePath(session, HistoryLockName(year, month)));
    }
    // Target locks before history locks, as a fold takes them.
    std::stable_partition(locks.begin(), locks.end(),
                          [](const QString& lock) { return !QFileInfo(lock).fileName().startsWith(u"~gv"); });
    locks.erase(std::unique(locks.begin(), locks.end()), locks.end());
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<FoldLock>> held;
        for (const QString& lock : locks) {
            held.push_back(std::make_unique<FoldLock>(lock));
            if (!held.back()->Held()) break;
        }
        if (!held.empty() && !held.back()->Held()) continue;
        if (!QFileInfo::exists(paths.first())) return false;
        for (const QString& path : paths) QFile::remove(path);
        return true;
    }
    // Locks held past every wait: taken back without them, as before any fold.
    const bool removed = QFile::remove(paths.first());
    for (const QString& path : paths.mid(1)) QFile::remove(path);
    return removed;
}

int FoldChangeFiles(CoreSession& session) {
    std::vector<OwnChangeFile> files = FindChangeFilesToFold(session);
    if (files.empty() && session.changeFiles.laidHere.empty()) return 0;
    // A copy behind what the main site had folded at the switch would carry
    // what is laid here over the others' saves: its files wait until the
    // copier brought the rest (the computer's own stay in its view).
    if (CopyBehindTheSwitch(session)) return int(files.size());
    if (!session.changeFiles.laidHere.empty()) {
        LayAgainWhatACopierTookBack(session);
        files = FindChangeFilesToFold(session);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!QFileInfo::exists(files[i].path)) continue;
        // The files after one that waits wait too: they are laid after it.
        if (!FoldOne(session, files[i], files)) return int(files.size() - i);
    }
    return 0;
}
