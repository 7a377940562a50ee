#pragma once
// Long names of employees (dvlbez.vld, at most 20 characters) and their
// editor. The file also holds the read-only flags "<key>_lbez=1", which the
// editor leaves alone.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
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
// marker; not written, with the reason, when the lock, the read or the save
// failed. Written may carry the change marker's refusal, or else the refusal
// of a lock left behind.
struct [[nodiscard]] LongNamesWrite {
    bool written = false;
    Refusal refusal;
};
LongNamesWrite WriteLongNames(StaffLayer& session, const StringList& before, const StringList& after);

// Reads the lists the editor shows; what could not be read, in the order met.
[[nodiscard]] std::vector<Refusal> MaLBezFormShow(StaffLayer& session);
void MaLBezChoose(StaffLayer& session, const QString& key);
void CommitLongName(StaffLayer& session);
// The editor closes always, unless the save could not write; what the user
// is told either way ("Sie haben keine Änderungen vorgenommen." too).
struct [[nodiscard]] LongNamesSaving {
    bool closes = true;
    Refusal refusal;
};
LongNamesSaving MaLBezSave(StaffLayer& session);
