#include "staff/longnames.h"
#include "core/employeelists.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/presence.h"
#include "core/viewhooks.h"
#include "staff/employees.h"
#include "staff/staffsession.h"

int WriteLongNames(const StringList& before, const StringList& after) {
    const DataFolderCatalogue& c = Catalogue();
    LockFileGuard lock(c.LongNameLockName);
    if (!lock.Held()) return 0;
    StringList fresh;
    if (!LoadDataFile(c.LongNameFilePath, fresh)) return 0;
    ApplyOwnChanges(before, after, fresh);
    if (!SaveListToFile(c.LongNameFilePath, fresh)) return 0;
    EmployeeLists().longNames = fresh;
    lock.Release();
    WriteChangeMarker();
    return 1;
}

namespace {

int WriteLongNames(LongNameEditorState& s) {
    if (!WriteLongNames(s.Loaded, s.Edit)) return 0;
    s.Loaded = s.Edit = EmployeeLists().longNames;
    s.Changed = 0;
    return 1;
}

}  // namespace

LongNameEditorState& LongNameEditor() {
    return ActiveStaffSession().longNames;
}

void MaLBezFormShow() {
    LongNameEditorState& s = LongNameEditor();
    const DataFolderCatalogue& c = Catalogue();
    s.longNameKeys.clear();
    StringList keys;
    if (ReadEmployeeFile(keys) == ListLoad::Missing) return;
    s.longNameKeys = SortedAlphabetically(keys.Lines());

    StringList& names = EmployeeLists().longNames;
    names.Clear();
    if (!QFileInfo::exists(c.LongNameFilePath) && !SaveListToFile(c.LongNameFilePath, names))
        ShowMessageDialog(QStringLiteral("Keine Datei mit Mitarbeiter-Langbezeichungen gefunden !"));
    else
        LoadDataFile(c.LongNameFilePath, names);
    s.Loaded = s.Edit = names;
    s.Changed = 0;
    s.Selected = false;
    s.editedKey.clear();
    s.longNameText.clear();
}

void MaLBezChoose(const QString& key) {
    LongNameEditorState& s = LongNameEditor();
    if (s.Selected) CommitLongName();
    s.editedKey = key;
    s.longNameText = s.Edit.Value(key);
    s.Selected = true;
}

void CommitLongName() {
    LongNameEditorState& s = LongNameEditor();
    const QString& key = s.editedKey;
    const QString text = s.longNameText.left(kLongNameLength);
    const int i = s.Edit.IndexOfName(key);
    if (i < 0) {
        if (text.isEmpty()) return;
        s.Edit.Add(key + u'=' + text);
    } else if (text.isEmpty()) {
        s.Edit.Delete(i);
    } else {
        if (s.Edit.ValueFromIndex(i) == text) return;
        s.Edit[i] = key + u'=' + text;
    }
    s.Changed = 1;
}

bool MaLBezSave() {
    LongNameEditorState& s = LongNameEditor();
    if (!s.Selected) return true;
    CommitLongName();
    if (s.Changed == 1) {
        if (!WriteLongNames(s)) return false;
    } else {
        ShowMessageDialog(QStringLiteral("Sie haben keine Änderungen vorgenommen."));
    }
    ShowDayView();
    return true;
}
