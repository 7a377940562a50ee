#include "appointments/daystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <optional>

#include "appointments/appointmentssession.h"
#include "appointments/eventlog.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/locklists.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changefold.h"
#include "core/changehistory.h"
#include "core/changejournal.h"
#include "core/changemerge.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/monthjudge.h"
#include "core/noticewindow.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/usertalk.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/mailsending.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"

namespace {

constexpr int kTruncatedMonthFileBytes = 20;

std::function<void(DaySaveStep)>& StepHook() {
    static std::function<void(DaySaveStep)> hook;
    return hook;
}

void Step(DaySaveStep step) {
    if (StepHook()) StepHook()(step);
}

// The shown month's file names.
struct MonthNames {
    explicit MonthNames(const AppointmentsLayer& session)
        : year(session.view.shownYear),
          month(session.view.shownMonth),
          fileName(MonthFileName(year, month)),
          filePath(MonthFilePath(session, year, month)),
          descriptionPath(DescriptionFilePath(session, year, month)),
          lockName(MonthLockName(year, month)),
          lockPath(session.dataFolder.path + lockName) {}
    int year, month;
    QString fileName, filePath, descriptionPath, lockName, lockPath;
};

// How the month is read: Changed when its time differs from the one seen, and
// then only whole; Always even when the time looks unchanged (two saves within
// one second leave the same time text), ForUpdate always and as the save under
// the lock.
enum class MonthReload { Changed, Always, ForUpdate };

// Changed and ForUpdate take no file that lost what this workstation saw of it
// (Incomplete); ForUpdate takes the month file only as it is there, and with
// held Kept puts back the lines it lost without a record (putBack: which).
Refusal ReadMonthFile(AppointmentsLayer& session, const QString& path, StringList& lines, MonthReload how,
                      HeldLines held, bool isMonthFile, QStringList* putBack = nullptr) {
    switch (how) {
        case MonthReload::Always:
            return LoadData(session, path, lines);
        case MonthReload::Changed:
            return RereadData(session, path, lines);
        case MonthReload::ForUpdate:
            break;
    }
    return RereadToSave(session, path, lines, held, isMonthFile, putBack);
}

Refusal Refuse(AppointmentsLayer& session, const QString& text) {
    LogEvent(session, text);
    return Refusal::Stated(text);
}

// The month file vanished under the workstation that holds or held its lines
// (a sync tool moved it away): logged as ever, told with what to do.
Refusal MonthFileVanished(AppointmentsLayer& session, const MonthNames& month) {
    const QString logged = QStringLiteral("Datei %1 : Zugriffsfehler 2").arg(month.fileName);
    LogEvent(session, logged);
    return Refusal::Stated(logged + QStringLiteral("\n\n") + FileAwayText(month.fileName, true));
}

// Reads the month file and its descriptions into the shown month's lists,
// in cloud mode with this workstation's own change files laid over them.
// Nothing is replaced when a read fails. A month file gone while it was read
// (moved away by a sync tool) is not taken for an empty month: a poll keeps
// the lists, a save is refused.
Refusal ReadMonthFiles(AppointmentsLayer& session, const MonthNames& month, const QString& timeText,
                       MonthReload how, HeldLines held = HeldLines::Refused, QStringList* putBack = nullptr) {
    StringList entries, descriptions;
    const Refusal read = ReadMonthFile(session, month.filePath, entries, how, held, true, putBack);
    if (!QFile::exists(month.filePath))
        return how == MonthReload::ForUpdate ? MonthFileVanished(session, month) : Refusal{};
    if (read) return read;
    // Descriptions read here with text and missing now are waited for like the month.
    if (QFile::exists(month.descriptionPath) ||
        (how != MonthReload::Always && SeenWithText(session, month.descriptionPath)))
        if (Refusal r = ReadMonthFile(session, month.descriptionPath, descriptions, how, held, false))
            return r;
    if (session.folderSettings.cloudMode)
        MergeMonthChangeFilesInto(session, entries, &descriptions, month.year, month.month);
    const bool changed = !(entries == session.shownMonth.monthEntries) ||
                         !(descriptions == session.shownMonth.monthDescriptions) ||
                         timeText != session.poll.monthFileSeenTime;
    session.shownMonth.monthEntries = entries;
    session.shownMonth.monthDescriptions = descriptions;
    if (!changed) return {};
    session.poll.monthFileSeenTime = timeText;
    session.appointments.dayStore.monthReloadState = 2;
    LogEvent(session, QStringLiteral("matermin einlesen %1").arg(month.fileName));
    return {};
}

// In cloud mode the month's change files go into the shown month as it is held.
void MergeShownMonthChangeFiles(AppointmentsLayer& session, const MonthNames& month) {
    if (session.folderSettings.cloudMode)
        MergeMonthChangeFilesInto(session, session.shownMonth.monthEntries,
                                  &session.shownMonth.monthDescriptions, month.year, month.month);
}

Refusal ReloadMonth(AppointmentsLayer& session, const MonthNames& month, bool waitForLock, MonthReload how,
                    HeldLines held = HeldLines::Refused, QStringList* putBack = nullptr) {
    // The save's read under the lock found the file a moment ago: missing now,
    // it is looked for again, never taken for a new month.
    if (how == MonthReload::ForUpdate)
        return ReadMonthFiles(session, month, FileTimeText(month.filePath), how, held, putBack);
    if (!QFile::exists(month.filePath)) {
        // A month removed with every line recorded as deleted holds none.
        if (!session.shownMonth.monthEntries.IsEmpty() && MonthRemovedAsRecorded(session, month.filePath)) {
            session.shownMonth.monthEntries.Clear();
            session.shownMonth.monthDescriptions.Clear();
            session.poll.monthFileSeenTime.clear();
            session.appointments.dayStore.monthReloadState = 2;
        }
        MergeShownMonthChangeFiles(session, month);
        return {};
    }
    const QString timeText = FileTimeText(month.filePath);
    if (timeText.isEmpty())
        return Refusal::Stated(QStringLiteral("Fehler bei Lesen von Dateiattributen! [1442]"));
    if (timeText == session.poll.monthFileSeenTime && how == MonthReload::Changed) {
        MergeShownMonthChangeFiles(session, month);
        return {};
    }
    if (waitForLock) WaitWhileLocked(month.lockPath);
    Refusal r = ReadMonthFiles(session, month, timeText, how);
    // A file found cut is being replaced (a sync tool): a look at the month
    // tells nothing, the month stays as it was last found whole, and its time
    // unseen, so the next look reads it.
    if (how == MonthReload::Changed && r.reason == RefusalReason::Incomplete) return {};
    return r;
}

// The month lock of a save: created exclusively, deleted on every way out.
class MonthLock {
  public:
    MonthLock(AppointmentsLayer& session, const MonthNames& month) : session_(session), month_(month) {}
    ~MonthLock() {
        if (!held_) return;
        if (QFile::remove(month_.lockPath) || !QFile::exists(month_.lockPath)) return;
        LogEvent(session_, QStringLiteral("%1 : Fehler beim Löschen").arg(month_.lockName.left(15)));
    }
    MonthLock(const MonthLock&) = delete;
    MonthLock& operator=(const MonthLock&) = delete;

