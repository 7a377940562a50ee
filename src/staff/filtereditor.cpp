#include "staff/filtereditor.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/presence.h"
#include "core/workstationstate.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/staffsession.h"
#include "staff/workstationsettings.h"

namespace {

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
    NamedFiltersState& z = session.staff.namedFilters;
    (s.file == FilterFile::Shared ? z.SharedFilterLines : z.PersonalFilterLines) = lines;
    JoinFilterLines(session);
    session.staff.employeeSelection.filterItems = SortedAlphabetically(NamesOf(z.filterLines));
    session.staff.employeeSelection.filterIndex = -1;
}

// Saves lines as the file; the lists follow only a written file.
int WriteFilterLines(StaffLayer& session, FilterEditorState& s, const StringList& lines) {
    if (!QFileInfo::exists(s.path) || !SaveListToFile(s.path, lines)) return 0;
    FollowSavedLines(session, s, lines);
    WriteChangeMarker(session);
    return 1;
}

}  // namespace

QStringList FilterMembers(const QString& value) {
    QStringList members = value.split(u'#');
    members.removeLast();  // after the last "#", or the whole value without one
    return members;
}

int TakeFilterFile(StaffLayer& session, FilterEditorState& s, FilterFile file) {
    s.file = file;
    if (file == FilterFile::Shared) {
        s.path = session.catalogue.FilterFilePath;
        s.lockName = session.catalogue.FilterLockName;
    } else {
        const QString key = session.workstation.workstationEmployee;
        s.path = DataFilePath(session, PersonalFilterFileName(key));
        s.lockName = PersonalFilterLockName(key);
    }
    s.lockHeld = AcquireLockFile(session, s.lockName);
    return s.lockHeld ? 1 : 0;
}

void FilterEditorShow(StaffLayer& session, FilterEditorState& s) {
    const FilterEditorState opened = s;
    s = FilterEditorState{};
    s.file = opened.file;
    s.path = opened.path;
    s.lockName = opened.lockName;
    s.lockHeld = opened.lockHeld;
    if (!CreateDataFile(s.path, StringList{}))
        ShowMessageDialog(QStringLiteral("Filter-Datei kann nicht angelegt werden !"));
    if (!QFileInfo::exists(s.path))
        ShowMessageDialog(QStringLiteral("Keine Filter-Datei gefunden !"));
    else
        LoadDataFile(session, s.path, s.EditedFilterLines);
    s.filterNames = SortedAlphabetically(NamesOf(s.EditedFilterLines));
    for (const QString& key : session.employeeLists.allEmployees.Lines()) {
        s.unselectedKeys.Add(key);
        s.unselectedNames.Add(DisplayNameOf(session, key));
    }
}

void FilterEditorChoose(FilterEditorState& s, const QString& name) {
    if (name.isEmpty()) return;
    s.errorText.clear();
    s.filterNameText = name;
    s.nameEditable = false;
    ReturnAllMembers(s);
    const int line = s.EditedFilterLines.IndexOfName(name);
    if (line < 0) return;
    for (const QString& member : FilterMembers(s.EditedFilterLines.ValueFromIndex(line))) {
        const int row = s.unselectedKeys.Lines().indexOf(member);
        if (row >= 0) Move(s.unselectedKeys, s.unselectedNames, row, s.selectedKeys, s.selectedNames);
    }
}

void FilterEditorAddMember(FilterEditorState& s, int row) {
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
    s.saveEnabled = true;
}

int FilterEditorSave(StaffLayer& session, FilterEditorState& s) {
    const QString name = s.filterNameText.left(kFilterNameLength);
    if (name.isEmpty()) {
        s.errorText = QStringLiteral("Keine Filterbezeichnung vorhanden");
        return 0;
    }
    if (const QChar c = FirstRefusedNameCharacter(name); !c.isNull()) {
        s.errorText = RefusedCharacterText(c);
        return 0;
    }
    if (s.selectedKeys.Count() == 0) {
        s.errorText = QStringLiteral("Keine Mitarbeiter ausgewählt");
        return 0;
    }
    QString line = name + u'=';
    for (const QString& member : s.selectedKeys.Lines()) line += member.left(20) + u'#';
    StringList lines = s.EditedFilterLines;
    if (const int old = lines.IndexOfName(name); old >= 0) lines.Delete(old);
    lines.Add(line);
    if (!WriteFilterLines(session, s, lines)) return 0;
    s.filterNameText = name;
    s.saveEnabled = false;
    s.nameEditable = false;
    return 1;
}

int FilterEditorDelete(StaffLayer& session, FilterEditorState& s) {
    s.nameEditable = false;
    if (s.filterNameText.isEmpty()) {
        s.errorText = QStringLiteral("Keinen Filter ausgewählt");
        return 0;
    }
    StringList lines = s.EditedFilterLines;
    const int old = lines.IndexOfName(s.filterNameText);
    if (old < 0) return 0;
    lines.Delete(old);
    if (!WriteFilterLines(session, s, lines)) return 0;
    FilterEditorNew(s);
    s.nameEditable = false;
    return 1;
}

void FilterEditorClose(StaffLayer& session, FilterEditorState& s) {
    if (s.lockHeld) ReleaseLockFile(session, s.lockName);
    s.lockHeld = false;
}
