#include "recurring/appointmentdeletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "core/changehistory.h"
#include "core/changejournal.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/stringlist.h"
#include "core/textcut.h"
#include "recurring/monthfilescan.h"

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2030;

QString Range(const DeletionRequest& r) {
    return QStringLiteral("im Zeitraum von %1/%2 bis einschl. %3/%4\n\n")
        .arg(r.fromMonth, 2, 10, QChar(u'0'))
        .arg(r.fromYear)
        .arg(r.toMonth, 2, 10, QChar(u'0'))
        .arg(r.toYear);
}

QString MonthYear(int month, int year) {
    return QStringLiteral("%1/%2").arg(month, 2, 10, QChar(u'0')).arg(year);
}

struct FolderRun {
    CoreSession& session;
    const QString& dataFolder;
    const DeletionRequest& request;
    DeletionResult& result;
};

// Day lines removed from the data folder's month are recorded with their
// removal, as every writer records its deletions, or not removed at all:
// otherwise the other workstations, which saw the month with them, take it
// for a copy cut short and keep their lines, and the web site keeps showing
// the days. Cloud mode keeps no shared records, as a day save there writes
// none; a backup folder's month is its own copy.
class RemovalRecords {
  public:
    RemovalRecords(FolderRun& run, const QString& folder)
        : run_(run), recording_(folder == run.dataFolder && !run.session.folderSettings.cloudMode) {}

    // Taken right after the month's lock, before the month is read; false
    // after telling why nothing of the month is removed.
    bool Lock(const QString& monthName) {
        if (!recording_) return true;
        change_.emplace(run_.session);
        if (Refusal r = change_->Lock()) return NotRemoved(monthName, r);
        return true;
    }

    // Removes what remove removes with the records of removed (day lines),
    // undo putting it back where they cannot be appended; false after telling
    // why (failedLine in the protocol where remove failed) when nothing was removed.
    bool Remove(const QString& monthName, const QStringList& removed, const std::function<Refusal()>& remove,
                const std::function<Refusal()>& undo, const QString& failedLine) {
        if (!change_) {
            if (Refusal notRemoved = remove()) return Failed(failedLine, notRemoved);
            return true;
        }
        QStringList records, dayKeys;
        for (const QString& line : removed) {
            dayKeys << line.left(line.indexOf(u'='));
            records += DeletionRecordsOfDayLine(run_.session, line, QStringLiteral("TL"));
        }
        const Outcome<RecordedChange::Stored> stored = change_->Store(remove, undo, records);
        change_.reset();  // the other writers wait for the history
        if (stored.value == RecordedChange::Stored::HistoryRefused)
            return NotRemoved(monthName, stored.refusal);
        if (stored.Refused()) return Failed(failedLine, stored.refusal);
        if (Refusal notListed = RecordChangedDays(run_.session, dayKeys).refusal)
            run_.result.refusals.push_back(notListed);
        return true;
    }

  private:
    bool NotRemoved(const QString& monthName, const Refusal& why) {
        run_.result.refusals.push_back(NotRecorded(why, run_.session.changeHistory.ChangeLogPath,
                                                   QStringLiteral("Die Termine wurden nicht gelöscht")));
        run_.result.protocol
            << QStringLiteral("Datei %1 wurde nicht bearbeitet: Die Änderungshistorie konnte").arg(monthName)
            << QStringLiteral("die Löschung nicht aufnehmen. Löschen Sie die Termine noch einmal.");
        return false;
    }
    bool Failed(const QString& failedLine, const Refusal& why) {
        run_.result.refusals.push_back(why);
        run_.result.protocol << failedLine;
        return false;
    }

    FolderRun& run_;
    const bool recording_;
    std::optional<RecordedChange> change_;
};