    // Created when taken; Held or Failed otherwise (refusal says why).
    // A save holds the lock for milliseconds: several workstations saving at
    // once find it held often. Only a lock file grown old is a stale lock
    // worth the advice to clear every lock (which, while another workstation
    // still writes, loses its update); a young one means: try again.
    MarkerFile Take(Refusal& refusal) {
        constexpr int kRetryMs = 50, kPatienceMs = 5000;
        const MarkerFile m = TakeMarkerFile(month_.lockPath, kPatienceMs / kRetryMs + 1, kRetryMs, false);
        if (m == MarkerFile::Created) {
            held_.emplace(session_, month_.lockPath);
            return m;
        }
        refusal = Refusal::Stated(m == MarkerFile::Held
                                      ? HeldMonthLockText(month_.lockPath)
                                      : QStringLiteral("~Termindatei kann nicht angelegt werden"));
        return m;
    }

  private:
    AppointmentsLayer& session_;
    const MonthNames& month_;
    // Taken here: this workstation's while it lasts.
    std::optional<HeldMonthLock> held_;
};

}  // namespace

QString HeldMonthLockText(const QString& lockPath) {
    return HeldLockText(
        lockPath,
        QStringLiteral("Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren "
                       "System-Administrator.\n\n") +
            LockResetAdvice(),
        QStringLiteral(
            "Der Monat wird gerade an einem anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es "
            "gleich noch einmal."));
}

