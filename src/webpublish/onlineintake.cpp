#include "webpublish/onlineintake.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <memory>
#include <optional>

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "appointments/locklists.h"
#include "appointments/monthfile.h"
#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/changejournal.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "core/shareclock.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "planner/quickentry.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "staff/employeekeys.h"
#include "webpublish/intakemarker.h"
#include "webpublish/sftpweb.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webftp.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentry.h"
#include "website/onlineentryphp.h"

namespace {

const QString kLead = QString(16, u' ') + QStringLiteral(": ");
const QString kEndLine = QString(88, u'-');
const QString kNotEntered = QStringLiteral("! Termin wird nicht eingetragen");
const QString kTryAgain = QStringLiteral("! Termin wird beim nächsten Abruf erneut verarbeitet");
const QString kKindLettersInUse = QStringLiteral("EISGUKOFTPAR");
const QString kLineBreakMark = QStringLiteral("$§");
// The intake's day locks carry this value: an editor's carry "xxx". Only one
// intake runs at a time, so such a line found by the intake that took over a
// dead one's marker is the dead one's.
const QString kIntakeDayLockValue = QStringLiteral("online-termine");

// ---- Storing ---------------------------------------------------------------------------

// What other layers refuse while a run takes in an entry goes into the action
// log as the intake's own refusals do; the web window shows each once when
// the action ended: a month lock left behind refuses every entry alike. True
// when refused.
bool RefusedIntoLog(WebPublishLayer& session, const Refusal& refusal) {
    LogRefusal(session.webPublish.webUpload, refusal);
    return refusal.Refused();
}

// The day lock of one store, given back on every way out.
class IntakeDayLock {
  public:
    explicit IntakeDayLock(WebPublishLayer& session, const QString& dayKey) : session_(session) {
        session.appointments.dayStore.dayEntryKey = dayKey;
        if (session.folderSettings.cloudMode) {
            held_ = true;
            release_ = false;
            return;
        }
        const DataFolderCatalogue& cat = session.catalogue;
        const LockListEntering entered = AddToLockList(session, cat.DayLocksFilePath, cat.DayLocksLockPath,
                                                       dayKey, kIntakeDayLockValue, DayLockTexts());
        (void)RefusedIntoLog(session, entered.refusal);
        held_ = entered.entry == LockListEntry::Entered;
        release_ = held_;
    }
    ~IntakeDayLock() {
        if (release_) (void)RefusedIntoLog(session_, GiveBackDayLock(session_));
    }
    IntakeDayLock(const IntakeDayLock&) = delete;
    IntakeDayLock& operator=(const IntakeDayLock&) = delete;
    [[nodiscard]] bool Held() const { return held_; }

  private:
    WebPublishLayer& session_;
    bool held_ = false;
    bool release_ = false;
};

QString DescriptionKeyOf(const QString& dayKey, const AppointmentClipboardState& clip) {
    return dayKey + clip.ClipboardHourFrom + clip.ClipboardMinuteFrom + clip.ClipboardHourTo +
           clip.ClipboardMinuteTo + QStringLiteral("---") + clip.AppointmentClipboardType;
}

// ---- Reading and checking ---------------------------------------------------------------

QString CutTrailing(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

// The leading decimal integer of text; 0 when it has none.
int LeadingInteger(const QString& text) {
    int i = 0, sign = 1, value = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) sign = text[i++] == u'-' ? -1 : 1;
    bool any = false;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + text[i].digitValue();
        any = true;
        if (value > 100000) break;
    }
    return any ? sign * value : 0;
}

// The first line of that name (letter case ignored); found tells a missing field.
QString FieldValue(const StringList& fields, const QString& name, bool& found) {
    for (const QString& line : fields.Lines()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            return line.mid(eq + 1);
        }
    }
    found = false;
    return QString();
}

bool HasControl(const QString& text, bool lineBreaksAllowed) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && !(lineBreaksAllowed && (c == u'\n' || c == u'\r')))
            return true;
    return false;
}

// The range test of an hour field (checks 7 and 8).
QString HourFailure(const QString& text, int value, int highest, const QString& side) {
    if (IsDigitString(text) == 1 && value >= 0 && value <= highest) return QString();
    switch (IsDigitString(text)) {
        case -1:
            return QStringLiteral("Uhrzeit %1 : Stunde muss >= 0 sein").arg(side);
        case 1:
            return QStringLiteral("Uhrzeit %1 : Stunde muss >= 0 und <= %2 sein")
                .arg(side, QString::number(highest));
        default:
            return QStringLiteral("Uhrzeit %1 : Stunde ist kein Ganzzahlwert").arg(side);
    }
}

// Checks 9 to 12 (from) and 13 to 16 (to); the to side words the 5-minute grid differently.
QString MinuteFailure(const QString& text, int value, bool from, bool fiveMinuteGrid) {
    const QString side = from ? QStringLiteral("von") : QStringLiteral("bis");
    if (text.startsWith(u'-')) return QStringLiteral("Uhrzeit %1 : Minuten-Wert muss >= 0 sein").arg(side);
    if (IsDigitString(text) != 1)
        return QStringLiteral("Uhrzeit %1 : Minuten-Wert ist kein Ganzzahlwert").arg(side);
    if (value < 0 || value > 55)
        return QStringLiteral("Uhrzeit %1 : Minuten-Wert muss >= 0 und <= 55 sein").arg(side);
    const int grid = fiveMinuteGrid ? 5 : 15;
    if (value % grid == 0) return QString();
    if (fiveMinuteGrid && !from)
        return QStringLiteral("Uhrzeit bis : Minuten-Wert in 5 Minuten genau möglich");
    return QStringLiteral("Uhrzeit %1 : Minuten-Wert nur %2 Minuten genau möglich")
        .arg(side, QString::number(grid));
}

// ---- The intake log ----------------------------------------------------------------------

QString TodayLogPath(const WebPublishLayer& session) {
    const ViewState& v = session.view;
    return IntakeLogFilePath(session, v.todayYear, v.todayMonth, v.todayDay);
}

// "dd.MM. hh:mm:ss" at the start of a log line, before " : ".
bool StartsWithTime(QStringView line) {
    static const QString shape = QStringLiteral("00.00. 00:00:00 : ");
    if (line.size() < shape.size()) return false;
    for (qsizetype i = 0; i < shape.size(); ++i)
        if (shape[i] == u'0' ? !(line[i] >= u'0' && line[i] <= u'9') : line[i] != shape[i]) return false;
    return true;
}

// Two lines of the log alike but for the time a run wrote at their start.
bool SameButForTime(const QString& a, const QString& b) {
    constexpr qsizetype kTime = 15;
    if (a == b) return true;
    return a.size() == b.size() && QStringView(a).mid(kTime) == QStringView(b).mid(kTime) &&
           StartsWithTime(a) && StartsWithTime(b);
}

// Whether the log ends in blocks of the entry's file (their first line
// alike, times aside) that hold one of the entry with an outcome that lets
// it go, not one that keeps it for the next run. Only the intake holding
// its marker writes the log, so a stopped run's last blocks are its last.
bool EndsWithSettledBlock(const QStringList& log, const QStringList& block) {
    constexpr qsizetype kEntryLines = 4;  // (T0) to (T3)
    if (block.size() < kEntryLines) return false;
    qsizetype end = log.size();
    while (end > 0) {
        qsizetype start = end - 1;
        while (start > 0 && log[start - 1] != kEndLine) --start;
        if (log[end - 1] != kEndLine || !SameButForTime(log[start], block[0])) return false;
        bool same = end - start > kEntryLines, kept = false;
        for (qsizetype k = 1; same && k < kEntryLines; ++k) same = SameButForTime(log[start + k], block[k]);
        for (qsizetype i = start; i < end; ++i) kept = kept || log[i].endsWith(kTryAgain);
        if (same && !kept) return true;
        end = start;
    }
    return false;
}