// Removes the employee's lines of one month (both files read before either is
// written). Returns the day lines removed and saved.
void DeleteEmployeeMonth(FolderRun& run, const QString& folder, const MonthFileEntry& e) {
    QStringList& log = run.result.protocol;
    const QString dvName = QStringLiteral("dv") + e.six + QStringLiteral(".vld");
    const QString dvPath = folder + dvName;
    const QString dePath = folder + QStringLiteral("de") + e.six + QStringLiteral(".vld");
    // A folder under the month file's name is a month that cannot be read,
    // not one that was not found (whole months find it cannot be deleted).
    if (!QFileInfo::exists(dvPath)) {
        log << QStringLiteral("Datei dv%1.vld wurde nicht gefunden.").arg(e.six);
        return;
    }
    const DataFileLock lock(run.session, run.dataFolder, dvName);
    if (!lock.Held()) {
        log << QStringLiteral("Datei dv%1.vld war in Benutzung und konnte nicht bearbeitet werden.")
                   .arg(e.six);
        return;
    }
    RemovalRecords recorded(run, folder);
    if (!recorded.Lock(dvName)) return;
    StringList days, descriptions;
    const bool haveDescriptions = QFileInfo::exists(dePath);
    // The data folder's month is read as every writer reads it: one lacking
    // lines it must hold is not written back. A backup folder's is its own copy.
    const auto read = [&](const QString& path, StringList& lines) {
        return folder == run.dataFolder ? RereadData(run.session, path, lines)
                                        : LoadData(run.session, path, lines);
    };
    Refusal notRead = read(dvPath, days);
    if (!notRead && haveDescriptions) notRead = read(dePath, descriptions);
    if (notRead.reason == RefusalReason::Incomplete) {
        // Read, and refused as lacking what it must hold: nothing of it is written.
        run.result.refusals.push_back(Refusal::Stated(RefusalTextWhereNoMonthIsKept(notRead)));
        log << QStringLiteral("Datei %1 ist unvollständig oder es fehlen ihr Termine;")
                   .arg(QFileInfo(notRead.path).fileName())
            << QStringLiteral("sie wurde nicht bearbeitet. Löschen Sie die Termine noch einmal,")
            << QStringLiteral("wenn die Datei wieder vollständig ist.");
        return;
    }
    if (notRead) {
        run.result.refusals.push_back(notRead);
        log << QStringLiteral("Datei dv%1.vld konnte nicht gelesen werden und wurde nicht bearbeitet.")
                   .arg(e.six);
        return;
    }
    const QString& key = run.request.employeeKey;
    const StringList asRead = days;
    QStringList removedLines;
    for (int i = days.Count() - 1; i >= 0; --i)
        if (DayLineEmployee(days[i]) == key) {
            removedLines.prepend(days[i]);
            days.Delete(i);
        }
    const int removed = int(removedLines.size());
    // The store enciphers the list it writes: each write gets a copy.
    const auto write = [&run, &dvPath](StringList lines) { return SaveData(run.session, dvPath, lines); };
    if (removed == 0) {
        log << QStringLiteral("Keine Termine in %1 gefunden").arg(MonthYear(e.Month(), e.Year()));
    } else if (!recorded.Remove(
                   dvName, removedLines, [&] { return write(days); }, [&] { return write(asRead); },
                   QStringLiteral("Datei %1 konnte nicht gespeichert werden.").arg(dvName))) {
        return;
    } else {
        run.result.dayLinesDeleted += removed;
        log << QStringLiteral("Alle Termine von %1 in %2 gelöscht")
                   .arg(LeftCharacters(run.request.shownName, 20), MonthYear(e.Month(), e.Year()));
    }
    int removedDescriptions = 0;
    for (int i = descriptions.Count() - 1; i >= 0; --i)
        if (DescriptionLineEmployee(descriptions[i]) == key) {
            descriptions.Delete(i);
            ++removedDescriptions;
        }
    if (removedDescriptions == 0) return;
    if (Refusal notSaved = SaveData(run.session, dePath, descriptions)) {
        run.result.refusals.push_back(notSaved);
        log << QStringLiteral("Datei %1 konnte nicht gespeichert werden.")
                   .arg(QStringLiteral("de") + e.six + QStringLiteral(".vld"));
    }
}