namespace {

// Whether the change journal names a day of the month: its file existed.
bool JournalNamesMonth(AppointmentsLayer& session, const MonthNames& month) {
    StringList journal;
    if (LoadTextFileOnce(session.catalogue.LatestChangesFilePath, journal) != 1) return false;
    const QString prefix = QString::asprintf("%4.4i%2.2i", month.year, month.month);
    for (const QString& line : journal.Lines())
        if (line.startsWith(prefix)) return true;
    return false;
}

// The month file is missing: it vanished (a sync tool moves it away for a
// moment), or a new month begins. It is looked for again in any case, and
// only a save makes it anew. A month this workstation holds lines of, read or
// wrote with text, or that the change journal names, existed: it is never
// made anew over what it held, unless the records tell that every line of it
// was deleted (this program removed it). Nothing when the file exists
// afterwards.
Refusal EnsureMonthFile(AppointmentsLayer& session, const MonthNames& month) {
    if (QFile::exists(month.filePath)) return {};
    if ((!session.shownMonth.monthEntries.IsEmpty() || SeenWithText(session, month.filePath) ||
         JournalNamesMonth(session, month)) &&
        !MonthRemovedAsRecorded(session, month.filePath)) {
        if (ReappearsSoon(month.filePath)) return {};
        return MonthFileVanished(session, month);
    }
    if (QFile::exists(month.descriptionPath) && !MonthRemovedAsRecorded(session, month.filePath)) {
        if (ReappearsSoon(month.filePath)) return {};
        return Refuse(session, QStringLiteral("Datei %1 : Zugriffsfehler 1").arg(month.fileName));
    }
    // A month met for the first time while a sync tool has it away looks new.
    if (ReappearsSoon(month.filePath)) return {};
    // With its byte-order mark: a month of no bytes is another program's doing.
    if (TryCreateDataFile(month.filePath, StringList()) == NewFile::Failed)
        return Refusal::Stated(QStringLiteral("Neue Termindatei kann nicht angelegt werden"));
    // Whatever this workstation saw of an earlier file of that name is gone with it.
    ForgetWholeFile(session, month.filePath);
    LogEvent(session, QStringLiteral("Datei %1 neu erstellt").arg(month.fileName));
    return {};
}

bool HasDayValue(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && eq + 1 < line.size();
}

// What one save changed in the month's lists, for the cloud-mode change file.
struct AppliedChange {
    QString before, after;  // the day's value before and after; empty: no line
    QStringList removedDescriptions, addedDescriptions;
};

// Replaces the day's line as its writer says; true when the list changed.
// No line with an empty day value is ever added.
int IndexOfKey(const StringList& lines, const QString& key, const DayChange& change) {
    return change.exactKeys ? lines.IndexOfExactName(key) : lines.IndexOfName(key);
}

bool ApplyDayLine(StringList& entries, const DayChange& change, AppliedChange& applied) {
    // A month kept changes no day.
    if (change.key.isEmpty()) return false;
    if (const int i = IndexOfKey(entries, change.key, change); i >= 0)
        applied.before = entries.ValueFromIndex(i);
    bool removed = false;
    for (int i; (i = IndexOfKey(entries, change.key, change)) >= 0;) {
        entries.Delete(i);
        removed = true;
    }
    const bool append = HasDayValue(change.newLine) &&
                        (change.writer == DayWriter::Paste ||
                         (change.writer == DayWriter::QuickFullDay && !removed) || change.itemCount > 0);
    if (append) {
        entries.Add(change.newLine);
        applied.after = change.newLine.mid(change.newLine.indexOf(u'=') + 1);
    }
    return removed || append;
}

// Removes and adds this save's extended descriptions; true when either list held lines.
bool ApplyDescriptions(StringList& descriptions, const DayChange& change, AppliedChange& applied) {
    for (const QString& key : change.removedDescriptionKeys) {
        for (int i; (i = IndexOfKey(descriptions, key, change)) >= 0;) {
            applied.removedDescriptions << descriptions[i];
            descriptions.Delete(i);
        }
    }
    applied.addedDescriptions = change.addedDescriptions;
    descriptions.Lines().append(change.addedDescriptions);
    return !change.removedDescriptionKeys.isEmpty() || !change.addedDescriptions.isEmpty();
}

Refusal SaveAppointmentList(AppointmentsLayer& session, const QString& path, const StringList& lines) {
    StringList copy = lines;  // the store enciphers what it is given
    return SaveData(session, path, copy);
}

}  // namespace

// Re-read under the hint lock, so that hints others added meanwhile stay;
// these lines are added to what the file holds now.
Refusal AddHintLines(AppointmentsLayer& session, const QStringList& hintLines) {
    const DataFolderCatalogue& cat = session.catalogue;
    HeldLock lock(session, cat.HintLockName);
    if (Refusal r = lock.Refused()) return r;
    StringList current;
    if (Refusal r = RereadData(session, cat.HintFilePath, current)) return r;
    current.Lines().append(hintLines);
    if (Refusal r = SaveList(session, cat.HintFilePath, current)) return r;
    session.appointments.dayStore.AppointmentHints = current;
    return lock.Release();
}

TruncatedMonthCopy KeepTruncatedMonthCopy(AppointmentsLayer& session, const StringList& linesAtRisk) {
    const MonthNames month(session);
    if (linesAtRisk.IsEmpty() || QFileInfo(month.filePath).size() >= kTruncatedMonthFileBytes) return {};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QTime now = Clock::Now().time();
    const QString copyPath =
        folder + QString::asprintf("/dv%4.4i%2.2i_%4.4i%2.2i%2.2i_%2.2d%2.2d.vld", session.view.shownYear,
                                   session.view.shownMonth, session.view.todayYear, session.view.todayMonth,
                                   session.view.todayDay, now.hour(), now.minute());
    TruncatedMonthCopy copy;
    copy.notWritten = SaveAppointmentList(session, copyPath, linesAtRisk);
    QString text =
        QStringLiteral(
            "Wegen eines Netzwerkfehlers wurde eine Sicherung der Termindatei erstellt:\n\n%1\n\n"
            "Informieren Sie den System-Administrator !\nDiese Meldung wurde in die "
            "Zwischenablage kopiert !\nAnwender: %2    Computer: %3")
            .arg(QDir::toNativeSeparators(copyPath), session.user.userName, session.user.computerName);
    // The administrator gets the copy by mail when an account is set up.
    const OfficeSession& office = session.office;
    const QString address = office.mailConnection.address;
    if (!address.isEmpty() &&
        SendPreparedMail(office, {address, QString(),
                                  QStringLiteral("VELORIN PRO - Netzwerkfehler bei Speichern eines Termins"),
                                  text, copyPath}) == 1)
        text += QStringLiteral("\n\nEine E-Mail an ") + address + QStringLiteral(" wurde versendet");
    copy.text = text;
    return copy;
}

