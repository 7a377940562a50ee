#include "staff/employeelist.h"

#include <QFileInfo>
#include <optional>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/listedit.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "core/presence.h"
#include "core/refresh.h"
#include "core/textcut.h"
#include "core/viewwindows.h"
#include "staff/contacts.h"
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
    for (const QString& line : old.Lines()) {
        const int eq = int(line.indexOf(u'='));
        if (eq >= 0 && IsAdminRoleName(line.left(eq))) out.Add(line);
    }
    return out;
}

// Writes the list and keeps the three side files in step. 0 when it stopped;
// files written before a failed write stay written. In cloud mode no lock is
// taken and the passwords go into a change file instead of dvmapass.vld.
int SaveEmployeeList(StaffLayer& session, EmployeeListEditorState& s) {
    const DataFolderCatalogue& c = session.catalogue;
    const bool cloud = session.folderSettings.cloudMode;
    // Every lock first, so that a lock held elsewhere changes nothing.
    std::optional<LockFileGuard> listLock, passwordLock, weekLock, departmentLock;
    if (!cloud) {
        if (!s.LocksHeld) {
            if (!listLock.emplace(session, c.EmployeeLockName).Held()) return 0;
            if (!passwordLock.emplace(session, c.PasswordLockName).Held()) return 0;
        }
        if (!weekLock.emplace(session, c.WeekPlanLockName).Held()) return 0;
        if (!departmentLock.emplace(session, c.EmployeeDepartmentLockName).Held()) return 0;
    }

    StringList weeks, departments;
    const ListLoad passwordRead = LoadExistingList(session, c.PasswordFilePath, s.PasswordLines);
    const ListLoad weekRead = LoadExistingList(session, c.WeekPlanFilePath, weeks);
    const ListLoad departmentRead = LoadExistingList(session, c.EmployeeDepartmentFilePath, departments);
    if (passwordRead == ListLoad::Failed || weekRead == ListLoad::Failed ||
        departmentRead == ListLoad::Failed)
        return 0;
    if (cloud) {
        MergePasswordChangeFiles(session, s.PasswordLines);
        if (!TakeChangeFileNumber(session)) return 0;
    }

    const StringList& keys = s.listKeys;
    if (!SaveListToFile(EmployeeFile(session), keys)) return 0;
    s.storedLines = keys;
    session.employeeLists.allEmployees = keys;
    session.poll.lastEmployeeCheckSecond = 0;
    const StringList passwords = NewPasswordLines(keys, s.PasswordLines);
    if (cloud ? !WriteChangeFile(session, PasswordChangeFile(session, QStringLiteral("Mliste")), passwords)
              : !SaveListToFile(c.PasswordFilePath, passwords))
        return 0;
    if (weekRead == ListLoad::Loaded) {
        if (!SaveListToFile(c.WeekPlanFilePath, InListOrder(keys, weeks, QString()))) return 0;
    } else {
        ShowMessageDialog(
            QStringLiteral("Mitarbeiter-Wochenplan-Datei kann nicht geöffnet werden, keine Speichern"));
    }
    if (departmentRead == ListLoad::Loaded) {
        if (!SaveListToFile(c.EmployeeDepartmentFilePath, InListOrder(keys, departments, kNoDepartment)))
            return 0;
    } else {
        ShowMessageDialog(
            QStringLiteral("Mitarbeiter-Abteilungs-Datei kann nicht geöffnet werden, keine Speichern"));
    }
    if (!cloud) WriteChangeMarker(session);
    s.ListChanged = 0;
    ShowAllEmployees(session);
    return 1;
}

