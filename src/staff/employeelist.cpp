/*
 * Edits the employee list in memory and, on saving, rewrites it together with the password,
 * week-plan and department lines in the same order. LoadEmployeeListEditor fills the shared
 * EmployeeListEditorState; adding, removing and moving change only that state and set ListChanged.
 * SaveEmployeeListEdits checks it, asks, and calls SaveEmployeeList, which takes the locks still
 * needed around SaveEmployeeListLocked. The title is saved separately, after the list. Outside
 * cloud mode the editor's locks are to be held from before the load until CloseEmployeeListEditor,
 * so that the list stays the one that was read.
 */
#include "staff/employeelist.h"

#include <QFileInfo>
#include <memory>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/listedit.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/presence.h"
#include "core/refresh.h"
#include "core/textcut.h"
#include "core/viewwindows.h"
#include "staff/contacts.h"
#include "staff/employeekeys.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

namespace {

QString EmployeeFile(StaffLayer& session) {
    return DataFilePath(session, session.catalogue.EmployeeFileName);
}

// The side file's lines in the new list order: key=old value, or key=fallback
// for an employee without a line (no line when fallback is empty).
StringList InListOrder(const StringList& keys, const StringList& old, const QString& fallback) {
    // With keys B, A and old lines A=1, C=2, an empty fallback gives just A=1, since C has left
    // the list; fallback x gives B=x, A=1.
    StringList out;
    for (const QString& key : keys.Lines()) {
        const int i = old.IndexOfName(key);
        if (i >= 0)
            out.Add(key + u'=' + old.ValueFromIndex(i));
        else if (!fallback.isEmpty())
            out.Add(key + u'=' + fallback);
    }
    return out;
}

StringList NewPasswordLines(const StringList& keys, const StringList& old) {
    StringList out = InListOrder(keys, old, kNoPasswordMarker);
    // The role lines belong to no employee in the list, so InListOrder drops them; without this
    // loop each save of the list would lose them.
    for (const QString& line : old.Lines()) {
        const int eq = int(line.indexOf(u'='));
        if (eq >= 0 && IsAdminRoleName(line.left(eq))) out.Add(line);
    }
    return out;
}

// Reads path into list under its lock, before the save writes it back; a
// file found cut is not taken. Missing leaves it empty, Failed adds why to refused.
ListLoad ReadExisting(StaffLayer& session, const QString& path, StringList& list,
                      std::vector<Refusal>& refused) {
    list.Clear();
    if (!QFileInfo::exists(path)) return ListLoad::Missing;
    if (Refusal r = RereadData(session, path, list)) {
        refused.push_back(r);
        return ListLoad::Failed;
    }
    return ListLoad::Loaded;
}

// Writes the list and keeps the three side files in step, under the locks
// the caller holds. False when it stopped; files written before a failed
// write stay written. In cloud mode the passwords go into a change file
// instead of dvmapass.vld.
bool SaveEmployeeListLocked(StaffLayer& session, EmployeeListEditorState& s, std::vector<Refusal>& refused) {
    const DataFolderCatalogue& c = session.catalogue;
    const bool cloud = session.folderSettings.cloudMode;
    StringList weeks, departments;
    // All three files are read before anything is written, so an unreadable one stops the save
    // while the files are still as they were. A missing file does not stop it.
    const ListLoad passwordRead = ReadExisting(session, c.PasswordFilePath, s.PasswordLines, refused);
    const ListLoad weekRead = ReadExisting(session, c.WeekPlanFilePath, weeks, refused);
    const ListLoad departmentRead = ReadExisting(session, c.EmployeeDepartmentFilePath, departments, refused);
    if (passwordRead == ListLoad::Failed || weekRead == ListLoad::Failed ||
        departmentRead == ListLoad::Failed)
        return false;
    auto saved = [&refused](const Refusal& r) {
        if (r) refused.push_back(r);
        return !r;
    };
    if (cloud) {
        MergePasswordChangeFiles(session, s.PasswordLines);
        if (!saved(TakeChangeNumber(session))) return false;
    }

    const StringList& keys = s.listKeys;
    if (!saved(SaveList(EmployeeFile(session), keys))) return false;
    // Updated right after the list file is written, not at the end: if a later file fails,
    // storedLines still matches the disk, and CheckRespelledEmployeeKey compares with what is
    // really saved.
    s.storedLines = keys;
    session.employeeLists.allEmployees = keys;
    session.poll.lastEmployeeCheckSecond = 0;
    const StringList passwords = NewPasswordLines(keys, s.PasswordLines);
    if (cloud) {
        if (!saved(AddChangeFile(session, PasswordChangeFile(session, QStringLiteral("Mliste")), passwords)))
            return false;
    } else if (!saved(SaveList(session, c.PasswordFilePath, passwords))) {
        return false;
    }
    // Only Missing can reach the else branches, as Failed returned above; it is reported but does
    // not fail the save. A new employee gets no week-plan line, since the fallback is empty, while
    // the department file gives one with kNoDepartment.
    if (weekRead == ListLoad::Loaded) {
        if (!saved(SaveList(c.WeekPlanFilePath, InListOrder(keys, weeks, QString())))) return false;
    } else {
        refused.push_back(Refusal::Stated(
            QStringLiteral("Mitarbeiter-Wochenplan-Datei kann nicht geöffnet werden, keine Speichern")));
    }
    if (departmentRead == ListLoad::Loaded) {
        if (!saved(SaveList(c.EmployeeDepartmentFilePath, InListOrder(keys, departments, kNoDepartment))))
            return false;
    } else {
        refused.push_back(Refusal::Stated(
            QStringLiteral("Mitarbeiter-Abteilungs-Datei kann nicht geöffnet werden, keine Speichern")));
    }
    return true;
}

// Every lock first, so that a lock held elsewhere changes nothing; in cloud
// mode none is taken.
bool SaveEmployeeList(StaffLayer& session, EmployeeListEditorState& s, std::vector<Refusal>& refused) {
    const DataFolderCatalogue& c = session.catalogue;
    const bool cloud = session.folderSettings.cloudMode;
    std::vector<std::unique_ptr<HeldLock>> locks;
    if (!cloud) {
        QStringList names;
        // With LocksHeld the editor already has the employee and password locks, so only the other
        // two are taken; without it all four are.
        if (!s.LocksHeld) names << c.EmployeeLockName << c.PasswordLockName;
        names << c.WeekPlanLockName << c.EmployeeDepartmentLockName;
        for (const QString& name : names) {
            locks.push_back(std::make_unique<HeldLock>(session, name));
            if (!locks.back()->Held()) {
                refused.push_back(locks.back()->Refused());
                return false;
            }
        }
    }
    const bool done = SaveEmployeeListLocked(session, s, refused);
    // After a failed save ListChanged stays set, so the next attempt writes the list again.
    if (done) {
        if (Refusal r = cloud ? Refusal{} : MarkChange(session)) refused.push_back(r);
        s.ListChanged = 0;
        ShowAllEmployees(session);
    }
    // The last taken goes back first, and a lock that stays behind is told.
    for (auto it = locks.rbegin(); it != locks.rend(); ++it)
        if (Refusal r = (*it)->Release()) refused.push_back(r);
    return done;
}

int SaveListTitle(StaffLayer& session, EmployeeListEditorState& s, std::vector<Refusal>& refused) {
    const MarkedSave title = SaveSettings(session, {{QStringLiteral("firma"), s.companyTitle}});
    if (title.refusal) refused.push_back(title.refusal);
    // refusal and saved are tested separately: a title can be saved and still bring a message. If
    // it was not saved, companyTitle and FirmaModified stay as they are for another try.
    if (!title.saved) return 0;
    session.main.status.companyCaption = u' ' + s.companyTitle;
    ShowMainStatus(session);
    s.companyTitle.clear();
    s.FirmaModified = false;
    return 1;
}

}  // namespace