std::vector<Refusal> KeepLinesAtRisk(AppointmentsLayer& session, const StringList& linesAtRisk) {
    const TruncatedMonthCopy copy = KeepTruncatedMonthCopy(session, linesAtRisk);
    std::vector<Refusal> refusals;
    if (copy.notWritten) refusals.push_back(copy.notWritten);
    if (copy.text.isEmpty()) return refusals;
    CopyTextToClipboard(copy.text);
    refusals.push_back(Refusal::Stated(copy.text));
    return refusals;
}

std::vector<Refusal> FinishDaySave(AppointmentsLayer& session, const DaySaveOutcome& save) {
    std::vector<Refusal> refusals = save.refusals;
    for (Refusal& r : KeepLinesAtRisk(session, save.linesAtRisk)) refusals.push_back(std::move(r));
    return refusals;
}

namespace {

// Cloud mode: the day, its change records and its hints become change files.
// The day and hint files stay plain whatever the enciphering: the
// synchronisation at the main site reads them as text. Only the change
// records go through the appointment-file writer. False when the day's own
// file was not written; the refusals go to save.
bool WriteDayChangeFiles(AppointmentsLayer& session, const DayChange& change, const AppliedChange& applied,
                         bool dayChanged, DaySaveOutcome& save) {
    // The day and its records are one save: a file that could not be
    // written takes back the files of the save written before it. Where the
    // folder left cloud mode after the main site folded the day file, the
    // day is stored: its records and hints go where a plain folder keeps them.
    QStringList written;
    auto write = [&](const ChangeFileName& name, const StringList& lines, bool enciphered,
                     const std::function<Refusal()>& plainly) {
        const Refusal r = AddChangeFile(session, name, lines, enciphered);
        if (!r) {
            written << session.changeFiles.lastPath;
            return true;
        }
        // Taken back under the locks a fold lays them under: a day file laid
        // meanwhile, or being laid, is the stored change.
        if (!written.isEmpty() && session.changeFiles.folderLeftCloudMode &&
            !TakeBackChangeFiles(session, written)) {
            if (plainly)
                if (Refusal stored = plainly()) save.refusals.push_back(stored);
            return true;
        }
        save.refusals.push_back(r);
        for (const QString& path : written) QFile::remove(path);
        return false;
    };
    const StringList dayLines =
        DayChangeLines(change.key, applied.before, applied.after, applied.removedDescriptions,
                       applied.addedDescriptions, dayChanged);
    if (!write(DayChangeFile(change.key), dayLines, false, {})) return false;
    if (!change.changeRecords.isEmpty()) {
        AdvanceChangeFileNumber(session);
        if (!write(DayRecordsChangeFile(change.key), StringList(change.changeRecords), true,
                   [&] { return AppendRecords(session, change.changeRecords); }))
            return false;
    }
    if (!change.hintLines.isEmpty()) {
        AdvanceChangeFileNumber(session);
        if (!write(NewHintsChangeFile(change.key), StringList(change.hintLines), false,
                   [&] { return AddHintLines(session, change.hintLines); }))
            return false;
    }
    return true;
}

}  // namespace

void SetDaySaveStepHook(std::function<void(DaySaveStep)> hook) {
    StepHook() = std::move(hook);
}

QString FileAwayText(const QString& fileName, bool saving) {
    return QStringLiteral(
               "Die Datei %1 ist zur Zeit nicht im Datenordner%2. Ein Synchronisations- oder "
               "Kopierprogramm legt sie meist nach kurzer Zeit zurück.\n\nWarten Sie, bis sie "
               "wieder im Datenordner ist, oder stellen Sie sie aus der Datensicherung wieder her, "
               "und %3 dann noch einmal.")
        .arg(fileName, saving ? QStringLiteral(", und der Termin wurde nicht gespeichert") : QString(),
             saving ? QStringLiteral("speichern Sie") : QStringLiteral("versuchen Sie es"));
}

QString KeepHeldMonthQuestion() {
    return QStringLiteral("\n\nMonat dieses Arbeitsplatzes behalten und mit allen Zeilen speichern?");
}

