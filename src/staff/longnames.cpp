/*
 * Edits the employees' long names in a copy and merges the result into the shared file.
 * MaLBezFormShow fills the state in session.staff.longNames, MaLBezChoose moves the text field
 * from one employee to the next, and MaLBezSave commits the last text and writes. Loaded keeps the
 * lines as shown, so that a save passes on just the difference between it and Edit.
 */
#include "staff/longnames.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/presence.h"
#include "core/textcut.h"
#include "core/viewwindows.h"
#include "staff/employees.h"
#include "staff/staffsession.h"

LongNamesWrite WriteLongNames(StaffLayer& session, const StringList& before, const StringList& after) {
    const DataFolderCatalogue& c = session.catalogue;
    // The lock is held from before the reread until after the save, so the merge and the write
    // work on the same state of the file.
    HeldLock lock(session, c.LongNameLockName);
    if (!lock.Held()) return {false, lock.Refused()};
    StringList fresh;
    if (Refusal r = RereadData(session, c.LongNameFilePath, fresh)) return {false, r};
    ApplyOwnChanges(before, after, fresh, kEmployeeLineMatch);
    if (Refusal r = SaveList(session, c.LongNameFilePath, fresh)) return {false, r};
    session.employeeLists.longNames = fresh;
    // The names are on disk by now, so a refusal from the release or the marker is returned with
    // written still true.
    Refusal unreleased = lock.Release();
    // As a marked save tells it: the marker's refusal first, else the lock's.
    Refusal marked = MarkChange(session);
    return {true, marked ? marked : unreleased};
}

namespace {

LongNamesWrite WriteLongNames(StaffLayer& session, LongNameEditorState& s) {
    LongNamesWrite w = WriteLongNames(session, s.Loaded, s.Edit);
    if (!w.written) return w;
    // Both copies take the merged list, so the next save is compared with what was last written.
    s.Loaded = s.Edit = session.employeeLists.longNames;
    s.Changed = 0;
    return w;
}

}  // namespace

std::vector<Refusal> MaLBezFormShow(StaffLayer& session) {
    LongNameEditorState& s = session.staff.longNames;
    const DataFolderCatalogue& c = session.catalogue;
    std::vector<Refusal> refused;
    s.longNameKeys.clear();
    StringList keys;
    const EmployeeFileRead employees = ReadEmployees(session, keys);
    if (employees.refusal) refused.push_back(employees.refusal);
    if (employees.read == ListLoad::Missing) return refused;
    s.longNameKeys = SortedAlphabetically(keys.Lines());

    StringList& names = session.employeeLists.longNames;
    names.Clear();
    // A missing file is created from the list just emptied; the user is told only if that fails.
    if (Refusal created =
            QFileInfo::exists(c.LongNameFilePath) ? Refusal{} : SaveList(c.LongNameFilePath, names)) {
        refused.push_back(created);
        refused.push_back(
            Refusal::Stated(QStringLiteral("Keine Datei mit Mitarbeiter-Langbezeichungen gefunden !")));
    } else if (Refusal r = LoadData(session, c.LongNameFilePath, names)) {
        refused.push_back(r);
    }
    s.Loaded = s.Edit = names;
    s.Changed = 0;
    s.Selected = false;
    s.editedKey.clear();
    s.longNameText.clear();
    return refused;
}

void MaLBezChoose(StaffLayer& session, const QString& key) {
    LongNameEditorState& s = session.staff.longNames;
    // The text of the employee being left must reach Edit before editedKey changes, or it would be
    // lost.
    if (s.Selected) CommitLongName(session);
    s.editedKey = key;
    s.longNameText = s.Edit.Value(key, kEmployeeLineMatch);
    s.Selected = true;
}

void CommitLongName(StaffLayer& session) {
    LongNameEditorState& s = session.staff.longNames;
    const QString& key = s.editedKey;
    const QString text = LeftCharacters(s.longNameText, kLongNameLength);
    const int i = s.Edit.IndexOfName(key, kEmployeeLineMatch);
    if (i < 0) {
        if (text.isEmpty()) return;
        s.Edit.Add(key + u'=' + text);
    } else if (text.isEmpty()) {
        s.Edit.Delete(i);
    } else {
        // Equal text returns before Changed is set, so merely looking through the employees causes
        // no write.
        if (s.Edit.ValueFromIndex(i) == text) return;
        s.Edit[i] = key + u'=' + text;
    }
    // Stays set when a later edit restores the old text: "A" to "B" and back to "A" still makes
    // MaLBezSave write.
    s.Changed = 1;
}

LongNamesSaving MaLBezSave(StaffLayer& session) {
    LongNameEditorState& s = session.staff.longNames;
    if (!s.Selected) return {};
    CommitLongName(session);
    LongNamesSaving saving;
    if (s.Changed == 1) {
        const LongNamesWrite w = WriteLongNames(session, s);
        // Edit and Changed are untouched here, so the window stays open and the save can be
        // repeated.
        if (!w.written) return {false, w.refusal};
        saving.refusal = w.refusal;
    } else {
        saving.refusal = Refusal::Stated(QStringLiteral("Sie haben keine Änderungen vorgenommen."));
    }
    ShowDayView(session);
    return saving;
}
