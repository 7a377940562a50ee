#include "appointments/daystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "appointments/appointmentssession.h"
#include "appointments/eventlog.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/locklists.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/changejournal.h"
#include "core/changemerge.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/noticewindow.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/mailsending.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"

namespace {

constexpr int kTruncatedMonthFileBytes = 20;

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

enum class MonthRead { Read, NotWhole, Failed };

// forUpdate: the save's read under the month lock, which takes no file that
// lost what this workstation saw of it (RereadDataFile).
MonthRead ReadMonthFile(AppointmentsLayer& session, const QString& path, StringList& lines, bool forUpdate) {
    if (!forUpdate) return LoadDataFile(session, path, lines) ? MonthRead::Read : MonthRead::Failed;
    switch (RereadDataFile(session, path, lines)) {
        case Reread::Read:
            return MonthRead::Read;
        case Reread::NotWhole:
            return MonthRead::NotWhole;
        case Reread::Failed:
            break;
    }
    return MonthRead::Failed;
}

// Reads the month file and its descriptions into the shown month's lists,
// in cloud mode with this workstation's own change files laid over them.
// Nothing is replaced when a read fails.
MonthRead ReadMonthFiles(AppointmentsLayer& session, const MonthNames& month, const QString& timeText,
                         bool forUpdate) {
    StringList entries, descriptions;
    if (const MonthRead r = ReadMonthFile(session, month.filePath, entries, forUpdate); r != MonthRead::Read)
        return r;
    if (QFile::exists(month.descriptionPath))
        if (const MonthRead r = ReadMonthFile(session, month.descriptionPath, descriptions, forUpdate);
            r != MonthRead::Read)
            return r;
    if (session.folderSettings.cloudMode)
        MergeMonthChangeFilesInto(session, entries, &descriptions, month.year, month.month);
    const bool changed = !(entries == session.shownMonth.monthEntries) ||
                         !(descriptions == session.shownMonth.monthDescriptions) ||
                         timeText != session.poll.monthFileSeenTime;
    session.shownMonth.monthEntries = entries;
    session.shownMonth.monthDescriptions = descriptions;
    if (!changed) return MonthRead::Read;
    session.poll.monthFileSeenTime = timeText;
    session.appointments.dayStore.monthReloadState = 2;
    LogEvent(session, QStringLiteral("matermin einlesen %1").arg(month.fileName));
    return MonthRead::Read;
}

// In cloud mode the month's change files go into the shown month as it is held.
void MergeShownMonthChangeFiles(AppointmentsLayer& session, const MonthNames& month) {
    if (session.folderSettings.cloudMode)
        MergeMonthChangeFilesInto(session, session.shownMonth.monthEntries,
                                  &session.shownMonth.monthDescriptions, month.year, month.month);
}

// How the month is read: Changed when its time differs from the one seen,
// Always even when the time looks unchanged (two saves within one second leave
// the same time text), ForUpdate always and as the save under the lock.
enum class MonthReload { Changed, Always, ForUpdate };

MonthRead ReloadMonth(AppointmentsLayer& session, const MonthNames& month, bool waitForLock,
                      MonthReload how) {
    if (!QFile::exists(month.filePath)) {
        MergeShownMonthChangeFiles(session, month);
        return MonthRead::Read;
    }
    const QString timeText = FileTimeText(month.filePath);
    if (timeText.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Fehler bei Lesen von Dateiattributen! [1442]"));
        return MonthRead::Failed;
    }
    if (timeText == session.poll.monthFileSeenTime && how == MonthReload::Changed) {
        MergeShownMonthChangeFiles(session, month);
        return MonthRead::Read;
    }
    if (waitForLock) WaitWhileLocked(month.lockPath);
    return ReadMonthFiles(session, month, timeText, how == MonthReload::ForUpdate);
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

    // Created when taken; Held or Failed otherwise (the user was told).
    // A save holds the lock for milliseconds: several workstations saving at
    // once find it held often. Only a lock file grown old is a stale lock
    // worth the advice to clear every lock (which, while another workstation
    // still writes, loses its update); a young one means: try again.
    MarkerFile Take() {
        constexpr int kRetryMs = 50, kPatienceMs = 5000;
        const MarkerFile m = TakeMarkerFile(month_.lockPath, kPatienceMs / kRetryMs + 1, kRetryMs, false);
        if (m == MarkerFile::Created) return held_ = true, m;
        ShowMessageDialog(m == MarkerFile::Held ? HeldMonthLockText(month_.lockPath)
                                                : QStringLiteral("~Termindatei kann nicht angelegt werden"));
        return m;
    }

  private:
    AppointmentsLayer& session_;
    const MonthNames& month_;
    bool held_ = false;
};

}  // namespace

