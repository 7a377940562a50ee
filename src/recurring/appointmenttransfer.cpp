/*
 * Copies an employee's appointments to another employee key: first the one-time appointments of
 * the month files in a range, then the recurring ones, leaving the old employee's lines in place.
 * CheckTransfer turns the entered range into numbers, and TransferAppointments needs that result
 * before it creates the backup folder and walks the months. A Run carries the request and the
 * growing result through the helpers, which return false only after an abort, so the first failed
 * read or write ends the run. A file is copied to the backup folder before it is rewritten, and
 * outside cloud mode day lines and recurring entries are stored together with their history
 * records.
 */
#include "recurring/appointmenttransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "recurring/monthfilescan.h"
#include "recurring/recurringslots.h"
#include "staff/employeelist.h"

namespace {

const QString kNotTransferred = QStringLiteral("Die Termine wurden nicht übertragen");
const QString kTheMonth = QStringLiteral("der Monat");
const QString kTheRecurringFile = QStringLiteral("die Datei der wiederkehrenden Termine");

// Limits for "all months", written as year * 100 + month like every range number here, so
// comparing two numbers compares them in time.
constexpr int kAllFrom = 198001;
constexpr int kAllTo = 203012;

QString Two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// The century turns at 60: 59 gives 2059, 60 gives 1960.
int FullYear(int twoDigits) {
    return twoDigits < 60 ? 2000 + twoDigits : 1900 + twoDigits;
}

// asMessage is set by the employee checks; the range checks leave it false.
TransferCheck Refuse(TransferField field, const QString& text, bool asMessage = false) {
    TransferCheck c;
    c.field = field;
    c.text = text;
    c.asMessage = asMessage;
    return c;
}

// Holds references only, so it must not outlive the TransferAppointments call that builds it.
// result.backupFolder has to be set before anything is saved through it.
struct Run {
    CoreSession& session;
    const QString& dataFolder;
    const TransferRequest& request;
    TransferResult& result;
};

// Always returns false so that callers can return it directly; the false reaches the month loop,
// which stops. Files saved earlier in the run are not put back.
bool Abort(Run& run, const QString& name, Refusal refusal) {
    run.result.protocol << QStringLiteral("Datei %1 ist unverändert - Übertragen abgebrochen").arg(name);
    run.result.aborted = true;
    run.result.refusal = std::move(refusal);
    return false;
}

// The byte copy of the file as it was, then lines saved as name: the refusal
// of either (the file then stays as it was).
Refusal CopyAndWrite(Run& run, const QString& name, StringList lines) {
    // Plain concatenation: both folders must end with a slash. TransferAppointments adds it to the
    // backup folder, the caller has to supply it for dataFolder.
    const QString path = run.dataFolder + name;
    const QString copy = run.result.backupFolder + name;
    // The copy comes first, so a failure here leaves the data file untouched and the refusal names
    // the copy, not the original.
    if (!CopyWholeFile(path, copy))
        return Refusal::Of(RefusalReason::WriteFailed, copy, QStringLiteral("Err21k"));
    return SaveData(run.session, path, lines);
}

// Day and description files count separately, so one month can raise filesChanged by two.
bool Saved(Run& run, const QString& name) {
    ++run.result.filesChanged;
    run.result.protocol << QStringLiteral("Datei %1: Termine übertragen").arg(name);
    return true;
}

// Saves lines as name after the byte copy of the file as it was; false after
// the abort line when either fails (the file then stays as it was).
bool CopyAndSave(Run& run, const QString& name, const StringList& lines) {
    if (Refusal r = CopyAndWrite(run, name, lines)) return Abort(run, name, r);
    return Saved(run, name);
}

// The file's lines with the records of what was copied in, or nothing: the
// other workstations judge by them. changed names the file in the refusal.
bool SaveRecorded(Run& run, RecordedChange& recorded, const QString& name, const StringList& asRead,
                  const StringList& lines, const QStringList& records, const QString& changed) {
    // The first callable writes the new lines, the second puts the earlier ones back. asRead must
    // therefore be the content from before the copies were added.
    const Outcome<RecordedChange::Stored> stored =
        recorded.Store([&] { return CopyAndWrite(run, name, lines); },
                       [&] {
                           StringList back = asRead;
                           return SaveData(run.session, run.dataFolder + name, back);
                       },
                       records);
    // Only a refusal by the history is reworded to name the change log and what was not
    // transferred; a refused file write is passed on as it came.
    if (stored.value == RecordedChange::Stored::HistoryRefused)
        return Abort(
            run, name,
            NotRecorded(stored.refusal, run.session.changeHistory.ChangeLogPath, kNotTransferred, changed));
    if (stored.Refused()) return Abort(run, name, stored.refusal);
    return Saved(run, name);
}

// The history held for the records of a change of name, taken right after
// the file's own lock; nothing in cloud mode, which keeps no shared history.
// False after the abort line when it stayed held or cannot be created.
bool LockHistory(Run& run, std::optional<RecordedChange>& recorded, const QString& name,
                 const QString& changed) {
    // recorded stays empty here, and SaveCopied takes that as the sign to save without records.
    if (run.session.folderSettings.cloudMode) return true;
    recorded.emplace(run.session);
    if (Refusal r = recorded->Lock())
        return Abort(run, name,
                     NotRecorded(r, run.session.changeHistory.ChangeLogPath, kNotTransferred, changed));
    return true;
}

// The change of name as lines, recorded where the history is held.
bool SaveCopied(Run& run, std::optional<RecordedChange>& recorded, const QString& name,
                const StringList& asRead, const StringList& lines, const QStringList& records,
                const QString& changed) {
    return recorded ? SaveRecorded(run, *recorded, name, asRead, lines, records, changed)
                    : CopyAndSave(run, name, lines);
}

// The copies of the old employee's lines of one month file; name(line) gives
// the copy's name, or an empty text for a line of another employee.
template <typename NameOfCopy>
QStringList CopiesOf(const StringList& lines, NameOfCopy nameOfCopy, int valueLength,
                     const QString& refusedText, QStringList& protocol) {
    // The names already present, gathered before any copy is made. A line without '=' counts as a
    // name as a whole, because left(-1) returns the entire text.
    QSet<QString> names;
    names.reserve(lines.Count());
    for (const QString& line : lines.Lines()) names.insert(line.left(line.indexOf(u'=')));
    QStringList copies;
    for (const QString& line : lines.Lines()) {
        const QString copyName = nameOfCopy(line);
        if (copyName.isEmpty()) continue;
        // An existing line of the new employee wins: the old employee's line is left out and
        // reported by its first eight characters, while the remaining lines are still copied.
        if (names.contains(copyName)) {
            protocol << refusedText.arg(line.left(8));
            continue;
        }
        const int eq = line.indexOf(u'=');
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        // A negative valueLength means the value is copied uncut, as for day lines; descriptions
        // are limited to 870.
        copies << copyName + u'=' + (valueLength < 0 ? value : LeftCharacters(value, valueLength));
    }
    // The copies are not added to lines here, so the caller can see from an empty list that the
    // file needs no writing.
    return copies;
}

// One month: both files read under the month's lock before either is written.
bool TransferMonth(Run& run, const MonthFileEntry& e) {
    const QString dvName = QStringLiteral("dv") + e.six + QStringLiteral(".vld");
    const QString deName = QStringLiteral("de") + e.six + QStringLiteral(".vld");
    // Held until the function returns; this one lock also covers the month's description file,
    // which gets none of its own here.
    const DataFileLock lock(run.session, run.dataFolder, dvName);
    if (!lock.Held()) {
        run.result.protocol
            << QStringLiteral("dv%1.vld war in Benutzung und konnte nicht bearbeitet werden").arg(e.six);
        // A month in use is skipped, not an abort: true lets the run go on with the next month.
        return true;
    }
    // The copied days go in with their records or not at all.
    std::optional<RecordedChange> recorded;
    if (!LockHistory(run, recorded, dvName, kTheMonth)) return false;
    StringList days, descriptions;
    // Read as every writer of a month reads it: one lacking lines it must hold is not written back.
    if (Refusal r = RereadData(run.session, run.dataFolder + dvName, days)) return Abort(run, dvName, r);
    ++run.result.filesSearched;
    // A month may have no description file. descriptions then stays empty, yields no copies, and
    // no such file is created.
    const bool haveDescriptions = QFileInfo::exists(run.dataFolder + deName);
    if (haveDescriptions) {
        if (Refusal r = RereadData(run.session, run.dataFolder + deName, descriptions))
            return Abort(run, deName, r);
        ++run.result.filesSearched;
    }
    const QString& oldKey = run.request.oldKey;
    // The new key is cut before it goes into names, whereas the old key is compared exactly as
    // requested.
    const QString newKey = CutEmployeeKey(run.request.newKey);
    const QStringList dayCopies = CopiesOf(
        days,
        [&](const QString& line) {
            // The first eight characters are kept and the key replaced: with the cut key AB, a
            // name beginning 20240315 becomes 20240315AB.
            return DayLineEmployee(line) == oldKey ? line.left(8) + newKey : QString();
        },
        -1, QStringLiteral("%1 : Kein Übertrag da Tagestermine bei neuem Mitarbeiter vorhanden"),
        run.result.protocol);
    const QStringList descriptionCopies = CopiesOf(
        descriptions,
        [&](const QString& line) {
            // Besides the first eight characters, the last twelve are kept, so several
            // descriptions of the same day keep distinct names under the new key.
            const QString name = line.left(line.indexOf(u'='));
            return DescriptionLineEmployee(line) == oldKey ? name.left(8) + newKey + name.right(12)
                                                           : QString();
        },
        870,
        QStringLiteral(
            "%1 : Kein Übertrag da erw.Beschreibung f. einmalige Termine bei neuem Mitarbeiter vorhanden"),
        run.result.protocol);
    // Without copies the file is neither backed up nor rewritten, and it is not counted as
    // changed.
    if (!dayCopies.isEmpty()) {
        // Has to be taken before the next line appends, since it is what gets written back if the
        // records cannot be stored.
        const StringList asRead = days;
        days.Lines() += dayCopies;
        QStringList records;
        // The records are made from the copies, so they carry the new employee's key and are
        // marked as new.
        for (const QString& copy : dayCopies)
            records += RecordsOfDayLine(run.session, copy, kRecordNew, QStringLiteral("TU"));
        if (!SaveCopied(run, recorded, dvName, asRead, days, records, kTheMonth)) return false;
    }
    recorded.reset();  // the other writers wait for the history
    // Descriptions are saved without history records, and only after the days: if the days fail,
    // the descriptions stay untouched.
    if (!descriptionCopies.isEmpty()) {
        descriptions.Lines() += descriptionCopies;
        if (!CopyAndSave(run, deName, descriptions)) return false;
    }
    return true;
}

// Sets the value of the line named name (exactly), or collects a new line.
void PutLine(StringList& lines, QStringList& newLines, const QString& name, const QString& value) {
    // Only existing lines are changed in place; a new one goes to newLines, so the size of lines
    // stays the same until the caller appends.
    for (QString& line : lines.Lines())
        if (line.left(line.indexOf(u'=')) == name) {
            line = name + u'=' + value;
            return;
        }
    newLines << name + u'=' + value;
}

// Takes no account of the chosen months: the recurring file is handled whatever the range. The
// caller ignores the return value and reads result.aborted instead.
bool TransferRecurring(Run& run) {
    const QString name = QStringLiteral("dvwtermin.vld");
    if (!QFileInfo::exists(run.dataFolder + name)) {
        run.result.protocol << QStringLiteral("Keine Datei mit wdk.Terminen vorhanden");
        return true;
    }
    ++run.result.filesSearched;
    const DataFileLock lock(run.session, run.dataFolder, name);
    if (!lock.Held()) {
        run.result.protocol << QStringLiteral("Kein Übertrag, da Datei mit wdk.Terminen in Benutzung war!");
        return true;
    }
    // The copied entries go in with their records or not at all.
    std::optional<RecordedChange> recorded;
    if (!LockHistory(run, recorded, name, kTheRecurringFile)) return false;
    StringList lines;
    if (Refusal r = LoadData(run.session, run.dataFolder + name, lines)) return Abort(run, name, r);
    const QString& oldKey = run.request.oldKey;
    const QString newKey = CutEmployeeKey(run.request.newKey);
    auto nameOf = [](const QString& line) { return line.left(line.indexOf(u'=')); };
    auto valueOf = [](const QString& line) {
        const int eq = line.indexOf(u'=');
        return eq < 0 ? QString() : line.mid(eq + 1);
    };
    int oldMain = -1;
    bool newHasMain = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString n = nameOf(lines[i]);
        // The first main line of the old key counts, should there be several.
        if (n == oldKey && oldMain < 0) oldMain = i;
        if (n == newKey) newHasMain = true;
    }
    // Without a main line nothing is transferred, even if additional lines of the old key exist,
    // and the protocol stays silent.
    if (oldMain < 0) return true;
    // Unlike in the month files, one conflict here stops the transfer of the whole file, before
    // anything is changed.
    if (newHasMain) {
        run.result.protocol << QStringLiteral(
            "Kein Übertrag, da Wdk.Termine bei neuem Mitarbeiter vorhanden!");
        return true;
    }
    // The main line must stay first in newLines, because the history records below are built from
    // newLines.first().
    QStringList newLines{newKey + u'=' + LeftCharacters(valueOf(lines[oldMain]), 890)};
    const QString erw = oldKey + QStringLiteral("_erw");
    // Serves twice: the loop runs over it while PutLine changes lines, and it is the content to
    // restore if the records are refused.
    const StringList before = lines;
    for (const QString& line : before.Lines()) {
        const QString n = nameOf(line);
        // PutLine overwrites such a line if the new key already has one, which can happen when
        // additional lines exist without a main line.
        if (n == u'_' + oldKey)
            PutLine(lines, newLines, u'_' + newKey, LeftCharacters(valueOf(line), 890));
        else if (n.size() == erw.size() + 12 && n.startsWith(erw))
            PutLine(lines, newLines, LeftCharacters(newKey + QStringLiteral("_erw") + n.right(12), 30),
                    LeftCharacters(valueOf(line), 880));
    }
    lines.Lines() += newLines;
    return SaveCopied(run, recorded, name, before, lines,
                      RecordsOfRecurringEntries(run.session, newKey, valueOf(newLines.first()), kRecordNew,
                                                QStringLiteral("TU")),
                      kTheRecurringFile);
}

}  // namespace