enum class BlockLogged { Appended, FoundThere, NotWritten };

// Today's log under its lock. An entry goes into the plan only while the
// lock is held, so that it never stands there without its block.
class IntakeLog {
  public:
    explicit IntakeLog(WebPublishLayer& session)
        : session_(session),
          lockName_(
              IntakeLogLockName(session.view.todayYear, session.view.todayMonth, session.view.todayDay)),
          lockPath_(session.dataFolder.path + lockName_),
          taken_(TakeMarkerFile(lockPath_, 10, 300, false)) {
        // A young lock is another workstation's at work: the entry waits for
        // the next run. One left behind is named with its way out.
        if (taken_ == MarkerFile::Failed || (taken_ == MarkerFile::Held && IsStaleLockFile(lockPath_)))
            LogRefusal(session.webPublish.webUpload,
                       LockRefusalIn(session.dataFolder.path, lockName_, taken_));
    }
    ~IntakeLog() {
        if (Held()) DeleteMarkerFile(lockPath_);
    }
    IntakeLog(const IntakeLog&) = delete;
    IntakeLog& operator=(const IntakeLog&) = delete;
    [[nodiscard]] bool Held() const { return taken_ == MarkerFile::Created; }

    // Adds the block after a re-read, so that the blocks another workstation
    // wrote meanwhile stay. A block the day's log does not take goes into the
    // web window's log, so that no entry passes unseen. A run stopped after
    // it logged an entry's outcome and before it marked the entry done left
    // that block: an outcome of this run that changed nothing (settled) is
    // not logged a second time.
    BlockLogged Append(const QStringList& block, IntakeRun& run, bool settled) {
        const QString path = TodayLogPath(session_);
        WebUploadState& state = session_.webPublish.webUpload;
        if (Held()) {
            StringList lines;
            Refusal refusal = RereadData(session_, path, lines);
            if (!refusal && settled && run.stoppedRunsEntry && EndsWithSettledBlock(lines.Lines(), block)) {
                ++run.blocksFoundLogged;
                return BlockLogged::FoundThere;
            }
            if (!refusal) {
                lines.Lines().append(block);
                refusal = SaveList(session_, path, lines);
                if (!refusal) {
                    ++run.blocksLogged;
                    return BlockLogged::Appended;
                }
            }
            LogRefusal(state, refusal);
        }
        AppendWebLog(
            state,
            QStringLiteral("  Datei %1 konnte nicht gespeichert werden").arg(QFileInfo(path).fileName()),
            LogColour::Red);
        for (const QString& line : block) AppendWebLog(state, line);
        return BlockLogged::NotWritten;
    }

  private:
    WebPublishLayer& session_;
    QString lockName_, lockPath_;
    MarkerFile taken_;
};

// A refused entry's block.
BlockLogged AppendIntakeLog(WebPublishLayer& session, const QStringList& block, IntakeRun& run) {
    return IntakeLog(session).Append(block, run, true);
}

// "%-n.ns" by characters, not bytes: kind names hold umlauts.
QString Padded(const QString& text, int width) {
    return FitCharacters(text, width);
}

QString TimeStamp(const WebPublishLayer& session) {
    const QTime now = Clock::Now().time();
    return QString::asprintf("%2.2i.%2.2i. %.2i:%.2i:%.2i", session.view.todayDay, session.view.todayMonth,
                             now.hour(), now.minute(), now.second());
}

// Moves the planner to the entry's day and employee as a click on the row
// would; what the poll of the month's lists met, in order.
[[nodiscard]] std::vector<Refusal> MovePlannerTo(WebPublishLayer& session, const QString& employeeKey,
                                                 int day) {
    ViewState& v = session.view;
    const int year = v.shownYear, month = v.shownMonth;
    ShowMonthAt(session, year, month);
    // The month's lists, also where no window paints.
    std::vector<Refusal> met = PollChangedFiles(session);
    v.shownDay = day;
    const int j = session.employeeLists.shownEmployees.IndexOf(employeeKey);
    // A row the filter hides has no page to turn to; the day is stored all the same.
    if (j >= 0 && v.rowsPerPage > 0) {
        const int page = j / v.rowsPerPage + 1, row = j % v.rowsPerPage;
        if (page > 1) {
            v.currentPage = page - 1;
            ShowNextPage(session);
        } else {
            v.currentPage = 2;
            ShowPreviousPage(session);
        }
        session.planner.view.ClickedRowOffset = (row + 1) * 25;
    }
    ShowDayView(session);
    v.currentEmployeeKey = employeeKey;
    return met;
}

// The clipboard as the store and the paste read it.
void PrepareClipboard(WebPublishLayer& session, const EntryTexts& e) {
    AppointmentClipboardState& clip = session.appointments.clipboard;
    clip.AppointmentClipboardExtDescription = LeftCharacters(e.extended, 270);
    const int from = session.systemSettings.workHoursFrom, to = session.systemSettings.workHoursTo;
    const std::array<int, 4>& n = e.numbers;
    const bool allDay = (e.kindLetter == u"G" || e.kindLetter == u"U" || e.kindLetter == u"K") &&
                        n[0] == from / 100 && n[1] == from % 100 && n[2] == to / 100 && n[3] == to % 100;
    if (!clip.AppointmentClipboardExtDescription.isEmpty()) {
        clip.AppointmentClipboardType = e.kindLetter;
        if (allDay) {
            clip.ClipboardHourFrom = QStringLiteral("01");
            clip.ClipboardMinuteFrom = QStringLiteral("15");
            clip.ClipboardHourTo = QStringLiteral("01");
            clip.ClipboardMinuteTo = QStringLiteral("30");
        } else {
            clip.ClipboardHourFrom = QString::asprintf("%2.2i", n[0]);
            clip.ClipboardMinuteFrom = QString::asprintf("%2.2i", n[1]);
            clip.ClipboardHourTo = QString::asprintf("%2.2i", n[2]);
            clip.ClipboardMinuteTo = QString::asprintf("%2.2i", n[3]);
        }
    }
    const QString description = e.description.isEmpty() ? QStringLiteral(" ---") : e.description;
    clip.AppointmentClipboardEntry =
        allDay ? e.kindLetter + kAllDayFrom + kAllDayTo + LeftCharacters(description, 60)
               : e.kindLetter + QString::asprintf("%2.2i%2.2i%2.2i%2.2i", n[0], n[1], n[2], n[3]) +
                     LeftCharacters(description, 60);
}

void ClearClipboardParts(WebPublishLayer& session) {
    AppointmentClipboardState& clip = session.appointments.clipboard;
    const QString entry = clip.AppointmentClipboardEntry;
    ClearClipboardStrings(session);
    clip.AppointmentClipboardEntry = entry;
}

// The PIN check of a file entry: empty when it passes.
QString PinFailure(const WebPublishLayer& session, const EntryTexts& e, bool& noPinFile) {
    noPinFile = !QFile::exists(session.catalogue.WebPinFilePath);
    if (noPinFile) return QStringLiteral("Keine Datenbank mit Mitarbeiter WEB Online ID's gefunden");
    StringList pins;
    if (!LoadTextFileOnce(session.catalogue.WebPinFilePath, pins))
        return QStringLiteral("Keine Online-ID für Abgleich in Datenbank vorhanden");
    // The employee's own line, never one of a key equal but for letter case.
    const int line = pins.IndexOfExactName(e.employee);
    if (line < 0) return QStringLiteral("Keine Online-ID für Abgleich in Datenbank vorhanden");
    // The receiver checked the PIN against the same list's hashes and kept only the mark.
    if (e.pin == kCheckedPin) return QString();
    if (pins.ValueFromIndex(line) != e.pin)
        return QStringLiteral("Keine übereinstimmende Online-ID des Mitarbeiters");
    return QString();
}

