/*
 * Edits the named filters of one list file while holding its lock. TakeFilterFile comes first,
 * since it settles the path and lock that FilterEditorShow, the saving functions and
 * FilterEditorClose rely on. Choosing, adding, removing and moving members change only the state
 * in memory, where keys and display names run in parallel lists. Saving and deleting change a copy
 * of the file's lines and write it; once it is written, the editor's lists and the main view's
 * filter items follow.
 */
#include "staff/filtereditor.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "core/workstationstate.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/staffsession.h"
#include "staff/workstationsettings.h"

namespace {

// Both lists of a pair change at the same row, so a key and its display name stay together.
// Callers make sure that row exists in the source.
void Move(StringList& fromKeys, StringList& fromNames, int row, StringList& toKeys, StringList& toNames) {
    toKeys.Add(fromKeys[row]);
    toNames.Add(fromNames[row]);
    fromKeys.Delete(row);
    fromNames.Delete(row);
}

void ReturnAllMembers(FilterEditorState& s) {
    while (s.selectedKeys.Count() > 0)
        Move(s.selectedKeys, s.selectedNames, 0, s.unselectedKeys, s.unselectedNames);
}

// The lists that show the file's filters, after a save or a deletion.
void FollowSavedLines(StaffLayer& session, FilterEditorState& s, const StringList& lines) {
    s.EditedFilterLines = lines;
    s.filterNames = SortedAlphabetically(NamesOf(lines));
    // Only the half that belongs to the edited file is replaced. The join has to follow before
    // filterLines is read for the main view's items.
    NamedFiltersState& z = session.staff.namedFilters;
    (s.file == FilterFile::Shared ? z.SharedFilterLines : z.PersonalFilterLines) = lines;
    JoinFilterLines(session);
    session.staff.employeeSelection.filterItems = SortedAlphabetically(NamesOf(z.filterLines));
    // The items were just rebuilt, so an old position could now point to another filter.
    session.staff.employeeSelection.filterIndex = -1;
}

// Saves lines as the file and the change marker; the lists follow only a
// written file. A file gone meanwhile is not written again.
MarkedSave WriteFilterLines(StaffLayer& session, FilterEditorState& s, const StringList& lines) {
    // The empty result does not count as saved, so the callers keep the edit and the lists stay as
    // they were.
    if (!QFileInfo::exists(s.path)) return {};
    MarkedSave saved = SaveListMarkingChange(session, s.path, lines);
    if (saved.saved) FollowSavedLines(session, s, lines);
    return saved;
}

}  // namespace

QStringList FilterMembers(const QString& value) {
    // "K1#K2#" splits into K1, K2 and an empty rest, which is dropped; "K1#K2" gives only K1.
    // Splitting always yields at least one part, so removeLast has something to remove even for an
    // empty value.
    QStringList members = value.split(u'#');
    members.removeLast();  // after the last "#", or the whole value without one
    return members;
}

Refusal TakeFilterFile(StaffLayer& session, FilterEditorState& s, FilterFile file) {
    s.file = file;
    if (file == FilterFile::Shared) {
        s.path = session.catalogue.FilterFilePath;
        s.lockName = session.catalogue.FilterLockName;
    } else {
        const QString key = session.workstation.workstationEmployee;
        s.path = DataFilePath(session, PersonalFilterFileName(key));
        s.lockName = PersonalFilterLockName(key);
    }
    Refusal r = TakeLock(session, s.lockName);
    // A refusal that holds something tests as true, so the lock counts as held only when nothing
    // was refused. FilterEditorClose depends on this flag.
    s.lockHeld = !r;
    return r;
}

std::vector<Refusal> FilterEditorShow(StaffLayer& session, FilterEditorState& s) {
    // Everything is reset except what TakeFilterFile settled. Without lockHeld and lockName
    // carried over, FilterEditorClose would leave the lock behind.
    const FilterEditorState opened = s;
    s = FilterEditorState{};
    s.file = opened.file;
    s.path = opened.path;
    s.lockName = opened.lockName;
    s.lockHeld = opened.lockHeld;
    std::vector<Refusal> refused;
    if (!CreateDataFile(s.path, StringList{}))
        refused.push_back(Refusal::Stated(QStringLiteral("Filter-Datei kann nicht angelegt werden !")));
    // Checked even when creating the file failed, so a file that is still missing adds a second
    // refusal. The lists below are filled in any case.
    if (!QFileInfo::exists(s.path))
        refused.push_back(Refusal::Stated(QStringLiteral("Keine Filter-Datei gefunden !")));
    else if (Refusal r = LoadData(session, s.path, s.EditedFilterLines))
        refused.push_back(r);
    s.filterNames = SortedAlphabetically(NamesOf(s.EditedFilterLines));
    for (const QString& key : session.employeeLists.allEmployees.Lines()) {
        s.unselectedKeys.Add(key);
        s.unselectedNames.Add(DisplayNameOf(session, key));
    }
    return refused;
}