QString KeepMonthWithRecordedDaysQuestion(const QStringList& untold, const QStringList& leftOut,
                                          bool eventLogKept) {
    QString text = QStringLiteral("\n\n");
    if (!untold.isEmpty())
        text += QStringLiteral(
                    "An folgenden Tagen sagt die Änderungshistorie nicht sicher, wie die Termine jetzt "
                    "lauten: %1. Sie werden so eingefügt, wie sie zuletzt vermerkt wurden; bitte prüfen Sie "
                    "diese Tage danach.\n\n")
                    .arg(untold.join(QStringLiteral(", ")));
    if (!leftOut.isEmpty())
        text += QStringLiteral(
                    "Für folgende Tage kann die Änderungshistorie die Termine nicht angeben: %1. Sie werden "
                    "weggelassen.\n\n")
                    .arg(leftOut.join(QStringLiteral(", ")));
    // The event log is written only where it is switched on; the question
    // promises no line that will not be there.
    return text + QStringLiteral(
                      "Monat speichern und die genannten Termine so einfügen, wie die Änderungshistorie sie "
                      "zuletzt vermerkt? Was eingefügt oder weggelassen wird, wird in der "
                      "Änderungshistorie%1 vermerkt.")
                      .arg(eventLogKept ? QStringLiteral(" und im Ereignisprotokoll") : QString());
}

namespace {

// The save's read of the month under its lock. A month lacking lines held
// here with nothing recorded of their deletion is refused; only the user
// knows whether the share is still being filled or the lines are gone for
// good: he may keep the month as held here (held becomes Kept), or decline.
// The records go into a history that must be there as it was seen: nothing
// is written before it is. putBack: the lines the user's "Ja" put back.
Refusal ReadMonthToSave(AppointmentsLayer& session, const MonthNames& month, const UserTalk* talk,
                        HeldLines& held, bool& declined, QStringList& daysLeftOut, QStringList& daysUntold,
                        QStringList& putBack) {
    const bool cloud = session.folderSettings.cloudMode;
    Refusal reread =
        ReloadMonth(session, month, false, cloud ? MonthReload::Always : MonthReload::ForUpdate, held);
    const int lost = LinesLostWithoutRecord(reread);
    const QStringList days = DaysOnlyRecorded(reread);
    // Days only the records tell of are put back only where the records
    // can say so: cloud mode keeps none in the data folder.
    if (MayKeepMonth(session, reread) && talk && talk->confirm) {
        const bool withDays = !days.isEmpty();
        const DaysByRecords told = withDays ? DaysAsRecorded(session, month.filePath, days,
                                                             session.employeeLists.allEmployees.Lines())
                                            : DaysByRecords{};
        const bool keep =
            talk->confirm(RefusalTextBeforeKeeping(reread) +
                          (withDays ? KeepMonthWithRecordedDaysQuestion(
                                          told.untold, told.leftOut, session.eventLogSwitches.CBoxTermProto)
                                    : KeepHeldMonthQuestion()));
        LogEvent(session, month.fileName + QStringLiteral(" -") + QString::number(lost) +
                              (lost == 1 ? QStringLiteral(" Zeile: ") : QStringLiteral(" Zeilen: ")) +
                              (keep ? QStringLiteral("Monat behalten") : QStringLiteral("nicht behalten")));
        declined = !keep;
        if (declined) return {};
        // One event a day: the log keeps 40 characters of each.
        daysUntold = DaysPutBackUntold(reread) + told.untold;
        for (const QString& day : std::as_const(daysUntold))
            LogEvent(session, QStringLiteral("ungeklärt: ") + day);
        for (const QString& day : days)
            if (!told.untold.contains(day) && !told.leftOut.contains(day))
                LogEvent(session, QStringLiteral("eingefügt: ") + day);
        for (const QString& day : told.leftOut) LogEvent(session, QStringLiteral("weggelassen: ") + day);
        daysLeftOut = told.leftOut;
        held = withDays ? HeldLines::KeptWithoutDays : HeldLines::Kept;
        reread = ReloadMonth(session, month, false, MonthReload::ForUpdate, held, &putBack);
        // A day another workstation stored meanwhile stays as it stored it.
        if (!reread)
            for (const QString& line : told.lines)
                if (session.shownMonth.monthEntries.IndexOfExactName(line.left(line.indexOf(u'='))) < 0) {
                    session.shownMonth.monthEntries.Add(line);
                    putBack << line;
                }
    }
    return reread;
}

// The records of new items of the month's lines of the days named ("<employee>
// am DD.MM.YY"): after the records deleting what the records left on them,
// they tell each day as it is kept.
QStringList RecordsOfDaysKept(AppointmentsLayer& session, const StringList& lines, const QStringList& days) {
    QSet<QString> names;
    for (const QString& day : days)
        names.insert(QString(day).replace(QStringLiteral(" am "), QStringLiteral("#")));
    QStringList records;
    if (names.isEmpty()) return records;
    for (const QString& line : lines.Lines())
        if (names.contains(RecordedDayName(line.left(line.indexOf(u'=')))))
            records += RecordsOfDayLine(session, line, kRecordNew, QStringLiteral("FE"));
    return records;
}

// Whether the month now differs from what this workstation held at its last
// look (held): another workstation stored into it or deleted from it
// meanwhile, and recorded that in the change history. The days the user's
// "Ja" put back (putBack) are this save's, not another's: they count on
// neither side.
bool ChangedSinceLook(const QStringList& held, const StringList& now, const QStringList& putBack) {
    QSet<QStringView> putBackKeys;
    for (const QString& line : putBack) putBackKeys.insert(QStringView(line).left(line.indexOf(u'=')));
    const auto others = [&putBackKeys](const QStringList& lines) {
        QSet<QString> set;
        for (const QString& line : lines)
            if (!putBackKeys.contains(QStringView(line).left(line.indexOf(u'=')))) set.insert(line);
        return set;
    };
    return others(held) != others(now.Lines());
}

// A save whose records the history could not take stores nothing: the
// records are what every other workstation judges the month by.
Refusal NotRecorded(const Refusal& why, const QString& historyPath) {
    return NotRecorded(why, historyPath, QStringLiteral("Der Termin wurde nicht gespeichert"));
}

}  // namespace

