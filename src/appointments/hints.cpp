/*
 * Lists, masks and deletes the appointment hints, which are lines of an employee key, an equals
 * sign and a text in fixed columns. Listing and deleting both read through ReadHints. Outside
 * cloud mode a deletion holds the file lock from reading to saving; in cloud mode it adds a change
 * file for each removed line and leaves the hint file itself alone. The other functions turn
 * stored entries into display text, a target date or the state of the hints button.
 */
#include "appointments/hints.h"

#include <QFile>

#include "appointments/appointmentssession.h"
#include "appointments/dayeditgates.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/workstationstate.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"

namespace {

// The description fills columns 40 to 78 of the hint text, counted from 0 after the equals sign.
constexpr int kHintDescriptionAt = 40, kHintDescriptionLength = 39;

// The hint file as read now, without lock; in cloud mode with the change files applied.
Refusal ReadHints(AppointmentsLayer& session, StringList& hints) {
    hints.Clear();
    const QString& path = session.catalogue.HintFilePath;
    // A missing file counts as an empty list, not as a failure; in cloud mode the change files are
    // still merged into it.
    if (QFile::exists(path))
        if (Refusal r = LoadData(session, path, hints)) return r;
    if (session.folderSettings.cloudMode) MergeHintChangeFiles(session, hints);
    return {};
}

}  // namespace

QString LastChangeText(const QString& entry, const StringList& longNames) {
    if (entry.isEmpty()) return QStringLiteral("Bisher kein Termin geändert !");
    if (entry.startsWith(u'W')) return entry;
    // An entry is a date as yyyyMMdd followed by the key: 20240305ABC gives 05.03.2024 and the
    // long name of ABC, or ABC itself if the list has no such name.
    const QString key = entry.mid(8, 20);
    const int i = longNames.IndexOfName(key, kEmployeeLineMatch);
    return entry.mid(6, 2) + u'.' + entry.mid(4, 2) + u'.' + entry.left(4) + QStringLiteral("   ") +
           (i >= 0 ? longNames.ValueFromIndex(i) : key);
}

QString ShownHintText(const QString& storedText, bool showsPrivate) {
    const QString description = storedText.mid(kHintDescriptionAt, kHintDescriptionLength);
    if (!IsPrivateDescription(description) || showsPrivate) return storedText;
    // Padded to the old length so that the columns behind the description stay in place. The real
    // size is used because a short text can give fewer than 39 characters.
    const QString masked = MaskedDescription(description, false).leftJustified(description.size(), u' ');
    return storedText.left(kHintDescriptionAt) + masked +
           storedText.mid(kHintDescriptionAt + description.size());
}

Outcome<QStringList> EmployeeHintTexts(AppointmentsLayer& session, const QString& employeeKey) {
    StringList hints;
    if (Refusal r = ReadHints(session, hints)) return r;
    QStringList texts;
    // An empty key finds nothing; without that test it would match lines that have no name.
    for (int i = 0; i < hints.Count(); ++i)
        if (!employeeKey.isEmpty() && hints.Name(i) == employeeKey) texts << hints.ValueFromIndex(i);
    return texts;
}

