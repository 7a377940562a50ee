/*
 * Reads the recurring appointments from the shared file, caches one employee's exception days,
 * words rules for the clipboard and writes one employee's lines back. SaveRecurringAppointments
 * builds the new lines from the store state and passes them to WriteRecurringFileLocked, which
 * rewrites the shared file under a marker or, in cloud mode, sends a change file. The functions
 * here that replace or merge RecurringList also clear RecurringExceptionsEmployee, because that
 * name marks the cached exception days as current. A separate lock list, entered before editing
 * and left afterwards, reserves an employee for one editor.
 */
#include "recurring/recurringstore.h"

#include <QFile>
#include <optional>

#include "appointments/daystore.h"
#include "appointments/eventlog.h"
#include "appointments/locklists.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/changejournal.h"
#include "core/changemerge.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/noticewindow.h"
#include "core/refresh.h"
#include "recurring/daydialoglist.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringsession.h"

void LoadRecurringExceptions(RecurringLayer& session, const QString& employeeKey, NameMatch match) {
    RecurringAppointmentsState& w = session.recurring.store;
    // The cache holds a single employee and is hit only by the same spelling with the same match
    // mode. An empty name stands for no cache, so clearing it makes the next call read
    // RecurringList again.
    if (!w.RecurringExceptionsEmployee.isEmpty() && employeeKey == w.RecurringExceptionsEmployee &&
        match == w.RecurringExceptionsMatch)
        return;
    w.RecurringExceptionsEmployee = employeeKey;
    w.RecurringExceptionsMatch = match;
    w.RecurringExceptionDays = ExceptionFieldsOf(w.RecurringList, employeeKey, match);
    w.RecurringExceptionDayNumbers.clear();
    for (const QString& field : w.RecurringExceptionDays)
        w.RecurringExceptionDayNumbers.append(ParseExceptionDays(field));
}

QStringList ExceptionFieldsOf(const StringList& recurringList, const QString& employeeKey, NameMatch match) {
    // The exception line is named after the employee's key with "_" in front.
    return SplitExceptionLine(recurringList.Value(QStringLiteral("_") + employeeKey, match));
}

// Field n belongs to entry n, so empty fields in the middle must survive: "A##B#" gives three
// fields, the second one empty.
QStringList SplitExceptionLine(const QString& value) {
    if (value.isEmpty()) return {};
    QStringList fields = value.split(u'#');
    // Text after the last "#" still fills a field; the final "#" opens none.
    if (fields.last().isEmpty()) fields.removeLast();
    return fields;
}

// Reads the list it is given and leaves the session's exception cache untouched.
QVector<QVector<int>> ExceptionDaysOf(const StringList& recurringList, const QString& employeeKey) {
    return ExceptionDaysOfLine(recurringList.Value(QStringLiteral("_") + employeeKey));
}

QVector<QVector<int>> ExceptionDaysOfLine(const QString& value) {
    QVector<QVector<int>> days;
    for (const QString& field : SplitExceptionLine(value)) days.append(ParseExceptionDays(field));
    return days;
}

namespace {

// The digit first picks choices[0]: with first 1 and count 7, "1" gives the first text and "7" the
// last. A null character or a digit out of range gives an empty text.
QString Choice(QChar param, const char* const* choices, int first, int count) {
    const int i = param.unicode() - u'0' - first;
    return (i >= 0 && i < count) ? QString::fromUtf8(choices[i]) : QString();
}

}  // namespace