DaySaveOutcome StoreDay(AppointmentsLayer& session, const DayChange& change, const UserTalk* talk) {
    const MonthNames month(session);
    // What was refused along the way (a description file not created) comes first.
    DaySaveOutcome save;
    auto refused = [&save](DaySaveResult result, Refusal refusal) {
        save.result = result;
        if (refusal) save.refusals.push_back(std::move(refusal));
        return save;
    };

    // A line of another month never goes into the shown month's file.
    const QString key = change.newLine.isEmpty() ? change.key : change.newLine;
    const QString fileMonth = month.fileName.mid(2, 6);
    const qsizetype n = std::min<qsizetype>({6, key.size(), fileMonth.size()});
    if (QStringView(key).left(n) != QStringView(fileMonth).left(n))
        return refused(
            DaySaveResult::OtherMonth,
            Refusal::Stated(QStringLiteral("Termin kann im Moment nicht gespeichert werden!\nDatei "
                                           "und Termin nicht kompatibel"),
                            ShownAs::Notice));
    // The folder is written as it now is: a folder that left cloud mode as a
    // plain shared folder (nobody would read a change file any more).
    FollowFolderCloudMode(session, true);
    const bool cloud = session.folderSettings.cloudMode;
    // Change files still lying there were written before this save: laid
    // first, so that this save is laid over them, not they over it.
    if (!cloud) FoldChangeFiles(session);
    if (!cloud)
        if (Refusal r = CopyBehindTheSwitch(session)) return refused(DaySaveResult::CopyBehind, r);
    if (cloud && SyncroImageShown(session))
        return refused(DaySaveResult::SynchronisationRunning,
                       Refusal::Stated(NoSyncNotice().text, ShownAs::Notice));

    if (!QDir(session.dataFolder.path).exists())
        return refused(DaySaveResult::FolderMissing,
                       Refusal::Stated(QStringLiteral("Ordner %1 nicht vorhanden\n\nSpeichern nicht möglich!")
                                           .arg(session.dataFolder.path)));
    MonthLock lock(session, month);
    if (!cloud) {
        Refusal r;
        const MarkerFile taken = lock.Take(r);
        if (taken == MarkerFile::Held) return refused(DaySaveResult::MonthLockHeld, r);
        if (taken == MarkerFile::Failed) return refused(DaySaveResult::MonthLockFailed, r);
    }
    // Looked for under the lock: a writer that removes the month ("Termine
    // löschen") holds it until its records tell the removal, so a month
    // missing now was removed with them or is away, never half-way.
    if (Refusal r = EnsureMonthFile(session, month)) return refused(DaySaveResult::MonthFileUnavailable, r);

    // A description file read here with text and missing now is not made
    // anew over it, unless its every line was recorded deleted.
    if (QFile::exists(month.filePath) && !QFile::exists(month.descriptionPath) &&
        (!SeenWithText(session, month.descriptionPath) ||
         MonthRemovedAsRecorded(session, month.descriptionPath))) {
        ForgetWholeFile(session, month.descriptionPath);
        if (Refusal r =
                EnsureFile(month.descriptionPath,
                           QStringLiteral("Datei für erweiterte Beschreibung kann nicht angelegt werden")))
            save.refusals.push_back(r);
    }
    if (cloud)
        if (Refusal r = TakeChangeNumber(session)) return refused(DaySaveResult::ChangeNumberUnavailable, r);

    const StringList entriesBefore = session.shownMonth.monthEntries,
                     descriptionsBefore = session.shownMonth.monthDescriptions;
    auto undo = [&](Refusal r) {
        session.shownMonth.monthEntries = entriesBefore;
        session.shownMonth.monthDescriptions = descriptionsBefore;
        return refused(DaySaveResult::WriteFailed, std::move(r));
    };
    // The month and its records are one save, in the one sequence of every
    // writer of a month: the history is locked and read whole before the
    // month is written, and the records go in under the same locks.
    std::optional<RecordedChange> recorded(std::in_place, session);
    const QString& historyPath = session.changeHistory.ChangeLogPath;
    if (!cloud && !change.changeRecords.isEmpty())
        if (Refusal r = recorded->Lock())
            return refused(DaySaveResult::HistoryUnavailable, NotRecorded(r, historyPath));
    QStringList records = change.changeRecords;
    const bool looked = SeenWhole(session, month.filePath);
    const QStringList heldAtLook = LastWholeLines(session, month.filePath);
    HeldLines held = HeldLines::Refused;
    AppliedChange applied;
    bool dayChanged = false, declined = false, written = false;
    int savedLineCount = 0;
    StringList readUnderLock;
    DaySaveResult readFailure = DaySaveResult::ReloadFailed;
    RecordedChange::Steps steps;
    QStringList putBack;  // the days the user chose to put back
    steps.read = [&]() -> Refusal {
        QStringList daysLeftOut, daysUntold;
        putBack.clear();
        const Refusal reread =
            ReadMonthToSave(session, month, talk, held, declined, daysLeftOut, daysUntold, putBack);
        if (declined) return Refusal::Stated(QString());
        // Days left out of the month are recorded as deleted, so that no
        // workstation takes the month for one that lacks them; a day put back
        // that the records cannot tell whole is recorded as it is kept, so
        // that an item left out of it is a deletion to every workstation
        // (cloud mode keeps no records in the data folder).
        if (!daysLeftOut.isEmpty() || (!cloud && !daysUntold.isEmpty())) {
            if (Refusal r = recorded->Lock()) {
                readFailure = DaySaveResult::HistoryUnavailable;
                return NotRecorded(r, historyPath);
            }
            // A day left out of a cut key another employee shares loses
            // none of that one's items: what the month keeps of its days is
            // recorded anew.
            records = RecordsLeavingOutDays(session, month.filePath, daysLeftOut + daysUntold,
                                            QStringLiteral("FE")) +
                      RecordsOfDaysKept(session, session.shownMonth.monthEntries, daysLeftOut + daysUntold) +
                      change.changeRecords;
        }
        // What this workstation last read whole, which writing would have
        // lost, goes to the caller to keep.
        if (reread.reason == RefusalReason::Incomplete) {
            const QStringList lines = LastWholeLines(session, month.filePath);
            save.linesAtRisk = lines.isEmpty() ? session.shownMonth.monthEntries : StringList(lines);
        }
        return reread;
    };
    steps.historyExisted = [&] {
        return looked && ChangedSinceLook(heldAtLook, session.shownMonth.monthEntries, putBack);
    };
    // Under the lock the month is read again, so that the other workstations'
    // days survive; an unreadable month, or one found lacking lines it must
    // hold, is never written over. Cloud mode writes change files, not the
    // month. A month another program changed between the read and the write
    // is read again.
    steps.change = [&]() -> Refusal {
        readUnderLock = session.shownMonth.monthEntries;
        applied = {};
        dayChanged = ApplyDayLine(session.shownMonth.monthEntries, change, applied);
        savedLineCount = session.shownMonth.monthEntries.Count();
        if (!cloud)
            if (Refusal r = SaveAppointmentList(session, month.filePath, session.shownMonth.monthEntries)) {
                if (IsChangedSinceRead(r)) session.shownMonth.monthEntries = entriesBefore;
                return r;
            }
        written = true;
        Step(DaySaveStep::MonthWritten);
        return {};
    };
    // The month goes back to what it held before this save wrote it.
    steps.undo = [&] { return SaveAppointmentList(session, month.filePath, readUnderLock); };
    steps.records = [&] { return records; };
    steps.writesTried = 3;
    const Outcome<RecordedChange::Stored> stored = recorded->Store(steps);
    recorded.reset();  // the other writers wait for the history
    switch (stored.value) {
        case RecordedChange::Stored::Yes:
            break;
        case RecordedChange::Stored::ReadRefused:
            return refused(declined ? DaySaveResult::ReloadFailed : readFailure,
                           declined ? Refusal{} : stored.refusal);
        case RecordedChange::Stored::HistoryRefused: {
            if (!written) {
                session.shownMonth.monthEntries = entriesBefore;
                session.shownMonth.monthDescriptions = descriptionsBefore;
                return refused(DaySaveResult::HistoryUnavailable, NotRecorded(stored.refusal, historyPath));
            }
            DaySaveOutcome failed = undo(NotRecorded(stored.refusal, historyPath));
            failed.result = DaySaveResult::HistoryUnavailable;
            LogEvent(session, QFileInfo(historyPath).fileName() + QStringLiteral(" nicht geschrieben -> ") +
                                  LeftCharacters(change.key, 18));
            return failed;
        }
        case RecordedChange::Stored::ChangeFailed:
            // Another program kept changing it: the month could not be read whole.
            if (IsChangedSinceRead(stored.refusal))
                return refused(DaySaveResult::ReloadFailed, stored.refusal);
            return undo(stored.refusal);
    }

    const bool withDescriptions = QFile::exists(month.descriptionPath);
    if (withDescriptions && ApplyDescriptions(session.shownMonth.monthDescriptions, change, applied) &&
        !cloud)
        if (Refusal r =
                SaveAppointmentList(session, month.descriptionPath, session.shownMonth.monthDescriptions))
            return undo(r);
    if (cloud && !WriteDayChangeFiles(session, change, applied, dayChanged, save)) return undo({});
    if (dayChanged) session.appointments.dayStore.lastChangedEntry = change.key;
    // The web site's changes run renders this day again; cloud mode writes no shared file.
    // A journal that cannot be written keeps the day for this workstation's next write.
    if (dayChanged && !cloud) {
        const Outcome<JournalWrite> journal = RecordChangedDay(session, change.key);
        if (journal.refusal) save.refusals.push_back(journal.refusal);
        if (journal.value == JournalWrite::LockHeld || journal.value == JournalWrite::Failed)
            LogEvent(session,
                     QStringLiteral("zureride.vld nicht geschrieben -> ") + LeftCharacters(change.key, 18));
    }

    if (!cloud) {
        if (!change.hintLines.isEmpty())
            if (Refusal r = AddHintLines(session, change.hintLines)) save.refusals.push_back(r);
    }

    const QString timeText = FileTimeText(month.filePath);
    if (timeText.isEmpty())
        LogEvent(session, QStringLiteral("termneu GetFileAttrEx Rückgabewert=0"));
    else
        session.poll.monthFileSeenTime = timeText;
    if (!change.key.isEmpty())
        LogEvent(session, QString::asprintf("E%-4.4i - ", savedLineCount) + change.key.left(8) +
                              QString::asprintf(" %-2.2i ", change.itemCount) +
                              CutEmployeeKey(DayKeyEmployee(change.key)));
    session.workstation.monthShowsOnlyVacation = false;
    return save;
}