HintDeletionResult DeleteEmployeeHints(AppointmentsLayer& session, const QString& employeeKey,
                                       const QStringList& storedTexts) {
    HintDeletionResult result;
    // Set before the right is tested, and it stays set when the right is refused.
    session.appointments.hints.shownEmployeeKey = employeeKey;
    if (const EditGate right = TestAppointmentEditRight(session, EditRightFor::HintsEmployee); !right.open) {
        // The gate can be closed without a refusal; the caller then gets a result with nothing to
        // show.
        if (right.refusal) result.refusals.push_back(right.refusal);
        return result;
    }
    const DataFolderCatalogue& cat = session.catalogue;
    if (!QFile::exists(cat.HintFilePath)) return result;
    const bool cloud = session.folderSettings.cloudMode;
    if (cloud)
        if (Refusal r = WithoutSync(session)) {
            result.refusals.push_back(r);
            return result;
        }

    // Filled only outside cloud mode. On the early returns below the lock is left to its
    // destructor.
    std::optional<HeldLock> lock;
    if (!cloud) {
        lock.emplace(session, cat.HintLockName);
        if (const Refusal& r = lock->Refused()) {
            result.refusals.push_back(r);
            result.refusals.push_back(Refusal::Stated(
                QStringLiteral("Datei mit Termin-Hinweisen kann im Moment nicht bearbeitet werden !")));
            return result;
        }
    }
    // Read only once the lock is held, so that the later save does not overwrite a change made
    // between reading and locking.
    StringList hints;
    if (Refusal r = ReadHints(session, hints)) {
        result.refusals.push_back(r);
        result.outcome = HintDeletion::Failed;
        return result;
    }
    for (const QString& text : storedTexts) {
        // The whole line is compared, so the caller must pass the stored texts and not those
        // masked by ShownHintText.
        const QString line = employeeKey + u'=' + text;
        const int i = hints.IndexOf(line);
        if (i < 0) continue;  // gone meanwhile
        if (cloud) {
            // Each removed line takes a change number of its own, and its change file is written
            // only if that succeeded.
            Refusal r = TakeChangeNumber(session);
            if (!r) r = AddChangeFile(session, RemovedHintChangeFile(session, employeeKey), StringList{line});
            if (r) {
                result.refusals.push_back(r);
                // Earlier lines already have their change files. If the third of three fails, gone
                // holds two texts and the outcome is Done, with the refusal beside it.
                result.outcome = result.gone.isEmpty() ? HintDeletion::Failed : HintDeletion::Done;
                return result;
            }
        }
        // Removed from the list at once, so that a second equal text finds the next equal line and
        // not the same one.
        hints.Delete(i);
        result.gone << text;
    }
    if (!cloud && !result.gone.isEmpty())
        if (Refusal r = SaveList(cat.HintFilePath, hints)) {
            result.refusals.push_back(r);
            // The lines were removed only in memory, so after a failed save none of them may be
            // reported as gone.
            result.gone.clear();
            result.outcome = HintDeletion::Failed;
            return result;
        }
    // Released by hand so that a refusal can be reported; the outcome remains Done because the
    // deletion is already saved.
    if (lock)
        if (Refusal r = lock->Release()) result.refusals.push_back(r);
    result.outcome = HintDeletion::Done;
    return result;
}

std::optional<HintTarget> TargetOfHint(const QString& text, const QString& employeeKey, const QDate& today) {
    HintTarget target;
    const int day = text.left(2).toInt(), month = text.mid(3, 2).toInt();
    if (text.mid(17, 6) == QStringLiteral("Online")) {
        target.intakeLog = true;
        // This kind of text is read without a year, so a month later than the current one is taken
        // as last year's: 28.12. read in January 2025 gives 2024.
        const int year = month > today.month() ? today.year() - 1 : today.year();
        target.date = QDate(year, month, day);
    } else {
        target.date = QDate(text.mid(6, 4).toInt(), month, day);
        // Other texts carry the year in columns 6 to 9: 05.03.2024 with key ABC gives 20240305ABC.
        target.entryKey = target.date.toString(QStringLiteral("yyyyMMdd")) + employeeKey;
    }
    // Unreadable digits become 0, which makes the date invalid, so a damaged text gives no target.
    if (!target.date.isValid()) return std::nullopt;
    return target;
}

void SetHintsButtonAfterClose(AppointmentsLayer& session, const QString& shownKey, bool hasHints) {
    // Only hints of the workstation's own employee mark the button; closing another employee's
    // list sets the plain caption and colour, even if it has hints.
    const bool mark = hasHints && shownKey == session.workstation.workstationEmployee;
    session.main.status.hintsButtonCaption = mark ? QStringLiteral("Termin !") : QStringLiteral("Termin ?");
    session.main.status.hintsButtonFontColour = mark ? 185 : 0;
}