// The protocol's line for a file of the month that could not be deleted.
QString NotDeletedLine(const QString& name) {
    return QStringLiteral("Datei %1 konnte nicht gelöscht werden.").arg(name);
}

// Deletes a file of the month; one that stays is told like a file that could
// not be saved: a refusal for the window and a line in the protocol.
bool RemoveMonthFile(FolderRun& run, const QString& folder, const QString& name) {
    Refusal stays = RemoveFile(QDir::toNativeSeparators(folder + name));
    if (!stays) return true;
    run.result.refusals.push_back(std::move(stays));
    run.result.protocol << NotDeletedLine(name);
    return false;
}

void DeleteWholeMonth(FolderRun& run, const QString& folder, const MonthFileEntry& e, int& deletedHere) {
    QStringList& log = run.result.protocol;
    const QString dvName = QStringLiteral("dv") + e.six + QStringLiteral(".vld");
    const QString deName = QStringLiteral("de") + e.six + QStringLiteral(".vld");
    if (!QFileInfo::exists(folder + dvName)) return;
    const DataFileLock lock(run.session, run.dataFolder, dvName);
    if (!lock.Held()) {
        log << QStringLiteral("Datei dv%1.vld war in Benutzung und konnte nicht bearbeitet werden.")
                   .arg(e.six);
        return;
    }
    // The data folder's deleted days are recorded like any deletion: a month
    // made anew under the name holds none of them.
    RemovalRecords recorded(run, folder);
    if (!recorded.Lock(dvName)) return;
    StringList days;
    if (folder == run.dataFolder) (void)LoadData(run.session, folder + dvName, days);
    const auto remove = [&] { return RemoveFile(QDir::toNativeSeparators(folder + dvName)); };
    // A month removed whose deletion cannot be recorded comes back as it was read.
    const auto putBack = [&] {
        StringList lines = days;
        return SaveData(run.session, folder + dvName, lines);
    };
    if (!recorded.Remove(dvName, days.Lines(), remove, putBack, NotDeletedLine(dvName))) return;
    ++run.result.monthsDeleted;
    ++deletedHere;
    if (QFileInfo::exists(folder + deName)) (void)RemoveMonthFile(run, folder, deName);
    // Removed with a record of every line: what this workstation held of the
    // month is gone with it, as for every other workstation.
    if (folder == run.dataFolder) {
        ForgetWholeFile(run.session, folder + dvName);
        ForgetWholeFile(run.session, folder + deName);
    }
    log << QStringLiteral("Alle Termine in %1 gelöscht").arg(MonthYear(e.Month(), e.Year()));
}

void DeleteInFolder(FolderRun& run, const QString& folder, int number) {
    QStringList& log = run.result.protocol;
    log << (number == 0 ? QStringLiteral("--- Löschen in aktuellem Ordner ------")
                        : QStringLiteral("--- Löschen in Sicherungsordner %1 ---").arg(number));
    const int from = run.request.FromNumber(), to = run.request.ToNumber();
    int deletedHere = 0;
    for (const MonthFileEntry& e : ListMonthFiles(folder)) {
        if (e.number < from || e.number > to) continue;
        if (run.request.scope == DeletionScope::AllEmployees)
            DeleteWholeMonth(run, folder, e, deletedHere);
        else
            DeleteEmployeeMonth(run, folder, e);
    }
    if (run.request.scope == DeletionScope::AllEmployees && deletedHere == 0)
        log << QStringLiteral("Keine Termine im Zeitraum gefunden");
    ++run.result.folders;
}

}  // namespace

DeletionCheck CheckDeletion(const DeletionRequest& r) {
    if (r.ToNumber() < r.FromNumber()) return DeletionCheck::ReversedRange;
    if (r.scope == DeletionScope::OneEmployee && r.employeeKey.isEmpty()) return DeletionCheck::NoEmployee;
    return DeletionCheck::Ready;
}