QString OutcomeText(QChar action, StoreResult result) {
    const bool insert = action == u'N';
    switch (result) {
        case StoreResult::Stored:
            return insert ? QStringLiteral("# Termin wurde in Datenbank eingetragen")
                          : QStringLiteral("# Termin in VELORIN-Datenbank gelöscht");
        case StoreResult::Refused:
            return insert ? QStringLiteral("Urlaub oder Krank kann nur von Administrator eingetragen werden!")
                          : QStringLiteral("Urlaub oder Krank kann nur von Administrator gelöscht werden!");
        case StoreResult::Unchanged:
            return insert ? QStringLiteral("! Termin war in VELORIN-Datenbank bereits vorhanden")
                          : QStringLiteral("! Zu löschenden Termin in VELORIN-Datenbank nicht gefunden");
        case StoreResult::Updated:
            return QStringLiteral("# Termin wurde in Datenbank aktualisiert");
        case StoreResult::TryAgain:
            return kTryAgain;
        case StoreResult::NotDone:
            break;
    }
    return QString();
}

}  // namespace

// ---- Storing one appointment -------------------------------------------------------------

namespace {

// A month file found not whole under the lock: the lines a write would have
// lost go into a dated copy, and what tells where into the log and the clipboard.
void KeepLinesAtRisk(WebPublishLayer& session, const StringList& linesAtRisk) {
    if (linesAtRisk.IsEmpty()) return;
    const TruncatedMonthCopy copy = KeepTruncatedMonthCopy(session, linesAtRisk);
    (void)RefusedIntoLog(session, copy.notWritten);
    if (copy.text.isEmpty()) return;
    CopyTextToClipboard(copy.text);
    (void)RefusedIntoLog(session, Refusal::Stated(copy.text));
}

// True when this month's or the last month's history holds the record, its
// time and writer aside.
bool IsInChangeHistory(WebPublishLayer& session, const QString& record) {
    const auto what = [](const QString& line) {
        return line.section(u'#', 0, 0) + u'#' + line.section(u'#', 4);
    };
    const QString wanted = what(record);
    const QDate thisMonth(session.view.todayYear, session.view.todayMonth, 1);
    for (const QDate month : {thisMonth, thisMonth.addMonths(-1)}) {
        const QString path = HistoryFilePath(session, month.year(), month.month());
        StringList lines;
        if (!QFile::exists(path)) continue;
        if (const Refusal refusal = LoadData(session, path, lines)) {
            LogRefusal(session.webPublish.webUpload, refusal);
            continue;
        }
        for (const QString& line : lines.Lines())
            if (what(line) == wanted) return true;
    }
    return false;
}

// A run stopped after the month's save may have left the day out of the
// change journal, and no other line tells that: an entry found as it was sent
// (or a deletion found done) lists its day again. A day already listed is
// left as it is; one a held lock keeps out waits for the end of the run.
void ListDayForTheSite(WebPublishLayer& session, const QString& dayKey) {
    (void)RefusedIntoLog(session, RecordChangedDay(session, dayKey).refusal);
}

}  // namespace

StoreResult StoreOneTimeAppointment(WebPublishLayer& session, StoreMode mode, QStringList& log) {
    const ViewState& v = session.view;
    const QString dayKey = DayKey(v.shownYear, v.shownMonth, v.shownDay, v.currentEmployeeKey);
    const AppointmentClipboardState& clip = session.appointments.clipboard;
    const QString entry = clip.AppointmentClipboardEntry;
    if (entry.isEmpty()) {
        log << kLead + QStringLiteral("Kein Online-Termin vorhanden !");
        return StoreResult::NotDone;
    }
    const QChar kind = entry[0];
    if ((kind == u'U' && session.folderSettings.vacationByAdministratorOnly) ||
        (kind == u'K' && session.folderSettings.sickLeaveByAdministratorOnly))
        return StoreResult::Refused;

    const IntakeDayLock lock(session, dayKey);
    if (!lock.Held()) return StoreResult::TryAgain;
    if (RefusedIntoLog(session, RereadMonth(session, true))) return StoreResult::TryAgain;

    const StringList& month = session.shownMonth.monthEntries;
    // Found by the exact key: a key equal to another's but for letter case never takes its day.
    const int at = month.IndexOfExactName(dayKey);
    QVector<DayItem> items = at >= 0 ? SplitDayValue(month.ValueFromIndex(at)) : QVector<DayItem>();
    const bool insert = mode == StoreMode::Insert;
    const DayItem item{kind, entry.mid(1, 4), entry.mid(5, 4),
                       LeftCharacters(entry.mid(9), MaxDescriptionLength)};
    const auto same = std::find_if(items.begin(), items.end(), [&](const DayItem& stored) {
        return stored.kind == item.kind && stored.from == item.from && stored.to == item.to;
    });
    const bool found = same != items.end();
    if (!insert && !found) {
        ListDayForTheSite(session, dayKey);
        return StoreResult::Unchanged;
    }
    // Only a new entry makes a day fuller: the same one, left by a run stopped
    // after its save, must still be found on a day it filled.
    if (insert && !found && items.size() >= MaxItemsPerDay) {
        log << kLead + QStringLiteral("Es können max.10 einmalige Termine am Tag verwaltet werden");
        return StoreResult::NotDone;
    }

    const QString descriptionKey = DescriptionKeyOf(dayKey, clip);
    DayChange change;
    change.key = dayKey;
    change.writer = DayWriter::Paste;
    change.exactKeys = true;
    StoreResult result = StoreResult::Stored;
    const QString record = DayChangeRecord(
        session, dayKey, insert ? QStringLiteral("200000") : QStringLiteral("100000"), QStringLiteral("WE"),
        LeftCharacters(KindNameOfLetterInUse(session.folderSettings, kind), 16), item.from, item.to,
        item.description);
    // Only the extended description differs: a run stopped after the month
    // and its record left it out. Its record is there once already.
    bool recorded = false;
    if (insert && found) {
        const int monthDescription = session.shownMonth.monthDescriptions.IndexOfExactName(descriptionKey);
        const QString storedExtended =
            monthDescription >= 0 ? session.shownMonth.monthDescriptions.ValueFromIndex(monthDescription)
                                  : QString();
        if (same->description == item.description &&
            storedExtended == clip.AppointmentClipboardExtDescription) {
            // A run stopped between the save and the history leaves the entry
            // in the plan without its line there.
            if (!IsInChangeHistory(session, record) &&
                !RefusedIntoLog(session, AppendRecords(session, {record})))
                log << kLead + QStringLiteral("# Fehlende Zeile im Änderungsprotokoll wurde nachgetragen");
            ListDayForTheSite(session, dayKey);
            return StoreResult::Unchanged;
        }
        recorded = same->description == item.description && IsInChangeHistory(session, record);
        *same = item;
        result = StoreResult::Updated;
        if (!storedExtended.isEmpty()) change.removedDescriptionKeys << descriptionKey;
        if (!clip.AppointmentClipboardExtDescription.isEmpty())
            change.addedDescriptions << descriptionKey + u'=' + clip.AppointmentClipboardExtDescription;
    } else if (insert) {
        items.prepend(item);
        std::stable_sort(items.begin(), items.end(),
                         [](const DayItem& a, const DayItem& b) { return a.from < b.from; });
        if (!clip.AppointmentClipboardExtDescription.isEmpty())
            change.addedDescriptions << descriptionKey + u'=' + clip.AppointmentClipboardExtDescription;
    } else {
        items.erase(same);
        if (!clip.AppointmentClipboardExtDescription.isEmpty())
            change.removedDescriptionKeys << descriptionKey;
    }
    change.itemCount = int(items.size());
    if (items.isEmpty()) change.writer = DayWriter::Editor;  // an emptied day goes as the editor empties it
    change.newLine = items.isEmpty() ? QString() : dayKey + u'=' + JoinDayValue(items);
    if (!recorded) change.changeRecords << record;
    session.changeHistory.ChangeFunctionCode = QStringLiteral("TA");
    const DaySaveOutcome saved = StoreDay(session, change);
    for (const Refusal& r : FinishDaySave(session, saved)) (void)RefusedIntoLog(session, r);
    if (!saved.Stored()) return StoreResult::TryAgain;
    return result;
}