void FormatRuleWithExceptions(const QString& rule, const QString& exceptionField, StringList& clipboard) {
    static const char* const kWeekdays[] = {" Montag",  " Dienstag", " Mittwoch", " Donnerstag",
                                            " Freitag", " Samstag",  " Sonntag"};
    static const char* const kWeekends[] = {"außer Sa+So", "auch Sa+So", "außer So ", "außer Sa"};
    static const char* const kNth[] = {" jeden 1.", " jeden 2.", " jeden 3.", " jeden 4.", " jeden letzten"};
    static const char* const kWeekly[] = {" wöchentlich", " 14-tägig gerade KW", " 14-tägig ungerade KW"};

    // Missing characters become null ones, which match no letter and no choice, so a short rule
    // leaves blanks in the sentence and does not fail.
    const QChar letter = rule.isEmpty() ? QChar() : rule[0];
    const QChar p1 = rule.size() > 1 ? rule[1] : QChar();
    const QChar p2 = rule.size() > 2 ? rule[2] : QChar();
    QString rhythm, weekend, nth, weekday;
    if (letter == u'T') {
        rhythm = QStringLiteral(" täglich");
        weekend = Choice(p2, kWeekends, 0, 4);
    } else if (letter == u'W') {
        rhythm = Choice(p2, kWeekly, 0, 3);
        weekday = Choice(p1, kWeekdays, 1, 7);
    } else if (letter == u'M') {
        rhythm = QStringLiteral(" monatlich");
        nth = Choice(p2, kNth, 1, 5);
        weekday = Choice(p1, kWeekdays, 1, 7);
    } else if (letter == u'J') {
        rhythm = QStringLiteral(" jährlich");
    }
    // Characters 3 to 10 of the rule are the start date and 11 to 18 the end date. All texts go
    // into one arg call, which fills the places in a single pass, so a percent sign inside a text
    // is not taken for a place.
    clipboard.Add(QStringLiteral(" Rhythmus %1, %2 %3 %4 im Zeitraum von %5 - %6")
                      .arg(rhythm, weekend, nth, weekday, DottedDate(QStringView(rule).mid(3, 8)),
                           DottedDate(QStringView(rule).mid(11, 8))));

    if (exceptionField.isEmpty()) return;
    QStringList days;
    for (int i = 0; i < 6; ++i) {
        // Day i starts at character i * 8, the third one at 16; past the end of the field mid
        // gives an empty text and the place stays blank.
        const QString d = exceptionField.mid(i * 8, 8);
        days << (d.isEmpty() ? QString() : DottedDate(d));
    }
    clipboard.Add(QStringLiteral("Ausnahmetage %1 %2 %3 %4 %5 %6")
                      .arg(days[0], days[1], days[2], days[3], days[4], days[5]));
}

namespace {

const QString kExtSuffix = QStringLiteral("_erw");
constexpr int kExtKeyTail = 12;  // from and to HHMM, rule letter and parameters, kind letter

// The employee's entry line, exception line and extended-description lines.
// An extended-description name is the key, "_erw" and exactly twelve
// characters, so keys that contain "_erw" or prefix one another stay apart.
bool IsEmployeeLine(const QString& name, const QString& key) {
    if (name.compare(key, Qt::CaseInsensitive) == 0) return true;
    if (name.size() == key.size() + 1 && name.startsWith(u'_') &&
        QStringView(name).mid(1).compare(key, Qt::CaseInsensitive) == 0)
        return true;
    // For the key "ab" the name needs 2 + 4 + 12 = 18 characters, so a longer key that merely
    // begins with "ab" does not match by its prefix alone.
    return name.size() == key.size() + kExtSuffix.size() + kExtKeyTail &&
           name.startsWith(key, Qt::CaseInsensitive) &&
           QStringView(name).mid(key.size(), kExtSuffix.size()).compare(kExtSuffix, Qt::CaseInsensitive) == 0;
}

}  // namespace

Refusal RereadRecurringList(RecurringLayer& session) {
    const QString& path = session.catalogue.RecurringFilePath;
    if (Refusal r = EnsureFile(path, QStringLiteral("Datei für wdk.Termine kann nicht angelegt werden")))
        return r;
    // Read into a local list first, so a failed read leaves the old list and its cached exception
    // days in use.
    StringList fresh;
    if (Refusal r = LoadData(session, path, fresh)) return r;
    session.recurring.store.RecurringList = fresh;
    session.recurring.store.RecurringExceptionsEmployee.clear();
    return {};
}

