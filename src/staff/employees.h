#pragma once
// Helpers the employee units share: display names, the order of sorted list
// boxes and laying one's own edits of a name=value list over a fresh read.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/listedit.h"
#include "core/modaldialog.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

// A question the window puts to the user ("Ja"/"Nein") in the middle of an
// operation, and his answer.
using YesNoQuestion = std::function<DialogAnswer(const QString& question)>;

// How the employee list was read, and why not: a missing file is refused as
// "Keine Mitarbeiter-Datei gefunden !", a failed read with the store's reason.
struct [[nodiscard]] EmployeeFileRead {
    ListLoad read = ListLoad::Loaded;
    Refusal refusal;
};
// Reads the employee list dvma3.vld into keys (empty unless Loaded).
EmployeeFileRead ReadEmployees(StaffLayer& session, StringList& keys);

// The long name of key when it has one, else the key.
QString DisplayNameOf(StaffLayer& session, const QString& key);

// Sorted like the program's sorted list and combo boxes: ignoring letter case,
// equal names keeping their order.
QStringList SortedAlphabetically(QStringList names);
// The positions of names in that order: item i of the sorted list is names[order[i]].
QList<int> SortedOrder(const QStringList& names);

// The names of the name=value lines of list, in order.
QStringList NamesOf(const StringList& list);

// Applies to target what changed from before to after: lines added or changed
// in after are set (appended when target lacks them), lines of before missing
// from after are removed. Other lines of target stay as they are. Names are
// compared as match says.
void ApplyOwnChanges(const StringList& before, const StringList& after, StringList& target,
                     NameMatch match = NameMatch::IgnoringCase);

// The first character of text that a name in a name=value or "#"-separated
// line cannot hold ("=", "#" or a control character); a null QChar when none.
QChar FirstRefusedNameCharacter(const QString& text);
// The message for that character.
QString RefusedCharacterText(QChar c);

// Takes two locks of a dialog, both or none; nothing when both are held.
[[nodiscard]] Refusal TakeLockPair(StaffLayer& session, const QString& first, const QString& second);
// Gives both back; the first that stays behind.
[[nodiscard]] Refusal ReleaseLockPair(StaffLayer& session, const QString& first, const QString& second);
// The same for a dialog that remembers in held whether it holds them. A cloud
// folder takes no locks: the dialog may go on without holding any.
[[nodiscard]] Refusal TakeDialogLocks(StaffLayer& session, bool cloudMode, bool& held, const QString& first,
                                      const QString& second);
[[nodiscard]] Refusal ReleaseDialogLocks(StaffLayer& session, bool& held, const QString& first,
                                         const QString& second);