// ---- Judging one entry ----------------------------------------------------------------------

int ParseEntryDate(QString text, int& day, int& month, int& year) {
    day = month = year = 0;
    text = text.left(10);
    if (text.isEmpty()) return 1;
    text.replace(u',', u'.');
    if (text.count(u'.') != 2) return 2;
    const QStringList parts = text.split(u'.');
    day = LeadingInteger(parts[0]);
    month = LeadingInteger(parts[1]);
    year = LeadingInteger(parts[2]);
    if (day == 0 || month == 0 || year == 0) return 3;
    if (year < 100) year += 2000;
    if (year > 2030 || year < 1980 || month < 1 || month > 12) return 4;
    if (day < 1 || day > QDate(year, month, 1).daysInMonth()) return 5;
    return 0;
}

EntryTexts ReadEntryTexts(const StringList& fields) {
    EntryTexts e;
    bool found = false;
    const auto counted = [&](const QString& name, const QString& missing) {
        const QString value = FieldValue(fields, name, found);
        if (!found) e.complete = false;
        return found ? value : missing;
    };
    e.action = counted(EntryField::Action, QStringLiteral("aktion?")).left(10);
    e.employeeAsSent = counted(EntryField::Employee, QStringLiteral("Mitarb?"));
    e.employee = CutTrailing(e.employeeAsSent);
    e.pin = CutTrailing(counted(EntryField::Pin, QStringLiteral("idcode?")));
    e.date = CutTrailing(counted(EntryField::Date, QStringLiteral("datum?")).left(10));
    if (e.date.size() == 10 && e.date[4] == u'-' && e.date[7] == u'-')
        e.date = e.date.mid(8, 2) + u'.' + e.date.mid(5, 2) + u'.' + e.date.left(4);
    e.kindText = FieldValue(fields, EntryField::Kind, found);
    if (!found) e.complete = false;
    e.kindLetter = found ? e.kindText.left(1) : QStringLiteral("termart?");
    const std::array<QString, 4> timeFields{EntryField::FromHour, EntryField::FromMinute, EntryField::ToHour,
                                            EntryField::ToMinute};
    for (int i = 0; i < 4; ++i) {
        const QString value = FieldValue(fields, timeFields[i], found);
        if (!found) e.complete = false;
        e.times[i] = found ? CutTrailing(value.left(2)) : QStringLiteral("??");
        e.numbers[i] = found ? LeadingInteger(e.times[i]) : 99;
    }
    e.description = CutTrailing(FieldValue(fields, EntryField::Description, found));
    e.place = CutTrailing(LeftCharacters(FieldValue(fields, EntryField::Place, found), 60));
    bool hasDetail = false;
    e.detail = FieldValue(fields, EntryField::Detail, hasDetail);
    // A line break of the detail becomes the description file's line mark.
    e.detail.replace(QStringLiteral("\r\n"), kLineBreakMark).replace(u'\n', kLineBreakMark);
    e.detail = LeftCharacters(e.detail, 180);
    if (!hasDetail)
        e.extended = LeftCharacters(e.place, 60);
    else if (!e.place.isEmpty() && !e.detail.isEmpty())
        e.extended = LeftCharacters(e.place, 60) + kLineBreakMark + e.detail;
    else
        e.extended = LeftCharacters(e.place, 60) + e.detail;
    e.extended = CutTrailing(e.extended);
    const QString file = CutTrailing(FieldValue(fields, QStringLiteral("VelWebDateiName"), found));
    e.fileText = QStringLiteral("..\\online-termine\\") + LeftCharacters(file, 40);
    return e;
}

QString EntryEmployee(const QString& sent, const QStringList& keys) {
    if (keys.contains(sent)) return sent;
    const QString cut = CutTrailing(sent);
    if (keys.contains(cut)) return cut;
    const QString* only = nullptr;
    for (const QString& key : keys) {
        if (CutTrailing(key) != cut) continue;
        if (only) return cut;
        only = &key;
    }
    return only ? *only : cut;
}

QString FirstFailedCheck(const EntryTexts& e, const QStringList& allEmployees, bool fiveMinuteGrid) {
    if (!allEmployees.contains(e.employee)) return QStringLiteral("Mitarbeiter nicht gefunden");
    // A key of a hand-edited list that no file keeps whole, or that shares its
    // lines with an earlier key equal but for letter case, would lose the
    // entry or take another's.
    if (const QString why = EmployeeKeyRule(allEmployees).Unstorable(e.employee); !why.isEmpty())
        return QStringLiteral("Mitarbeiter : ") + why;
    const auto given = [&](int i) { return !e.times[i].isEmpty(); };
    const auto value = [&](int i) { return given(i) ? e.numbers[i] : 999; };
    if (given(0))
        if (QString f = HourFailure(e.times[0], e.numbers[0], 23, QStringLiteral("von")); !f.isEmpty())
            return f;
    if (given(2))
        if (QString f = HourFailure(e.times[2], e.numbers[2], 24, QStringLiteral("bis")); !f.isEmpty())
            return f;
    if (given(1))
        if (QString f = MinuteFailure(e.times[1], e.numbers[1], true, fiveMinuteGrid); !f.isEmpty()) return f;
    if (given(3))
        if (QString f = MinuteFailure(e.times[3], e.numbers[3], false, fiveMinuteGrid); !f.isEmpty())
            return f;
    if (given(2) && e.numbers[2] == 24 && given(3) && e.numbers[3] != 0)
        return QStringLiteral("Uhrzeit bis : nach 24 Uhr nur 24:00 möglich");
    if (given(0) && given(2) && (value(0) > value(2) || (value(0) == value(2) && value(1) >= value(3))))
        return QStringLiteral("Termin : Uhrzeit von-Wert muss < bis-Wert sein !");
    const bool kindValid = e.kindLetter.size() == 1 && kKindLettersInUse.contains(e.kindLetter[0]);
    if (!kindValid && given(0)) return QStringLiteral("Terminart fehlt!");
    if (!given(0) && (kindValid || !given(2))) return QStringLiteral("Termin : Uhrzeit von fehlt!");
    if (given(0) && !given(2)) return QStringLiteral("Termin : Uhrzeit bis fehlt!");
    if (!given(0) && given(2)) return QStringLiteral("Termin : Uhrzeit von fehlt !");
    if (given(0) && !given(1)) return QStringLiteral("Termin : Uhrzeit von nicht vollständig!");
    if (given(2) && !given(3)) return QStringLiteral("Termin : Uhrzeit bis nicht vollständig!");
    if (e.description.contains(u'#'))
        return QStringLiteral("Beschreibung : Das Zeichen # darf nicht verwendet werden!");
    if (!IsStorableDescription(e.description))
        return QStringLiteral("Beschreibung : Steuerzeichen oder mehr als 60 Zeichen sind nicht erlaubt!");
    if (e.place.contains(kLineBreakMark) || HasControl(e.place, false))
        return QStringLiteral("Ort : Die Zeichen $§ und Steuerzeichen sind nicht erlaubt!");
    if (HasControl(e.detail, false)) return QStringLiteral("Details : Steuerzeichen sind nicht erlaubt!");
    return QString();
}

void AddIntakeErrorNotice(WebPublishLayer& session, const IntakeRun& run, const QString& stamp) {
    if (run.noticeEmployee.isEmpty() || session.user.computerName.isEmpty()) return;
    const QString line = QStringLiteral(
                             "%1=%2  Online-Termin konnte nicht eingetragen werden -> mit Doppelklick "
                             "Protokoll öffnen")
                             .arg(run.noticeEmployee, stamp);
    if (session.folderSettings.cloudMode) {
        const ViewState& v = session.view;
        if (!RefusedIntoLog(session, TakeChangeNumber(session)))
            (void)RefusedIntoLog(
                session, AddChangeFile(session,
                                       NewHintsChangeFile(
                                           DayKey(v.todayYear, v.todayMonth, v.todayDay, run.noticeEmployee)),
                                       StringList{line}));
        return;
    }
    (void)RefusedIntoLog(session, AddHintLines(session, {line}));
}

