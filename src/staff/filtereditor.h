#pragma once
// The editor of the named filters of one file: the shared dvfilter.vld or the
// personal filters of the employee at this PC. One line per filter: the name
// (at most 20 characters), "=", and each member's key closed by "#".
#include <QString>
#include <QStringList>

#include "core/stringlist.h"

struct StaffLayer;

enum class FilterFile { Shared = 0, Personal = 1 };
constexpr int kFilterNameLength = 20;

struct FilterEditorState {
    FilterFile file = FilterFile::Shared;
    QString path, lockName;
    bool lockHeld = false;
    StringList EditedFilterLines;  // the file's lines
    QStringList filterNames;       // their names, sorted
    QString filterNameText;
    bool nameEditable = false;                   // after "Filter neu"
    StringList selectedKeys, selectedNames;      // members: keys and display names
    StringList unselectedKeys, unselectedNames;  // the other employees
    bool saveEnabled = false;
    QString errorText;
};

// The file, its lock and its path for the editor of that kind (the personal
// one of the employee at this PC); 1 when the lock was taken.
[[nodiscard]] int TakeFilterFile(StaffLayer& session, FilterEditorState& s, FilterFile file);
// Loads the file (created empty when missing) and the employee list.
void FilterEditorShow(StaffLayer& session, FilterEditorState& s);
void FilterEditorChoose(FilterEditorState& s, const QString& name);
void FilterEditorAddMember(FilterEditorState& s, int row);     // row of the employee lists
void FilterEditorRemoveMember(FilterEditorState& s, int row);  // row of the member lists
// Moves the member at row one place; returns its row afterwards.
int FilterEditorMoveMember(FilterEditorState& s, int row, bool up);
void FilterEditorNew(FilterEditorState& s);
// 1 when saved; a refusal or failed write leaves the edit as it is.
[[nodiscard]] int FilterEditorSave(StaffLayer& session, FilterEditorState& s);
[[nodiscard]] int FilterEditorDelete(StaffLayer& session, FilterEditorState& s);
// Gives back the lock the opener took.
void FilterEditorClose(StaffLayer& session, FilterEditorState& s);

// The members of a filter line's value, each up to its "#"; text after the
// last "#" is no member.
QStringList FilterMembers(const QString& value);