void FilterEditorChoose(FilterEditorState& s, const QString& name) {
    if (name.isEmpty()) return;
    s.errorText.clear();
    s.filterNameText = name;
    s.nameEditable = false;
    // All keys must be back among the unselected ones, because the members of the new filter are
    // looked up only there.
    ReturnAllMembers(s);
    const int line = s.EditedFilterLines.IndexOfName(name);
    if (line < 0) return;
    // Members are moved in the order of the line. A key that is not in the employee list is passed
    // over, so a later save writes the line without it.
    for (const QString& member : FilterMembers(s.EditedFilterLines.ValueFromIndex(line))) {
        const int row = s.unselectedKeys.Lines().indexOf(member);
        if (row >= 0) Move(s.unselectedKeys, s.unselectedNames, row, s.selectedKeys, s.selectedNames);
    }
}

void FilterEditorAddMember(FilterEditorState& s, int row) {
    // A typed name or an existing member is enough to go on; only when both are missing is the
    // user sent to start a new filter.
    if (s.selectedKeys.Count() == 0 && s.filterNameText.isEmpty()) {
        s.errorText = QStringLiteral(
            "Wählen Sie zuerst den Schalter 'Filter neu' und geben Sie eine neue Filterbezeichnung ein !");
        return;
    }
    if (row < 0 || row >= s.unselectedKeys.Count()) {
        s.errorText = QStringLiteral("Keinen Mitarbeiter/in ausgewählt !");
        return;
    }
    Move(s.unselectedKeys, s.unselectedNames, row, s.selectedKeys, s.selectedNames);
    s.errorText.clear();
    s.saveEnabled = true;
}

void FilterEditorRemoveMember(FilterEditorState& s, int row) {
    if (row < 0 || row >= s.selectedKeys.Count()) {
        s.errorText = QStringLiteral("Keinen Mitarbeiter/in ausgewählt !");
        return;
    }
    Move(s.selectedKeys, s.selectedNames, row, s.unselectedKeys, s.unselectedNames);
    s.errorText.clear();
    s.saveEnabled = true;
}

int FilterEditorMoveMember(FilterEditorState& s, int row, bool up) {
    s.errorText.clear();
    if (row < 0 || row >= s.selectedKeys.Count()) {
        s.errorText = QStringLiteral("Es ist kein Mitarbeiter markiert");
        return row;
    }
    const int to = up ? row - 1 : row + 1;
    // At either end the member stays put: row 0 moved up would give -1, so 0 is returned.
    // Otherwise row 2 moved up returns 1, which lets the caller keep the member marked.
    if (to < 0 || to >= s.selectedKeys.Count()) return row;
    for (StringList* list : {&s.selectedKeys, &s.selectedNames}) {
        const QString moved = (*list)[row];
        (*list)[row] = (*list)[to];
        (*list)[to] = moved;
    }
    return to;
}

void FilterEditorNew(FilterEditorState& s) {
    ReturnAllMembers(s);
    s.filterNameText.clear();
    s.nameEditable = true;
    s.errorText.clear();
    // Saving is offered before a name or member exists; FilterEditorSave checks both itself.
    s.saveEnabled = true;
}

MarkedSave FilterEditorSave(StaffLayer& session, FilterEditorState& s) {
    // Cut before the checks, so that they and the search for an old line see the name exactly as
    // it will be written.
    const QString name = LeftCharacters(s.filterNameText, kFilterNameLength);
    if (name.isEmpty()) {
        s.errorText = QStringLiteral("Keine Filterbezeichnung vorhanden");
        return {};
    }
    if (const QChar c = FirstRefusedNameCharacter(name); !c.isNull()) {
        s.errorText = RefusedCharacterText(c);
        return {};
    }
    if (s.selectedKeys.Count() == 0) {
        s.errorText = QStringLiteral("Keine Mitarbeiter ausgewählt");
        return {};
    }
    QString line = name + u'=';
    // Each key is closed by "#", the last one too, because FilterMembers drops whatever follows
    // the last "#". The name "Nord" with K1 and K2 gives "Nord=K1#K2#".
    for (const QString& member : s.selectedKeys.Lines()) line += LeftCharacters(member, 20) + u'#';
    // Working on a copy leaves EditedFilterLines matching the file when the write fails. An
    // existing filter is replaced by deleting its line and appending the new one, so it moves to
    // the end of the file.
    StringList lines = s.EditedFilterLines;
    if (const int old = lines.IndexOfName(name); old >= 0) lines.Delete(old);
    lines.Add(line);
    MarkedSave saved = WriteFilterLines(session, s, lines);
    if (!saved.saved) return saved;
    s.filterNameText = name;
    s.saveEnabled = false;
    s.nameEditable = false;
    return saved;
}

MarkedSave FilterEditorDelete(StaffLayer& session, FilterEditorState& s) {
    s.nameEditable = false;
    if (s.filterNameText.isEmpty()) {
        s.errorText = QStringLiteral("Keinen Filter ausgewählt");
        return {};
    }
    StringList lines = s.EditedFilterLines;
    const int old = lines.IndexOfName(s.filterNameText);
    if (old < 0) return {};
    lines.Delete(old);
    MarkedSave saved = WriteFilterLines(session, s, lines);
    if (!saved.saved) return saved;
    FilterEditorNew(s);
    // FilterEditorNew opens the name for typing; after a deletion it must be closed again until
    // the user asks for a new filter.
    s.nameEditable = false;
    return saved;
}

Refusal FilterEditorClose(StaffLayer& session, FilterEditorState& s) {
    Refusal r = s.lockHeld ? ReleaseLock(session, s.lockName) : Refusal{};
    // Cleared even when the release is refused, so a second close does not try again.
    s.lockHeld = false;
    return r;
}