ApplyOutcome ApplyOnlineEntry(WebPublishLayer& session, const StringList& fields, ApplyMode mode,
                              IntakeRun& run) {
    const bool fromFile = mode == ApplyMode::FromFile;
    const QString stamp = TimeStamp(session);
    EntryTexts e = ReadEntryTexts(fields);
    // The receiver stores the key as the site offered it, blanks at its ends included.
    if (fromFile) e.employee = EntryEmployee(e.employeeAsSent, session.employeeLists.allEmployees.Lines());
    QStringList block;
    if (fromFile) {
        block << QStringLiteral("%1 : (T0) %2").arg(stamp, e.fileText)
              << kLead.left(16) + QStringLiteral(": (T1) ") + Padded(e.employee, 10) + u' ' +
                     Padded(e.date, 10) + u' ' + Padded(e.kindText, 18) +
                     QString::asprintf(" %2.2i:%2.2i %2.2i:%2.2i ", e.numbers[0], e.numbers[1], e.numbers[2],
                                       e.numbers[3]) +
                     e.action.left(10)
              << kLead.left(16) + QStringLiteral(": (T2) ") + e.description
              << kLead.left(16) + QStringLiteral(": (T3) ") + e.extended;
    }
    const auto refuse = [&](const QString& message, const QString& dialog, bool stamped, bool hint) {
        if (!fromFile) {
            run.refusals.push_back(Refusal::Stated(dialog));
            return ApplyOutcome::Refused;
        }
        block << (stamped ? QStringLiteral("%1 : %2").arg(stamp, message) : message)
              << (stamped ? QStringLiteral("%1 : %2").arg(stamp, kNotEntered) : kNotEntered) << kEndLine;
        // Unlogged, the entry waits for a run that can log it. Found logged,
        // its hint followed the block.
        const BlockLogged logged = AppendIntakeLog(session, block, run);
        if (logged == BlockLogged::NotWritten) return ApplyOutcome::TryAgain;
        if (hint && logged == BlockLogged::Appended) AddIntakeErrorNotice(session, run, stamp);
        return ApplyOutcome::Refused;
    };
    if (!e.complete)
        return refuse(QStringLiteral("Termin in Mail-Nachricht ist nicht vollständig"),
                      QStringLiteral("Termin in Mail-Nachricht ist nicht vollständig"), true, true);
    if (fromFile) {
        bool noPinFile = false;
        if (const QString f = PinFailure(session, e, noPinFile); !f.isEmpty()) {
            // Guessing PINs must not flood the hints: one per employee and run.
            const bool hint = !run.pinHinted.contains(e.employee);
            run.pinHinted.insert(e.employee);
            return refuse(f, f, !noPinFile, hint);
        }
    }
    int day = 0, month = 0, year = 0;
    if (ParseEntryDate(e.date, day, month, year) != 0) {
        if (fromFile) {
            block << QStringLiteral("%1 : %2 %3")
                         .arg(stamp, e.date, QStringLiteral("Termin-Datum ist fehlerhaft"))
                  << QStringLiteral("%1 : %2").arg(stamp, kNotEntered) << kEndLine;
            const BlockLogged logged = AppendIntakeLog(session, block, run);
            if (logged == BlockLogged::NotWritten) return ApplyOutcome::TryAgain;
            if (logged == BlockLogged::Appended) AddIntakeErrorNotice(session, run, stamp);
            return ApplyOutcome::Refused;
        }
        run.refusals.push_back(Refusal::Stated(
            QStringLiteral("%1 : Termin-Datum ist fehlerhaft\n\nTermin wird nicht eingetragen").arg(e.date)));
        return ApplyOutcome::Refused;
    }
    session.view.shownDay = day;
    session.view.shownMonth = month;
    session.view.shownYear = year;
    if (const QString f = FirstFailedCheck(e, session.employeeLists.allEmployees.Lines(),
                                           session.folderSettings.fiveMinuteGrid);
        !f.isEmpty())
        return refuse(f,
                      f == u"Mitarbeiter nicht gefunden"
                          ? QStringLiteral("Mitarbeiter nicht gefunden, Termin kann nicht eingetragen werden")
                          : f,
                      true, true);

    PrepareClipboard(session, e);
    for (Refusal& refusal : MovePlannerTo(session, e.employee, day)) {
        if (fromFile)
            (void)RefusedIntoLog(session, refusal);
        else
            run.refusals.push_back(std::move(refusal));
    }
    const QChar action = e.action.isEmpty() ? QChar() : e.action[0];
    ApplyOutcome outcome = ApplyOutcome::Refused;
    if (fromFile) {
        IntakeLog log(session);
        if (!log.Held()) {
            outcome = ApplyOutcome::TryAgain;
            block << kLead + kTryAgain;
        } else if (action == u'N' || action == u'L') {
            const StoreResult result = StoreOneTimeAppointment(
                session, action == u'N' ? StoreMode::Insert : StoreMode::Delete, block);
            if (const QString text = OutcomeText(action, result); !text.isEmpty()) block << kLead + text;
            switch (result) {
                case StoreResult::Stored:
                case StoreResult::Updated:
                    outcome = ApplyOutcome::Stored;
                    break;
                case StoreResult::Unchanged:
                    outcome = ApplyOutcome::Unchanged;
                    break;
                case StoreResult::TryAgain:
                    outcome = ApplyOutcome::TryAgain;
                    break;
                default:
                    outcome = ApplyOutcome::Refused;
            }
            if (result == StoreResult::Refused) AddIntakeErrorNotice(session, run, stamp);
        } else {
            block << kLead +
                         QStringLiteral("Ereignis 'on_aktion' - Neu oder Löschen - keine gültige Auswahl");
        }
        block << kEndLine;
        // An entry stored stays stored; any other waits for a run that can log it.
        // An entry stored again is told again: the plan changed.
        const bool settled = outcome == ApplyOutcome::Unchanged || outcome == ApplyOutcome::Refused;
        if (log.Append(block, run, settled) == BlockLogged::NotWritten && outcome != ApplyOutcome::Stored)
            outcome = ApplyOutcome::TryAgain;
        ShowMonthViewMode(session);
    } else if (action == u'N' || action == u'L') {
        ChangeHistoryState& g = session.changeHistory;
        g.ChangeFunctionCode = QStringLiteral("WE");
        // Applied by hand from the log viewer, which tells what the entry met.
        for (Refusal& refused : PasteIntoDay(session, action == u'N' ? PasteMode::Insert : PasteMode::Remove))
            run.refusals.push_back(std::move(refused));
        g.ChangeFunctionCode = QStringLiteral("TA");
        outcome = ApplyOutcome::Stored;
    }
    ClearClipboardParts(session);
    return outcome;
}

// ---- Taking in and fetching --------------------------------------------------------------------

namespace {

void Log(WebUploadState& state, const QString& text, LogColour colour = LogColour::Black) {
    AppendWebLog(state, text, colour);
}

QString TwinPath(const QString& path) {
    return path.left(path.size() - 3) + QStringLiteral("bkp");
}

// The twin keeps the entry but never its PIN.
QByteArray TwinBytes(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray bare = line.startsWith("\xEF\xBB\xBF") ? line.mid(3) : line;
        if (bare.startsWith(EntryField::Pin.toUtf8() + '='))
            line = line.left(line.size() - bare.size()) + EntryField::Pin.toUtf8() + "=****" +
                   (line.endsWith('\r') ? "\r" : "");
    }
    return lines.join('\n');
}

bool WriteTwin(const QString& path, const QByteArray& bytes) {
    if (!WriteFileWhole(TwinPath(path), TwinBytes(bytes))) return false;
    return QFile::remove(path);
}

