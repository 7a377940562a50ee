#pragma once
// The hints of appointments entered by others (dvthinw.vld): the hints
// window's state that other units read, the employee's hints as the window
// lists them, their deletion under "~dvthinw.vld" (one change file per hint
// in cloud mode) and the text of the last change of this run.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct AppointmentsLayer;

struct HintsState {
    QString shownEmployeeKey;  // key of the employee whose appointment hints are shown
};

// "Bisher kein Termin geändert !", a recurring entry's text, or the date and
// the employee (long name when longNames has one) of the last change.
QString LastChangeText(const QString& lastChangedEntry, const StringList& longNames);

// The stored hint texts of the employee from a fresh plain load of the hint
// file (the cloud-mode change files applied).
// A file that cannot be read lists nothing, with the refusal.
[[nodiscard]] Outcome<QStringList> EmployeeHintTexts(AppointmentsLayer& session, const QString& employeeKey);

enum class HintDeletion {
    Done,     // every hint still in the file was removed; gone lists them
    Refused,  // no edit right, the file missing, or its lock held (refusals)
    Failed,   // the re-read, the save or a change file failed: nothing changed
};
struct [[nodiscard]] HintDeletionResult {
    HintDeletion outcome = HintDeletion::Refused;
    QStringList gone;               // indexes into the shown list, as texts, that were deleted
    std::vector<Refusal> refusals;  // for the window to tell, in this order
};
// Deletes the employee's hints whose stored texts are given (one or all shown
// ones), each the first equal line of the file as re-read under the lock; a
// hint no longer in the file is passed over. Checks the edit right first.
[[nodiscard]] HintDeletionResult DeleteEmployeeHints(AppointmentsLayer& session, const QString& employeeKey,
                                                     const QStringList& storedTexts);

// The hint's description column (the 41st to 79th character) masked by the views' rule.
QString ShownHintText(const QString& storedText, bool showsPrivate);

// What a double-click on a hint opens: the intake log of a day, or the day of an appointment.
struct HintTarget {
    bool intakeLog = false;
    QDate date;
    QString entryKey;  // YYYYMMDD and the employee, for a day
};
// today: the intake log opens in the previous year when its month lies after today's.
std::optional<HintTarget> TargetOfHint(const QString& storedText, const QString& employeeKey,
                                       const QDate& today);

// The main button after the window closed: "Termin !" in red while the
// workstation's employee is shown with hints, else "Termin ?" in black.
void SetHintsButtonAfterClose(AppointmentsLayer& session, const QString& shownKey, bool hasHints);
