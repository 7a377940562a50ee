#pragma once
// Contact data (dvmatelef.vld), the employees' departments (dvmaabt.vld) and
// the department colours (dvabt.vld): the lists the program reads all run,
// and the rules of the dialog that edits them. The dialog edits copies; only
// its save changes the lists and files.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "staff/employees.h"

struct StaffLayer;

inline const QString kNoDepartment = QStringLiteral("keine");

struct EmployeeContactsState {
    StringList ContactLines;         // key, "m_"/"e_"/"p_" + key = phone, mobile, mail, personnel number
    StringList EmployeeDepartments;  // key=department ("keine" when none)
    StringList DepartmentColours;    // department=colour name, decimal colour or "x"
    StringList EmployeeColours;      // key=colour, derived

    // The dialog.
    bool DialogOpen = false;
    bool LocksHeld = false;
    StringList Employees;         // its copy of dvma3.vld
    QStringList contactKeys;      // keys, sorted
    QStringList departmentItems;  // department names, sorted
    StringList EditContacts, EditDepartments, EditColours;
    StringList LoadedColours;  // dvabt.vld as shown, to find the dialog's own colour changes
    bool ContactsRead = false, DepartmentsRead = false, ColoursRead = false;
    QString chosenKey;       // the chosen key
    QString chosenLongName;  // its long name
    QString phoneText, mobileText, mailText, personnelNumberText, departmentText;
    QString phoneCaptionText, mobileCaptionText, mailCaptionText;
    bool EmployeeChosen = false;
    int Changed = 0;
    bool CaptionChanged = false;

    // 1 when at least one employee belongs to "keine".
    int departmentsExist = 0;
};

// key=colour for every employee whose department has a colour ("x" gives "clWhite").
void BuildEmployeeColours(StaffLayer& session);
// A stored colour text as a colour: a colour name, a decimal number (red in
// the lowest byte) or "x" for white; white when it cannot be read.
QColor ColourFromText(const QString& text);

// The dialog's locks ~dvmatelef.vld and ~dvmaabt.vld, held while it is open
// outside cloud mode; refused when one of them is held elsewhere.
[[nodiscard]] Refusal TakeContactLocks(StaffLayer& session);
[[nodiscard]] Refusal ReleaseContactLocks(StaffLayer& session);

// The change poll's steps: contact data; departments and colours (not
// while the dialog is open).
void ReloadContactLines(StaffLayer& session);
void ReloadDepartmentLists(StaffLayer& session);

// Reads the lists the dialog edits; what could not be read, in the order met.
[[nodiscard]] std::vector<Refusal> LoadContactsEditor(StaffLayer& session);
void ChooseContact(StaffLayer& session, const QString& key);
void CommitContact(StaffLayer& session);
// Adds a department of that name; added unless refused (an empty name is
// refused without a text).
struct [[nodiscard]] DepartmentAdding {
    bool added = false;
    Refusal refusal;
};
DepartmentAdding AddDepartment(StaffLayer& session, const QString& name);
// Deletes the department when the user confirms; true when deleted.
struct [[nodiscard]] DepartmentDeletion {
    bool deleted = false;
    Refusal refusal;
};
DepartmentDeletion DeleteDepartment(StaffLayer& session, const QString& name, const YesNoQuestion& ask);
// Gives the chosen employee the department at that row of AbtLBox.
Refusal AllocateDepartment(StaffLayer& session, int row);
// Saved closes the dialog; otherwise it stays open, after a department without
// employees with that department's row selected.
enum class ContactsSaveOutcome { Saved, DepartmentWithoutEmployees, WriteFailed };
struct [[nodiscard]] ContactsSaveResult {
    ContactsSaveOutcome outcome = ContactsSaveOutcome::Saved;
    int departmentRow = -1;  // with DepartmentWithoutEmployees: its row in departmentItems
    // Why not saved; Saved may carry, in order, the change markers', the
    // captions' and the colours' refusals, which leave the rest saved.
    std::vector<Refusal> refusals;
};
ContactsSaveResult SaveContacts(StaffLayer& session);
// True when the dialog may close: no changes, or the user does not keep them.
bool ContactsMayCancel(StaffLayer& session, const YesNoQuestion& ask);
// Gives the dialog's locks back; the one that stays behind.
[[nodiscard]] Refusal CloseContactsEditor(StaffLayer& session);