namespace {
QString SaveEventText(const RecurringAppointmentsState& w) {
    // Three new entries give "W3 - " and the employee's name; a negative count is shown as 0.
    return QString::asprintf("W%i - ", qMax(0, w.NewEntryCount)) + w.editedEmployeeName;
}

// The lines a save of the employee writes: entry, exceptions, descriptions.
QStringList NewLinesOfSave(const RecurringAppointmentsState& w) {
    QStringList lines;
    // Without entries there are no lines at all, and the save then removes the employee's entry,
    // exception and description lines from the list.
    if (w.NewEntryCount < 1) return lines;
    lines << w.NewRecurringLine;
    if (w.NewExceptionFieldCount > 0) lines << w.NewExceptionLine;
    for (const QString& line : w.ExtDescriptionLines.Lines())
        if (!line.isEmpty()) lines << line;
    return lines;
}

bool IsEmployeeListLine(const QString& line, const QString& key) {
    // The name ends at the first "=". A line without one counts as a name throughout, so a bare
    // key is replaced along with the employee's other lines.
    const int eq = line.indexOf(u'=');
    return IsEmployeeLine(eq < 0 ? line : line.left(eq), key);
}

// The employee's lines of the list, in list order.
QStringList EmployeeLinesOf(const StringList& list, const QString& key) {
    QStringList lines;
    for (const QString& line : list.Lines())
        if (IsEmployeeListLine(line, key)) lines << line;
    return lines;
}

// The list with the employee's lines replaced by newLines at its end.
StringList WithEmployeeLines(const StringList& list, const QString& key, const QStringList& newLines) {
    // Other employees' lines keep their order, and an empty newLines simply removes the employee.
    StringList updated;
    for (const QString& line : list.Lines())
        if (!IsEmployeeListLine(line, key)) updated.Add(line);
    for (const QString& line : newLines) updated.Add(line);
    return updated;
}

// The entries of an employee's new lines: the "#" of its entry line.
int EntryCountOf(const QStringList& lines, const QString& key) {
    // Only the entry line bears the plain key as its name; exception and description lines are
    // passed over. A value "a#b#" counts as 2.
    for (const QString& line : lines) {
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return int(line.mid(eq + 1).count(u'#'));
    }
    return 0;
}

// What was met before, ended by refusal.
RecurringWriteOutcome RefusedBy(RecurringWriteOutcome out, Refusal refusal) {
    // The outcome is taken and handed back by value so that refusals met earlier stay in front of
    // the one that ended the write.
    out.refusals.push_back(std::move(refusal));
    return out;
}

// Cloud mode: no lock and no rewrite of the shared file; the change travels as
// a kind-6 change file, and the list in memory takes it at once.
RecurringWriteOutcome WriteAsChangeFile(RecurringLayer& session, const QString& key,
                                        const RecurringLinesChange& change, RecurringWriteOutcome out) {
    RecurringAppointmentsState& w = session.recurring.store;
    // Tested before anything is read or numbered, so a refusal here leaves the store as it was.
    if (!SynchronisationActive(session))
        return RefusedBy(std::move(out), Refusal::Stated(NoSyncNotice().text, ShownAs::Notice));
    const QString& path = session.catalogue.RecurringFilePath;
    // The "before" lines describe the file the main site holds, so they come
    // from a fresh read of it, not from the list this workstation merged.
    StringList shared;
    // A file that does not exist leaves the "before" lines empty, whereas one that cannot be read
    // ends the write; otherwise it would pass for a file without this employee.
    if (QFile::exists(path))
        if (Refusal r = LoadData(session, path, shared)) return RefusedBy(std::move(out), r);
    const QStringList before = EmployeeLinesOf(shared, key);
    const std::optional<QStringList> newLines = change(before);
    // The change may decline by returning nothing; no change number has been used up by then.
    if (!newLines) {
        out.write = RecurringWrite::NothingToWrite;
        return out;
    }
    w.DeltaLines = RecurringChangeLines(key, before, *newLines);
    // A refusal here or at the change file leaves RecurringList without the change, although
    // DeltaLines already holds the new one.
    if (Refusal r = TakeChangeNumber(session)) return RefusedBy(std::move(out), r);
    if (Refusal r = AddChangeFile(session, RecurringChangeFile(session, EntryCountOf(*newLines, key), key),
                                  w.DeltaLines))
        return RefusedBy(std::move(out), r);
    // What others changed in the file shows, and so do this user's changes
    // the synchronisation has not folded in yet.
    MergeRecurringChangeFiles(session, shared);
    // Follows the merge, so whatever the change files held for this employee gives way to the
    // lines just saved.
    w.RecurringList = WithEmployeeLines(shared, key, *newLines);
    w.RecurringExceptionsEmployee.clear();
    out.write = RecurringWrite::Written;
    return out;
}
}  // namespace

