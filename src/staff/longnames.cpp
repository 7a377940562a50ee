#include "staff/longnames.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/presence.h"
#include "core/viewwindows.h"
#include "staff/employees.h"
#include "staff/staffsession.h"

int WriteLongNames(StaffLayer& session, const StringList& before, const StringList& after) {
    const DataFolderCatalogue& c = session.catalogue;
    LockFileGuard lock(session, c.LongNameLockName);
    if (!lock.Held()) return 0;
    StringList fresh;
    if (RereadDataFile(session, c.LongNameFilePath, fresh) != Reread::Read) return 0;
    ApplyOwnChanges(before, after, fresh);
    if (!SaveListToFile(session, c.LongNameFilePath, fresh)) return 0;
    session.employeeLists.longNames = fresh;
    lock.Release();
    WriteChangeMarker(session);
    return 1;
}

namespace {

int WriteLongNames(StaffLayer& session, LongNameEditorState& s) {
    if (!WriteLongNames(session, s.Loaded, s.Edit)) return 0;
    s.Loaded = s.Edit = session.employeeLists.longNames;
    s.Changed = 0;
    return 1;
}

}  // namespace

void MaLBezFormShow(StaffLayer& session) {
    LongNameEditorState& s = session.staff.longNames;
    const DataFolderCatalogue& c = session.catalogue;
    s.longNameKeys.clear();
    StringList keys;
    if (ReadEmployeeFile(session, keys) == ListLoad::Missing) return;
    s.longNameKeys = SortedAlphabetically(keys.Lines());

    StringList& names = session.employeeLists.longNames;
    names.Clear();
    if (!QFileInfo::exists(c.LongNameFilePath) && !SaveListToFile(c.LongNameFilePath, names))
        ShowMessageDialog(QStringLiteral("Keine Datei mit Mitarbeiter-Langbezeichungen gefunden !"));
    else
        LoadDataFile(session, c.LongNameFilePath, names);
    s.Loaded = s.Edit = names;
    s.Changed = 0;
    s.Selected = false;
    s.editedKey.clear();
    s.longNameText.clear();
}

void MaLBezChoose(StaffLayer& session, const QString& key) {
    LongNameEditorState& s = session.staff.longNames;
    if (s.Selected) CommitLongName(session);
    s.editedKey = key;
    s.longNameText = s.Edit.Value(key);
    s.Selected = true;
}

void CommitLongName(StaffLayer& session) {
    LongNameEditorState& s = session.staff.longNames;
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

bool MaLBezSave(StaffLayer& session) {
    LongNameEditorState& s = session.staff.longNames;
    if (!s.Selected) return true;
    CommitLongName(session);
    if (s.Changed == 1) {
        if (!WriteLongNames(session, s)) return false;
    } else {
        ShowMessageDialog(QStringLiteral("Sie haben keine Änderungen vorgenommen."));
    }
    ShowDayView(session);
    return true;
}