bool MayKeepMonth(const AppointmentsLayer& session, const Refusal& lacking) {
    return LinesLostWithoutRecord(lacking) > 0 ||
           (!DaysOnlyRecorded(lacking).isEmpty() && !session.folderSettings.cloudMode);
}

bool AsksToKeepMonthFirst(const AppointmentsLayer& session, const Refusal& lacking, const UserTalk* talk) {
    return talk && talk->confirm && !session.folderSettings.cloudMode && MayKeepMonth(session, lacking);
}

DaySaveOutcome KeepLackingMonth(AppointmentsLayer& session, const UserTalk& talk) {
    return StoreDay(session, DayChange{}, &talk);
}

Refusal RereadMonthIfChanged(AppointmentsLayer& session, bool waitForLock) {
    return ReloadMonth(session, MonthNames(session), waitForLock, MonthReload::Changed);
}

Refusal RereadMonth(AppointmentsLayer& session, bool waitForLock) {
    return ReloadMonth(session, MonthNames(session), waitForLock, MonthReload::Always);
}

Refusal GiveBackDayLock(AppointmentsLayer& session) {
    const DataFolderCatalogue& cat = session.catalogue;
    const LockListRemovalOutcome removal = TakeFromLockList(
        session, cat.DayLocksFilePath, cat.DayLocksLockPath, session.appointments.dayStore.dayEntryKey,
        {QStringLiteral("Fehler bei Termin freigeben (exists ~TerminLockdatei)"),
         QStringLiteral("~TerminLockdatei kann nicht angelegt werden")});
    if (removal.removal == LockListRemoval::MutexLeftBehind)
        LogEvent(session, QStringLiteral("Löschfehl.~lockterm -> %1")
                              .arg(LeftCharacters(session.appointments.dayStore.dayEntryKey, 16)));
    return removal.refusal;
}