// An entry file found beside its twin. A run stopped between the twin's write
// and the file's removal left it, or a fetch took it a second time: its entry
// was taken in, and the file goes now. One that is not its twin's entry stays
// and is told each run.
void FinishTakenInFile(WebUploadState& state, const QString& path, const QString& name) {
    QFile file(path), twin(TwinPath(path));
    if (!file.open(QIODevice::ReadOnly) || !twin.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll(), twinBytes = twin.readAll();
    file.close();
    if (TwinBytes(bytes) != twinBytes) {
        Log(state,
            QStringLiteral("  Datei '") + name +
                QStringLiteral("' liegt neben einer bereits übernommenen Datei gleichen Namens und "
                               "wird nicht übernommen"),
            LogColour::Red);
        return;
    }
    if (QFile::remove(path))
        Log(state, QStringLiteral("  Datei '") + name +
                       QStringLiteral("' war bereits übernommen und wurde entfernt"));
    else
        LogRefusal(state, Refusal::Of(RefusalReason::NotDeleted, path));
}

StringList LinesOf(const OnlineEntryFile& file) {
    StringList lines;
    for (const auto& [name, value] : file.fields) lines.Add(name + u'=' + value);
    return lines;
}

ApplyOutcome Worse(ApplyOutcome a, ApplyOutcome b) {
    if (a == ApplyOutcome::TryAgain || b == ApplyOutcome::TryAgain) return ApplyOutcome::TryAgain;
    if (a == ApplyOutcome::Refused || b == ApplyOutcome::Refused) return ApplyOutcome::Refused;
    return b;
}

// One file: one application, or two for a change (the old one out, the new one in).
ApplyOutcome TakeInFile(WebPublishLayer& session, const QString& name, const OnlineEntryFile& file,
                        IntakeRun& run) {
    const QString fileLine = QStringLiteral("VelWebDateiName=") + LeftCharacters(name, 240);
    if (!file.Value(EntryField::Action).startsWith(u'A')) {
        StringList fields = LinesOf(file);
        fields.Add(fileLine);
        return ApplyOnlineEntry(session, fields, ApplyMode::FromFile, run);
    }
    StringList old{fileLine, QStringLiteral("VelWebTerminErfassung=Online"),
                   QStringLiteral("VelWebTerminAktion=L  Ändern")};
    old.Add(EntryField::Pin + u'=' +
            (file.Has(EntryField::Pin) ? file.Value(EntryField::Pin) : QStringLiteral("????")));
    StringList added{fileLine, QStringLiteral("VelWebTerminAktion=N  Ändern")};
    for (const auto& [fieldName, value] : file.fields) {
        if (fieldName.startsWith(u'L')) old.Add(fieldName.mid(1) + u'=' + value);
        if (fieldName.startsWith(u'V') && fieldName.compare(EntryField::Action, Qt::CaseInsensitive) != 0)
            added.Add(fieldName + u'=' + value);
    }
    const ApplyOutcome removal = ApplyOnlineEntry(session, old, ApplyMode::FromFile, run);
    // Entering the new one before the old one is gone would leave both.
    if (removal == ApplyOutcome::TryAgain) return removal;
    const ApplyOutcome entry = ApplyOnlineEntry(session, added, ApplyMode::FromFile, run);
    return Worse(removal == ApplyOutcome::Unchanged ? entry : removal, entry);
}

}  // namespace

