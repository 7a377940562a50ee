#pragma once
// The editor of the named filters of one file: the shared dvfilter.vld or the
// personal filters of the employee at this PC. One line per filter: the name
// (at most 20 characters), "=", and each member's key closed by "#".
#include <QString>
#include <QStringList>
#include <vector>

#include "core/listedit.h"
#include "core/refusal.h"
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
// one of the employee at this PC); the lock's refusal when it was not taken.
[[nodiscard]] Refusal TakeFilterFile(StaffLayer& session, FilterEditorState& s, FilterFile file);
// Loads the file (created empty when missing) and the employee list; what
// could not be created or read, in the order met.
[[nodiscard]] std::vector<Refusal> FilterEditorShow(StaffLayer& session, FilterEditorState& s);
void FilterEditorChoose(FilterEditorState& s, const QString& name);
void FilterEditorAddMember(FilterEditorState& s, int row);     // row of the employee lists
void FilterEditorRemoveMember(FilterEditorState& s, int row);  // row of the member lists
// Moves the member at row one place; returns its row afterwards.
int FilterEditorMoveMember(FilterEditorState& s, int row, bool up);
void FilterEditorNew(FilterEditorState& s);
// Saved when the file was written, then the change marker; a check that
// fails (errorText) or a failed write leaves the edit as it is. The refusal:
// the write's, or the marker's when only the marker failed.
[[nodiscard]] MarkedSave FilterEditorSave(StaffLayer& session, FilterEditorState& s);
[[nodiscard]] MarkedSave FilterEditorDelete(StaffLayer& session, FilterEditorState& s);
// Gives back the lock the opener took; the refusal when it stays behind.
[[nodiscard]] Refusal FilterEditorClose(StaffLayer& session, FilterEditorState& s);

// The members of a filter line's value, each up to its "#"; text after the
// last "#" is no member.
QStringList FilterMembers(const QString& value);