QString FormatHintLine(const AppointmentsLayer& session, const QString& employeeKey, const QString& date,
                       const QString& fromHour, const QString& fromMinute, const QString& toHour,
                       const QString& toMinute, const QString& kindName, const QString& description,
                       const QString& enteredBy) {
    auto two = [](const QString& s) { return s.left(2).rightJustified(2, u' '); };
    // The hints window finds the description by its position in units, so
    // the column keeps 39 units: a description that fits neither 36
    // characters nor the column is cut at a whole character and marked.
    const QString shown = CharacterCount(description) <= 36 && description.size() <= 39
                              ? description
                              : LeftWithinUnits(LeftCharacters(description, 36), 36) + QStringLiteral("...");
    const QTime now = Clock::Now().time();
    return employeeKey + u'=' + date + u' ' + two(fromHour) + u':' + two(fromMinute) + u'-' + two(toHour) +
           u':' + two(toMinute) + u' ' + FitWithinUnits(kindName, 16) + u' ' + FitWithinUnits(shown, 39) +
           u' ' + enteredBy + u' ' +
           QString::asprintf("%2.2i.%2.2i.%4.4i", session.view.todayDay, session.view.todayMonth,
                             session.view.todayYear) +
           u' ' + QString::asprintf("%2.2i:%2.2i", now.hour(), now.minute());
}