QString HeldMonthLockText(const QString& lockPath) {
    return HeldLockText(
        lockPath,
        QStringLiteral(
            "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren "
            "System-Administrator.\n\n"
            "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen "
            "wieder "
            "freigegeben werden."),
        QStringLiteral(
            "Der Monat wird gerade an einem anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es "
            "gleich noch einmal."));
}

namespace {

void Refuse(AppointmentsLayer& session, const QString& text) {
    LogEvent(session, text);
    ShowMessageDialog(text);
}

// The month file is missing: another workstation's file vanished, or a new
// month begins. 1 when the file exists afterwards.
int EnsureMonthFile(AppointmentsLayer& session, const MonthNames& month) {
    if (QFile::exists(month.filePath)) return 1;
    if (!session.shownMonth.monthEntries.IsEmpty()) {
        Clock::Wait(1000);
        if (QFile::exists(month.filePath)) return 1;
        Refuse(session, QStringLiteral("Datei %1 : Zugriffsfehler 2").arg(month.fileName));
        return 0;
    }
    if (QFile::exists(month.descriptionPath)) {
        Clock::Wait(1000);
        if (QFile::exists(month.filePath)) return 1;
        Refuse(session, QStringLiteral("Datei %1 : Zugriffsfehler 1").arg(month.fileName));
        return 0;
    }
    Clock::Wait(500);
    if (QFile::exists(month.filePath)) return 1;
    if (CreateMarkerFile(month.filePath) == MarkerFile::Failed) {
        ShowMessageDialog(QStringLiteral("Neue Termindatei kann nicht angelegt werden"));
        return 0;
    }
    // Whatever this workstation saw of an earlier file of that name is gone with it.
    ForgetWholeFile(session, month.filePath);
    LogEvent(session, QStringLiteral("Datei %1 neu erstellt").arg(month.fileName));
    return 1;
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
bool ApplyDayLine(StringList& entries, const DayChange& change, AppliedChange& applied) {
    applied.before = entries.Value(change.key);
    bool removed = false;
    for (int i; (i = entries.IndexOfName(change.key)) >= 0;) {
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
        for (int i; (i = descriptions.IndexOfName(key)) >= 0;) {
            applied.removedDescriptions << descriptions[i];
            descriptions.Delete(i);
        }
    }
    applied.addedDescriptions = change.addedDescriptions;
    descriptions.Lines().append(change.addedDescriptions);
    return !change.removedDescriptionKeys.isEmpty() || !change.addedDescriptions.isEmpty();
}

int SaveAppointmentList(AppointmentsLayer& session, const QString& path, const StringList& lines) {
    StringList copy = lines;  // the store enciphers what it is given
    return SaveDataFile(session, path, copy);
}

void WriteHints(AppointmentsLayer& session, const QStringList& hintLines) {
    (void)AppendHintLines(session, hintLines);
}

}  // namespace

// Re-read under the hint lock, so that hints others added meanwhile stay;
// these lines are added to what the file holds now.
bool AppendHintLines(AppointmentsLayer& session, const QStringList& hintLines) {
    const DataFolderCatalogue& cat = session.catalogue;
    const LockFileGuard lock(session, cat.HintLockName);
    if (!lock.Held()) return false;
    StringList current;
    if (RereadDataFile(session, cat.HintFilePath, current) != Reread::Read) return false;
    current.Lines().append(hintLines);
    if (!SaveListToFile(session, cat.HintFilePath, current)) return false;
    session.appointments.dayStore.AppointmentHints = current;
    return true;
}

void GuardAgainstTruncatedMonthFile(AppointmentsLayer& session, int savedLineCount) {
    const MonthNames month(session);
    if (savedLineCount <= 0 || QFileInfo(month.filePath).size() >= kTruncatedMonthFileBytes) return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QTime now = Clock::Now().time();
    const QString copyPath =
        folder + QString::asprintf("/dv%4.4i%2.2i_%4.4i%2.2i%2.2i_%2.2d%2.2d.vld", session.view.shownYear,
                                   session.view.shownMonth, session.view.todayYear, session.view.todayMonth,
                                   session.view.todayDay, now.hour(), now.minute());
    SaveAppointmentList(session, copyPath, session.shownMonth.monthEntries);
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
    CopyTextToClipboard(text);
    ShowMessageDialog(text);
}

namespace {

// Cloud mode: the day, its change records and its hints become change files.
// The day and hint files stay plain whatever the enciphering: the
// synchronisation at the main site reads them as text. Only the change
// records go through the appointment-file writer.
int WriteDayChangeFiles(AppointmentsLayer& session, const DayChange& change, const AppliedChange& applied,
                        bool dayChanged) {
    const StringList dayLines =
        DayChangeLines(change.key, applied.before, applied.after, applied.removedDescriptions,
                       applied.addedDescriptions, dayChanged);
    if (!WriteChangeFile(session, DayChangeFile(change.key), dayLines)) return 0;
    if (!change.changeRecords.isEmpty()) {
        AdvanceChangeFileNumber(session);
        WriteChangeFile(session, DayRecordsChangeFile(change.key), StringList(change.changeRecords), true);
    }
    if (!change.hintLines.isEmpty()) {
        AdvanceChangeFileNumber(session);
        WriteChangeFile(session, NewHintsChangeFile(change.key), StringList(change.hintLines));
    }
    return 1;
}

}  // namespace

DaySaveResult SaveDay(AppointmentsLayer& session, const DayChange& change) {
    const MonthNames month(session);

    // A line of another month never goes into the shown month's file.
    const QString key = change.newLine.isEmpty() ? change.key : change.newLine;
    const QString fileMonth = month.fileName.mid(2, 6);
    const qsizetype n = std::min<qsizetype>({6, key.size(), fileMonth.size()});
    if (QStringView(key).left(n) != QStringView(fileMonth).left(n)) {
        ShowNotice(
            QStringLiteral("Termin kann im Moment nicht gespeichert werden!\nDatei und Termin nicht "
                           "kompatibel"));
        return DaySaveResult::OtherMonth;
    }
    const bool cloud = session.folderSettings.cloudMode;
    if (cloud && SyncroImageShown(session)) {
        ShowNotice(NoSyncNotice().text);
        return DaySaveResult::SynchronisationRunning;
    }

    if (!QDir(session.dataFolder.path).exists()) {
        ShowMessageDialog(QStringLiteral("Ordner %1 nicht vorhanden\n\nSpeichern nicht möglich!")
                              .arg(session.dataFolder.path));
        return DaySaveResult::FolderMissing;
    }
    if (!EnsureMonthFile(session, month)) return DaySaveResult::MonthFileUnavailable;

    MonthLock lock(session, month);
    if (!cloud) {
        const MarkerFile taken = lock.Take();
        if (taken == MarkerFile::Held) return DaySaveResult::MonthLockHeld;
        if (taken == MarkerFile::Failed) return DaySaveResult::MonthLockFailed;
    }

    if (QFile::exists(month.filePath))
        EnsureFileExists(month.descriptionPath,
                         QStringLiteral("Datei für erweiterte Beschreibung kann nicht angelegt werden"));
    if (cloud && !TakeChangeFileNumber(session)) return DaySaveResult::ChangeNumberUnavailable;

    // Under the lock the month is read again, so that the other workstations'
    // days survive; an unreadable month, or one found emptied or cut, is never
    // written over. Cloud mode writes change files, not the month.
    switch (ReloadMonth(session, month, false, cloud ? MonthReload::Always : MonthReload::ForUpdate)) {
        case MonthRead::Read:
            break;
        case MonthRead::NotWhole:
            // The lines held, which writing would have lost, are kept first.
            GuardAgainstTruncatedMonthFile(session, session.shownMonth.monthEntries.Count());
            return DaySaveResult::ReloadFailed;
        case MonthRead::Failed:
            return DaySaveResult::ReloadFailed;
    }

    const StringList entriesBefore = session.shownMonth.monthEntries,
                     descriptionsBefore = session.shownMonth.monthDescriptions;
    auto undo = [&] {
        session.shownMonth.monthEntries = entriesBefore;
        session.shownMonth.monthDescriptions = descriptionsBefore;
        return DaySaveResult::WriteFailed;
    };
    AppliedChange applied;
    const bool dayChanged = ApplyDayLine(session.shownMonth.monthEntries, change, applied);
    const int savedLineCount = session.shownMonth.monthEntries.Count();
    if (!cloud && !SaveAppointmentList(session, month.filePath, session.shownMonth.monthEntries))
        return undo();

    const bool withDescriptions = QFile::exists(month.descriptionPath);
    if (withDescriptions && ApplyDescriptions(session.shownMonth.monthDescriptions, change, applied) &&
        !cloud && !SaveAppointmentList(session, month.descriptionPath, session.shownMonth.monthDescriptions))
        return undo();
    if (cloud && !WriteDayChangeFiles(session, change, applied, dayChanged)) return undo();
    if (dayChanged) session.appointments.dayStore.lastChangedEntry = change.key;
    // The web site's changes run renders this day again; cloud mode writes no shared file.
    // A journal that cannot be written keeps the day for this workstation's next write.
    if (dayChanged && !cloud) {
        const JournalWrite journal = RecordChangedDay(session, change.key);
        if (journal == JournalWrite::LockHeld || journal == JournalWrite::Failed)
            LogEvent(session,
                     QStringLiteral("zureride.vld nicht geschrieben -> ") + LeftCharacters(change.key, 18));
    }

    if (!cloud) {
        if (!change.changeRecords.isEmpty()) AppendChangeRecords(session, change.changeRecords);
        if (!change.hintLines.isEmpty()) WriteHints(session, change.hintLines);
    }

    const QString timeText = FileTimeText(month.filePath);
    if (timeText.isEmpty())
        LogEvent(session, QStringLiteral("termneu GetFileAttrEx Rückgabewert=0"));
    else
        session.poll.monthFileSeenTime = timeText;
    LogEvent(session, QString::asprintf("E%-4.4i - ", savedLineCount) + change.key.left(8) +
                          QString::asprintf(" %-2.2i ", change.itemCount) +
                          CutEmployeeKey(DayKeyEmployee(change.key)));
    session.workstation.monthShowsOnlyVacation = false;
    return DaySaveResult::Stored;
}

bool ReloadMonthFileIfChanged(AppointmentsLayer& session, bool waitForLock) {
    return ReloadMonth(session, MonthNames(session), waitForLock, MonthReload::Changed) == MonthRead::Read;
}

bool ReloadMonthFile(AppointmentsLayer& session, bool waitForLock) {
    return ReloadMonth(session, MonthNames(session), waitForLock, MonthReload::Always) == MonthRead::Read;
}

void ReleaseDayLock(AppointmentsLayer& session) {
    const DataFolderCatalogue& cat = session.catalogue;
    const LockListRemoval removal = RemoveFromLockList(
        session, cat.DayLocksFilePath, cat.DayLocksLockPath, session.appointments.dayStore.dayEntryKey,
        {QStringLiteral("Fehler bei Termin freigeben (exists ~TerminLockdatei)"),
         QStringLiteral("~TerminLockdatei kann nicht angelegt werden")});
    if (removal == LockListRemoval::MutexLeftBehind)
        LogEvent(session, QStringLiteral("Löschfehl.~lockterm -> %1")
                              .arg(LeftCharacters(session.appointments.dayStore.dayEntryKey, 16)));
}

QString FormatHintLine(const AppointmentsLayer& session, const QString& employeeKey, const QString& date,
                       const QString& fromHour, const QString& fromMinute, const QString& toHour,
                       const QString& toMinute, const QString& kindName, const QString& description,
                       const QString& enteredBy) {
    auto two = [](const QString& s) { return s.left(2).rightJustified(2, u' '); };
    const QString shown =
        description.size() > 36 ? description.left(36) + QStringLiteral("...") : description;
    const QTime now = Clock::Now().time();
    return employeeKey + u'=' + date + u' ' + two(fromHour) + u':' + two(fromMinute) + u'-' + two(toHour) +
           u':' + two(toMinute) + u' ' + kindName.leftJustified(16, u' ') + u' ' +
           shown.left(39).leftJustified(39, u' ') + u' ' + enteredBy + u' ' +
           QString::asprintf("%2.2i.%2.2i.%4.4i", session.view.todayDay, session.view.todayMonth,
                             session.view.todayYear) +
           u' ' + QString::asprintf("%2.2i:%2.2i", now.hour(), now.minute());
}