QString DeletionCheckText(DeletionCheck check) {
    switch (check) {
        case DeletionCheck::ReversedRange:
            return QStringLiteral("'bis Monat/Jahr' muss größer oder gleich 'von Monat/Jahr' sein !");
        case DeletionCheck::NoEmployee:
            return QStringLiteral("Es ist kein Mitarbeiter ausgewählt!");
        case DeletionCheck::Ready:
            break;
    }
    return QString();
}

QString DeletionQuestion(const DeletionRequest& r) {
    QString q = QStringLiteral("Wollen Sie wirklich alle VELORIN-Termine\n\n");
    if (r.scope == DeletionScope::OneEmployee)
        q += QStringLiteral("von Mitarbeiter(in) %1\n\n").arg(LeftCharacters(r.shownName, 20));
    q += Range(r);
    if (r.includeBackupFolders) q += QStringLiteral("auch in den Sicherungsordnern\n\n");
    return q + QStringLiteral("unwiderruflich löschen ?");
}

Outcome<QStringList> ExistingBackupFolders(CoreSession& session, const QString& dataFolder) {
    QStringList folders;
    const QString logPath = dataFolder + QStringLiteral("dvbackup.vld");
    if (!QFileInfo::exists(logPath)) return folders;
    StringList log;
    if (Refusal r = LoadData(session, logPath, log)) return r;
    for (int n = 1; n <= 8; ++n) {
        const QString name = QString::number(n) + u'b';
        if (log.IndexOfName(name) < 0) continue;
        QString base = LeftCharacters(log.Value(name), 220);
        if (!base.endsWith(u'/')) base += u'/';
        const QString folder = base + QStringLiteral("terminbkp%1/").arg(n);
        if (QFileInfo(folder).isDir()) folders << folder;
    }
    return folders;
}

DeletionResult DeleteAppointmentData(CoreSession& session, const QString& dataFolder,
                                     const DeletionRequest& request) {
    DeletionResult result;
    FolderRun run{session, dataFolder, request, result};
    DeleteInFolder(run, dataFolder, 0);
    if (request.includeBackupFolders) {
        const Outcome<QStringList> backups = ExistingBackupFolders(session, dataFolder);
        if (backups.Refused()) result.refusals.push_back(backups.refusal);
        for (int i = 0; i < backups.value.size(); ++i) DeleteInFolder(run, backups.value[i], i + 1);
    }
    result.protocol << QStringLiteral("--- Löschen beendet -------------------------");
    const QString summary = request.scope == DeletionScope::AllEmployees
                                ? QStringLiteral("  %1 Monat(e) in %2 Ordnern gelöscht")
                                      .arg(result.monthsDeleted)
                                      .arg(result.folders)
                                : QStringLiteral("  %1 Tag(e) mit Mitarbeiterterminen in %2 Ordnern gelöscht")
                                      .arg(result.dayLinesDeleted)
                                      .arg(result.folders);
    result.protocol = QStringList{QString(), summary, QString()} + result.protocol;
    return result;
}

DeletionRun StartDeletion(CoreSession& session, const QString& dataFolder, const DeletionRequest& request,
                          bool confirmed) {
    DeletionRun run;
    run.check = CheckDeletion(request);
    if (run.check != DeletionCheck::Ready) return run;
    if (!confirmed) {
        run.result.protocol << QStringLiteral("--- Löschen durch Anwender abgebrochen ------");
        return run;
    }
    run.result = DeleteAppointmentData(session, dataFolder, request);
    return run;
}

void StepDeletionMonth(int& year, int& month, int delta) {
    if (delta < 0) {
        if (month > 1)
            --month;
        else if (year > kFirstYear) {
            month = 12;
            --year;
        }
    } else {
        if (month < 12)
            ++month;
        else if (year < kLastYear) {
            month = 1;
            ++year;
        }
    }
}

void StepDeletionYear(int& year, int delta) {
    if (delta < 0 && year > kFirstYear) --year;
    if (delta > 0 && year < kLastYear) ++year;
}

QString GermanMonthName(int month) {
    static const char* const kNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(kNames[month - 1]) : QString();
}