int SaveListTitle(StaffLayer& session, EmployeeListEditorState& s) {
    if (!WriteSettings(session, {{QStringLiteral("firma"), s.companyTitle}})) return 0;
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
    if (keys.Lines().contains(key))
        return QStringLiteral(" Mitarbeiter  %1  ist bereits vorhanden !").arg(key);
    for (QChar c : key) {
        if (c == u'#' || c == u'=' || c == u'/' || c == u'\\')
            return QStringLiteral("Das Zeichen '%1' darf nicht verwendet werden!").arg(c);
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Steuerzeichen dürfen nicht verwendet werden!");
    }
    // Counted in characters, as every place that cuts a key counts them.
    if (CutEmployeeKey(key) != key) return QStringLiteral("Der Name darf max. 10 Zeichen lang sein!");
    if (key == QLatin1String(".") || key == QLatin1String(".."))
        return QStringLiteral("Der Name '%1' darf nicht verwendet werden!").arg(key);
    // A role's line, a read-only flag or another key's recurring exception line
    // ("_" + key) of the same name would be taken for this employee's.
    if (IsAdminRoleName(key.toLower()) || key.endsWith(QLatin1String("_lbez"), Qt::CaseInsensitive) ||
        key.startsWith(u'_'))
        return QStringLiteral("Der Name '%1' ist für das Programm reserviert!").arg(key);
    for (const QString& other : keys.Lines())
        if (other.compare(key, Qt::CaseInsensitive) == 0)
            return QStringLiteral(
                       " Mitarbeiter  %1  unterscheidet sich von  %2  nur durch Groß-/Kleinschreibung !")
                .arg(key, other);
    return QString();
}

bool AcquireEmployeeListLocks(StaffLayer& session) {
    return AcquireDialogLocks(session, session.folderSettings.cloudMode, session.staff.employeeList.LocksHeld,
                              session.catalogue.EmployeeLockName, session.catalogue.PasswordLockName);
}

void ReleaseEmployeeListLocks(StaffLayer& session) {
    ReleaseDialogLocks(session, session.staff.employeeList.LocksHeld, session.catalogue.EmployeeLockName,
                       session.catalogue.PasswordLockName);
}

void LoadEmployeeListEditor(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.newKeyText.clear();
    s.errorText.clear();
    s.listKeys.Clear();
    s.Selected = -1;
    s.ReadFailed = false;
    const ListLoad read = ReadEmployeeFile(session, s.storedLines);
    if (read == ListLoad::Missing) return;
    s.ReadFailed = read == ListLoad::Failed;
    if (!s.ReadFailed) s.listKeys = s.storedLines;
    s.ListChanged = 0;
    if (QFileInfo::exists(session.catalogue.ConfigFilePath)) {
        StringList settings;
        if (LoadDataFile(session, session.catalogue.ConfigFilePath, settings))
            session.folderSettings.settingsLines = settings;
        s.companyTitle = session.folderSettings.settingsLines.Value(QStringLiteral("firma"));
    }
    s.FirmaModified = false;
}

bool AddEmployeeToList(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText = CheckNewEmployeeKey(s.newKeyText, s.listKeys);
    if (!s.errorText.isEmpty()) return false;
    if (s.Selected < 0) {
        s.listKeys.Add(s.newKeyText);
    } else {
        s.listKeys.Insert(s.Selected, s.newKeyText);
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

EditorResult SaveEmployeeListEdits(StaffLayer& session) {
    EmployeeListEditorState& s = session.staff.employeeList;
    s.errorText.clear();
    if (s.ReadFailed) {
        // The list shown is not the file's: saving it would lose employees.
        LoadEmployeeListEditor(session);
        return EditorResult::StayOpen;
    }
    if (s.listKeys.IsEmpty()) {
        ShowMessageDialog(QStringLiteral("Sie müssen mindestens 1 Mitarbeiter eintragen !"));
        return EditorResult::StayOpen;
    }
    if (s.companyTitle.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Die Mitarbeiterliste hat keine Bezeichnung!"));
        return EditorResult::FocusTitle;
    }
    if (s.ListChanged == 0 && !s.FirmaModified) {
        ShowMessageDialog(QStringLiteral("Sie haben keine Änderungen vorgenommen"));
        return EditorResult::Close;
    }
    if (s.ListChanged == 1 &&
        AskUser(QStringLiteral("Wollen Sie die Änderungen wirklich speichern ?"), 10) == 1 &&
        !SaveEmployeeList(session, s))
        return EditorResult::StayOpen;
    if (s.FirmaModified && !SaveListTitle(session, s)) return EditorResult::StayOpen;
    return EditorResult::Close;
}

bool EmployeeListMayCancel(StaffLayer& session) {
    const EmployeeListEditorState& s = session.staff.employeeList;
    if (s.ListChanged == 0 && !s.FirmaModified) return true;
    return AskUser(QStringLiteral("Wollen Sie die Änderungen wirklich verwerfen ?"), 10) == 1;
}

void CloseEmployeeListEditor(StaffLayer& session) {
    ReleaseEmployeeListLocks(session);
}