// The first failed check decides the answer. On success the result holds the range as numbers and,
// for a chosen range, as two-digit texts too.
TransferCheck CheckTransfer(const TransferRequest& r, const StringList& employeeKeys) {
    if (r.newKey.isEmpty())
        return Refuse(TransferField::NewKey, QStringLiteral("Eingabefeld Mitarbeiter ist leer!"), true);
    if (r.newKey == r.oldKey)
        return Refuse(TransferField::NewKey, QStringLiteral("Alter und neuer Mitarbeiter sind gleich !"),
                      true);
    // A key not yet in the list is accepted if it would be valid for a new employee, so
    // appointments can be moved to one not created yet.
    if (!employeeKeys.Lines().contains(r.newKey)) {
        const QString why = CheckNewEmployeeKey(r.newKey, employeeKeys);
        if (!why.isEmpty()) return Refuse(TransferField::NewKey, why, true);
    }
    TransferCheck ok;
    // The month and year fields are not looked at in this case, so they may be empty or invalid.
    if (r.months == TransferMonths::All) {
        ok.fromNumber = kAllFrom;
        ok.toNumber = kAllTo;
        return ok;
    }
    struct Edit {
        const QString& text;
        TransferField field;
        const char* name;
    };
    // The order decides which field is reported first: both months, then both years.
    const Edit edits[] = {{r.fromMonth, TransferField::FromMonth, "von Monat"},
                          {r.toMonth, TransferField::ToMonth, "bis Monat"},
                          {r.fromYear, TransferField::FromYear, "von Jahr"},
                          {r.toYear, TransferField::ToYear, "bis Jahr"}};
    for (const Edit& e : edits) {
        if (e.text.isEmpty())
            return Refuse(e.field,
                          QStringLiteral("Der Wert '%1' darf nicht leer sein !").arg(QLatin1String(e.name)));
        // The toInt calls below rely on this having refused text that is not digits.
        if (IsDigitString(e.text) < 1)
            return Refuse(
                e.field,
                QStringLiteral("Der Wert '%1' ist nicht positiv nummerisch !").arg(QLatin1String(e.name)));
    }
    const int fromMonth = r.fromMonth.toInt(), toMonth = r.toMonth.toInt();
    const int fromYear = FullYear(r.fromYear.toInt()), toYear = FullYear(r.toYear.toInt());
    if (fromMonth > 12)
        return Refuse(TransferField::FromMonth,
                      QStringLiteral("'von Monat' muss kleiner oder gleich 12 sein !"));
    if (toMonth > 12)
        return Refuse(TransferField::ToMonth,
                      QStringLiteral("'bis Monat' muss kleiner oder gleich 12 sein !"));
    // Compared after the century is added, so 99 to 01 passes as 1999 to 2001.
    if (toYear < fromYear)
        return Refuse(TransferField::ToYear,
                      QStringLiteral("'bis Jahr' muss größer als oder gleich 'von Jahr' sein !"));
    // Months matter only within one year: 11/23 to 02/24 is accepted, 11/23 to 02/23 is not.
    if (toYear == fromYear && toMonth < fromMonth)
        return Refuse(TransferField::ToMonth,
                      QStringLiteral("'bis Monat' muss größer oder gleich 'von Monat' sein !"));
    // Single digits are padded: month 3 of 2024 gives "03" and "24", and below the number 202403.
    ok.fromMonth = Two(fromMonth);
    ok.toMonth = Two(toMonth);
    ok.fromYear = Two(fromYear % 100);
    ok.toYear = Two(toYear % 100);
    ok.fromNumber = fromYear * 100 + fromMonth;
    ok.toNumber = toYear * 100 + toMonth;
    return ok;
}

