/*
 * Keeps the contact, department and colour lists and runs the dialog that edits them.
 * LoadContactsEditor reads the files into the program's lists and copies those into the Edit
 * lists; ChooseContact and CommitContact move one employee's texts between the Edit lists and the
 * fields. SaveContacts commits the fields, checks the departments, writes the files and only then
 * replaces the program's lists. EmployeeColours is derived by joining departments with colours, so
 * it has to be rebuilt after either changes. The locks are taken by a separate call,
 * TakeContactLocks, and given back by CloseContactsEditor.
 */
#include "staff/contacts.h"

#include <QFileInfo>
#include <QHash>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/presence.h"
#include "core/refresh.h"
#include "core/textcut.h"
#include "staff/contactcaptions.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/staffsession.h"

namespace {

const QString kWhiteName = QStringLiteral("clWhite");

QStringList SortedNames(const StringList& list) {
    return SortedAlphabetically(NamesOf(list));
}

// Loads path into list, creating the file empty when it is missing.
Refusal LoadOrCreate(StaffLayer& session, const QString& path, StringList& list) {
    // The same list is saved when the file is missing, so without the clear the new file would
    // receive the old lines.
    list.Clear();
    if (!QFileInfo::exists(path))
        if (Refusal r = SaveList(path, list)) return r;
    return LoadData(session, path, list);
}

// Sets, replaces or removes the line name=text of list; true when it changed the list.
bool CommitField(StringList& list, const QString& name, const QString& text) {
    // With name "m_K1" and text "123" the line becomes "m_K1=123"; an empty text deletes it, so a
    // cleared field leaves no "m_K1=" behind.
    const int i = list.IndexOfName(name, kEmployeeLineMatch);
    if (i >= 0) {
        if (text.isEmpty())
            list.Delete(i);
        else
            list[i] = name + u'=' + text;
        return true;
    }
    if (text.isEmpty()) return false;
    list.Add(name + u'=' + text);
    return true;
}

// The colours' own changes laid over a fresh read under the lock; the change
// marker's refusal goes into marker.
Refusal SaveDepartmentColours(StaffLayer& session, EmployeeContactsState& s, std::vector<Refusal>& marker) {
    const DataFolderCatalogue& c = session.catalogue;
    // Without colour changes of its own the dialog takes no lock and leaves the file and the
    // change marker alone.
    if (s.EditColours == s.LoadedColours) return {};
    HeldLock lock(session, c.DepartmentLockName);
    if (!lock.Held()) return lock.Refused();
    if (!QFileInfo::exists(c.DepartmentFilePath)) return lock.Release();
    StringList fresh;
    if (Refusal r = RereadData(session, c.DepartmentFilePath, fresh)) return r;
    // If the dialog loaded A and B and added C while D was added elsewhere, the fresh list holds
    // A, B, D and gains C; saving EditColours directly would lose D.
    ApplyOwnChanges(s.LoadedColours, s.EditColours, fresh);
    if (Refusal r = SaveList(session, c.DepartmentFilePath, fresh)) return r;
    s.DepartmentColours = fresh;
    // Both copies now equal the file, so another save finds no difference and stops at the first
    // comparison.
    s.LoadedColours = s.EditColours = fresh;
    // The refusal is kept back instead of returned here, so the change is marked even when the
    // lock could not be released.
    Refusal unreleased = lock.Release();
    if (Refusal r = MarkChange(session)) marker.push_back(r);
    return unreleased;
}

}  // namespace

// Joins the two lists through a hash instead of searching the colours for each employee. With
// "K1=Lager" and "Lager=x" the result is "K1=clWhite". An employee without a department line, or
// whose department has no colour line, gets no entry.
void BuildEmployeeColours(StaffLayer& session) {
    EmployeeContactsState& s = session.staff.contacts;
    s.EmployeeColours.Clear();
    // The first line of a department names its colour, as a lookup by name would find it.
    QHash<QString, QString> colourOf;
    const StringList& colours = s.DepartmentColours;
    for (int c = 0; c < colours.Count(); ++c) {
        if (!colours[c].contains(u'=')) continue;
        // Folded here and in the lookup below, so "Lager" and "LAGER" are the same department.
        const QString name = colours.Name(c).toCaseFolded();
        if (!colourOf.contains(name)) colourOf.insert(name, colours.ValueFromIndex(c));
    }
    const StringList& d = s.EmployeeDepartments;
    for (int i = 0; i < d.Count(); ++i) {
        if (!d[i].contains(u'=')) continue;
        const auto found = colourOf.constFind(d.ValueFromIndex(i).toCaseFolded());
        if (found == colourOf.cend()) continue;
        s.EmployeeColours.Add(d.Name(i) + u'=' + (*found == QLatin1String("x") ? kWhiteName : *found));
    }
}