// The change receives the employee's current lines and returns their replacement, or nothing to
// leave the file alone. The records are history lines to be stored together with the file; an
// empty list skips the history. The order is marker, history lock, fresh read, change, store, and
// only then the new list in memory.
RecurringWriteOutcome WriteRecurringFileLocked(RecurringLayer& session, const QString& key,
                                               const RecurringLinesChange& change,
                                               const QStringList& records) {
    RecurringAppointmentsState& w = session.recurring.store;
    const DataFolderCatalogue& cat = session.catalogue;
    RecurringWriteOutcome out;
    // A file that could not be created is told, and the save goes on: its own
    // steps say whether they can do without it.
    if (Refusal r =
            EnsureFile(cat.RecurringFilePath,
                       QStringLiteral("Neue Datei für wiederkehrende Termine kann nicht angelegt werden !")))
        out.refusals.push_back(r);
    // Leaves before any marker is taken. The records are not passed on, so in cloud mode the
    // caller has to store them itself.
    if (session.folderSettings.cloudMode) return WriteAsChangeFile(session, key, change, std::move(out));

    if (Refusal r = TakeMarker(
            cat.RecurringLockFilePath, 2, true,
            QStringLiteral("Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren "
                           "System-Administrator.\n\n") +
                LockResetAdvice(),
            QStringLiteral("~dvwtermin.vld kann nicht angelegt werden !"),
            QStringLiteral(
                "Die wiederkehrenden Termine werden gerade an einem anderen Arbeitsplatz gespeichert. "
                "Bitte versuchen Sie es gleich noch einmal.")))
        return RefusedBy(std::move(out), r);
    // Made only once TakeMarker has succeeded, and alive until the function returns, so it spans
    // the fresh read, the change and the write.
    const MarkerFileGuard guard(cat.RecurringLockFilePath);
    // Stays empty without records, which later selects the plain write. Being declared after the
    // guard, it is destroyed before it.
    std::optional<RecordedChange> recorded;
    const auto notRecorded = [&session](const Refusal& why) {
        return NotRecorded(why, session.changeHistory.ChangeLogPath,
                           QStringLiteral("Die wiederkehrenden Termine wurden nicht gespeichert"),
                           QStringLiteral("die Datei der wiederkehrenden Termine"));
    };
    if (!records.isEmpty()) {
        recorded.emplace(session);
        // The history is locked before the list is read, so a history that cannot be locked stops
        // the save while the file is still untouched.
        if (Refusal r = recorded->Lock()) return RefusedBy(std::move(out), notRecorded(r));
    }

    // Re-read under the lock so that other workstations' employees survive.
    if (QFile::exists(cat.RecurringFilePath)) {
        StringList current;
        if (Refusal r = RereadData(session, cat.RecurringFilePath, current))
            return RefusedBy(std::move(out), r);
        // Taken over only after a successful read. When the file does not exist, the change is
        // applied to the list already in memory.
        w.RecurringList = current;
        w.RecurringExceptionsEmployee.clear();
    }
    // The change sees the lines just read under the marker, not those from the time the editing
    // began.
    const std::optional<QStringList> newLines = change(EmployeeLinesOf(w.RecurringList, key));
    if (!newLines) {
        // Even when nothing is written, RecurringList keeps the fresh content read above.
        out.write = RecurringWrite::NothingToWrite;
        return out;
    }
    const StringList updated = WithEmployeeLines(w.RecurringList, key, *newLines);
    // The store may encipher what it is given: each write gets a copy.
    const auto write = [&session, &cat](StringList lines) {
        return SaveData(session, cat.RecurringFilePath, lines);
    };
    if (recorded) {
        // Kept for the second writer handed to Store, which writes the list exactly as it was
        // read, without the change.
        const StringList asRead = w.RecurringList;
        const Outcome<RecordedChange::Stored> stored =
            recorded->Store([&] { return write(updated); }, [&] { return write(asRead); }, records);
        // A refusal by the history is reworded to say that the appointments were not saved; one
        // that concerns the list file is passed on as it came.
        if (stored.value == RecordedChange::Stored::HistoryRefused)
            return RefusedBy(std::move(out), notRecorded(stored.refusal));
        if (stored.Refused()) return RefusedBy(std::move(out), stored.refusal);
    } else if (Refusal r = write(updated)) {
        return RefusedBy(std::move(out), r);
    }
    // Memory takes the new list only after the file did; the refusals above leave it without the
    // change.
    w.RecurringList = updated;
    w.RecurringExceptionsEmployee.clear();
    session.poll.lastEmployeeCheckSecond = 0;
    out.write = RecurringWrite::Written;
    return out;
}