QString CheckNewEmployeeKey(const QString& key, const StringList& keys) {
    if (key.isEmpty()) return QStringLiteral("Eingabefeld  'Neuer Mitarbeiter'  ist leer");
    if (HasOuterBlanks(key))
        return QStringLiteral("Der Name darf nicht mit einem Leerzeichen beginnen oder enden!");
    // The first reason met is returned, so the order picks the message: an exact duplicate must be
    // caught before the search below that ignores case, which would report the key as differing
    // from itself.
    if (keys.Lines().contains(key))
        return QStringLiteral(" Mitarbeiter  %1  ist bereits vorhanden !").arg(key);
    if (const QString unstorable = UnstorableEmployeeKey(key); !unstorable.isEmpty()) return unstorable;
    // Paths are built from keys: a separator would lead out of a folder.
    for (QChar c : key)
        if (c == u'/' || c == u'\\')
            return QStringLiteral("Das Zeichen '%1' darf nicht verwendet werden!").arg(c);
    if (key == QLatin1String(".") || key == QLatin1String(".."))
        return QStringLiteral("Der Name '%1' darf nicht verwendet werden!").arg(key);
    // A role's line, a read-only flag or another key's recurring exception line
    // ("_" + key) of the same name would be taken for this employee's.
    if (IsAdminRoleName(key.toLower()) || key.endsWith(QLatin1String("_lbez"), Qt::CaseInsensitive) ||
        key.startsWith(u'_'))
        return QStringLiteral("Der Name '%1' ist für das Programm reserviert!").arg(key);
    // Equal keys are already out, so a hit here differs in case alone: MEIER is refused while
    // Meier is in the list.
    for (const QString& other : keys.Lines())
        if (other.compare(key, Qt::CaseInsensitive) == 0)
            return QStringLiteral(
                       " Mitarbeiter  %1  unterscheidet sich von  %2  nur durch Groß-/Kleinschreibung !")
                .arg(key, other);
    return QString();
}