namespace {

// A running intake renews its marker's time at every file, so the lock table's
// stale rule for it finds only the marker of an intake that ended without
// giving it back.
const QString kIntakeMarkerName = QStringLiteral("~online-termine");

// The locks the dead run wrote down as held are given back whatever their
// age: the run that ended it knows them to be that run's. Those it could not
// write down (an older version's run, or one stopped between a lock and its
// line) are the locks an intake takes while it stores an entry that are stale
// by the lock table (on the folder's clock); a live one of another
// workstation's save is young and stays.
void ReleaseDeadIntakeLocks(WebPublishLayer& session, WebUploadState& state,
                            const std::vector<LockFileIdentity>& held, const ShareClock& clock) {
    const QDir folder(session.dataFolder.path);
    const auto released = [&state](const QString& name) {
        Log(state, QStringLiteral("  Die Sperrdatei '") + name +
                       QStringLiteral("' des abgebrochenen Abrufs wurde aufgehoben"));
    };
    for (const LockFileIdentity& lock : held) {
        switch (ReleaseLedgerLock(session.dataFolder.path, lock)) {
            case LedgerLockRelease::Released:
                released(lock.name);
                break;
            case LedgerLockRelease::Stays:
                LogRefusal(state, Refusal::Of(RefusalReason::NotDeleted, folder.filePath(lock.name)));
                Log(state,
                    QStringLiteral("  Die Sperrdatei '") + lock.name +
                        QStringLiteral("' des abgebrochenen Abrufs konnte nicht gelöscht werden. Bitte die "
                                       "Schreibrechte im Datenordner prüfen und danach 'Dateisperren "
                                       "aufheben' bei den System-Einstellungen ausführen."),
                    LogColour::Red);
                break;
            case LedgerLockRelease::Gone:
            case LedgerLockRelease::Another:
                break;
        }
    }
    const DataFolderCatalogue& cat = session.catalogue;
    const QStringList names =
        folder.entryList({QStringLiteral("~lockterm.vld"), QStringLiteral("~webprotokoll_*.vld"),
                          QStringLiteral("~dv[0-9]*.vld"), QStringLiteral("~gv[0-9]*.vld"),
                          cat.LatestChangesLockName, cat.HintLockName, cat.AppointmentLogLockName},
                         QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        if (IsStaleLockFile(folder.filePath(name), clock) && QFile::remove(folder.filePath(name)))
            released(name);
}

// The day locks a dead intake left: taken out under the list's mutex.
void ReleaseDeadIntakeDayLocks(WebPublishLayer& session, WebUploadState& state) {
    if (session.folderSettings.cloudMode) return;
    const DataFolderCatalogue& cat = session.catalogue;
    if (const Refusal refusal = TakeMarker(cat.DayLocksLockPath, 2, true, DayLockTexts().mutexHeld,
                                           DayLockTexts().mutexFailed, DayLockTexts().mutexBusy)) {
        LogRefusal(state, refusal);
        return;
    }
    const MarkerFileGuard guard(cat.DayLocksLockPath);
    StringList lines;
    if (const Refusal refusal = RereadData(session, cat.DayLocksFilePath, lines)) {
        LogRefusal(state, refusal);
        return;
    }
    bool removed = false;
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (lines.ValueFromIndex(i) != kIntakeDayLockValue) continue;
        lines.Delete(i);
        removed = true;
    }
    if (removed) LogRefusal(state, SaveList(session, cat.DayLocksFilePath, lines));
}

// The files the holder of the data folder's lock lockName ("~<file>") may be
// writing, as wildcard patterns relative to the data folder: the lock's own
// file and those written under it beside it (a month's descriptions under the
// month's lock, the event log's backups under the log's).
QStringList FilesWrittenUnderLock(const DataFolderCatalogue& cat, const QString& lockName) {
    if (!lockName.startsWith(u'~') || lockName.size() < 2) return {};
    QString own;
    for (const QChar c : lockName.mid(1))
        own += c == u'*' || c == u'?' || c == u'[' ? u'[' + QString(c) + u']' : QString(c);
    QStringList files{own};
    static const QRegularExpression month(QStringLiteral("^~dv(\\d{6})\\.vld$"));
    if (const QRegularExpressionMatch m = month.match(lockName); m.hasMatch())
        files << QStringLiteral("de") + m.captured(1) + QStringLiteral(".vld");
    if (lockName == cat.AppointmentLogLockName)
        files << QStringLiteral("protokoll/bak_protokoll_*.txt") << QStringLiteral("bak_protokoll_*.txt");
    return files;
}

// The whole-file writer's temporaries ("<file>.~<hex>") that stopped runs
// left: in the online entries folder nothing writes those files again, so no
// later write removes them; beside the month files and the logs of the data
// folder they would wait until that file is written again, and a backup of
// the event log is never written again under its name. A live run writes
// there only under the marker, which this run now holds. Those of the files a
// dead run's marker names (writing) and of those written under the locks it
// still held (underLocks, wildcard patterns) go whatever their age, in
// whichever folder; any other of the online entries folder once stale on the
// folder's clock (a run whose marker names none, such as an older version's,
// or whose marker was cleared by hand).
void RemoveDeadIntakeTemporaries(WebPublishLayer& session, WebUploadState& state, const QStringList& writing,
                                 const QStringList& underLocks) {
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.~[0-9a-f]{1,16}$"));
    const QString entries = QDir(OnlineEntryFolderPath(session)).absolutePath();
    // Each folder the dead run wrote into, with the names it wrote there as expressions.
    QHash<QString, QStringList> named{{entries, {}}};
    const auto add = [&](const QString& path, bool wildcard) {
        const QFileInfo file(session.dataFolder.path + path);
        named[file.absolutePath()] << (wildcard
                                           ? QRegularExpression::wildcardToRegularExpression(file.fileName())
                                           : QRegularExpression::anchoredPattern(
                                                 QRegularExpression::escape(file.fileName())));
    };
    for (const QString& path : writing) add(path, false);
    for (const QString& pattern : underLocks) add(pattern, true);
    const ShareClock clock(session.dataFolder.path);
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QRegularExpression written(it.value().isEmpty() ? QStringLiteral("(?!)")
                                                              : it.value().join(u'|'));
        for (const QFileInfo& info :
             QDir(it.key()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QRegularExpressionMatch match = temporary.match(info.fileName());
            if (info.isSymLink() || !match.hasMatch()) continue;
            const bool stale = it.key() == entries &&
                               info.lastModified().secsTo(clock.Now()) > kWholeFileTemporaryStaleSeconds;
            if (!stale && !written.match(match.captured(1)).hasMatch()) continue;
            if (QFile::remove(info.filePath()))
                Log(state, QStringLiteral("  Die temporäre Datei '") + info.fileName() +
                               QStringLiteral("' des abgebrochenen Abrufs wurde entfernt"));
            else
                LogRefusal(state, Refusal::Of(RefusalReason::NotDeleted, info.filePath()));
        }
    }
}

// "~online-termine" for a whole run, fetch and walk: two workstations walking
// the folder at once would apply a file twice, and one fetching what the
// other fetches finds every file gone.
class IntakeMarker {
  public:
    IntakeMarker(WebPublishLayer& session, WebUploadState& state)
        : marker_(session.dataFolder.path + kIntakeMarkerName) {
        const MarkerFile taken = marker_.Take(10, 500);
        if (taken != MarkerFile::Created) {
            Log(state, QString());
            Log(state,
                taken == MarkerFile::Held
                    ? QStringLiteral(
                          "  Online-Termine werden gerade an einem anderen Arbeitsplatz übernommen")
                    : QStringLiteral("  Sperrdatei '~online-termine' kann nicht angelegt werden"),
                LogColour::Red);
            return;
        }
        held_ = true;
        const QDateTime& deadSince = marker_.StoppedRunSince();
        // The files the dead run wrote under a lock it still holds: their
        // temporaries are its own, and go before the lock lets another write them.
        const QStringList& written = marker_.StoppedRunFiles();
        for (const QString& path : written)
            deadRunWriting_.insert(QFileInfo(session.dataFolder.path + path).absoluteFilePath());
        QStringList underLocks;
        for (const LockFileIdentity& lock : marker_.StoppedRunLocks())
            if (LockFileIdentityOf(session.dataFolder.path + lock.name) == lock)
                underLocks += FilesWrittenUnderLock(session.catalogue, lock.name);
        RemoveDeadIntakeTemporaries(session, state, written, underLocks);
        if (deadSince.isValid()) {
            Log(state, QStringLiteral("  Die Sperre eines abgebrochenen Abrufs vom ") +
                           deadSince.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                           QStringLiteral(" wurde übernommen"));
            ReleaseDeadIntakeLocks(session, state, marker_.StoppedRunLocks(),
                                   ShareClock(session.dataFolder.path));
            ReleaseDeadIntakeDayLocks(session, state);
        }
        ledger_.emplace(marker_);
    }
    [[nodiscard]] bool Held() const { return held_; }
    void Renew() const { marker_.Renew(); }
    // Before each whole-file write into the online entries folder.
    void Writing(const QString& path) { marker_.Writing(path); }
    // Whether the dead run this one ended was writing the file at path.
    [[nodiscard]] bool DeadRunWrote(const QString& path) const {
        return deadRunWriting_.contains(QFileInfo(path).absoluteFilePath());
    }

  private:
    QSet<QString> deadRunWriting_;
    RunMarkerFile marker_;
    bool held_ = false;
    // Every lock the run takes from here on is written into its marker.
    std::optional<LockLedgerScope> ledger_;
};

// A day whose journal line a held lock kept out is tried again when the walk
// ends, with a longer wait; one still left out is told with its day, so that
// nobody waits unknowing for a page the site's changes run cannot know of.
// The names stay with this workstation for its next journal write.
void RecordDaysLeftOut(WebPublishLayer& session, WebUploadState& state) {
    constexpr int kTries = 12, kWaitMs = 250;
    const Outcome<JournalWrite> written = RecordUnrecordedNames(session, kTries, kWaitMs);
    LogRefusal(state, written.refusal);
    const QStringList& left = session.changeJournal.unrecorded;
    if (left.isEmpty()) return;
    if (written.value == JournalWrite::LockHeld)
        LogRefusal(state, LockRefusalIn(session.dataFolder.path, session.catalogue.LatestChangesLockName,
                                        MarkerFile::Held));
    for (const QString& name : left) {
        const QDate day = QDate::fromString(name.left(8), QStringLiteral("yyyyMMdd"));
        Log(state,
            name.startsWith(QLatin1String("wdk_"))
                ? QStringLiteral(
                      "  Wiederholtermine von '%1' konnten nicht in Datei zureride.vld eingetragen "
                      "werden")
                      .arg(name.mid(4))
                : QStringLiteral("  Tag %1 von '%2' konnte nicht in Datei zureride.vld eingetragen werden")
                      .arg(day.toString(QStringLiteral("dd.MM.yyyy")), name.mid(8)),
            LogColour::Red);
    }
}

ImportCounts TakeInEntryFiles(WebPublishLayer& session, WebUploadState& state, IntakeRun& run,
                              IntakeMarker& marker) {
    RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
    // Each entry moves the planner to its day, as a click on the row would.
    const MainViewKept userView(session);
    ImportCounts counts;
    const QString folder = OnlineEntryFolderPath(session);
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("otermin_*.vld")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder + name;
        if (!IsFetchableEntryFileName(name)) {
            Log(state, QStringLiteral("  Datei mit ungültigem Namen wurde übersprungen"));
            continue;
        }
        if (QFile::exists(TwinPath(path))) {
            FinishTakenInFile(state, path, name);
            continue;
        }
        ++counts.found;
        marker.Renew();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        f.close();
        // A run writes the twin only once the entry's outcome is logged: the
        // dead run's entry is finished, not taken in and logged a second time.
        bool finishedBefore = marker.DeadRunWrote(TwinPath(path));
        if (!finishedBefore) {
            const OnlineEntryFile file = ReadOnlineEntryFile(bytes);
            if (file.fields.isEmpty() || file.Value(EntryField::Capture).left(22) != kOnlineCapture ||
                !file.Has(EntryField::Action))
                continue;
            const int logged = run.blocksLogged, foundLogged = run.blocksFoundLogged;
            run.stoppedRunsEntry = marker.DeadRunWrote(path);
            // Named, so that a run that ends this one should it stop knows the entry it was on.
            marker.Writing(path);
            const ApplyOutcome outcome = TakeInFile(session, name, file, run);
            run.stoppedRunsEntry = false;
            refusalsIntoLog.Log();
            if (outcome == ApplyOutcome::TryAgain) ++counts.waiting;
            if (outcome == ApplyOutcome::TryAgain || outcome == ApplyOutcome::NotApplied) continue;
            // Stopped after it logged the outcome, before it named the twin:
            // the log holds every block this run would have written.
            finishedBefore = run.blocksFoundLogged > foundLogged && run.blocksLogged == logged;
            if (!finishedBefore && outcome == ApplyOutcome::Stored) ++counts.stored;
            if (!finishedBefore && outcome == ApplyOutcome::Refused) ++counts.refused;
        }
        if (finishedBefore) --counts.found;
        marker.Writing(TwinPath(path));
        if (!WriteTwin(path, bytes))
            Log(state, QStringLiteral("  Datei '") + name + QStringLiteral("' konnte nicht umbenannt werden"),
                LogColour::Red);
        else if (finishedBefore)
            Log(state, QStringLiteral("  Datei '") + name +
                           QStringLiteral("' war vom abgebrochenen Abruf bereits verarbeitet"));
    }
    RecordDaysLeftOut(session, state);
    Log(state, QString());
    if (counts.found == 0) {
        Log(state, QStringLiteral("  Es wurden keine online erfassten Termine im lokalen Ordner gefunden"));
    } else {
        Log(state, QStringLiteral("  %1 Termin(e) wurde(n) gefunden").arg(counts.found));
        Log(state, QStringLiteral("  %1 Termin(e) wurde(n) in die Datenbank übernommen").arg(counts.stored));
        if (counts.refused > 0)
            Log(state, QStringLiteral("  %1 Termin(e) wurde(n) abgewiesen").arg(counts.refused));
        if (counts.waiting > 0)
            Log(state, QStringLiteral("  %1 Termin(e) wurde(n) zurückgestellt, Übernahme beim nächsten Abruf")
                           .arg(counts.waiting));
    }
    Log(state, QString());
    return counts;
}

}  // namespace