QColor ColourFromText(const QString& text) {
    return text == QLatin1String("x") ? QColor(Qt::white) : ToQColor(StringToColor(text, Colour::White));
}

Refusal TakeContactLocks(StaffLayer& session) {
    return TakeDialogLocks(session, session.folderSettings.cloudMode, session.staff.contacts.LocksHeld,
                           session.catalogue.ContactLockName, session.catalogue.EmployeeDepartmentLockName);
}

Refusal ReleaseContactLocks(StaffLayer& session) {
    return ReleaseDialogLocks(session, session.staff.contacts.LocksHeld, session.catalogue.ContactLockName,
                              session.catalogue.EmployeeDepartmentLockName);
}

std::vector<Refusal> LoadContactsEditor(StaffLayer& session) {
    EmployeeContactsState& s = session.staff.contacts;
    const DataFolderCatalogue& c = session.catalogue;
    std::vector<Refusal> refused;
    // Collects a refusal and returns true only when there was none, so one failed read does not
    // stop the ones after it and its result can serve as a Read flag.
    auto note = [&refused](const Refusal& r) {
        if (r) refused.push_back(r);
        return !r;
    };
    // Set before the first read, as ReloadDepartmentLists leaves the department and colour lists
    // alone while it is true.
    s.DialogOpen = true;
    note(ReadEmployees(session, s.Employees).refusal);
    s.contactKeys = SortedAlphabetically(s.Employees.Lines());

    // SaveContacts looks at the Read flags: a list that failed to load may be incomplete, and
    // writing it back would replace good data.
    s.ContactsRead = note(LoadOrCreate(session, c.ContactFilePath, s.ContactLines));
    s.EditContacts = s.ContactLines;
    s.Changed = 0;
    s.phoneText.clear();
    s.mobileText.clear();
    s.mailText.clear();
    s.personnelNumberText.clear();
    s.EmployeeChosen = false;
    s.chosenKey.clear();

    s.DepartmentsRead = note(LoadOrCreate(session, c.EmployeeDepartmentFilePath, s.EmployeeDepartments));
    s.EditDepartments = s.EmployeeDepartments;
    s.departmentText.clear();

    s.ColoursRead = note(LoadOrCreate(session, c.DepartmentFilePath, s.DepartmentColours));
    // The caller gets two entries for this failure, the read's own refusal and then this text.
    if (!s.ColoursRead)
        refused.push_back(Refusal::Stated(QStringLiteral("Keine Abteilungs-Datei gefunden !")));
    // LoadedColours stays as it was read while EditColours changes; the difference between them is
    // what the save applies.
    s.LoadedColours = s.EditColours = s.DepartmentColours;
    s.departmentItems = SortedNames(s.EditColours);

    s.chosenLongName.clear();
    s.CaptionChanged = false;
    const ContactCaptionsState& card = session.staff.contactCaptions;
    s.phoneCaptionText = card.phoneCaption;
    s.mobileCaptionText = card.mobileCaption;
    s.mailCaptionText = card.mailCaption;
    return refused;
}

void ChooseContact(StaffLayer& session, const QString& key) {
    EmployeeContactsState& s = session.staff.contacts;
    // Must come before chosenKey and the texts are replaced: CommitContact files the field texts
    // under chosenKey, so a later call would store the new employee's data and lose the edits.
    if (s.EmployeeChosen) CommitContact(session);
    s.chosenKey = key;
    constexpr NameMatch match = kEmployeeLineMatch;
    s.chosenLongName = session.employeeLists.longNames.Value(key, match);
    // Each text is limited to its field's length: a stored phone text of 34 characters appears as
    // its first 30.
    s.phoneText = LeftCharacters(s.EditContacts.Value(key, match), 30);
    s.mobileText = LeftCharacters(s.EditContacts.Value(QStringLiteral("m_") + key, match), 30);
    s.mailText = LeftCharacters(s.EditContacts.Value(QStringLiteral("e_") + key, match), 50);
    s.personnelNumberText = LeftCharacters(s.EditContacts.Value(QStringLiteral("p_") + key, match), 20);
    s.departmentText = LeftCharacters(s.EditDepartments.Value(key, match), 20);
    s.EmployeeChosen = true;
}