// Expects editedEmployeeKey, the new lines with their counts and the pending change records to be
// filled in beforehand. Once the lines are written the result stays Written: the journal and the
// cloud records that follow can only add refusals to it.
RecurringWriteOutcome SaveRecurringAppointments(RecurringLayer& session) {
    RecurringAppointmentsState& w = session.recurring.store;
    const QString key = w.editedEmployeeKey;
    const QStringList newLines = NewLinesOfSave(w);
    ChangeHistoryState& history = session.changeHistory;
    // Cloud mode keeps no shared history: its records become a change file after the write.
    const bool cloud = session.folderSettings.cloudMode;
    // The change ignores the current lines, so the edited rows replace whatever the file holds for
    // this employee. Outside cloud mode the entry made by EnterRecurringEditLock is what guards
    // against two editors overwriting each other.
    RecurringWriteOutcome out = WriteRecurringFileLocked(
        session, key, [&](const QStringList&) { return std::optional<QStringList>(newLines); },
        cloud ? QStringList() : history.PendingChangeLines.Lines());
    // The change given above always returns lines, so NothingToWrite cannot arise here. Leaving
    // early keeps the journal, the event log and lastChangedEntry free of a save that did not
    // happen.
    if (!out.Written()) {
        out.write = RecurringWrite::Refused;
        return out;
    }
    session.appointments.dayStore.lastChangedEntry =
        QStringLiteral("Wdk.Termine von %1").arg(w.editedEmployeeName);
    // A refused journal entry is reported beside the save and does not undo it.
    if (Outcome<JournalWrite> journal = RecordChangedRecurring(session, key); journal.Refused())
        out.refusals.push_back(std::move(journal.refusal));
    // Outside cloud mode the records were already handed over with the file write above.
    if (cloud && !history.PendingChangeLines.IsEmpty()) {
        // The records travel in a second change file, apart from the one with the appointments, so
        // the number moves on first.
        AdvanceChangeFileNumber(session);
        const Refusal notRecorded = AddChangeFile(session, RecurringRecordsChangeFile(session, key),
                                                  history.PendingChangeLines, true);
        // After a refusal the lines stay pending and are not lost.
        if (!notRecorded) history.PendingChangeLines.Clear();
        if (notRecorded) out.refusals.push_back(notRecorded);
    }
    LogEvent(session, SaveEventText(w));
    return out;
}

