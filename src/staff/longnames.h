#pragma once
// Long names of employees (dvlbez.vld, at most 20 characters) and their
// editor. The file also holds the read-only flags "<key>_lbez=1", which the
// editor leaves alone.
#include <QString>
#include <QStringList>

#include "core/stringlist.h"

struct StaffLayer;

constexpr int kLongNameLength = 20;

struct LongNameEditorState {
    QStringList longNameKeys;  // the keys, sorted
    QString editedKey;         // the key being edited
    QString longNameText;      // its long name
    bool Selected = false;
    int Changed = 0;
    StringList Loaded;  // the long names as shown
    StringList Edit;    // the editor's copy
};

// Lays the change from before to after over a fresh read of dvlbez.vld under
// its lock, saves it, takes it into session.employeeLists.longNames and writes the change
// marker; 0 with nothing written when the lock, the read or the save failed.
[[nodiscard]] int WriteLongNames(StaffLayer& session, const StringList& before, const StringList& after);

void MaLBezFormShow(StaffLayer& session);
void MaLBezChoose(StaffLayer& session, const QString& key);
void CommitLongName(StaffLayer& session);
// True when the editor closes (always, unless the save could not write).
bool MaLBezSave(StaffLayer& session);