// Relies on an employee being chosen and does not check it; both callers test EmployeeChosen
// first. With an empty key it would file the texts under bare names such as "m_".
void CommitContact(StaffLayer& session) {
    EmployeeContactsState& s = session.staff.contacts;
    const QString& key = s.chosenKey;
    const QPair<QString, QString> fields[] = {{key, s.phoneText},
                                              {QStringLiteral("m_") + key, s.mobileText},
                                              {QStringLiteral("e_") + key, s.mailText},
                                              {QStringLiteral("p_") + key, s.personnelNumberText}};
    for (const auto& [name, text] : fields)
        if (CommitField(s.EditContacts, name, text)) s.Changed = 1;
    if (CommitField(s.EditDepartments, key, s.departmentText)) s.Changed = 1;
}

DepartmentAdding AddDepartment(StaffLayer& session, const QString& name) {
    EmployeeContactsState& s = session.staff.contacts;
    if (name.isEmpty()) return {};
    if (const QChar c = FirstRefusedNameCharacter(name); !c.isNull())
        return {false, Refusal::Stated(RefusedCharacterText(c))};
    // Names must stay unique, because colours and deletions find a department by its name.
    if (s.EditColours.IndexOfName(name) >= 0)
        return {false, Refusal::Stated(QStringLiteral("Die Abteilung ist schon vorhanden !"))};
    // The new department starts white and exists only in the edit copy. SaveContacts refuses it
    // until an employee belongs to it, unless it is "keine".
    s.EditColours.Add(name + QStringLiteral("=") + kWhiteName);
    // Rebuilt with every change to EditColours, because AllocateDepartment and the save result
    // address departments by their row in this list.
    s.departmentItems = SortedNames(s.EditColours);
    return {true};
}

DepartmentDeletion DeleteDepartment(StaffLayer& session, const QString& name, const YesNoQuestion& ask) {
    EmployeeContactsState& s = session.staff.contacts;
    // Refused before the question is asked: "keine" is where the employees of a deleted department
    // go.
    if (name == kNoDepartment)
        return {false,
                Refusal::Stated(QStringLiteral(" Die Abteilung 'keine' kann nicht gelöscht werden !"))};
    if (ask(QStringLiteral("Wollen Sie die Abteilung wirklich löschen ?")) != DialogAnswer::Yes) return {};
    const int i = s.EditColours.IndexOfName(name);
    if (i >= 0) s.EditColours.Delete(i);
    s.departmentItems = SortedNames(s.EditColours);
    // Moves the department's employees over, so "K1=Lager" becomes "K1=keine" when "Lager" is
    // deleted. Employees without a department line stay without one.
    for (const QString& key : s.Employees.Lines()) {
        const int d = s.EditDepartments.IndexOfName(key, kEmployeeLineMatch);
        if (d >= 0 && s.EditDepartments.ValueFromIndex(d) == name)
            s.EditDepartments[d] = key + u'=' + kNoDepartment;
    }
    // The field of the chosen employee has to follow, or the next CommitContact would write the
    // deleted name back.
    if (s.departmentText == name) s.departmentText = kNoDepartment;
    return {true};
}

Refusal AllocateDepartment(StaffLayer& session, int row) {
    EmployeeContactsState& s = session.staff.contacts;
    if (row < 0 || row >= s.departmentItems.size())
        return Refusal::Stated(QStringLiteral("Sie haben keine Abteilung markiert !"));
    if (!s.EmployeeChosen) return Refusal::Stated(QStringLiteral("Sie haben keinen Mitarbeiter markiert !"));
    // Changes only the field text; it reaches EditDepartments with the next CommitContact, when
    // another employee is chosen or the dialog is saved.
    s.departmentText = s.departmentItems[row];
    return {};
}