namespace {

LockListTexts RecurringLockTexts(bool release) {
    // Both returns fill LockListTexts by position, so the three texts must keep their order.
    if (release)
        return {QStringLiteral("Fehler bei Wdh.Termin freigeben (exists ~datei) !"),
                QStringLiteral("~wlockterm.vld kann nicht angelegt werden"),
                QStringLiteral("Fehler bei Wdh.Termin freigeben (exists ~datei) !")};
    return {
        QStringLiteral("Fehler bei Sperren von lockwterm.vld (exists ~datei) \n\nInformieren Sie "
                       "Ihren System-Administrator. ") +
            LockResetAdvice(),
        QStringLiteral("~lockwterm.vld kann nicht angelegt werden !"),
        QStringLiteral("Die Sperren der wiederkehrenden Termine werden gerade an einem anderen Arbeitsplatz "
                       "geändert. Bitte versuchen Sie es gleich noch einmal.")};
}

}  // namespace

// True lets the editing begin. An employee already listed comes back as a refusal that shows
// displayName, and false without a refusal remains for a failed entry that gave no reason, so
// callers must look at both.
Outcome<bool> EnterRecurringEditLock(RecurringLayer& session, const QString& employeeKey,
                                     const QString& displayName) {
    // No entry is made here in cloud mode, which is why ReleaseRecurringLock takes none away
    // there.
    if (session.folderSettings.cloudMode) return true;
    const DataFolderCatalogue& cat = session.catalogue;
    if (Refusal r = EnsureFile(cat.RecurringEditLocksPath,
                               QStringLiteral("lockwterm.vld kann nicht angelegt werden !")))
        return r;
    LockListEntering entering =
        AddToLockList(session, cat.RecurringEditLocksPath, cat.RecurringEditLocksLockPath, employeeKey,
                      QStringLiteral("wdh"), RecurringLockTexts(false));
    switch (entering.entry) {
        case LockListEntry::Entered:
            return true;
        case LockListEntry::AlreadyListed:
            return Refusal::Stated(
                QStringLiteral("Wiederkehrende Termine von %1  werden im Moment bearbeitet !")
                    .arg(displayName));
        case LockListEntry::Failed:
            break;
    }
    if (entering.refusal) return std::move(entering.refusal);
    return false;
}

// The entry is found by editedEmployeeKey, so the release must come before that key is set to
// another employee; otherwise the first employee's entry would stay in the list.
Refusal ReleaseRecurringLock(RecurringLayer& session) {
    if (session.folderSettings.cloudMode) return {};  // no editor entry is made in cloud mode
    const DataFolderCatalogue& cat = session.catalogue;
    // Unlike the day lock's, this release logs nothing more than its refusal.
    return TakeFromLockList(session, cat.RecurringEditLocksPath, cat.RecurringEditLocksLockPath,
                            session.recurring.store.editedEmployeeKey, RecurringLockTexts(true))
        .refusal;
}

bool PolledRecurringAppointments::Reload() {
    // The poll runs under the main window, which tells it when it is done.
    Refusal refused = RereadRecurringList(session_);
    // Must be asked before the refusal is moved away, since a moved-from object no longer tells
    // reliably.
    const bool read = !refused;
    session_.refusalsMet.Add(std::move(refused));
    return read;
}

// Belongs after Reload, which puts the plain file content in place; without the merge, this user's
// changes that are not yet in the file would vanish from the list.
void PolledRecurringAppointments::MergeOwnChanges() {
    MergeRecurringChangeFiles(session_, session_.recurring.store.RecurringList);
    // The merge may have changed exception days: no reader keeps the old ones.
    session_.recurring.store.RecurringExceptionsEmployee.clear();
}

void RecurringDayList::RebuildDayList() {
    BuildDayAppointmentList(session_);
}
