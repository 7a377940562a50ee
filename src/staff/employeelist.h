#pragma once
// The employee list dvma3.vld and its editor: adding, removing and moving
// employees, the list title (setting "firma") and the save that keeps the
// password, week-plan and department files in step with the list.
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "staff/employees.h"

struct StaffLayer;

struct EmployeeListEditorState {
    StringList listKeys;     // the keys being edited, in list order
    int Selected = -1;       // selected row, -1 when none
    StringList storedLines;  // dvma3.vld as loaded, and as written
    int ListChanged = 0;
    QString newKeyText;    // the key to add
    QString companyTitle;  // the list title
    bool FirmaModified = false;
    QString errorText;
    StringList PasswordLines;  // dvmapass.vld as the save read it
    bool LocksHeld = false;
    bool ReadFailed = false;  // dvma3.vld could not be read when shown
};

// Why key cannot be added to keys; empty when it can.
QString CheckNewEmployeeKey(const QString& key, const StringList& keys);
// Why key cannot be added while the saved list holds a key that differs from
// it only in letter case (removed in the editor, not yet saved away): the
// files keep that employee's lines, PIN and entries under the saved spelling,
// where the site and the online entry, finding keys exactly, would not find
// them for the respelt key. Empty when it can.
QString CheckRespelledEmployeeKey(const QString& key, const StringList& savedKeys);

// ~dvma3.vld and ~dvmapass.vld, held while the editor is open outside cloud
// mode; refused when one of them is held elsewhere (the editor then stays shut).
[[nodiscard]] Refusal TakeEmployeeListLocks(StaffLayer& session);
[[nodiscard]] Refusal ReleaseEmployeeListLocks(StaffLayer& session);

// Reads the list and its title; what could not be read, in the order met.
[[nodiscard]] std::vector<Refusal> LoadEmployeeListEditor(StaffLayer& session);
// Adds newKeyText before the selected row, or at the end; false with errorText set.
bool AddEmployeeToList(StaffLayer& session);
void RemoveEmployeeFromList(StaffLayer& session);
// Moves the selected employee one row up (-1) or down (+1).
void MoveEmployeeInList(StaffLayer& session, int delta);
// "&Termine übertragen": false with errorText set when no employee is selected.
bool MayTransferAppointments(StaffLayer& session);
QString EmployeeListCounterText(StaffLayer& session);

enum class EditorResult { StayOpen, Close, FocusTitle };
struct [[nodiscard]] EmployeeListSaving {
    EditorResult result = EditorResult::Close;
    // What the user is told, in the order met: why nothing or not all was
    // saved, "Sie haben keine Änderungen vorgenommen", a side file left as it was.
    std::vector<Refusal> refusals;
};
// "&Speichern"; a changed list is saved only when ask is answered "Ja".
EmployeeListSaving SaveEmployeeListEdits(StaffLayer& session, const YesNoQuestion& ask);
// True when the editor may close: no changes, or the user lets them go.
bool EmployeeListMayCancel(StaffLayer& session, const YesNoQuestion& ask);
// Gives the editor's locks back; the one that stays behind.
[[nodiscard]] Refusal CloseEmployeeListEditor(StaffLayer& session);