QString CheckRespelledEmployeeKey(const QString& key, const StringList& savedKeys) {
    // With Meier saved and just removed in the editor, adding Meier again passes, but MEIER is
    // refused until a save has written the list without Meier.
    for (const QString& saved : savedKeys.Lines())
        if (saved != key && saved.compare(key, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Die Groß-/Kleinschreibung von  %1  kann nicht geändert werden !")
                .arg(saved);
    return QString();
}

Refusal TakeEmployeeListLocks(StaffLayer& session) {
    return TakeDialogLocks(session, session.folderSettings.cloudMode, session.staff.employeeList.LocksHeld,
                           session.catalogue.EmployeeLockName, session.catalogue.PasswordLockName);
}

Refusal ReleaseEmployeeListLocks(StaffLayer& session) {
    return ReleaseDialogLocks(session, session.staff.employeeList.LocksHeld,
                              session.catalogue.EmployeeLockName, session.catalogue.PasswordLockName);
}

std::vector<Refusal> LoadEmployeeListEditor(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.newKeyText.clear();
    s.errorText.clear();
    s.listKeys.Clear();
    s.Selected = -1;
    s.ReadFailed = false;
    std::vector<Refusal> refused;
    const EmployeeFileRead read = ReadEmployees(session, s.storedLines);
    if (read.refusal) refused.push_back(read.refusal);
    // A missing file does not count as ReadFailed: the editor starts with an empty list, so a
    // first one can be entered.
    if (read.read == ListLoad::Missing) return refused;
    // After a failed read listKeys stays empty, and ReadFailed makes SaveEmployeeListEdits load
    // again instead of saving.
    s.ReadFailed = read.read == ListLoad::Failed;
    if (!s.ReadFailed) s.listKeys = s.storedLines;
    s.ListChanged = 0;
    if (QFileInfo::exists(session.catalogue.ConfigFilePath)) {
        // Read into a list of its own, so that a failed read keeps the settings held so far; the
        // title then comes from those.
        StringList settings;
        if (Refusal r = LoadData(session, session.catalogue.ConfigFilePath, settings))
            refused.push_back(r);
        else
            session.folderSettings.settingsLines = settings;
        s.companyTitle = session.folderSettings.settingsLines.Value(QStringLiteral("firma"));
    }
    s.FirmaModified = false;
    return refused;
}

bool AddEmployeeToList(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText = CheckNewEmployeeKey(s.newKeyText, s.listKeys);
    // listKeys no longer holds an employee removed since the last save, so the saved list is
    // checked as well.
    if (s.errorText.isEmpty()) s.errorText = CheckRespelledEmployeeKey(s.newKeyText, s.storedLines);
    if (!s.errorText.isEmpty()) return false;
    if (s.Selected < 0) {
        s.listKeys.Add(s.newKeyText);
    } else {
        s.listKeys.Insert(s.Selected, s.newKeyText);
        // The insertion pushes the selected employee down: with row 2 selected the new key takes
        // row 2 and the selection follows to 3. Several keys added one after another thus stand
        // above it in the order they were entered.
        ++s.Selected;
    }
    s.newKeyText.clear();
    s.ListChanged = 1;
    return true;
}

void RemoveEmployeeFromList(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText.clear();
    if (s.Selected < 0 || s.Selected >= s.listKeys.Count()) {
        s.errorText = QStringLiteral("Es ist kein Mitarbeiter markiert");
        return;
    }
    s.listKeys.Delete(s.Selected);
    // No row stays selected, so a second removal needs a new choice and cannot hit the neighbour
    // that moved up.
    s.Selected = -1;
    s.ListChanged = 1;
}

void MoveEmployeeInList(StaffLayer& session, int delta) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText.clear();
    if (s.Selected < 0 || s.Selected >= s.listKeys.Count()) {
        s.errorText = QStringLiteral("Es ist kein Mitarbeiter markiert");
        return;
    }
    const int target = s.Selected + delta;
    // At either end the move is ignored without a message: row 0 with -1 gives -1, and ListChanged
    // stays as it was.
    if (target < 0 || target >= s.listKeys.Count()) return;
    s.listKeys.Lines().swapItemsAt(s.Selected, target);
    s.Selected = target;
    s.ListChanged = 1;
}

bool MayTransferAppointments(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText.clear();
    if (s.Selected >= 0) return true;
    s.errorText = QStringLiteral("Markieren Sie einen Mitarbeiter (Quelldaten)");
    return false;
}

QString EmployeeListCounterText(StaffLayer& session) {
    return QStringLiteral("%1 Mitarbeiter").arg(session.staff.employeeList.listKeys.Count());
}

EmployeeListSaving SaveEmployeeListEdits(StaffLayer& session, const YesNoQuestion& ask) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText.clear();
    if (s.ReadFailed) {
        // The list shown is not the file's: saving it would lose employees.
        return {EditorResult::StayOpen, LoadEmployeeListEditor(session)};
    }
    if (s.listKeys.IsEmpty())
        return {EditorResult::StayOpen,
                {Refusal::Stated(QStringLiteral("Sie müssen mindestens 1 Mitarbeiter eintragen !"))}};
    if (s.companyTitle.isEmpty())
        return {EditorResult::FocusTitle,
                {Refusal::Stated(QStringLiteral("Die Mitarbeiterliste hat keine Bezeichnung!"))}};
    if (s.ListChanged == 0 && !s.FirmaModified)
        return {EditorResult::Close,
                {Refusal::Stated(QStringLiteral("Sie haben keine Änderungen vorgenommen"))}};
    EmployeeListSaving saving;
    // The question comes only for a changed list. An answer other than Yes skips the list but
    // still goes on to the title, and the result stays Close; a failed list save returns before
    // the title is touched.
    if (s.ListChanged == 1 &&
        ask(QStringLiteral("Wollen Sie die Änderungen wirklich speichern ?")) == DialogAnswer::Yes &&
        !SaveEmployeeList(session, s, saving.refusals)) {
        saving.result = EditorResult::StayOpen;
        return saving;
    }
    // If the list was saved above and the title fails, the editor stays open with ListChanged at
    // 0, so a retry saves the title alone.
    if (s.FirmaModified && !SaveListTitle(session, s, saving.refusals))
        saving.result = EditorResult::StayOpen;
    return saving;
}

bool EmployeeListMayCancel(StaffLayer& session, const YesNoQuestion& ask) {
    const EmployeeListEditorState& s = session.staff.employeeList;
    if (s.ListChanged == 0 && !s.FirmaModified) return true;
    return ask(QStringLiteral("Wollen Sie die Änderungen wirklich verwerfen ?")) == DialogAnswer::Yes;
}

Refusal CloseEmployeeListEditor(StaffLayer& session) {
    // Does nothing when no locks are held, as in cloud mode; a second call is harmless, since
    // LocksHeld is false after the first.
    return ReleaseEmployeeListLocks(session);
}