ContactsSaveResult SaveContacts(StaffLayer& session) {
    EmployeeContactsState& s = session.staff.contacts;
    const DataFolderCatalogue& c = session.catalogue;
    // Done before the check below, so a department just given to the employee on show already
    // counts as used.
    if (s.EmployeeChosen) CommitContact(session);

    // Runs through before anything is written, so a refusal here leaves the files untouched. The
    // first unused department ends the save and its row is returned for selection.
    for (int row = 0; row < s.departmentItems.size(); ++row) {
        const QString& department = s.departmentItems[row];
        bool used = false;
        for (int i = 0; i < s.EditDepartments.Count() && !used; ++i)
            used = s.EditDepartments[i].contains(u'=') && s.EditDepartments.ValueFromIndex(i) == department;
        // "keine" may stand without employees; whether it has some is only recorded.
        if (department == kNoDepartment) {
            session.staff.contacts.departmentsExist = used ? 1 : 0;
        } else if (!used) {
            return {ContactsSaveOutcome::DepartmentWithoutEmployees,
                    row,
                    {Refusal::Stated(
                        QStringLiteral(" Der markierten Abteilung ist kein Mitarbeiter zugeordnet !\n\n"
                                       "Ordnen Sie einen Mitarbeiter zu oder löschen Sie die Abteilung"))}};
        }
    }

    // A list whose read failed is not written back.
    bool written = false;
    if (s.ContactsRead && s.Changed == 1 && QFileInfo::exists(c.ContactFilePath)) {
        if (Refusal r = SaveList(c.ContactFilePath, s.EditContacts))
            return {ContactsSaveOutcome::WriteFailed, -1, {r}};
        // The program's list follows only after a successful write, so after a failure it still
        // holds what it had before.
        s.ContactLines = s.EditContacts;
        written = true;
    }
    // Does not depend on Changed, because DeleteDepartment moves employees in EditDepartments
    // without setting it.
    if (s.DepartmentsRead && QFileInfo::exists(c.EmployeeDepartmentFilePath)) {
        if (Refusal r = SaveList(c.EmployeeDepartmentFilePath, s.EditDepartments))
            return {ContactsSaveOutcome::WriteFailed, -1, {r}};
        s.EmployeeDepartments = s.EditDepartments;
        written = true;
    }
    std::vector<Refusal> refused;
    auto note = [&refused](const Refusal& r) {
        if (r) refused.push_back(r);
    };
    // Covers the contact and department files with one mark; SaveDepartmentColours marks its own
    // change.
    if (written && QFileInfo::exists(c.ChangeMarkerFilePath)) note(MarkChange(session));

    // The colours' refusal is held until the end so that it is listed after the marker's and the
    // captions'. It does not stop the save, since the other lists are already written.
    const Refusal colours = s.ColoursRead ? SaveDepartmentColours(session, s, refused) : Refusal{};
    // Comes after both department writes, as it joins the lists they have just replaced.
    BuildEmployeeColours(session);

    if (s.CaptionChanged) {
        const MarkedSave captions = SaveSettings(session, {{QStringLiteral("mainfo1"), s.phoneCaptionText},
                                                           {QStringLiteral("mainfo2"), s.mobileCaptionText},
                                                           {QStringLiteral("mainfo3"), s.mailCaptionText}});
        note(captions.refusal);
        // The captions in use change only once they are stored; otherwise CaptionChanged stays set
        // and the next save tries again.
        if (captions.saved) {
            ContactCaptionsState& card = session.staff.contactCaptions;
            card.phoneCaption = s.phoneCaptionText;
            card.mobileCaption = s.mobileCaptionText;
            card.mailCaption = s.mailCaptionText;
            s.CaptionChanged = false;
        }
    }

    ShowAllEmployees(session);
    s.Changed = 0;
    note(colours);
    return {ContactsSaveOutcome::Saved, -1, refused};
}

bool ContactsMayCancel(StaffLayer& session, const YesNoQuestion& ask) {
    // Only "Nein" keeps the dialog open; a box closed otherwise lets it go.
    return session.staff.contacts.Changed != 1 ||
           ask(QStringLiteral("Wollen Sie die Änderungen verwerfen ?")) != DialogAnswer::No;
}

// Drops the edit copies, which is all that cancelling takes, since the program's lists were never
// edited. With DialogOpen false, ReloadDepartmentLists works again.
Refusal CloseContactsEditor(StaffLayer& session) {
    EmployeeContactsState& s = session.staff.contacts;
    s.DialogOpen = false;
    s.EditContacts.Clear();
    s.EditDepartments.Clear();
    s.EditColours.Clear();
    s.LoadedColours.Clear();
    return ReleaseContactLocks(session);
}

// May run while the dialog is open: the edits are in EditContacts, which this does not touch.
void ReloadContactLines(StaffLayer& session) {
    PlainReadIfExists(session.catalogue.ContactFilePath, session.staff.contacts.ContactLines);
}

void ReloadDepartmentLists(StaffLayer& session) {
    EmployeeContactsState& s = session.staff.contacts;
    const DataFolderCatalogue& c = session.catalogue;
    // Without the employees' department file the colours are not read again either, and the lists
    // keep their last contents.
    if (s.DialogOpen || !QFileInfo::exists(c.EmployeeDepartmentFilePath)) return;
    PlainReadIfExists(c.EmployeeDepartmentFilePath, s.EmployeeDepartments);
    for (int i = 0; i < s.EmployeeDepartments.Count(); ++i) {
        if (s.EmployeeDepartments[i].contains(u'=') &&
            s.EmployeeDepartments.ValueFromIndex(i) == kNoDepartment) {
            session.staff.contacts.departmentsExist = 1;
            break;
        }
    }
    PlainReadIfExists(c.DepartmentFilePath, s.DepartmentColours);
    // Both source lists may be new by now, so the colours are derived last.
    BuildEmployeeColours(session);
}