ImportCounts ImportOnlineEntryFiles(WebPublishLayer& session, WebUploadState& state, IntakeRun& run) {
    IntakeMarker marker(session, state);
    if (!marker.Held()) return {};
    return TakeInEntryFiles(session, state, run, marker);
}

bool FtpDownloadEntries(WebPublishLayer& session, WebUploadState& state, FtpConnection& connection,
                        const QString& folder, const std::function<void(const QString&)>& writing) {
    state.entriesFoundCount = 0;
    state.entriesDownloadedCount = 0;
    QStringList names;
    if (!connection.Commands({QStringLiteral("CWD ") + folder}) || !connection.List(folder, names)) {
        Log(state, QString());
        Log(state,
            QStringLiteral("'%1' konnte nicht zum aktuellen Remote-Ordner gemacht werden").arg(folder));
        return false;
    }
    const QString localFolder = OnlineEntryFolderPath(session);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("otermin_"))) continue;
        ++state.entriesFoundCount;
        if (!IsFetchableEntryFileName(name)) {
            Log(state, QStringLiteral("  Datei mit ungültigem Namen wurde übersprungen"));
            continue;
        }
        const QString remote = folder + u'/' + name, local = localFolder + name;
        if (writing) writing(local);
        QByteArray bytes;
        if (!connection.Get(remote, bytes) || !WriteFileWhole(local, bytes)) {
            Log(state, QString());
            Log(state, QStringLiteral(" Datei '%1' konnte nicht heruntergeladen werden").arg(name));
            continue;
        }
        ++state.entriesDownloadedCount;
        Clock::Wait(500);
        if (QFile::exists(local)) connection.Commands({QStringLiteral("DELE ") + remote});
    }
    return true;
}

namespace {
void CountLines(WebUploadState& state, const QString& none) {
    if (state.entriesDownloadedCount < 1) {
        Log(state, none);
        return;
    }
    if (state.entriesDownloadedCount < state.entriesFoundCount)
        Log(state, QStringLiteral("  Es konnten nicht alle Dateien heruntergeladen werden"));
    Log(state, QStringLiteral("  %1 Datei(en) mit online erfassten Terminen wurde(n) heruntergeladen")
                   .arg(state.entriesDownloadedCount));
}

QString ClockLine(const WebPublishLayer& session, const QString& text) {
    const QTime now = Clock::Now().time();
    const ViewState& v = session.view;
    return QString::asprintf("  %2.2i.%2.2i.%4.4i  %2.2d:%2.2d:%2.2d  -> ", v.todayDay, v.todayMonth,
                             v.todayYear, now.hour(), now.minute(), now.second()) +
           text;
}

void FetchAndTakeIn(WebPublishLayer& session, WebPublishContext& ctx, IntakeMarker& marker) {
    WebUploadState& state = ctx.web.webUpload;
    state.entriesDownloadedCount = 0;
    const WebSettingsState& settings = ctx.web.webSettings;
    const std::function<void(const QString&)> writing = [&marker](const QString& local) {
        marker.Writing(local);
    };
    if (settings.transferKind == 0) {
        std::unique_ptr<FtpConnection> ftp = WebFtpConnect(state, settings, ctx.bounds);
        if (ftp) {
            if (FtpDownloadEntries(session, state, *ftp, state.remoteStartFolder, writing))
                CountLines(
                    state,
                    QStringLiteral(
                        "  Es wurden keine Dateien mit online erfassten Terminen im FTP-Ordner gefunden"));
            WebFtpClose(state, ftp);
        }
    } else {
        // A new server key is the user's to take; a refused one goes into the log.
        TSshSftpForm sftp(
            state, settings, ctx.dataFolder, ctx.bounds,
            {ctx.serverKeys.acceptNewKey, [&state](const Refusal& refusal) { LogRefusal(state, refusal); }});
        if (sftp.SftpOpen()) {
            if (sftp.SftpFetchOnlineEntries(state.remoteStartFolder, writing))
                CountLines(
                    state,
                    QStringLiteral(
                        "  Es wurden keine Dateien mit online erfassten Termine im SFTP-Ordner gefunden"));
            sftp.SftpClose();
        }
    }
    marker.Renew();
    IntakeRun run{settings.intakeEmployeeKey, {}};
    (void)TakeInEntryFiles(session, state, run, marker);
}
}  // namespace

void DownloadOnlineEntries(WebPublishLayer& session, WebPublishContext& ctx) {
    WebUploadState& state = ctx.web.webUpload;
    const QString folder = OnlineEntryFolderPath(session);
    if (!QDir().mkpath(folder)) {
        Log(state, QStringLiteral("Ordner '%1' konnte nicht erstellt werden").arg(folder), LogColour::Red);
        Log(state, QString());
        return;
    }
    const RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
    ShowBusyCursor(true);
    Log(state, ClockLine(session, QStringLiteral("Online erfasste Termine herunterladen ist gestartet")));
    Log(state, QString());
    {
        IntakeMarker marker(session, state);
        // Held elsewhere: said once; that workstation fetches and takes in.
        if (marker.Held()) FetchAndTakeIn(session, ctx, marker);
    }
    Log(state, ClockLine(session, QStringLiteral("'Termine downloaden' wurde beendet ")));
    Log(state, QString());
    Log(state, u' ' + QString(50, u'='));
    Log(state, QString());
    ShowBusyCursor(false);
}

void DownloadOnlineEntriesButton(WebPublishLayer& session, WebPublishContext& ctx) {
    WebUploadState& state = ctx.web.webUpload;
    Log(state, QString());
    Log(state, QStringLiteral("  > Schalter 'Termine downloaden' wurde betätigt <"));
    Log(state, QString());
    DownloadOnlineEntries(session, ctx);
}