// Takes the numbers apart again: 202403 % 100 is 3 and 202403 / 100 is 2024, shown as 03/2024.
QString TransferRangeText(int fromNumber, int toNumber) {
    return QStringLiteral("Zeitraum von %1/%2 bis %3/%4")
        .arg(Two(fromNumber % 100))
        .arg(fromNumber / 100, 4, 10, QChar(u'0'))
        .arg(Two(toNumber % 100))
        .arg(toNumber / 100, 4, 10, QChar(u'0'));
}

TransferResult TransferAppointments(CoreSession& session, const QString& dataFolder,
                                    const TransferRequest& request, const TransferCheck& check) {
    TransferResult result;
    if (!check.Ready()) return result;
    const QString stamp = Clock::Now().toString(QStringLiteral("yyMMddHHmmss"));
    const QString folderName = QStringLiteral("standvor_") + stamp;
    const QString folder = dataFolder + folderName;
    // mkdir reports failure for a folder that exists, so a folder from a run in the same second is
    // recognised first and used again.
    const bool existed = QFileInfo(folder).isDir();
    // Without a backup folder no data file is touched.
    if (!existed && !QDir().mkdir(folder)) {
        result.backupFolderFailed = true;
        result.refusal =
            Refusal::Stated(QStringLiteral("Sicherungsorder\n\n%1\n\nkonnte nicht erstellt werden!")
                                .arg(LeftCharacters(folder, 180)));
        return result;
    }
    if (!existed) result.protocol << QStringLiteral("Sicherungsordner %1 wurde erstellt").arg(folderName);
    result.backupFolder = folder + u'/';
    Run run{session, dataFolder, request, result};

    QVector<MonthFileEntry> months = ListMonthFiles(dataFolder);
    // Ascending order lets the range from smallest to largest describe what was handled if the run
    // stops early.
    std::sort(months.begin(), months.end(),
              [](const MonthFileEntry& a, const MonthFileEntry& b) { return a.six < b.six; });
    int smallest = 0, largest = 0;
    bool ok = true;
    for (const MonthFileEntry& e : months) {
        // Both ends of the range are included.
        if (e.number < check.fromNumber || e.number > check.toNumber) continue;
        if (!QFileInfo(dataFolder + QStringLiteral("dv") + e.six + QStringLiteral(".vld")).isFile()) continue;
        // Zero means no month yet. The month is noted before it is processed, so one that is in
        // use or causes the abort belongs to the range shown.
        if (!smallest || e.number < smallest) smallest = e.number;
        largest = std::max(largest, e.number);
        if (!(ok = TransferMonth(run, e))) break;
    }
    // Recurring appointments come last and only if no month aborted.
    if (ok) TransferRecurring(run);
    // For all months the range shows the first and last month found; the fixed limits appear only
    // if there was none.
    const QString range =
        request.months == TransferMonths::All
            ? TransferRangeText(smallest ? smallest : check.fromNumber, largest ? largest : check.toNumber)
            : TransferRangeText(check.fromNumber, check.toNumber);
    result.rangeText = range;
    if (result.aborted) {
        // What was looked at before the stop, not the range asked for, and no
        // count that reads as if the run had gone through.
        if (smallest)
            result.protocol << QStringLiteral("Geprüft bis zum Abbruch: ") +
                                   TransferRangeText(smallest, largest);
        result.protocol
            << QStringLiteral("%1 Datei(en) durchsucht").arg(result.filesSearched)
            << (result.filesChanged == 0
                    ? QStringLiteral("Keine Termine übertragen")
                    : QStringLiteral("Termine nur in %1 Datei(en) übertragen").arg(result.filesChanged))
            << QStringLiteral("Übertragen der Termine abgebrochen");
        return result;
    }
    result.protocol << range << QStringLiteral("%1 Datei(en) durchsucht").arg(result.filesSearched)
                    << QStringLiteral("Termine in %1 Datei(en) gefunden").arg(result.filesChanged)
                    << QStringLiteral("Übertragen der Termine beendet");
    return result;
}
